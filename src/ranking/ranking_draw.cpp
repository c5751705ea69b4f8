#include "ranking/ranking_draw.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/fsys.hpp"
#include "data/game_text.hpp"
#include "data/text.hpp"
#include "ranking/ranking_replies.hpp"
#include "ui/dynamic_image.hpp"
#include "ui/number_format.hpp"
#include "ui/text_templates.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/window_text.hpp"

namespace vanto::ranking {

const std::array<RankingIcon, kClassIcons> kRankingClassIcons{{
    {"br_m.png", "BR"}, {"sm_m.png", "SW"}, {"ar_w.png", "AR"}, {"sh_w.png", "SH"},
    {"ex_m.png", "EX"}, {"ex_w.png", "EX"}, {"br_w.png", "BR"}, {"sm_w.png", "SW"},
    {"ar_m.png", "AR"}, {"sh_m.png", "SH"}, {"sc_m.png", "GU"}, {"sc_w.png", "GU"},
    {std::nullopt, "AS"}, {std::nullopt, "AS"}, {std::nullopt, "TR"}, {std::nullopt, "TR"},
}};
// The two letters of each school's name.
const std::array<RankingIcon, kSchoolIcons> kRankingSchoolIcons{{{"ov.png", "OV"}, {"vk.png", "VK"}, {"tsm.png", "TS"}}};
const std::array<std::string_view, kClassIcons> kRankingClassNames{
    "Brawler [M]", "SwordsMan [M]", "Archer [F]",   "Shaman [F]",   "Extreme [M]",  "Extreme [F]",
    "Brawler [W]", "SwordsMan [W]", "Archer [M]",   "Shaman [M]",   "Gunner [M]",   "Gunner [W]",
    "Assassin [M]", "Assassin [W]", "Magician [M]", "Magician [W]"};

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kGold = 0xFFFFD700u;
constexpr std::uint32_t kGreen = 0xFF98FB98u;
constexpr std::uint32_t kGrey = 0xFF808080u;
constexpr std::uint32_t kDim = 0xFFA8ACACu;
constexpr std::uint32_t kTan = 0xFFD5B479u;
constexpr std::uint32_t kEdge = 0xFF514532u;
constexpr std::uint32_t kPale = 0xFFE9E4D8u;
constexpr std::uint32_t kCream = 0xFFFFFFE0u;

constexpr std::string_view kKeyTitle = "GLOBAL_RANKING_WINDOW";
constexpr std::string_view kKeyTabs = "GLOBAL_RANKING_WINDOW_BUTTON";
constexpr std::array<std::string_view, 3> kKeyColumns{"GLOBAL_RANKING_PAGE_TEXT0", "GLOBAL_RANKING_PAGE_TEXT1",
                                                      "GLOBAL_RANKING_PAGE_TEXT2"};
constexpr std::string_view kKeyGrade = "CLUB_GRADE";
constexpr std::array<std::string_view, kRankingCategories> kTabNames{
    "Kill", "Rich", "Guild", "Brawler", "Swords", "Archer", "Shaman", "Extreme", "Gunner"};
constexpr std::array<std::array<std::string_view, 8>, 3> kColumnNames{{
    {"Rank", "Player Name", "Level", "Class", "School", "Guild", "Status", "Kill - Death"},
    {"Rank", "Player Name", "Level", "Class", "School", "Guild", "Status", "Gold"},
    {"Rank", "Guild Name", "Level", "Guild", "Alliance", "Online", "Win - Loss - Draw", ""},
}};

struct Column {
    float x, width;
};
constexpr std::array<Column, 8> kPlayerColumns{
    {{3, 49}, {51, 177}, {227, 60}, {286, 60}, {345, 60}, {404, 60}, {463, 60}, {522, 177}}};
constexpr std::array<Column, 7> kClubColumns{{{3, 49}, {51, 197}, {247, 60}, {306, 60}, {365, 70}, {434, 69}, {502, 197}}};

std::size_t column_set(std::uint64_t category) {
    return category == kGuildCategory ? 2 : category == kRichCategory ? 1 : 0;
}

ui::UiRect column_rect(const RankingLayout& l, const Column& c, float top, float height) {
    return ui::xywh(l.list.left + c.x * l.scale, top, c.width * l.scale, height);
}

// A text written into the scratch string (no heap call while it fits).
template <class... A>
std::string_view put(std::string& room, fmt::format_string<A...> f, A&&... a) {
    room.clear();
    fmt::format_to(std::back_inserter(room), f, std::forward<A>(a)...);
    return room;
}

float text_width(ui::FontCell& fonts, std::uint32_t size, std::string_view text) {
    return ui::measure_window_text(fonts, ui::game_text_style(fonts, size), text).width;
}

void draw_badge(ui::UiDrawList& list, const RankingLook& look, std::uint32_t club, const ui::UiRect& r) {
    if (look.badges) {
        if (const auto name = ui::dynamic_texture_name(*look.badges, club); name && ui::has_dynamic_image(name->view())) {
            ui::push_sprite_quad(list, name->view(), r, ui::xywh(0, 0, 1, 1), kWhite);
            return;
        }
    }
    ui::push_bordered_rect(list, r, 0xFF2A2E31u, kEdge);
}

ui::UiRect centred(const ui::UiRect& cell, float w, float h) {
    return ui::xywh(cell.left + (cell.width - w) / 2, cell.top + (cell.height - h) / 2, w, h);
}

bool own_row(const RankingRow& row, const RankingLook& look) {
    if (const auto* p = std::get_if<RankingPlayer>(&row)) return look.own_character != 0 && p->character_id == look.own_character;
    if (const auto* c = std::get_if<RankingClub>(&row)) return look.own_club != 0 && c->club_id == look.own_club;
    return false;
}

void set_run(ui::RichLine& runs, std::size_t at, std::string_view text, std::uint32_t colour) {
    if (runs.size() <= at) runs.resize(at + 1);
    runs[at].text.assign(text);
    runs[at].colour = colour;
}

void draw_player(ui::UiDrawList& list, const RankingLook& look, const RankingLayout& l, const RankingPlayer& p,
                 bool own, bool rich, float top, float rh, RankingScratch& scratch) {
    ui::FontCell& fonts = look.fonts;
    const std::uint32_t t = l.text_size;
    const float s = l.scale;
    auto cell = [&](std::size_t k) { return column_rect(l, kPlayerColumns[k], top, rh); };
    ui::push_text_in_rect(list, fonts, t + 1, cell(1), own ? kGreen : kWhite, p.label);
    ui::push_text_in_rect(list, fonts, t, cell(2), kWhite, put(scratch.text, "{}", p.level));
    const float side = std::min(26.0f * s, rh - 6.0f);
    const std::size_t c = ranking_class_index(p.class_flags);
    draw_ranking_icon(list, fonts, kRankingClassIcons[c], look.icons.classes[c], centred(cell(3), side, side), t);
    if (p.school < kSchoolIcons)
        draw_ranking_icon(list, fonts, kRankingSchoolIcons[p.school], look.icons.schools[p.school],
                          centred(cell(4), side, side), t);
    if (p.club_id != 0) draw_badge(list, look, p.club_id, centred(cell(5), 16.0f * s, 11.0f * s));
    // Status: the dot, 5 pixels, the word, centred as one group.
    const bool on = p.online == 1;
    const std::string_view word = on ? "ON" : "OFF";
    const float w = text_width(fonts, t + 1, word);
    const float dot = 7.0f * s;
    const float dot_left = l.list.left + 463.0f * s + (60.0f * s - w - dot - 5.0f) / 2.0f;
    ui::push_quad_command(list, ui::xywh(dot_left, top + (rh - dot) / 2, dot, dot), on ? kGreen : 0xFF5A5A5Au);
    ui::push_text_vcentered(list, fonts, t + 1, ui::xywh(dot_left + dot + 5.0f, top, w + 4.0f, rh), on ? kGreen : kGrey,
                            word);
    if (rich) {
        const auto gold = static_cast<std::int64_t>(std::min<std::uint64_t>(p.gold, std::numeric_limits<std::int64_t>::max()));
        scratch.text = ui::format_grouped_number(gold);
        const float gw = text_width(fonts, t + 1, scratch.text);
        const float coin = std::min(16.0f * s, rh / 2.0f);
        const float coin_left = l.list.left + 522.0f * s + (177.0f * s - gw - coin - 6.0f) / 2.0f;
        const ui::UiRect icon = ui::xywh(coin_left, top + (rh - coin) / 2, coin, coin);
        if (coin > 16.0f) ui::push_sprite_quad(list, "@currency-native-hd.png", icon, ui::ltrb(0.0823f, 0.1646f, 0.4183f, 0.8365f), kWhite);
        else ui::push_sprite_quad(list, "@native-gold.png", icon, ui::xywh(0, 0, 1, 1), kWhite);
        ui::push_text_vcentered(list, fonts, t + 1, ui::xywh(coin_left + coin + 6.0f, top, gw + 4.0f, rh), kGold,
                                scratch.text);
        return;
    }
    set_run(scratch.runs, 0, put(scratch.text, "{}", p.kills), kGreen);
    set_run(scratch.runs, 1, " - ", kWhite);
    set_run(scratch.runs, 2, put(scratch.text, "{}", p.deaths), kGrey);
    ui::draw_ranking_row(list, fonts, t + 1, cell(7), scratch.runs, 3);
}

void draw_club(ui::UiDrawList& list, const RankingLook& look, const RankingLayout& l, const RankingClub& c, float top,
               float rh, RankingScratch& scratch) {
    ui::FontCell& fonts = look.fonts;
    const std::uint32_t t = l.text_size;
    const float s = l.scale;
    auto cell = [&](std::size_t k) { return column_rect(l, kClubColumns[k], top, rh); };
    ui::push_text_in_rect(list, fonts, t + 1, cell(1), kWhite, c.label);
    if (c.grade < look.texts.grades.size() && !look.texts.grades[c.grade].empty())
        ui::push_text_in_rect(list, fonts, t, cell(2), kWhite, look.texts.grades[c.grade]);
    else ui::push_text_in_rect(list, fonts, t, cell(2), kWhite, put(scratch.text, "{}", c.grade));
    draw_badge(list, look, c.club_id, centred(cell(3), 16.0f * 1.3f * s, 11.0f * 1.3f * s));
    ui::push_text_in_rect(list, fonts, t + 1, cell(4), ranking_alliance_colour(c.alliance), put(scratch.text, "{}", c.alliance));
    ui::push_text_in_rect(list, fonts, t + 1, cell(5), c.online_members != 0 ? kGreen : kGrey,
                          put(scratch.text, "{}", c.online_members));
    set_run(scratch.runs, 0, put(scratch.text, "{}", c.wins), kGreen);
    set_run(scratch.runs, 1, " - ", kWhite);
    set_run(scratch.runs, 2, put(scratch.text, "{}", c.losses), kGrey);
    set_run(scratch.runs, 3, " - ", kWhite);
    set_run(scratch.runs, 4, put(scratch.text, "{}", c.draws), kCream);
    ui::draw_ranking_row(list, fonts, t + 1, cell(6), scratch.runs, 5);
}

void draw_rows(ui::UiDrawList& list, const RankingState& s, const RankingLook& look, const RankingLayout& l,
               RankingScratch& scratch) {
    const float h = l.row_height, rh = h - 2.0f;
    const float scroll = s.scroll[std::min<std::size_t>(s.category, kRankingCategories - 1)];
    const bool rich = s.category == kRichCategory;
    for (std::size_t k = 0; k < scratch.rows.size(); ++k) {
        const RankingEntry& e = scratch.rows[k];
        const float y = static_cast<float>(k) * h + l.list.top - scroll;
        if (y + rh < l.list.top || y > l.list.bottom) continue;
        const ui::UiRect row = ui::xywh(l.list.left, y, l.list.width - kRankingBarLane * l.scale, rh);
        const bool own = own_row(*e.row, look);
        const bool hovered = look.touch ? s.tapped_row == k : ui::rect_contains_inclusive(row, s.cursor_x, s.cursor_y);
        if (own) ui::push_bordered_rect(list, row, 0xE01C3020u, 0xFF6CD46Au);
        else if (hovered) ui::push_bordered_rect(list, row, 0xE0262B2Eu, kTan);
        else ui::push_bordered_rect(list, row, k % 2 == 1 ? 0xC0111416u : 0xC016191Cu, 0xFF24282Bu);
        const ui::UiRect rank = column_rect(l, kPlayerColumns[0], y, rh);
        if (e.position < 3) {
            const float q = std::min(49.0f * l.scale - 4.0f, rh - 4.0f);
            const float u = static_cast<float>(e.position) / 3.0f;
            ui::push_sprite_quad(list, "@ranking-medals.png", centred(rank, q, q), ui::ltrb(u, 0.0f, u + 1.0f / 3.0f, 1.0f),
                                 kWhite);
        } else {
            ui::push_text_in_rect(list, look.fonts, l.text_size + 2, rank, ranking_rank_colour(e.position + 1),
                                  put(scratch.text, "{}", e.position + 1));
        }
        if (const auto* p = std::get_if<RankingPlayer>(e.row)) draw_player(list, look, l, *p, own, rich, y, rh, scratch);
        else if (const auto* c = std::get_if<RankingClub>(e.row)) draw_club(list, look, l, *c, y, rh, scratch);
    }
}

void draw_tooltip(ui::UiDrawList& list, const RankingState& s, const RankingLook& look, const RankingLayout& l,
                  const std::vector<RankingEntry>& rows) {
    const auto text = ranking_tooltip(s, look, l, rows);
    if (!text) return;
    const std::uint32_t t = l.text_size;
    const ui::TextExtent e = ui::measure_window_text(look.fonts, ui::game_text_style(look.fonts, t), *text);
    const float x = std::min(s.cursor_x + 14.0f, static_cast<float>(look.width) - e.width - 16.0f);
    const ui::UiRect box = ui::xywh(x, s.cursor_y + 16.0f, e.width + 12.0f, e.height + 8.0f);
    ui::push_bordered_rect(list, box, 0xF0101214u, kEdge);
    ui::push_text_at(list, look.fonts, t, box.left + 6.0f, box.top + 4.0f, kWhite, *text);
}

// The status and empty-list wait text with the time left, one decimal.
std::string_view wait_text(const RankingState& s, std::string& room) {
    return put(room, "Please wait {:.1f} sec(s).", std::max(s.wait_time - s.wait_elapsed, 0.0f));
}

}  // namespace

