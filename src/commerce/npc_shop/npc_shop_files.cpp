#include "commerce/npc_shop/npc_shop_files.hpp"

#include <algorithm>
#include <fmt/format.h>

#include "data/encode_type.hpp"
#include "data/fsys.hpp"
#include "data/sfile.hpp"
#include "data/text.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "rules/crows.hpp"
#include "rules/glogic_file.hpp"

namespace vanto::commerce {

namespace {

constexpr std::uint16_t kTalkVersionMin = 2;
constexpr std::uint16_t kTalkVersionMax = 515;
constexpr std::uint16_t kTalkScrambledFrom = 512;

std::optional<std::uint32_t> parse_digits(std::string_view s, unsigned base) {
    if (s.empty()) return std::nullopt;
    std::uint64_t v = 0;
    for (const char c : s) {
        unsigned d = 0;
        if (c >= '0' && c <= '9')
            d = static_cast<unsigned>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = static_cast<unsigned>(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = static_cast<unsigned>(c - 'A' + 10);
        else
            return std::nullopt;
        v = v * base + d;
        if (v > 0xFFFFFFFFu) return std::nullopt;
    }
    return static_cast<std::uint32_t>(v);
}

// The text's lines with the carriage return that ends a line removed and
// everything from the first "//" cut off.
template <class F>
void for_each_line(std::string_view text, F&& f) {
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (const std::size_t c = line.find("//"); c != std::string_view::npos) line = line.substr(0, c);
        f(line);
    }
}

std::vector<std::string_view> split_any(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && separators.find(text[i]) == std::string_view::npos) continue;
        if (i > start) out.push_back(text.substr(start, i - start));
        start = i + 1;
    }
    return out;
}

std::string_view strip_quotes(std::string_view s) {
    while (!s.empty() && s.front() == '"') s.remove_prefix(1);
    while (!s.empty() && s.back() == '"') s.remove_suffix(1);
    return s;
}

std::string join(std::span<const std::string_view> pieces) {
    std::string out;
    for (const std::string_view p : pieces) {
        if (!out.empty()) out += ' ';
        out += p;
    }
    return out;
}

std::string ascii_upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::uint16_t clamp_cells(std::uint16_t v, std::uint16_t most) { return std::clamp<std::uint16_t>(v, 1, most); }

// The text of data/glogic/<name>; a name that is not one plain component is
// refused with a warning and reads as missing.
std::optional<std::string> read_shop_text(const std::filesystem::path& root, const data::DataKeys& keys,
                                          std::string_view name) {
    if (name.empty()) return std::nullopt;
    if (!platform::is_plain_component(name)) {
        log::warn(kNpcShopLog, "NPC shop file name refused: {}", name);
        return std::nullopt;
    }
    return rules::read_glogic_text(root, name, keys);
}

}  // namespace

std::optional<std::uint32_t> parse_u32_token(std::string_view text) {
    while (!text.empty() && text.back() == ';') text.remove_suffix(1);
    std::string_view dec = text;
    if (!dec.empty() && dec.front() == '+') dec.remove_prefix(1);
    if (auto v = parse_digits(dec, 10)) return v;
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        std::string_view hex = text.substr(2);
        if (!hex.empty() && hex.front() == '+') hex.remove_prefix(1);
        return parse_digits(hex, 16);
    }
    return std::nullopt;
}

