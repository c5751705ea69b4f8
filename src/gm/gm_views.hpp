#pragma once
// The GM tool window's two command views: the Buttons view, a grid of 48
// ready-made commands, and the All commands view, 46 command forms each with
// a line of meaning. Both are fixed tables; the views keep no state of their
// own and read the window's content rectangle, its shared scroll offset and
// its press record. A click either runs a command at once or leaves the
// beginning of one in the chat line for the GM to finish.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/draw_list.hpp"

namespace vanto::ui {
class FontCell;
}

namespace vanto::gm {

struct GmButton {
    std::string_view label;
    std::string_view command;  // a trailing space is part of it
};

// The Buttons view, in its order.
inline constexpr std::array<GmButton, 48> kGmButtons{{
    {"Notice to all", "&"},
    {"Move to map / pos", "/m2p "},
    {"Move to map / pos (event)", "/m2mp "},
    {"Move to gate", "/m2g "},
    {"Move to character", "/m2c "},
    {"Summon character", "/genchar "},
    {"Summon party", "/genparty "},
    {"Character info", "/charinfo_cn "},
    {"Kick character", "/kick "},
    {"Chat block (name, min)", "/chatblock_cn "},
    {"Read whispers of", "/msgview "},
    {"Stop reading whispers", "/msgview off"},
    {"Invisible", "/visible none"},
    {"Invisible to others", "/visible off"},
    {"Visible", "/visible on"},
    {"Where is NPC (mid sid)", "/where_npc "},
    {"Crow list", "/crow_list"},
    {"Spawn monster (mid sid x y)", "/mob_gen "},
    {"Delete monsters", "/mob_del"},
    {"Exp event (rate)", "/eventexp_begin "},
    {"Exp event end", "/eventexp_end"},
    {"Item drop event (rate)", "/eventitem_begin "},
    {"Item drop event end", "/eventitem_end"},
    {"Money event (rate)", "/eventmoney_begin "},
    {"Money event end", "/eventmoney_end"},
    {"Speed event (value)", "/speed "},
    {"Speed event end", "/speed_end"},
    {"Attack speed event", "/aspeed "},
    {"Attack speed end", "/aspeed_end"},
    {"Attack event", "/attack "},
    {"Attack event end", "/attack_end"},
    {"Free PK (minutes)", "/freepk_on "},
    {"Free PK off", "/freepk_off"},
    {"PK mode on", "/pk_mode on"},
    {"PK mode off", "/pk_mode off"},
    {"Warning on", "/warning_msg on"},
    {"Warning off", "/warning_msg off"},
    {"Personal stores on", "/setvend_on"},
    {"Personal stores off", "/setvend_off"},
    {"Megaphone on", "/setmega_on"},
    {"Megaphone off", "/setmega_off"},
    {"Weather (rain snow spore leave clear)", "/weather "},
    {"Time of day (0-24)", "/time "},
    {"Gates of this map", "/dsp gate"},
    {"Players here", "/dsp player"},
    {"All players", "/dsp allplayer"},
    {"Running events", "/dsp event"},
    {"Item (mid sid pass amount)", "/item "},
}};

struct GmCommandRow {
    std::string_view syntax;
    std::string_view meaning;
};

// The All commands view, in its order.
inline constexpr std::array<GmCommandRow, 46> kGmCommandList{{
    // The chat message's text field holds 99 bytes.
    {"&message",
     "Notice to every player on every channel: the red GM box (top-left on PC, middle on phones) and the chat. "
     "Up to 99 bytes."},
    {"/m2p mapMain mapSub x y", "Teleport to a map and position (map coordinates as on the world map)."},
    {"/m2mp mapMain mapSub x y", "Teleport to a map and position (event map move)."},
    {"/m2g gateId", "Teleport to a gate of this map (/dsp gate lists them)."},
    {"/m2c name  |  /m2c_ci charId", "Teleport to a character."},
    {"/genchar name  |  /genchar_ci charId", "Summon a character to you."},
    {"/genparty name", "Summon a character and the whole party."},
    {"/kick name", "Disconnect a character."},
    {"/kickuser userNum", "Disconnect an account by user number."},
    {"/kick_all sure", "Disconnect everyone."},
    {"/visible none | off | on",
     "none: hidden from everyone (your body is gone too), off: hidden from others, you see yourself see-through, "
     "on: visible again."},
    {"/msgview name  |  /msgview off", "Read the whispers of a character / stop."},
    {"/charinfo_cn name  |  /charinfo_ci charId", "Account, channel, map, position, level, HP/MP/SP, EXP and club."},
    {"/chatblock_cn name minutes", "Block a character's chat (0 minutes unblocks)."},
    {"/chatblock_ua account minutes", "Block an account's chat."},
    {"/chatblock_ci charId minutes", "Block a character's chat by id."},
    {"/where_npc mid sid", "Where an NPC is on this map."},
    {"/crow_list  |  /crow_list mob  |  /crow_list npc", "Count the monsters / NPCs on this map."},
    {"/mob_gen mid sid x y", "Spawn a monster here."},
    {"/mob_gen_ex mid sid mapMain mapSub x y range count channel", "Spawn several monsters on a map."},
    {"/mob_del  |  /mob_del mid sid  |  /mob_del 1", "Delete the GM-spawned monsters (all, one kind, or the materials)."},
    {"/mob_del_ex mid sid mapMain mapSub channel", "Delete a monster kind on a map."},
    {"/lev_new file.lev  |  /lev_del", "Load an extra mob schedule on this map / clear it."},
    {"/eventexp_begin rate  |  /eventexp_end", "EXP event (rate 1.0 = normal)."},
    {"/eventitem_begin rate  |  /eventitem_end", "Item drop rate event."},
    {"/eventmoney_begin rate  |  /eventmoney_end", "Gold drop rate event."},
    {"/btg startLv endLv playMin busterMin expRate itemRate [minutes]",
     "Level-range bonus time event.  /btg_end stops it."},
    {"/speed value  |  /speed_end", "Move speed event."},
    {"/aspeed value  |  /aspeed_end", "Attack speed event."},
    {"/attack value  |  /attack_end", "Attack power event."},
    {"/freepk_on minutes  |  /freepk_off", "Free PK time for everyone."},
    {"/pk_mode on | off", "Player killing on the server."},
    {"/warning_msg on | off", "The red WARNING banner for everyone."},
    {"/setvend_on  |  /setvend_off", "Allow / stop personal stores."},
    {"/setmega_on  |  /setmega_off", "Allow / stop megaphones."},
    {"/weather rain|snow|spore|leave|clear", "Weather on every map."},
    {"/weather rain mapMain mapSub minutes  |  /weather clear mapMain mapSub", "Weather on one map."},
    {"/time hour  |  /month month", "Game time (0-24) / month (1-12)."},
    {"/itemhold on | off", "Dropped items stay with their owner / are free."},
    {"/item mid sid password [amount]", "Create an item (master accounts, item password)."},
    {"/showmethemoney gold", "Give yourself gold (when the server allows it)."},
    {"/bighead on | off  |  /bighand on | off", "Fun: big heads / big hands for everyone."},
    {"/shop_info  |  /shop_info mid sid", "Export the personal store items (trade map only)."},
    {"/slotbegin min max maxChar mid sid  |  /slotend", "Slot event on this map (master accounts)."},
    {"/dsp gate | player | allplayer | event", "List the gates, nearby players, everyone online, running events."},
    {"/gm", "Open the GM window."},
}};

// A button whose command the GM finishes in the chat line: it ends with a
// space, or it is the notice's "&".
constexpr bool gm_button_is_chat_line(const GmButton& b) {
    return b.command == "&" || (!b.command.empty() && b.command.back() == ' ');
}

// The direct buttons that change the whole server (monsters, PK, the banner,
// stores, megaphones) run only on a second click within this time.
inline constexpr std::chrono::seconds kGmConfirmWindow{3};
bool gm_button_needs_confirm(std::size_t index);

// The grid of the Buttons view in a content rectangle.
struct GmGrid {
    ui::UiRect content;
    float row_height = 0;
    int columns = 2;
};
// Entry i's box scrolled by `scroll`.
ui::UiRect gm_button_box(const GmGrid& grid, std::size_t i, float scroll);
// Only boxes wholly inside the content, with one pixel of slack, are drawn or clicked.
bool gm_box_shown(const ui::UiRect& content, float top, float height);
// The heights the two views scroll through.
float gm_buttons_height(const GmGrid& grid);
inline constexpr float kGmCommandListHeight = 46.0f * 44.0f;

// The button hit by a release at `pointer` whose press began at `press`
// (none: no press recorded), among the entries first..last; a moved press
// hits nothing.
std::optional<std::size_t> hit_gm_button_grid(std::size_t first, std::size_t last, const GmGrid& grid, float scroll,
                                              ui::UiPoint pointer, std::optional<ui::UiPoint> press, bool moved);

// What the chat line receives for a row of the All commands view: the first
// word of its form and a space; the notice's "&" alone.
std::string gm_row_chat_text(std::size_t row);

// The label a button shows: "Confirm: " before it while it waits for its
// second click.
struct GmLabel {
    std::array<char, 64> text{};
    std::size_t size = 0;
    std::string_view view() const { return {text.data(), size}; }
};
GmLabel gm_button_label(std::size_t index, bool confirming);

// Drawing of the two views; `confirming` is the button waiting for its second click.
void draw_gm_buttons_view(ui::UiDrawList& list, ui::FontCell& fonts, const GmGrid& grid, float scroll, bool touch,
                          std::optional<std::size_t> confirming);
void draw_gm_command_list(ui::UiDrawList& list, ui::FontCell& fonts, const ui::UiRect& content, float scroll,
                          bool touch);

}  // namespace vanto::gm
