#include "rules/logic.hpp"

#include <charconv>

#include <fmt/format.h>

#include "data/ini.hpp"
#include "platform/log.hpp"
#include "rules/glogic_file.hpp"

namespace vanto::rules {
namespace logic_detail {

// The text of one rule file; logs a missing or unreadable file (once, here)
// with what the client does without it.
std::optional<std::string> load_text(const std::filesystem::path& root, std::string_view name,
                                     std::string_view without, const data::DataKeys& keys) {
    auto text = load_glogic_text(root, name, keys);
    if (!text) {
        log::warn(kGlconstLog, "{}: {}", text.error().full(), without);
        return std::nullopt;
    }
    if (!*text) {
        log::warn(kGlconstLog, "{} not found: {}", name, without);
        return std::nullopt;
    }
    return std::move(*text);
}

void load_class_files(const std::filesystem::path& root, ClassData& classes, const data::DataKeys& keys) {
    std::vector<std::string> missing;
    for (std::size_t i = 0; i < kClassCount; ++i) {
        std::string name = class_file_name(i);
        auto text = load_glogic_text(root, name, keys);
        if (!text) {
            log::warn(kGlconstLog, "{}: class {} has no class data", text.error().full(), kClassNames[i]);
            continue;
        }
        if (!*text) {
            missing.push_back(std::move(name));
            continue;
        }
        if (classes.records.size() <= i) classes.records.resize(i + 1);
        classes.records[i] = decode_class_file(**text);
    }
    if (!missing.empty()) {
        log::warn(kGlconstLog, "class files not found: {}", fmt::join(missing, ", "));
    }
}

std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace logic_detail

BadgeNameTable parse_badge_names(std::string_view text) {
    using logic_detail::trimmed;
    BadgeNameTable names;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos || trimmed(line.substr(0, eq)) != "BADGE") continue;
        const std::string_view value = line.substr(eq + 1);
        const std::size_t comma = value.find(',');
        if (comma == std::string_view::npos) continue;
        const std::string_view id_text = trimmed(value.substr(0, comma));
        std::uint32_t id = 0;
        const auto [at, ec] = std::from_chars(id_text.data(), id_text.data() + id_text.size(), id);
        const std::string_view name = trimmed(value.substr(comma + 1));
        if (ec != std::errc() || at != id_text.data() + id_text.size() || name.empty()) continue;
        names[id] = std::string(name);
    }
    return names;
}

GameLogicData load_game_logic_data(const std::filesystem::path& root, const data::DataKeys& keys) {
    GameLogicData logic;

    if (auto text = logic_detail::load_text(root, kGameConstantsFile, "game constants keep their defaults", keys)) {
        logic.constants = decode_game_constants(*text);
        logic.tooltip_colors = decode_tooltip_colours(logic.constants.bracketed);
        decode_class_constants(logic.classes, logic.constants);
    }

    logic_detail::load_class_files(root, logic.classes, keys);

    if (auto text = logic_detail::load_text(root, kCreationItemsFile, "new characters are shown without equipment", keys))
        logic.classes.creation_items = decode_creation_items(*text);

    if (auto text = logic_detail::load_text(root, kCommentFile, "no comment texts", keys)) {
        logic.comment_table = keyed_texts_from_ini(data::parse_ini_text(*text));
        logic.class_names = scan_class_names(*text);
    }

    if (auto text = logic_detail::load_text(root, kPandoraFile, "Zavidid's Box has no items", keys)) {
        logic.pandora = parse_pandora_settings(*text);
    }

    if (auto text = logic_detail::load_text(root, kBadgeFile, "badges show no names", keys))
        logic.badge_names = parse_badge_names(*text);
    if (auto text = logic_detail::load_text(root, kPetKindFile, "pets have no models", keys))
        logic.pet_kinds = parse_pet_kinds(*text);

    logic.experience = load_exp_table(root, keys);
    logic.codex = load_codex_table(root, keys);
    logic.codex_amounts = codex_amounts(logic.codex);
    logic.items = load_item_table(root, keys);
    logic.skills = load_skill_table(root, keys);
    logic.crows = load_crow_table(root, keys);
    logic.quests = load_quest_definitions(root, keys);

    // Extension point: the activity table loads here.

    log::info(kGlconstLog, "game logic: {} class records, {} tooltip colours, {} box items",
              logic.classes.records.size(), logic.tooltip_colors.colours.size(), logic.pandora.box_items.size());
    // One line with every table's record count, so a start-up log shows at a
    // glance which tables the client has.
    log::info(kGlconstLog,
              "rule tables: items {}, skills {}, monsters and NPCs {}, quests {}, experience levels {}, codex entries {}",
              logic.items.size(), logic.skills.size(), logic.crows.size(), logic.quests.definitions.size(),
              logic.experience.entries.size(), logic.codex.records.size());
    return logic;
}

PetKindTable parse_pet_kinds(std::string_view text) {
    const auto trim = [](std::string_view v) {
        const auto first = v.find_first_not_of(" \t\r");
        if (first == std::string_view::npos) return std::string_view{};
        return v.substr(first, v.find_last_not_of(" \t\r") - first + 1);
    };
    PetKindTable table;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos || trim(line.substr(0, eq)) != "PET_KIND") continue;
        std::string_view rest = line.substr(eq + 1);
        const std::size_t c1 = rest.find(',');
        if (c1 == std::string_view::npos) continue;
        const std::size_t c2 = rest.find(',', c1 + 1);
        const std::string_view kind_text = trim(rest.substr(0, c1));
        const std::string_view model = trim(rest.substr(c1 + 1, c2 == std::string_view::npos ? rest.npos : c2 - c1 - 1));
        const std::string_view name = c2 == std::string_view::npos ? std::string_view{} : trim(rest.substr(c2 + 1));
        std::uint32_t kind = 0;
        const auto [ptr, ec] = std::from_chars(kind_text.data(), kind_text.data() + kind_text.size(), kind);
        if (ec != std::errc{} || ptr != kind_text.data() + kind_text.size() || model.empty()) continue;
        table.insert(kind, PetKind{std::string(model), std::string(name)});
    }
    return table;
}

}  // namespace vanto::rules