std::uint32_t ranking_rank_colour(std::uint64_t rank) {
    if (rank <= 10) return kGold;
    if (rank <= 20) return kCream;
    if (rank <= 30) return kGreen;
    if (rank <= 40) return 0xFF87CEFAu;
    return 0xFFD8D8D8u;
}

std::uint32_t ranking_alliance_colour(std::uint16_t alliance) {
    switch (alliance) {
        case 1: return 0xFFDCDCDCu;
        case 2: return 0xFF87CEFAu;
        case 3: return kGreen;
        case 4: return kCream;
        case 5: return kGold;
        default: return kGrey;
    }
}

RankingTexts load_ranking_texts(const data::GameTextTable* table) {
    RankingTexts t;
    t.table = table;
    t.title = ui::ui_text_or(table, kKeyTitle, 0, "Ranking Window");
    for (std::size_t i = 0; i < kRankingCategories; ++i) t.tabs[i] = ui::ui_text_or(table, kKeyTabs, i, kTabNames[i]);
    for (std::size_t set = 0; set < 3; ++set)
        for (std::size_t k = 0; k < (set == 2 ? 7u : 8u); ++k)
            t.columns[set][k] = ui::ui_text_or(table, kKeyColumns[set], k, kColumnNames[set][k]);
    // The grades the table names; an index past them shows its number.
    if (table) {
        if (auto it = table->entries.find(kKeyGrade); it != table->entries.end())
            for (const std::string& g : it->second) t.grades.emplace_back(data::trim_white_space(g));
    }
    return t;
}

