#include "quest/npc_window_draw.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "quest/bus_travel.hpp"
#include "quest/npc_service_menu.hpp"
#include "quest/npc_service_window.hpp"
#include "ui/field_art.hpp"
#include "ui/font.hpp"
#include "ui/stack_text.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::quest {

namespace {

using ui::xywh;

constexpr std::string_view kPanelSprite = "@field-npc.png";
constexpr std::uint32_t kGold = 0xffd5b479;
constexpr std::uint32_t kGrey = 0xffa8acac;
constexpr std::uint32_t kLight = 0xffe9e4d8;
constexpr std::uint32_t kDim = 0xff777b7d;
constexpr std::uint32_t kEdge = 0xff514532;
constexpr std::uint32_t kRowLine = 0x604d493f;
constexpr std::uint32_t kEndColour = 0xffe6918a;
constexpr std::uint32_t kGreetingStyleWord = 0x2029;
constexpr std::uint32_t kIconTravel = 3;
constexpr std::uint32_t kIconClose = ui::kFieldIconClose;
constexpr std::uint32_t kIconNext = ui::kFieldIconTurnRight;
constexpr std::uint32_t kIconPrevious = ui::kFieldIconTurnLeft;
constexpr std::uint32_t kIconStop = 24;
constexpr std::string_view kBusGreeting = "Use a Bus Ticket to travel to another area.";

void whole_sprite(ui::UiDrawList& out, std::string_view name, const ui::UiRect& r, std::uint32_t colour) {
    ui::push_sprite_quad(out, name, r, ui::UiRect{0, 1, 0, 1, 1, 1}, colour);
}
void icon_sprite(ui::UiDrawList& out, std::uint32_t cell, const ui::UiRect& r, std::uint32_t colour) {
    ui::push_sprite_quad(out, ui::kFieldActionsSprite, r, ui::field_icon_uv(cell), colour);
}

// The two button styles of the travel page.
struct ButtonStyle {
    std::uint32_t fill, border, ink;
};
constexpr ButtonStyle kEnabled{0xc5393020, 0xff8e7145, kGold};
constexpr ButtonStyle kDisabled{0x80202020, 0xff3b3d3b, 0xff81807b};

void icon_button(ui::UiDrawList& out, const ui::UiRect& r, std::uint32_t cell, bool enabled) {
    const ButtonStyle& s = enabled ? kEnabled : kDisabled;
    ui::push_bordered_rect(out, r, s.fill, s.border);
    ui::draw_field_icon(out, cell, r, 23, s.ink);
}
void label_button(ui::UiDrawList& out, ui::FontCell& fonts, const ui::UiRect& r, std::uint32_t cell,
                  std::string_view label, bool enabled) {
    const ButtonStyle& s = enabled ? kEnabled : kDisabled;
    ui::push_bordered_rect(out, r, s.fill, s.border);
    ui::draw_field_icon_label(out, fonts, r, cell, label, s.ink);
}

struct MenuLook {
    std::uint32_t icon;
    std::uint32_t colour;
};
MenuLook menu_look(std::uint64_t service) {
    if (service >= kQuestOfferService) return {13, kDim};
    switch (service) {
    case kServiceBuySell:
    case kServiceNpcShop: return {1, kLight};
    case kServiceRestoreHealth: return {23, kLight};
    case kServiceRespawnPoint: return {12, kLight};
    case kServiceBusTravel: return {kIconTravel, kLight};
    case kServiceCreateClub:
    case kServiceUpgradeClub:
    case kServiceItemRebuild: return {5, kLight};
    default: return {5, kDim};
    }
}

bool greeting_blank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}
std::string_view greeting_trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Paragraphs at every LF, each trimmed, wrapped and its lines shortened to
// the width; 18 pixels a line and 6 more after each paragraph.
void keep_greeting_lines(NpcWindowTexts& kept, ui::FontCell& fonts, std::string_view greeting, float text_w) {
    std::size_t style = 0;
    std::uint8_t font_style = 0;
    std::uint32_t generation = 0;
    {
        auto held = fonts.hold();
        style = ui::get_text_style(*held, "GameText", 11, kGreetingStyleWord);
        font_style = held->font_style;
        generation = held->translation_generation;
    }
    if (kept.fonts == &fonts && kept.style == style && kept.font_style == font_style &&
        kept.translation_generation == generation && kept.width == text_w && kept.greeting == greeting)
        return;
    kept.fonts = &fonts;
    kept.style = style;
    kept.font_style = font_style;
    kept.translation_generation = generation;
    kept.width = text_w;
    kept.greeting.assign(greeting);
    kept.greeting_lines.clear();
    float dy = 0;
    std::string_view rest = greeting;
    while (!rest.empty()) {
        const std::size_t nl = rest.find('\n');
        const std::string_view paragraph = greeting_trim(rest.substr(0, nl));
        rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
        for (const std::string& line : ui::wrap_text_lines(fonts, style, paragraph, text_w)) {
            kept.greeting_lines.push_back({ui::ellipsize_text_in_style(fonts, style, line, text_w), dy});
            dy += 18;
        }
        dy += 6;
    }
}

