#include "preview/lobby_fixture.hpp"

#include <fmt/format.h>

#include <charconv>

#include "data/text.hpp"
#include "platform/files.hpp"

namespace vanto::preview {

namespace {

template <class T>
std::optional<T> decimal(std::string_view s) {
    T value{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// "slot=main/sub" with a slot below the slot count, or none.
std::optional<std::pair<std::size_t, LobbyItem>> slot_item(std::string_view field) {
    const std::size_t eq = field.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    const std::string_view id = field.substr(eq + 1);
    const std::size_t slash = id.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const auto slot = decimal<std::uint32_t>(field.substr(0, eq));
    const auto main = decimal<std::uint16_t>(id.substr(0, slash));
    const auto sub = decimal<std::uint16_t>(id.substr(slash + 1));
    if (!slot || !main || !sub || *slot >= kLobbyEquipmentSlots) return std::nullopt;
    return std::pair{static_cast<std::size_t>(*slot), LobbyItem{*main, *sub}};
}

}  // namespace

std::optional<LobbyCharacter> parse_lobby_fixture(std::string_view piece, std::size_t index) {
    LobbyCharacter c;
    std::size_t field = 0;
    for (;;) {
        const std::size_t comma = piece.find(',');
        const std::string_view text = piece.substr(0, comma);
        if (field == 0) {
            const auto cls = decimal<std::uint32_t>(text);
            if (!cls) return std::nullopt;
            c.class_number = *cls;
        } else if (field <= kLobbyLooks) {
            const auto look = decimal<std::uint16_t>(text);
            if (!look) return std::nullopt;
            c.looks[field - 1] = *look;
        } else if (const auto item = slot_item(text)) {
            c.equipment[item->first] = item->second;
        }
        ++field;
        if (comma == std::string_view::npos) break;
        piece.remove_prefix(comma + 1);
    }
    c.id = kFirstFixtureCharacterId + static_cast<std::uint32_t>(index);
    c.name = fmt::format("Test{}", index);
    c.look_scale = 1.0f;
    return c;
}

std::vector<LobbyCharacter> lobby_fixture_from(const std::optional<std::string>& value) {
    std::string_view text = value && data::is_valid_utf8(*value) ? std::string_view(*value) : kDefaultLobby;
    std::vector<LobbyCharacter> out;
    for (;;) {
        const std::size_t semi = text.find(';');
        auto c = parse_lobby_fixture(text.substr(0, semi), out.size());
        if (!c) break;
        out.push_back(std::move(*c));
        if (semi == std::string_view::npos) break;
        text.remove_prefix(semi + 1);
    }
    return out;
}

std::vector<LobbyCharacter> read_lobby_fixture() {
    return lobby_fixture_from(platform::env_var(std::string(kLobbyVariable).c_str()));
}

std::optional<LobbyCharacter> pop_front_record(std::vector<LobbyCharacter>& records) {
    if (records.empty()) return std::nullopt;
    LobbyCharacter first = std::move(records.front());
    records.erase(records.begin());
    if (first.class_number == kNoLobbyCharacter) return std::nullopt;
    return first;
}

bool chat_preview_is_compose(const std::optional<std::string>& value) { return value && *value == "compose"; }

}  // namespace vanto::preview