std::string ranking_grade_text(const RankingTexts& texts, std::uint16_t grade) {
    if (grade < texts.grades.size() && !texts.grades[grade].empty()) return texts.grades[grade];
    return fmt::format("{}", grade);
}

RankingIcons find_ranking_icons(const data::TextureIndex* textures) {
    RankingIcons icons;
    if (!textures) return icons;
    const auto known = [&](const RankingIcon& i) {
        return i.texture && !i.texture->empty() && data::find_texture_file(*textures, *i.texture).has_value();
    };
    for (std::size_t i = 0; i < kClassIcons; ++i) icons.classes[i] = known(kRankingClassIcons[i]);
    for (std::size_t i = 0; i < kSchoolIcons; ++i) icons.schools[i] = known(kRankingSchoolIcons[i]);
    return icons;
}

void draw_ranking_icon(ui::UiDrawList& list, ui::FontCell& fonts, const RankingIcon& icon, bool known,
                       const ui::UiRect& rect, std::uint32_t text_size) {
    if (!icon.texture && icon.fallback.empty()) return;
    if (known && icon.texture && !icon.texture->empty()) {
        ui::push_sprite_quad(list, *icon.texture, rect, ui::xywh(0, 0, 1, 1), kWhite);
        return;
    }
    ui::push_bordered_rect(list, rect, 0xFF202326u, kEdge);
    ui::push_text_in_rect(list, fonts, std::max(text_size, 9u) - 1, rect, kTan, icon.fallback);
}