void draw_talk_page(const NpcServiceWindow& w, const NpcWindowLook& look, ui::FontCell& fonts, std::uint32_t width,
                    std::uint32_t height, ui::UiDrawList& out, NpcWindowTexts& kept) {
    const NpcTalkLayout l = npc_talk_layout(width, height);
    const float H = static_cast<float>(height);
    const float L = l.left, R = l.right, B = l.bottom, pw = l.pw;
    whole_sprite(out, kPanelSprite, xywh(L, 6, pw, H - 12), 0xffffffff);
    ui::push_bordered_rect(out, xywh(L, 6, pw, H - 12), 0x12000000, kEdge);
    ui::push_text_top_left(out, fonts, xywh(L + 18, 19, pw - 76, 30), w.npc_name, 16, kGold);
    icon_sprite(out, kIconClose, xywh(R - 39.5f, 18.5f, 25, 25), kGold);

    std::array<NpcWindowTab, 3> tabs;
    const std::size_t tab_count = npc_window_tabs_into(w.services, tabs);
    const float tab_w = (pw - 28) / static_cast<float>(tab_count);
    for (std::size_t k = 0; k < tab_count; ++k) {
        const ui::UiRect r = xywh(L + 14 + static_cast<float>(k) * tab_w, 53, tab_w, 42);
        if (k == 0) {
            ui::push_quad_command(out, r, 0x3a6f5129);
            ui::push_quad_command(out, ui::ltrb(r.left, 94, r.right, 95), kGold);
        }
        ui::draw_field_icon_label(out, fonts, r, static_cast<std::uint32_t>(tabs[k].icon), tabs[k].label,
                                  k == 0 ? kGold : kGrey);
    }

    const std::uint64_t count = w.services.size();
    const bool paged = l.rows < count;
    const float rows_f = static_cast<float>(l.rows);
    const float box_bottom = paged ? B - 48 - rows_f * 44 - 34 : B - 48 - static_cast<float>(count) * 44;
    const float h = std::max(0.0f, box_bottom - 106);
    ui::push_bordered_rect(out, xywh(L + 14, 102, pw - 28, h), 0x24101518, 0x604a4c4d);

    std::string_view greeting = w.greeting;
    if (greeting_blank(greeting) &&
        std::any_of(w.services.begin(), w.services.end(), [](const NpcService& s) { return s.service == kServiceBusTravel; }))
        greeting = kBusGreeting;
    const float text_w = pw - 52;
    keep_greeting_lines(kept, fonts, greeting, text_w);
    const float limit = 102 + h - 24;
    for (const NpcWindowTexts::Line& line : kept.greeting_lines) {
        const float y = 114 + line.dy;
        if (y + 18 > limit) break;
        out.push_back(ui::TextCmd{line.text, kept.style, L + 26, y, kLight});
    }

    if (!look.status_text.empty())
        ui::push_text_top_left(out, fonts, xywh(L + 26, 78 + h, pw - 52, 22), look.status_text, 10, kGold);

    if (paged) {
        const float ay = B - 76 - rows_f * 44;
        const bool can_back = w.menu_page > 0, can_on = l.rows * (w.menu_page + 1) < count;
        icon_sprite(out, kIconPrevious, xywh(L + 25, ay, 20, 20), can_back ? kGold : 0xff59574e);
        icon_sprite(out, kIconNext, xywh(R - 45, ay, 20, 20), can_on ? kGold : 0xff59574e);
    }
    const std::uint64_t first = l.rows * w.menu_page;
    const std::uint64_t shown = first < count ? std::min(l.rows, count - first) : 0;
    for (std::uint64_t j = 0; j < shown; ++j) {
        const NpcService& s = w.services[first + j];
        const float top = B - 48 - static_cast<float>(shown - j) * 44;
        const ui::UiRect row = xywh(L + 14, top, pw - 28, 44);
        ui::push_quad_command(out, row, 0xa30e1114);
        ui::push_quad_command(out, xywh(L + 14, top, pw - 28, 1), kRowLine);
        const MenuLook m = menu_look(s.service);
        const std::string_view label = s.service == kServiceBusTravel ? std::string_view("Ride the Bus") : s.name;
        ui::draw_field_icon_label(out, fonts, row, m.icon, label, m.colour);
    }

    ui::push_quad_command(out, xywh(L + 14, B - 48, pw - 28, 1), kRowLine);
    icon_sprite(out, kIconClose, xywh(L + 20, B - 38, 22, 22), kEndColour);
    ui::push_text_top_left(out, fonts, xywh(L + 47, B - 34.5f, pw - 65, 18), "End conversation", 10, kEndColour);
}

