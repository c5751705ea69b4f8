#include "gm/gm_command.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "chat/chat_command.hpp"
#include "data/text.hpp"
#include "game/draw_list.hpp"
#include "game/game_state.hpp"
#include "game/sinks.hpp"
#include "game/state_lookups.hpp"
#include "game/step.hpp"
#include "land/maps_list.hpp"
#include "net/chat_wire.hpp"
#include "net/join_wire.hpp"
#include "net/session.hpp"
#include "platform/secret.hpp"

namespace vanto::gm {

namespace {

using Args = std::span<const std::string_view>;

// Gate flags of the level file: bit 0 an entrance, bit 1 an exit.
constexpr std::uint32_t kGateEntrance = 1;
constexpr std::uint32_t kGateExit = 2;
// "/shop_info" works on the trade map only.
constexpr std::uint32_t kTradeMap = 22;
constexpr float kLimitExpRateCap = 99.0f;
constexpr float kLimitItemRateCap = 3.0f;
constexpr std::int64_t kLastHour = 24;
constexpr std::int64_t kLastMonth = 12;
constexpr std::uint16_t kSlotMaxCharacters = 10;
constexpr std::uint32_t kAnyKind = 0xFFFF;

// One line being handled: its arguments and the actions it collects.
struct Cmd {
    const GmCommandContext& c;
    std::string_view word;
    Args args;
    std::vector<GmAction>& actions;