std::optional<std::string_view> ranking_tooltip(const RankingState& s, const RankingLook& look,
                                                const RankingLayout& l, const std::vector<RankingEntry>& rows) {
    const float scroll = s.scroll[std::min<std::size_t>(s.category, kRankingCategories - 1)];
    const auto k = ranking_row_at(l, rows.size(), scroll, s.cursor_x, s.cursor_y);
    if (!k) return std::nullopt;
    const float x = s.cursor_x - l.list.left;
    const auto over = [&](float from, float to) { return x >= from * l.scale && x <= to * l.scale; };
    const RankingRow& row = *rows[*k].row;
    if (const auto* c = std::get_if<RankingClub>(&row)) {
        if (over(306, 366) && !c->name.empty()) return std::string_view(c->label);
        return std::nullopt;
    }
    const auto* p = std::get_if<RankingPlayer>(&row);
    if (!p) return std::nullopt;
    if (over(286, 346)) return kRankingClassNames[ranking_class_index(p->class_flags)];
    if (over(345, 405)) {
        if (look.school_names && p->school < look.school_names->size()) return std::string_view((*look.school_names)[p->school]);
        return ranking_school_name(p->school);
    }
    if (over(404, 464) && p->club_id != 0 && !p->club_name.empty()) return std::string_view(p->club_label);
    return std::nullopt;
}