// The map groups read in place: a destination leads a group when no earlier
// one is on its map (the order travel_map_groups gives).
bool leads_group(const std::vector<TravelDestination>& d, std::size_t i) {
    return std::none_of(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(i),
                        [&](const TravelDestination& e) { return e.map_id == d[i].map_id; });
}
std::uint64_t group_count_of(const std::vector<TravelDestination>& d) {
    std::uint64_t n = 0;
    for (std::size_t i = 0; i < d.size(); ++i) n += leads_group(d, i) ? 1 : 0;
    return n;
}
// The destination that leads group g (g below the group count).
const TravelDestination& group_leader(const std::vector<TravelDestination>& d, std::uint64_t g) {
    for (std::size_t i = 0; i < d.size(); ++i)
        if (leads_group(d, i) && g-- == 0) return d[i];
    return d.back();
}
// The index of the k-th destination on the map, or none.
std::optional<std::size_t> nth_on_map(const std::vector<TravelDestination>& d, std::uint32_t map, std::uint64_t k) {
    for (std::size_t i = 0; i < d.size(); ++i)
        if (d[i].map_id == map && k-- == 0) return i;
    return std::nullopt;
}

// A short text formatted on the stack (a draw command holds it in place).
using ShortText = ui::StackText<48>;
ShortText stops_text(std::size_t n) { return n == 1 ? ShortText("1 stop") : ShortText("{} stops", n); }

bool group_index_valid(const NpcServiceWindow& w, std::uint64_t group_count) { return w.group_index < group_count; }