    game::GameState& state() const { return c.state; }
    std::string_view arg(std::size_t i) const { return args[i]; }
    std::int64_t num(std::size_t i) const { return parse_gm_int(args[i]); }
    std::uint32_t id(std::size_t a, std::size_t b) const { return parse_gm_id(args[a], args[b]); }
    int agent(GmBytes bytes) const {
        actions.push_back({GmAction::Kind::agent, std::move(bytes), {}});
        return kGmHandled;
    }
    int field(GmBytes bytes) const {
        actions.push_back({GmAction::Kind::field, std::move(bytes), {}});
        return kGmHandled;
    }
    int line(std::string text) const {
        actions.push_back({GmAction::Kind::line, {}, std::move(text)});
        return kGmHandled;
    }
};

using Handler = int (*)(Cmd&);

// A row of the command table: the word, how many arguments it takes (a line
// outside the range gives `wrong_count`), and what it does.
struct Row {
    std::string_view word;
    std::uint8_t least = 0;
    std::uint8_t most = 0;
    Handler run = nullptr;
    int wrong_count = kGmHandled;
};
constexpr std::uint8_t kAny = 0xFF;

std::uint32_t own_id(const Cmd& m) {
    const game::GameState& s = m.state();
    return s.own_info ? s.own_info->character_id : s.own_id;
}

std::optional<std::uint8_t> on_off_byte(std::string_view word) {
    const auto v = parse_on_off(word);
    if (!v) return std::nullopt;
    return *v == OnOff::on ? 1 : 0;
}

int open_window(Cmd& m) {
    m.c.window.window_open = true;
    chat::close_chat_window(m.state(), m.c.chat_entry);
    return kGmHandled;
}

int move_to_pos(Cmd& m) { return m.agent(build_gm(Gm::move_to_pos, {m.id(0, 1), m.num(2), m.num(3)})); }
int move_to_pos_event(Cmd& m) { return m.agent(build_gm(Gm::move_to_pos_event, {m.id(0, 1), m.num(2), m.num(3)})); }

int move_to_gate(Cmd& m) {
    const auto gate = static_cast<std::uint32_t>(m.num(0));
    const auto& gates = m.state().map.level_gates;
    if (std::ranges::none_of(gates, [&](const land::LandGate& g) { return g.word1 == gate; }))
        return m.line(fmt::format("gate {} not found", gate));
    return m.agent(build_gm(Gm::move_to_gate, {gate}));
}

int move_to_char(Cmd& m) { return m.agent(build_gm(Gm::move_to_char, {m.arg(0), 0})); }
int move_to_char_id(Cmd& m) { return m.agent(build_gm(Gm::move_to_char, {"", m.num(0)})); }
int summon_char(Cmd& m) { return m.agent(build_gm(Gm::summon_char, {m.arg(0), 0, 0})); }
int summon_char_id(Cmd& m) { return m.agent(build_gm(Gm::summon_char, {"", m.num(0), 0})); }
int summon_party(Cmd& m) { return m.agent(build_gm(Gm::summon_char, {m.arg(0), 0, 1})); }
int kick(Cmd& m) { return m.agent(build_gm(Gm::kick, {0, 1, 0, m.arg(0)})); }
int kick_user(Cmd& m) { return m.agent(build_gm(Gm::kick, {m.num(0), 0, 0, ""})); }
int kick_all(Cmd& m) {
    if (m.arg(0) != "sure") return kGmHandled;
    return m.agent(build_gm(Gm::kick, {0, 0, 1, ""}));
}

int visible(Cmd& m) {
    std::uint32_t& word = m.state().visibility_word;
    const std::string_view w = m.arg(0);
    if (w == "on")
        word = 0;
    else if (w == "off")
        word |= game::kOwnTranslucentBit;
    else if (w == "none")
        word |= game::kOwnHiddenBit;
    else
        return kGmHandled;
    // The same word as every other sender of the action state: the two run flags joined.
    return m.agent(build_gm(Gm::action_state, {game::action_state_word(m.state())}));
}

int msg_view(Cmd& m) { return m.agent(build_gm(Gm::msg_view, {m.arg(0) == "off" ? std::string_view{} : m.arg(0)})); }
int char_info_name(Cmd& m) { return m.agent(build_gm(Gm::char_info_name, {m.arg(0)})); }
int char_info_id(Cmd& m) { return m.agent(build_gm(Gm::char_info_char_id, {m.num(0)})); }
int chat_block_name(Cmd& m) { return m.agent(build_gm(Gm::chat_block_name, {m.arg(0), m.num(1)})); }
int chat_block_account(Cmd& m) { return m.agent(build_gm(Gm::chat_block_account, {m.arg(0), m.num(1)})); }
int chat_block_id(Cmd& m) { return m.agent(build_gm(Gm::chat_block_char_id, {m.num(0), m.num(1)})); }
int where_npc(Cmd& m) { return m.agent(build_gm(Gm::where_npc, {m.id(0, 1)})); }

int crow_list(Cmd& m) {
    std::int64_t kind = 0;
    if (!m.args.empty() && m.arg(0) == "mob") kind = 1;
    if (!m.args.empty() && m.arg(0) == "npc") kind = 2;
    return m.agent(build_gm(Gm::crow_list, {kind}));
}

bool crow_known(const Cmd& m, std::uint32_t id) { return m.state().crow_table.find(id) != nullptr; }
bool map_known(const Cmd& m, std::uint32_t id) { return land::find_map_entry(m.state().map_list, land::MapId{id}); }

int mob_gen(Cmd& m) {
    if (!crow_known(m, m.id(0, 1))) return kGmHandled;
    return m.agent(build_gm(Gm::mob_gen, {m.num(0), m.num(1), m.num(2), m.num(3)}));
}

int mob_gen_ex(Cmd& m) {
    std::array<std::uint16_t, 8> v{};
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<std::uint16_t>(m.num(i));
    const auto [mid, sid, main, sub, x, y, range, count] = v;
    if (!crow_known(m, std::uint32_t{sid} << 16 | mid) || !map_known(m, std::uint32_t{sub} << 16 | main)) return kGmHandled;
    if (std::uint32_t{range} * 100 < count) return kGmHandled;
    return m.agent(build_gm(Gm::mob_gen_ex, {mid, sid, main, sub, x, y, range, count, m.num(8)}));
}

int mob_del(Cmd& m) {
    if (m.args.size() == 2) return m.agent(build_gm(Gm::mob_del, {0, m.num(0), m.num(1)}));
    const std::int64_t materials = m.args.size() == 1 && m.num(0) != 0 ? 1 : 0;
    return m.agent(build_gm(Gm::mob_del, {materials, kAnyKind, kAnyKind}));
}

int mob_del_ex(Cmd& m) {
    std::array<std::uint16_t, 4> v{};
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<std::uint16_t>(m.num(i));
    const auto [mid, sid, main, sub] = v;
    if (!crow_known(m, std::uint32_t{sid} << 16 | mid) || !map_known(m, std::uint32_t{sub} << 16 | main)) return kGmHandled;
    // The channel goes in the last field, as "/mob_gen_ex" sends it.
    return m.agent(build_gm(Gm::mob_del_ex, {mid, sid, main, sub, m.num(4)}));
}

int lev_new(Cmd& m) {
    const std::uint32_t map = m.state().map_id;
    return m.agent(build_gm(Gm::lev_new, {map & 0xFFFFu, map >> 16, m.arg(0)}));
}
int lev_del(Cmd& m) {
    const std::uint32_t map = m.state().map_id;
    return m.agent(build_gm(Gm::lev_del, {map & 0xFFFFu, map >> 16}));
}

template <Gm kWhich>
int event_begin(Cmd& m) {
    return m.agent(build_gm(kWhich, {parse_gm_float(m.arg(0)), own_id(m)}));
}
template <Gm kWhich>
int event_end(Cmd& m) {
    return m.agent(build_gm(kWhich, {own_id(m)}));
}

int limit_event(Cmd& m) {
    const auto start = static_cast<std::int32_t>(m.num(0));
    const auto end = static_cast<std::int32_t>(m.num(1));
    const auto play = static_cast<std::int32_t>(m.num(2));
    const auto buster = static_cast<std::int32_t>(m.num(3));
    const float exp = std::min(parse_gm_float(m.arg(4)), kLimitExpRateCap);
    const float item = std::min(parse_gm_float(m.arg(5)), kLimitItemRateCap);
    const auto minutes = m.args.size() == 7 ? static_cast<std::uint32_t>(m.num(6)) : 0u;
    m.line(fmt::format("Limit Event Start, StartLv: {}, EndLv: {}, PlayTime: {}, BusterTime: {} ExpGainRate: {:.3f} "
                       "ItemGainRate: {:.3f} EventMinute {}",
                       start, end, play, buster, exp, item, minutes));
    return m.agent(build_gm(Gm::limit_event_begin, {start, end, play, buster, exp, item, minutes}));
}
int limit_event_end(Cmd& m) { return m.agent(build_gm(Gm::limit_event_end, {})); }

template <std::int64_t kKind>
int stat_event(Cmd& m) {
    return m.agent(build_gm(Gm::stat_event, {kKind, m.num(0)}));
}
template <std::int64_t kKind>
int stat_event_end(Cmd& m) {
    return m.agent(build_gm(Gm::stat_event, {kKind, 0}));
}

int free_pk_on(Cmd& m) { return m.agent(build_gm(Gm::free_pk, {m.num(0)})); }
int free_pk_off(Cmd& m) { return m.agent(build_gm(Gm::free_pk, {0})); }

template <Gm kWhich>
int switch_word(Cmd& m) {
    const auto v = on_off_byte(m.arg(0));
    if (!v) return kGmHandled;
    if constexpr (kWhich == Gm::warning_msg)
        return m.agent(build_gm(kWhich, {0, *v}));
    else
        return m.agent(build_gm(kWhich, {*v}));
}
template <Gm kWhich, int kValue>
int fixed_switch(Cmd& m) {
    return m.agent(build_gm(kWhich, {kValue}));
}

int weather(Cmd& m) {
    const std::string_view w = m.arg(0);
    if (m.args.size() == 1) {
        if (w == "clear") return m.agent(build_gm(Gm::weather, {0, 0}));
        if (const auto bit = parse_weather_word(w)) return m.agent(build_gm(Gm::weather, {1, *bit}));
        return kGmHandled;
    }
    if (m.args.size() == 3) {
        if (w != "clear") return kGmHandled;
        return m.agent(build_gm(Gm::map_weather, {0, m.num(1), m.num(2), 0}));
    }
    if (m.args.size() == 4) {
        const auto bit = parse_weather_word(w);
        if (!bit) return kGmHandled;
        const auto main = static_cast<std::uint16_t>(m.num(1));
        const auto sub = static_cast<std::uint16_t>(m.num(2));
        const auto minutes = static_cast<std::uint32_t>(m.num(3));
        m.line(fmt::format("map {}/{} {} min {} begin", main, sub, minutes, w));
        return m.agent(build_gm(Gm::map_weather, {*bit, main, sub, minutes}));
    }
    return kGmHandled;
}

int game_time(Cmd& m) {
    const std::int64_t hour = m.num(0);
    if (hour < 0 || hour > kLastHour) return kGmHandled;
    return m.agent(build_gm(Gm::game_time, {hour}));
}
// Months count from 1, as the help text says; 0 is no month.
int game_month(Cmd& m) {
    const std::int64_t month = m.num(0);
    if (month < 1 || month > kLastMonth) return kGmHandled;
    return m.agent(build_gm(Gm::game_month, {month}));
}
int item_hold(Cmd& m) { return m.agent(build_gm(Gm::item_hold, {m.arg(0) == "off" ? 0 : 1})); }
int give_money(Cmd& m) { return m.agent(build_gm(Gm::give_money, {m.num(0)})); }

int shop_info(Cmd& m) {
    if (m.args.size() == 1) return kGmHandled;  // no argument, or mid and sid
    if (m.state().map_id != kTradeMap) return m.line("Can't use the command in this map.");
    if (m.args.empty()) return m.field(build_gm(Gm::shop_info, {1, 0xFFFFFFFFu}));
    return m.field(build_gm(Gm::shop_info, {0, m.id(0, 1)}));
}

// The password is a typed secret: it goes only into the request, which is
// wiped once queued; the line never repeats it.
int item_summon(Cmd& m) {
    if (m.args.size() != 3 && m.args.size() != 4) return m.line("Invalid Command! :P");
    if (m.c.user_level < kMasterUserLevel) return kGmHandled;
    const std::uint32_t item = m.id(0, 1);
    auto amount = m.args.size() == 4 ? static_cast<std::uint16_t>(m.num(3)) : std::uint16_t{1};
    // An amount of 0 summons one, as the tool window's summon does.
    if (amount == 0) amount = 1;
    const rules::ItemData* data = game::item_data_of(m.state(), item);
    if (!data) return m.line("Invalid item.");
    m.line(fmt::format("Attempting to insert {} quantity: {}", data->name, amount));
    return m.field(build_item_summon(item, amount, m.arg(2)));
}

int slot_begin(Cmd& m) {
    if (m.c.user_level < kMasterUserLevel) return kGmHandled;
    const auto least = static_cast<std::uint16_t>(m.num(0));
    const auto most = static_cast<std::uint16_t>(m.num(1));
    if (least > most) return kGmHandled;
    auto characters = static_cast<std::uint16_t>(m.num(2));
    if (characters == 0) characters = 1;
    characters = std::min(characters, kSlotMaxCharacters);
    return m.agent(build_gm(Gm::slot_event, {m.state().map_id, least, most, characters,
                                             static_cast<std::uint32_t>(m.num(3)), static_cast<std::uint32_t>(m.num(4)), 1}));
}
int slot_end(Cmd& m) { return m.agent(build_gm(Gm::slot_event, {m.state().map_id, 0, 0, 0, 0, 0, 0})); }

std::string_view on_off_text(std::uint8_t flag) { return flag != 0 ? "ON" : "OFF"; }

int display(Cmd& m) {
    const std::string_view w = m.arg(0);
    GmWindowState& window = m.c.window;
    game::GameState& s = m.state();
    if (w == "off") {
        window.console_flag = 0;
        window.fps_flag = 0;
        return m.line("console, fps  : OFF");
    }
    if (w == "fps") {
        window.fps_flag = window.fps_flag != 0 ? 0 : 1;
        return m.line(fmt::format("fps  : {}", on_off_text(window.fps_flag)));
    }
    if (w == "console") {
        window.console_flag = window.console_flag != 0 ? 0 : 1;
        return m.line(fmt::format("console  : {}", on_off_text(window.console_flag)));
    }
    if (w == "gate") {
        for (const land::LandGate& g : s.map.level_gates) {
            const bool exit = (g.word2 & kGateExit) != 0, entrance = (g.word2 & kGateEntrance) != 0;
            std::string text = fmt::format("{} [{}{}{}]", g.word1, exit ? "out" : "", exit && entrance ? "/" : "",
                                           entrance ? "in" : "");
            if (exit) {
                text += "=>";
                if (const land::MapEntry* e = land::find_map_entry(s.map_list, land::MapId{g.word3})) text += e->map_name;
            }
            m.line(std::move(text));
        }
        return kGmHandled;
    }
    if (w == "player") {
        for (const auto& [id, player] : s.player_map) m.line(fmt::format("{}\t: charid = {}", player.label, id));
        return kGmHandled;
    }
    if (w == "allplayer") return m.agent(build_gm(Gm::list_all_players, {}));
    if (w == "event") return m.agent(build_gm(Gm::list_events, {}));
    return kGmHandled;
}

int profile(Cmd& m) {
    const std::string_view w = m.arg(0);
    if (!parse_on_off(w)) return kGmHandled;
    return m.line(fmt::format("profile  : {}", w));
}

int chat_log(Cmd& m) {
    static constexpr std::array<std::string_view, 8> kChannels{"all",    "party",  "guild",   "toall",
                                                               "normal", "system", "private", "alliance"};
    const std::string_view w = m.arg(0), channel = m.arg(1);
    if (!parse_on_off(w) || std::ranges::find(kChannels, channel) == kChannels.end()) return kGmHandled;
    return m.line(fmt::format("chatlog  : {} : {}", w, channel));
}

// The command table. Its order is the order of the tool window's lists.
constexpr std::array kCommands{
    Row{"/gm", 0, kAny, open_window},
    Row{"/gmtool", 0, kAny, open_window},
    Row{"/gmtools", 0, kAny, open_window},
    Row{"/m2p", 4, 4, move_to_pos},
    Row{"/move2pos", 4, 4, move_to_pos},
    Row{"/m2mp", 4, 4, move_to_pos_event},
    Row{"/m2g", 1, 1, move_to_gate},
    Row{"/move2gate", 1, 1, move_to_gate},
    Row{"/m2c", 1, 1, move_to_char},
    Row{"/move2char", 1, 1, move_to_char},
    Row{"/m2c_ci", 1, 1, move_to_char_id},
    Row{"/move2char_ci", 1, 1, move_to_char_id},
    Row{"/genchar", 1, 1, summon_char},
    Row{"/genchar_ci", 1, 1, summon_char_id},
    Row{"/genparty", 1, 1, summon_party},
    Row{"/kick", 1, 1, kick},
    Row{"/kickuser", 1, 1, kick_user},
    Row{"/kick_all", 1, 1, kick_all},
    Row{"/visible", 1, 1, visible},
    Row{"/msgview", 1, kAny, msg_view},
    Row{"/charinfo_cn", 1, 1, char_info_name},
    Row{"/charinfo_ci", 1, 1, char_info_id},
    Row{"/chatblock_cn", 2, 2, chat_block_name},
    Row{"/chatblock_ua", 2, 2, chat_block_account},
    Row{"/chatblock_ci", 2, 2, chat_block_id},
    Row{"/where_npc", 2, 2, where_npc},
    Row{"/crow_list", 0, 1, crow_list},
    Row{"/mob_gen", 4, 4, mob_gen},
    Row{"/mob_gen_ex", 9, 9, mob_gen_ex},
    Row{"/mob_del", 0, 2, mob_del},
    Row{"/mob_del_ex", 5, 5, mob_del_ex},
    Row{"/lev_new", 1, 1, lev_new},
    Row{"/lev_del", 0, kAny, lev_del},
    Row{"/eventexp_begin", 1, 1, event_begin<Gm::exp_begin>, kGmNotCommand},
    Row{"/eventitem_begin", 1, 1, event_begin<Gm::item_begin>, kGmNotCommand},
    Row{"/eventmoney_begin", 1, 1, event_begin<Gm::money_begin>, kGmNotCommand},
    Row{"/eventexp_end", 0, kAny, event_end<Gm::exp_end>},
    Row{"/eventitem_end", 0, kAny, event_end<Gm::item_end>},
    Row{"/eventmoney_end", 0, kAny, event_end<Gm::money_end>},
    Row{"/btg", 6, 7, limit_event},
    Row{"/btg_end", 0, kAny, limit_event_end},
    Row{"/speed", 1, 1, stat_event<1>},
    Row{"/aspeed", 1, 1, stat_event<2>},
    Row{"/attack", 1, 1, stat_event<4>},
    Row{"/speed_end", 0, kAny, stat_event_end<1>},
    Row{"/aspeed_end", 0, kAny, stat_event_end<2>},
    Row{"/attack_end", 0, kAny, stat_event_end<4>},
    Row{"/freepk_on", 1, 1, free_pk_on},
    Row{"/freepk_off", 0, kAny, free_pk_off},
    Row{"/pk_mode", 1, 1, switch_word<Gm::pk_mode>},
    Row{"/warning_msg", 1, 1, switch_word<Gm::warning_msg>},
    Row{"/setvend_on", 0, kAny, fixed_switch<Gm::set_vend, 1>},
    Row{"/setvend_off", 0, kAny, fixed_switch<Gm::set_vend, 0>},
    Row{"/setmega_on", 0, kAny, fixed_switch<Gm::set_mega, 1>},
    Row{"/setmega_off", 0, kAny, fixed_switch<Gm::set_mega, 0>},
    Row{"/bighead", 1, 1, switch_word<Gm::big_head>},
    Row{"/bighand", 1, 1, switch_word<Gm::big_hand>},
    Row{"/weather", 1, 4, weather},
    Row{"/time", 1, 1, game_time},
    Row{"/month", 1, 1, game_month},
    Row{"/itemhold", 1, 1, item_hold},
    Row{"/showmethemoney", 1, 1, give_money},
    Row{"/shop_info", 0, 2, shop_info},
    Row{"/item", 0, kAny, item_summon},
    Row{"/slotbegin", 5, 5, slot_begin},
    Row{"/slotend", 0, 0, slot_end},
    Row{"/dsp", 1, 1, display},
    Row{"/profile", 1, 1, profile},
    Row{"/chatlog", 2, 2, chat_log},
};

const Row* find_row(std::string_view word) {
    for (const Row& r : kCommands)
        if (r.word == word) return &r;
    return nullptr;
}

bool separator(char c) { return c == ' ' || c == '\t' || c == ','; }

void split_tokens(std::string_view line, std::vector<std::string_view>& out) {
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && separator(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !separator(line[i])) ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
}

// The notice: the text after "&", with the item link waiting in the chat.
int notice(const GmCommandContext& c, std::string_view trimmed) {
    if (trimmed == "&") return kGmHandled;
    std::optional<net::ChatLink> link = std::exchange(c.state.chat.attached_link, std::nullopt);
    net::send_chat_message(c.session, game::kSystemChannel, {}, trimmed.substr(1), link);
    return kGmHandled;
}

void dispatch(const GmCommandContext& c, std::vector<GmAction>& actions) {
    const bool can_send = (c.session.demo || net::agent_open(c.session)) && !c.state.offline;
    const auto now = c.state.clock->now();
    for (GmAction& a : actions) {
        switch (a.kind) {
            case GmAction::Kind::line:
                game::push_chat_log_line(c.state.chat, std::move(a.text), kGmLocalLineColour, game::kSystemChannel,
                                         std::nullopt, std::nullopt, now);
                break;
            case GmAction::Kind::agent:
                if (can_send) net::send_agent(c.session, a.bytes);
                break;
            case GmAction::Kind::field:
                // The item summon carries the item password in the clear: the
                // send queue wipes it once the socket took it.
                if (can_send) {
                    if (net::message_type(a.bytes) == gm_record(Gm::item_summon).type())
                        net::send_secret(c.session, a.bytes);
                    else
                        net::send_field(c.session, a.bytes);
                }
                break;
        }
        platform::wipe(std::span(a.bytes.data(), a.bytes.size()));
    }
}

}  // namespace

std::uint32_t account_user_level(const game::GameState& state) {
    return state.own_info ? state.own_info->user_level : 0;
}

int run_gm_command(const GmCommandContext& c, std::string_view line) {
    if (c.user_level < kGmUserLevel) return kGmNotCommand;
    const std::string_view trimmed = data::trim_white_space(line);
    if (trimmed.starts_with('&')) return notice(c, trimmed);
    std::vector<std::string_view> tokens;
    split_tokens(trimmed, tokens);
    if (tokens.empty()) return kGmNotCommand;
    const Row* row = find_row(tokens.front());
    if (!row) return kGmNotCommand;
    const Args args = std::span(tokens).subspan(1);
    if (args.size() < row->least || (row->most != kAny && args.size() > row->most)) return row->wrong_count;
    std::vector<GmAction> actions;
    Cmd m{c, row->word, args, actions};
    const int result = row->run(m);
    dispatch(c, actions);
    return result;
}

std::vector<std::string_view> gm_command_words() {
    std::vector<std::string_view> out;
    for (const Row& r : kCommands) out.push_back(r.word);
    return out;
}

}  // namespace vanto::gm
