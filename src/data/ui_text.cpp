#include "data/ui_text.hpp"

#include <clocale>
#include <cwctype>
#include <algorithm>
#include <atomic>
#include <charconv>
#include <mutex>
#include <shared_mutex>

#include "data/fsys.hpp"
#include "data/game_text.hpp"
#include "data/text.hpp"
#include "platform/log.hpp"
#include "platform/stable_sort.hpp"

namespace vanto::data {

namespace ui_text_detail {

constexpr std::string_view kLogTarget = "VantoClient::lang";
constexpr std::string_view kFileName = "ui_text.txt";
constexpr std::string_view kUntranslatedMark = "\xE2\x81\xA3";  // U+2063
constexpr std::string_view kFullWidthColon = "\xEF\xBC\x9A";    // U+FF1A

std::shared_mutex g_lock;
std::shared_ptr<const UiTextTable> g_table;  // guarded by g_lock
std::atomic<std::uint32_t> g_generation{0};
std::atomic<bool> g_present{false};

bool is_alphabetic(std::uint32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    // The C library's wide classes follow Unicode's Alphabetic property in a
    // UTF-8 locale; the locale object is made once and never freed.
    static locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (utf8 == static_cast<locale_t>(0)) return false;
    return iswalpha_l(static_cast<wint_t>(c), utf8) != 0;
}

std::size_t count_letters(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        if (is_alphabetic(next_code_point(text, pos))) ++n;
    }
    return n;
}

// Splits a translation into literal texts and hole references.
std::vector<std::variant<std::string, std::size_t>> parse_items(std::string_view text, std::size_t holes) {
    std::vector<std::variant<std::string, std::size_t>> items;
    std::string literal;
    std::size_t next_hole = 0;
    auto flush = [&] {
        if (!literal.empty()) items.emplace_back(std::move(literal));
        literal.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '{') {
            literal.push_back(text[i++]);
            continue;
        }
        auto close = text.find('}', i + 1);
        if (close == std::string_view::npos) {
            literal.append(text.substr(i));
            break;
        }
        std::string_view inner = text.substr(i + 1, close - i - 1);
        std::optional<std::size_t> hole;
        if (inner.empty()) {
            hole = next_hole++;
        } else {
            std::string_view digits = inner.starts_with('+') ? inner.substr(1) : inner;
            std::size_t n = 0;
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
            if (!digits.empty() && ec == std::errc() && end == digits.data() + digits.size()) hole = n;
        }
        if (hole && *hole < holes) {
            flush();
            items.emplace_back(*hole);
        } else {
            literal.append(text.substr(i, close - i + 1));
        }
        i = close + 1;
    }
    flush();
    return items;
}

std::optional<UiTextPattern> make_pattern(std::string_view key, std::string_view translation) {
    UiTextPattern p;
    std::size_t start = 0;
    while (true) {
        auto hole = key.find("{}", start);
        if (hole == std::string_view::npos) {
            p.pieces.emplace_back(key.substr(start));
            break;
        }
        p.pieces.emplace_back(key.substr(start, hole - start));
        start = hole + 2;
    }
    for (std::size_t i = 1; i + 1 < p.pieces.size(); ++i) {
        if (p.pieces[i].empty()) return std::nullopt;  // touching holes
    }
    for (const auto& piece : p.pieces) p.letters += count_letters(piece);
    if (p.letters < 2) return std::nullopt;
    p.items = parse_items(translation, p.pieces.size() - 1);
    return p;
}

std::string translate_hole(const UiTextTable& table, std::string_view hole) {
    std::string_view core = trim_white_space(hole);
    auto it = table.exact.find(std::string(core));
    if (core.empty() || it == table.exact.end()) return std::string(hole);
    std::size_t lead = static_cast<std::size_t>(core.data() - hole.data());
    std::string out(hole.substr(0, lead));
    out += it->second;
    out += hole.substr(lead + core.size());
    return out;
}

std::optional<std::string> match_pattern(const UiTextTable& table, const UiTextPattern& p, std::string_view s) {
    const std::string& first = p.pieces.front();
    const std::string& last = p.pieces.back();
    if (s.size() < first.size() + last.size() || !s.starts_with(first) || !s.ends_with(last)) return std::nullopt;
    std::string_view m = s.substr(first.size(), s.size() - first.size() - last.size());
    std::vector<std::string_view> holes;
    for (std::size_t i = 1; i + 1 < p.pieces.size(); ++i) {
        // The hole before the piece takes at least one character, and the
        // piece needs at least one more.
        if (m.empty()) return std::nullopt;
        std::size_t first_len = 0;
        next_code_point(m, first_len);
        if (first_len >= m.size()) return std::nullopt;
        auto at = m.find(p.pieces[i], first_len);
        if (at == std::string_view::npos) return std::nullopt;
        holes.push_back(m.substr(0, at));
        m.remove_prefix(at + p.pieces[i].size());
    }
    if (m.empty()) return std::nullopt;
    holes.push_back(m);
    std::string out;
    for (const auto& item : p.items) {
        if (const auto* lit = std::get_if<std::string>(&item)) {
            out += *lit;
        } else {
            std::size_t n = std::get<std::size_t>(item);
            if (n < holes.size()) out += translate_hole(table, holes[n]);
        }
    }
    return out;
}