NpcShopDefinition parse_shop_definition(std::string_view text, const rules::ItemTable& items) {
    NpcShopDefinition def;
    std::string section;
    bool in_section = false;
    std::uint16_t option = 0;
    std::map<std::uint32_t, std::uint16_t> item_types;  // item id -> type key, ascending id
    for_each_line(text, [&](std::string_view raw) {
        const std::string_view line = data::trim_white_space(raw);
        if (line.empty()) return;
        const std::size_t eq = line.find('=');
        if (line.front() == '[' && eq == std::string_view::npos) {
            std::string_view name = line;
            while (!name.empty() && (name.front() == '[' || name.front() == ']')) name.remove_prefix(1);
            while (!name.empty() && (name.back() == '[' || name.back() == ']')) name.remove_suffix(1);
            section = ascii_upper(name);
            in_section = true;
            return;
        }
        if (!in_section || line.front() == '#' || line.front() == ';' || eq == std::string_view::npos) return;
        const std::string_view key = data::trim_white_space(line.substr(0, eq));
        std::string_view value = data::trim_white_space(line.substr(eq + 1));
        while (!value.empty() && value.back() == ';') value.remove_suffix(1);
        std::vector<std::string_view> pieces;
        for (std::string_view p : split_any(value, ",\t[]")) {
            p = strip_quotes(data::trim_white_space(p));
            if (!p.empty()) pieces.push_back(p);
        }
        if (section == "SHOP_BASIC" && key == "SHOP_TITLE") {
            def.title = join(pieces);
        } else if (section == "SHOP_BASIC" && key == "SHOP_OPTION") {
            const auto v = pieces.empty() ? std::nullopt : parse_u32_token(pieces[0]);
            option = static_cast<std::uint16_t>(v.value_or(0));
        } else if (section == "SHOP_TYPE_LIST" && key == "SHOP_TYPE" && pieces.size() >= 2) {
            if (const auto k = parse_u32_token(pieces[0]))
                def.type_titles[static_cast<std::uint16_t>(*k)] = join(std::span(pieces).subspan(1));
        } else if (section == "SHOP_ITEM_LIST" && key == "SHOP_ITEM" && pieces.size() == 11) {
            const auto type = parse_u32_token(pieces[0]);
            const auto main = parse_u32_token(pieces[1]);
            const auto sub = parse_u32_token(pieces[2]);
            if (!type || !main || !sub) return;
            const std::uint32_t id = (*sub << 16) | (*main & 0xFFFFu);
            if (!rules::find_item_data(items, id)) return;
            item_types[id] = static_cast<std::uint16_t>(*type);
        }
    });
    if (option != 0) return def;
    for (const auto& [id, type] : item_types) {
        if (!def.type_titles.contains(type)) continue;
        const rules::ItemData* item = rules::find_item_data(items, id);
        ShopGoods g;
        g.price = item->buy_price;
        g.kind = kGoodsList;
        g.item_id = id;
        g.required_activity = item->req_activity_points;
        g.type_key = type;
        def.goods.push_back(g);
    }
    return def;
}

bool shop_grid_fit_step(const ShopPageCells& cells, std::uint16_t x, std::uint16_t y, std::uint16_t w, std::uint16_t h) {
    if (std::uint32_t{x} + w > kShopPageColumns || std::uint32_t{y} + h > kShopPageRows) return false;
    for (std::uint16_t j = y; j < y + h; ++j)
        for (std::uint16_t i = x; i < x + w; ++i)
            if (cells[std::size_t{j} * kShopPageColumns + i]) return false;
    return true;
}

