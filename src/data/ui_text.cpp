#include "data/ui_text.hpp"

#include <atomic>
#include <mutex>
#include <shared_mutex>

namespace vanto::data {

namespace ui_text_detail {

std::shared_mutex g_lock;
std::shared_ptr<const UiTextTranslations> g_table;  // guarded by g_lock
std::atomic<std::uint32_t> g_generation{0};
std::atomic<bool> g_present{false};

constexpr std::string_view kUntranslatedMark = "\xE2\x81\xA3";
constexpr std::string_view kFullWidthColon = "\xEF\xBC\x9A";

// Length of the white-space character at the start of `s`, 0 when there is none.
std::size_t leading_space_len(std::string_view s) {
    if (s.empty()) return 0;
    auto c = static_cast<unsigned char>(s[0]);
    if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
    static constexpr std::string_view kWide[] = {
        "\xC2\x85", "\xC2\xA0", "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82",
        "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87",
        "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8", "\xE2\x80\xA9",
        "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80"};
    for (auto w : kWide)
        if (s.starts_with(w)) return w.size();
    return 0;
}

std::size_t trailing_space_len(std::string_view s) {
    if (s.empty()) return 0;
    for (std::size_t n = 1; n <= 3 && n <= s.size(); ++n) {
        auto tail = s.substr(s.size() - n);
        if (leading_space_len(tail) == n) return n;
    }
    return 0;
}

std::string_view trim_front(std::string_view s) {
    while (auto n = leading_space_len(s)) s.remove_prefix(n);
    return s;
}

std::string_view trim_back(std::string_view s) {
    while (auto n = trailing_space_len(s)) s.remove_suffix(n);
    return s;
}

}  // namespace ui_text_detail

void set_ui_text_translations(std::shared_ptr<const UiTextTranslations> table) {
    using namespace ui_text_detail;
    std::unique_lock lock(g_lock);
    g_present.store(table != nullptr);
    g_table = std::move(table);
    g_generation.fetch_add(1);
}

std::uint32_t ui_text_generation() { return ui_text_detail::g_generation.load(); }

bool ui_text_table_present() { return ui_text_detail::g_present.load(); }

std::optional<std::string> find_ui_translation(std::string_view text) {
    using namespace ui_text_detail;
    if (text.empty() || text.starts_with(kUntranslatedMark)) return std::nullopt;
    std::shared_ptr<const UiTextTranslations> table;
    {
        std::shared_lock lock(g_lock);
        table = g_table;
    }
    if (!table) return std::nullopt;
    auto find = [&](std::string_view key) -> const std::string* {
        auto it = table->exact.find(std::string(key));
        return it == table->exact.end() ? nullptr : &it->second;
    };
    if (auto hit = find(text)) return *hit;

    std::string_view core = trim_back(trim_front(text));
    bool colon = false;
    if (core.ends_with(':')) {
        core.remove_suffix(1);
        colon = true;
    } else if (core.ends_with(kFullWidthColon)) {
        core.remove_suffix(kFullWidthColon.size());
        colon = true;
    }
    if (colon) core = trim_back(core);
    if (core.empty() || core.size() >= text.size()) return std::nullopt;
    auto hit = find(core);
    if (!hit) return std::nullopt;
    std::string_view lead = text.substr(0, text.size() - trim_front(text).size());
    std::string_view trail = text.substr(trim_back(text).size());
    std::string out;
    out.reserve(lead.size() + hit->size() + 1 + trail.size());
    out.append(lead).append(*hit);
    if (colon) out.push_back(':');
    out.append(trail);
    return out;
}

}  // namespace vanto::data