// The translation of `text` through its exact entry, a pattern, or its core
// without outer white space and a final colon; none when nothing matches.
std::optional<std::string> translate(const UiTextTable& table, std::string_view text) {
    if (auto hit = match_ui_text(table, text)) return hit;
    std::string_view core = trim_white_space(text);
    bool colon = false;
    if (core.ends_with(':')) {
        core.remove_suffix(1);
        colon = true;
    } else if (core.ends_with(kFullWidthColon)) {
        core.remove_suffix(kFullWidthColon.size());
        colon = true;
    }
    if (colon) core = trim_white_space(core);
    if (core.empty() || core == text) return std::nullopt;
    auto hit = match_ui_text(table, core);
    if (!hit) return std::nullopt;
    std::string_view trimmed = trim_white_space(text);
    std::size_t lead = static_cast<std::size_t>(trimmed.data() - text.data());
    std::string out(text.substr(0, lead));
    out += *hit;
    if (colon) out.push_back(':');
    out += text.substr(lead + trimmed.size());
    return out;
}

std::shared_ptr<const UiTextTable> take_table() {
    std::shared_lock lock(g_lock);
    return g_table;
}

}  // namespace ui_text_detail

std::string unescape_ui_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\\' || i + 1 == text.size()) {
            out.push_back(c);
            continue;
        }
        char n = text[i + 1];
        switch (n) {
            case '\\': out.push_back('\\'); break;
            case 'n': out.push_back('\n'); break;
            case 'r': out.push_back('\r'); break;
            case 't': out.push_back('\t'); break;
            default:
                out.push_back('\\');
                out.push_back(n);
        }
        ++i;
    }
    return out;
}

UiTextTable parse_ui_text_table(std::string_view text) {
    using namespace ui_text_detail;
    UiTextTable table;
    while (!text.empty()) {
        auto eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        while (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        auto tab = line.find('\t');
        if (tab == std::string_view::npos) continue;
        std::string key = unescape_ui_text(line.substr(0, tab));
        std::string translation = unescape_ui_text(line.substr(tab + 1));
        if (key.empty() || translation.empty() || key == translation) continue;
        if (key.find("{}") == std::string::npos) {
            table.exact.try_emplace(std::move(key), std::move(translation));
        } else if (auto p = make_pattern(key, translation)) {
            table.patterns.push_back(std::move(*p));
        }
    }
    platform::stable_sort(table.patterns.begin(), table.patterns.end(),
                     [](const UiTextPattern& a, const UiTextPattern& b) { return a.letters > b.letters; });
    return table;
}

void load_ui_text_table(const std::filesystem::path& root) {
    using namespace ui_text_detail;
    auto code = language_folder_code(interface_language());
    if (!code) {
        set_ui_text_table(nullptr);
        return;
    }
    const std::string folder(*code);
    auto bytes = read_client_file(root, {"data", "gui", "lang", folder, std::string(kFileName)});
    if (!bytes) {
        log::warn(kLogTarget, "language {0}: data/gui/lang/{0}/{1} not found - interface stays English", folder,
                  kFileName);
        set_ui_text_table(nullptr);
        return;
    }
    auto table = std::make_shared<UiTextTable>(parse_ui_text_table(decode_text_bytes(*bytes)));
    const std::size_t entries = table->exact.size() + table->patterns.size();
    log::info(kLogTarget, "language {}: {} interface strings", folder, entries);
    set_ui_text_table(entries > 0 ? std::move(table) : nullptr);
}

void set_ui_text_table(std::shared_ptr<const UiTextTable> table) {
    using namespace ui_text_detail;
    std::shared_ptr<const UiTextTable> previous;
    std::unique_lock lock(g_lock);
    g_present.store(table != nullptr);
    previous = std::exchange(g_table, std::move(table));
    g_generation.fetch_add(1);
    lock.unlock();
    // `previous` is released here, outside the lock, when this was its last reader.
}

std::shared_ptr<const UiTextTable> current_ui_text_table() { return ui_text_detail::take_table(); }

std::uint32_t ui_text_generation() { return ui_text_detail::g_generation.load(); }

bool ui_text_table_present() { return ui_text_detail::g_present.load(); }

std::optional<std::string> match_ui_text(const UiTextTable& table, std::string_view text) {
    if (auto it = table.exact.find(std::string(text)); it != table.exact.end()) return it->second;
    for (const auto& p : table.patterns) {
        if (auto hit = ui_text_detail::match_pattern(table, p, text)) return hit;
    }
    return std::nullopt;
}

std::string lookup_ui_text(std::string_view text) {
    using namespace ui_text_detail;
    if (text.starts_with(kUntranslatedMark)) return std::string(text.substr(kUntranslatedMark.size()));
    if (text.empty()) return std::string();
    auto table = take_table();
    if (!table) return std::string(text);
    return translate(*table, text).value_or(std::string(text));
}

std::optional<std::string> find_ui_translation(std::string_view text) {
    using namespace ui_text_detail;
    if (text.empty() || text.starts_with(kUntranslatedMark)) return std::nullopt;
    auto table = take_table();
    if (!table) return std::nullopt;
    return translate(*table, text);
}

}  // namespace vanto::data