void draw_travel_page(const NpcServiceWindow& w, const NpcWindowLook& look, ui::FontCell& fonts,
                      std::uint32_t width, std::uint32_t height, ui::UiDrawList& out) {
    const NpcTravelLayout l = npc_travel_layout(width, height);
    const float H = static_cast<float>(height);
    const float L = l.left, R = l.right, T = l.top, B = l.bottom, pw = l.pw, ph = l.ph;
    const std::vector<TravelDestination>& dest = w.destinations;
    const std::uint64_t group_count = group_count_of(dest);
    auto stops_on = [&w](std::uint32_t map) {
        return static_cast<std::size_t>(std::count_if(w.destinations.begin(), w.destinations.end(),
                                                       [map](const TravelDestination& d) { return d.map_id == map; }));
    };
    const bool pending = w.pending_since.has_value();

    if (l.wide) {
        whole_sprite(out, kPanelSprite, xywh(0, 0, 272, H), 0xffffffff);
        ui::push_bordered_rect(out, xywh(0, 0, 272, H), 0x180b0804, kEdge);
        icon_sprite(out, kIconTravel, xywh(20, 15, 26, 26), kGold);
        ui::push_text_top_left(out, fonts, xywh(54, 18, 203, 28), "TRAVEL", 14, kGold);
        icon_sprite(out, kIconClose, xywh(231.5f, 14.5f, 25, 25), kGold);
        ui::push_quad_command(out, xywh(0, 53, 272, 1), kEdge);
        const std::uint64_t last = group_count > 0 ? (group_count - 1) / l.map_rows : 0;
        const std::uint64_t p = std::min(w.map_list_page.value_or(w.group_index / l.map_rows), last);
        for (std::uint64_t i = 0; i < l.map_rows; ++i) {
            const std::uint64_t g = p * l.map_rows + i;
            if (g >= group_count) break;
            const float y0 = 59 + 44 * static_cast<float>(i);
            const bool current = g == w.group_index;
            if (current) {
                ui::push_quad_command(out, xywh(13, y0, 246, 44), 0x784e3a20);
                ui::push_quad_command(out, xywh(257, y0, 2, 44), kGold);
            }
            ui::push_quad_command(out, xywh(13, y0 + 43, 246, 1), 0x504d493f);
            ui::push_text_top_left(out, fonts, xywh(28, y0 + 13, 216, 22), group_leader(dest, g).map_name, 11,
                                   current ? kGold : kLight);
        }
        if (l.map_rows < group_count) {
            icon_button(out, xywh(13, H - 47, 48, 36), kIconPrevious, p > 0);
            icon_button(out, xywh(211, H - 47, 48, 36), kIconNext, (p + 1) * l.map_rows < group_count);
        }
    }

    whole_sprite(out, kPanelSprite, xywh(L, T, pw, ph), 0xffffffff);
    ui::push_bordered_rect(out, xywh(L, T, pw, ph), 0x380b0b0c, kEdge);
    ui::push_quad_command(out, xywh(L, T + 51, pw, 1), kEdge);
    icon_sprite(out, kIconTravel, xywh(L + 13, T + 14, 24, 24), kGold);
    const std::string_view title = w.maps_view                   ? std::string_view("Travel · Maps")
                                   : w.group_index < group_count ? std::string_view(group_leader(dest, w.group_index).map_name)
                                                                 : std::string_view("Travel");
    ui::push_text_top_left(out, fonts, xywh(L + 43, T + 17, pw - 96, 28), title, 13, kGold);
    icon_sprite(out, kIconClose, xywh(R - 39.5f, T + 13.5f, 25, 25), kGold);

    if (!l.wide) {
        if (w.maps_view) {
            ui::push_text_top_left(out, fonts, xywh(L + 18, T + 73, pw - 36, 24), "Choose a destination map", 11,
                                   0xffbfc8cd);
        } else {
            const bool step = !pending && group_count >= 2;
            icon_button(out, xywh(L + 16, T + 58, 44, 44), kIconPrevious, step);
            icon_button(out, xywh(R - 60, T + 58, 44, 44), kIconNext, step);
            label_button(out, fonts, xywh(L + 68, T + 58, pw - 136, 44), kIconTravel,
                         ShortText("MAPS  {} / {}", w.group_index + 1, group_count).view(), !pending);
        }
    }

    // The destinations shown are those on the chosen map (none past the last map).
    const std::uint32_t chosen_map = group_index_valid(w, group_count) ? group_leader(dest, w.group_index).map_id : 0;
    const std::uint64_t items = w.maps_view                                ? group_count
                                : !group_index_valid(w, group_count)       ? 0
                                                                           : stops_on(chosen_map);
    for (std::uint64_t i = 0; i < l.list_rows; ++i) {
        const std::uint64_t k = l.list_rows * w.list_page + i;
        if (k >= items) break;
        const float y = T + 116 + 58 * static_cast<float>(i);
        const std::size_t di = w.maps_view ? 0 : nth_on_map(dest, chosen_map, k).value_or(0);
        const bool selected = w.maps_view ? k == w.group_index
                                          : w.page == NpcWindowPage::TravelChosen && di == w.chosen_destination;
        ui::push_bordered_rect(out, xywh(L + 16, y, pw - 32, 54), selected ? 0x9e514025 : 0x780e1113,
                               selected ? 0xffb39a5f : 0xff333535);
        std::string_view name;
        ShortText stops;
        std::string_view second;
        if (w.maps_view) {
            const TravelDestination& leader = group_leader(dest, k);
            name = leader.map_name;
            stops = stops_text(stops_on(leader.map_id));
            second = stops.view();
        } else {
            name = dest[di].stop_name;
            second = "1 Bus Ticket";
        }
        ui::push_text_top_left(out, fonts, xywh(L + 26, y + 7, pw - 52, 23), name, 11, 0xfff1eee4);
        icon_sprite(out, w.maps_view ? kIconTravel : kIconStop, xywh(L + 24.5f, y + 32.5f, 13, 13), kGold);
        ui::push_text_top_left(out, fonts, xywh(L + 42, y + 31, pw - 68, 20), second, 9, 0xffd4be79);
    }

    ui::push_text_top_left(out, fonts, xywh(L + 16, B - 127, pw - 32, 24), look.status_text, 9, 0xffe1be74);
    if (l.list_rows < items) {
        icon_button(out, xywh(L + 16, B - 99, 68, 32), kIconPrevious, w.list_page > 0);
        icon_button(out, xywh(R - 84, B - 99, 68, 32), kIconNext, (w.list_page + 1) * l.list_rows < items);
    }

    const ui::UiRect button = xywh(L + 16, B - 60, pw - 32, 44);
    if (w.maps_view)
        label_button(out, fonts, button, kIconPrevious, "BACK", true);
    else if (pending)
        label_button(out, fonts, button, kIconTravel, "TRAVELLING…", false);
    else if (look.has_ticket)
        label_button(out, fonts, button, kIconTravel, "TRAVEL", w.page == NpcWindowPage::TravelChosen);
    else
        label_button(out, fonts, button, kIconStop, "NO TICKET", false);
}

}  // namespace

void draw_npc_service_window(const NpcServiceWindow& w, const NpcWindowLook& look, ui::FontCell& fonts,
                             std::uint32_t width, std::uint32_t height, ui::UiDrawList& out, NpcWindowTexts& kept) {
    if (!w.window_open) return;
    if (w.page == NpcWindowPage::Talk)
        draw_talk_page(w, look, fonts, width, height, out, kept);
    else
        draw_travel_page(w, look, fonts, width, height, out);
}

void draw_npc_service_window(const NpcServiceWindow& w, const NpcWindowLook& look, ui::FontCell& fonts,
                             std::uint32_t width, std::uint32_t height, ui::UiDrawList& out) {
    NpcWindowTexts texts;
    draw_npc_service_window(w, look, fonts, width, height, out, texts);
}

}  // namespace vanto::quest