void draw_ranking_window(ui::UiDrawList& list, const RankingState& s, const RankingLook& look,
                         RankingScratch& scratch) {
    if (!s.open) return;
    ui::FontCell& fonts = look.fonts;
    const RankingLayout l = ranking_window_layout(look.width, look.height, look.touch);
    const std::uint32_t t = l.text_size;
    const float sc = l.scale;
    // 1, 2. The screen's dim on the touch layout, the frame.
    if (look.touch)
        ui::push_quad_command(list, ui::xywh(0, 0, static_cast<float>(look.width), static_cast<float>(look.height)),
                              0xF00A0C0Eu);
    ui::push_sprite_quad(list, "@field-npc.png", l.window, ui::xywh(0, 0, 1, 1), kWhite);
    ui::push_bordered_rect(list, l.window, 0xF0121619u, kEdge);
    // 3. The title bar.
    ui::push_quad_command(list, ui::ltrb(l.title.left + 1, l.title.top + 1, l.title.right - 1, l.title.bottom), 0xFF1E2327u);
    const float icon = l.title.height - 4.0f;
    ui::push_sprite_quad(list, "@menu-ranking.png", ui::xywh(l.title.left + 6, l.title.top + 2, icon, icon),
                         ui::xywh(0, 0, 1, 1), kWhite);
    ui::push_text_vcentered(list, fonts, t + 2, ui::xywh(l.title.left + icon + 14, l.title.top, l.title.width / 2, l.title.height),
                            kTan, look.texts.title);
    // 4. Close.
    ui::push_bordered_rect(list, l.close, 0xFF2A2F33u, kEdge);
    ui::push_text_in_rect(list, fonts, t + 1, l.close, kPale, "X");
    // 5. Tabs.
    for (std::size_t i = 0; i < kRankingCategories; ++i) {
        const ui::UiRect& r = l.tabs[i];
        const bool selected = s.category == i;
        if (selected) {
            ui::push_bordered_rect(list, r, 0xF03A2E1Au, kTan);
            ui::push_quad_command(list, ui::ltrb(r.left + 1, r.bottom - 3, r.right - 1, r.bottom - 1), kTan);
        } else {
            const bool over = ui::rect_contains_inclusive(r, s.cursor_x, s.cursor_y);
            ui::push_bordered_rect(list, r, over ? 0xF0222629u : 0xE015181Bu, 0xFF3E3A30u);
        }
        ui::push_text_in_rect(list, fonts, t + 1, r, selected ? kGold : kPale, look.texts.tabs[i]);
    }
    // 6. Column titles.
    ui::push_quad_command(list, l.header, 0xFF1A1E21u);
    ui::push_quad_command(list, ui::ltrb(l.header.left, l.header.bottom - 1, l.header.right, l.header.bottom), 0xFF5A4C34u);
    const std::size_t set = column_set(s.category);
    if (set == 2) {
        for (std::size_t k = 0; k < kClubColumns.size(); ++k)
            ui::push_text_in_rect(list, fonts, t, ui::xywh(l.list.left + kClubColumns[k].x * sc, l.header.top,
                                                           kClubColumns[k].width * sc, l.header.height),
                                  0xFFE6C88Au, look.texts.columns[set][k]);
    } else {
        for (std::size_t k = 0; k < kPlayerColumns.size(); ++k)
            ui::push_text_in_rect(list, fonts, t, ui::xywh(l.list.left + kPlayerColumns[k].x * sc, l.header.top,
                                                           kPlayerColumns[k].width * sc, l.header.height),
                                  0xFFE6C88Au, look.texts.columns[set][k]);
    }
    // 7, 8. The list and its rows, cut at its edges.
    ui::push_quad_command(list, l.list, 0xA00A0C0Eu);
    collect_ranking_rows(s.categories, s.category, scratch.rows);
    const std::size_t from = list.size();
    draw_rows(list, s, look, l, scratch);
    ui::clip_draw_list(list, fonts, l.list, from);
    // 9. The empty list.
    if (scratch.rows.empty()) {
        std::string_view text = "No ranking yet.";
        if (s.loading) {
            const auto dots = static_cast<std::size_t>(static_cast<std::int64_t>(std::floor(3.0f * s.clock)) % 3) + 1;
            text = std::string_view("Loading...").substr(0, 7 + dots);
        } else if (s.waiting) {
            text = wait_text(s, scratch.text);
        }
        ui::push_text_in_rect(list, fonts, t + 2, l.list, kDim, text);
    }
    // 10. The scroll bar.
    const float most = ranking_max_scroll(l, scratch.rows.size());
    if (most > 0.0f) {
        const float scroll = s.scroll[std::min<std::size_t>(s.category, kRankingCategories - 1)];
        const float lh = l.list.height;
        ui::push_quad_command(list, ui::xywh(l.list.right - 6.0f * sc, l.list.top, 4.0f * sc, lh), 0x30FFFFFFu);
        const float thumb = std::max(lh * lh / (lh + most), 24.0f);
        ui::push_quad_command(list, ui::xywh(l.list.right - 6.0f * sc, l.list.top + (lh - thumb) * scroll / most, 4.0f * sc, thumb),
                              kTan);
    }
    // 11. The own rank.
    std::optional<std::uint64_t> own;
    for (const RankingEntry& e : scratch.rows)
        if (own_row(*e.row, look)) {
            own = e.position;
            break;
        }
    if (own) ui::push_text_vcentered(list, fonts, t + 1, l.footer, kGreen, put(scratch.text, "Your rank: #{}", *own + 1));
    else ui::push_text_vcentered(list, fonts, t + 1, l.footer, kDim,
                                 s.category == kGuildCategory ? "Your guild is not ranked." : "You are not ranked.");
    // 12. The update status, ending 8 pixels left of Refresh.
    std::string_view status;
    if (s.loading) status = "Updating...";
    else if (s.waiting) status = wait_text(s, scratch.text);
    else if (s.has_data && s.data_age < 60.0f) status = "Updated just now";
    else if (s.has_data) status = put(scratch.text, "Updated {} min ago", static_cast<std::uint64_t>(std::floor(s.data_age / 60.0f)));
    if (!status.empty()) {
        const float w = text_width(fonts, t, status);
        ui::push_text_vcentered(list, fonts, t, ui::xywh(l.refresh.left - w - 12.0f, l.footer.top, w + 4.0f, l.footer.height),
                                kDim, status);
    }
    // 13. Refresh.
    const bool busy = s.loading || s.waiting;
    if (s.pressed == RankingTarget::refresh) ui::push_bordered_rect(list, l.refresh, 0xF0463A22u, kTan);
    else if (busy) ui::push_bordered_rect(list, l.refresh, 0xE0161819u, 0xFF45494Bu);
    else ui::push_bordered_rect(list, l.refresh, 0xF02A2F33u, 0xFFB0955Fu);
    ui::push_text_in_rect(list, fonts, t + 1, l.refresh, busy ? kDim : kPale, "Refresh");
    // 14. The tooltip, last.
    draw_tooltip(list, s, look, l, scratch.rows);
}

}  // namespace vanto::ranking