void read_sale_file(std::string_view text, std::uint32_t page, const rules::ItemTable& items,
                    NpcShopDefinition& definition) {
    ShopPageCells cells{};
    std::string title = fmt::format("Goods {}", page + 1);
    bool placed = false;
    for_each_line(text, [&](std::string_view line) {
        const std::vector<std::string_view> pieces = split_any(line, " \t,=[]");
        if (pieces.empty()) return;
        if (pieces[0] == "szSaleType") {
            title = std::string(strip_quotes(join(std::span(pieces).subspan(1))));
            return;
        }
        if (pieces[0] != "cInventory") return;
        const std::size_t n = pieces.size() - 1;
        if (n < 10 || n > 13) return;
        std::vector<std::uint32_t> v;
        v.reserve(n);
        for (std::size_t i = 1; i < pieces.size(); ++i) {
            const auto x = parse_u32_token(pieces[i]);
            if (!x) return;
            v.push_back(*x);
        }
        const std::size_t k = n >= 12 ? 1 : 0;
        const std::uint32_t id = (v[2 * k + 1] << 16) | (v[2 * k] & 0xFFFFu);
        const rules::ItemData* item = rules::find_item_data(items, id);
        if (!item) return;
        const std::uint16_t w = clamp_cells(item->bag_width, kShopPageColumns);
        const std::uint16_t h = clamp_cells(item->bag_height, kShopPageRows);
        std::uint32_t x = 0, y = 0;
        if (n >= 12) {
            x = v[0];
            y = v[1];
            // Compared without the sum, which a position near 2^32 would wrap.
            if (x > kShopPageColumns - w || y > kShopPageRows - h) return;
        } else {
            bool found = false;
            for (std::uint16_t row = 0; !found && row + h <= kShopPageRows; ++row)
                for (std::uint16_t col = 0; !found && col + w <= kShopPageColumns; ++col)
                    if (shop_grid_fit_step(cells, col, row, w, h)) {
                        x = col;
                        y = row;
                        found = true;
                    }
            if (!found) return;
        }
        for (std::uint32_t j = y; j < y + h; ++j)
            for (std::uint32_t i = x; i < x + w; ++i) cells[std::size_t{j} * kShopPageColumns + i] = true;
        ShopGoods g;
        const std::optional<std::uint32_t> p = (n == 11 || n == 13) ? std::optional(v.back()) : std::nullopt;
        if (item->contribution_price != 0) {
            g.price = item->contribution_price;
            g.currency = kCurrencyContribution;
        } else if (p && *p != 0) {
            g.price = *p;
        } else {
            g.price = item->buy_price;
            g.rate_applies = true;
        }
        g.kind = kGoodsPage;
        g.column_or_option = static_cast<std::uint16_t>(x);
        g.row = static_cast<std::uint16_t>(y);
        g.page = page;
        g.item_id = id;
        g.required_activity = item->req_activity_points;
        g.type_key = static_cast<std::uint16_t>(page);
        definition.goods.push_back(g);
        placed = true;
    });
    if (placed) definition.type_titles[static_cast<std::uint16_t>(page)] = std::move(title);
}

std::optional<bool> talk_file_sells_goods(std::vector<std::uint8_t> bytes, std::string_view name,
                                          const data::DataKeys& keys) {
    auto file = data::open_serial_file(std::move(bytes), name, keys);
    if (!file) return std::nullopt;
    const auto version = file->read_u16();
    if (!version || *version < kTalkVersionMin || *version > kTalkVersionMax) return std::nullopt;
    if (*version >= kTalkScrambledFrom) data::switch_encode_type(*file, data::EncodeType::Npctalk);
    // The first service flag; the second is service 1, "Buy / sell", in every layout.
    if (!file->skip_bytes(1)) return std::nullopt;
    const auto flag = file->read_bytes(1);
    if (!flag) return std::nullopt;
    return (*flag)[0] != 0;
}

NpcShopDefinition load_npc_shop_goods(const std::filesystem::path& root, const data::DataKeys& keys,
                                      const rules::CrowData& crow, const rules::ItemTable& items) {
    if (const auto text = read_shop_text(root, keys, crow.shop_file)) {
        NpcShopDefinition def = parse_shop_definition(*text, items);
        if (!def.goods.empty()) return def;
    }
    NpcShopDefinition def;
    def.title = crow.name;
    if (!crow.talk_file.empty()) {
        if (!platform::is_plain_component(crow.talk_file)) {
            log::warn(kNpcShopLog, "NPC shop file name refused: {}", crow.talk_file);
        } else if (auto bytes = data::read_client_file(root, {std::string_view("data"), std::string_view("glogic"),
                                                              std::string_view("npctalk"), std::string_view(crow.talk_file)})) {
            if (talk_file_sells_goods(std::move(*bytes), crow.talk_file, keys) == false) return def;
        }
    }
    for (std::size_t i = 0; i < crow.sale_files.size(); ++i)
        if (const auto text = read_shop_text(root, keys, crow.sale_files[i]))
            read_sale_file(*text, static_cast<std::uint32_t>(i), items, def);
    return def;
}

}  // namespace vanto::commerce
