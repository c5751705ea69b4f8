#include "chat/chat_command.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <optional>

#include "chat/chat.hpp"
#include "data/text.hpp"
#include "game/game_state.hpp"
#include "game/hostility_facts.hpp"
#include "game/movement.hpp"
#include "game/own_status.hpp"
#include "game/state_lookups.hpp"
#include "net/chat_wire.hpp"
#include "net/friend_wire.hpp"
#include "net/session.hpp"
#include "platform/secret.hpp"
#include "ui/edit_state.hpp"

namespace vanto::chat {

namespace {

using game::ChatLog;

constexpr std::uint32_t kMegaphoneItemType = 14;
constexpr std::uint32_t kAttributeAmountMax = 65535;
// The own character's gesture: the motion record's kind and group.
constexpr std::uint32_t kGestureClipKind = 10;

bool unicode_white(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string_view trim(std::string_view s) { return data::trim_white_space(s); }

std::string ascii_lower(std::string_view s) { return data::ascii_lower(s); }

struct Refusal {};

// Every byte the buffer's storage ever held is overwritten before it is emptied.
void wipe_edit_buffer(ui::EditState& edit) {
    edit.characters.resize(edit.characters.capacity());
    platform::wipe(std::span(reinterpret_cast<std::uint8_t*>(edit.characters.data()),
                             edit.characters.size() * sizeof(char32_t)));
    edit.characters.clear();
    edit.caret = 0;
    platform::wipe(edit.composition);
}

class Command {
public:
    Command(game::GameState& state, net::NetSession& session, ui::EditState* edit)
        : state_(state), session_(session), edit_(edit), log_(state.chat), now_(state.clock->now()) {}

    bool run(std::string_view line);

private:
    bool alert(std::string_view text) {
        game::push_system_line_str(log_, text, true, now_);
        return false;
    }
    bool demo() const { return state_.offline; }
    bool connected() const { return demo() || session_.demo || net::agent_open(session_); }

    bool slash(std::string_view rest_of_line);
    bool whisper_parse(std::string_view text);
    bool send(std::uint32_t channel, std::string message, const std::optional<std::string>& recipient);
    bool attribute(std::string_view word, std::size_t index, std::string_view amount);
    bool reset_stats();
    bool gesture(std::uint32_t motion);
    bool help();
    bool friend_request(std::string_view name);

    game::GameState& state_;
    net::NetSession& session_;
    ui::EditState* edit_;
    ChatLog& log_;
    platform::SteadyClock::time_point now_;
};

constexpr std::string_view kPrefixes = "/@#!%^$&";

std::optional<std::uint32_t> prefix_channel(char c) {
    switch (c) {
        case '!': return game::kAllianceChannel;
        case '#': return game::kPartyChannel;
        case '$': return game::kMegaChannel;
        case '%': return game::kClubChannel;
        case '&': return game::kSystemChannel;
        case '^': return game::kRegionChannel;
        default: return std::nullopt;
    }
}

// The channel words; kReply for "r" and "reply".
constexpr std::uint32_t kReply = 0;
std::optional<std::uint32_t> channel_word(std::string_view w) {
    struct Word {
        std::string_view word;
        std::uint32_t channel;
    };
    static constexpr std::array<Word, 19> kWords{{
        {"s", game::kNearbyChannel},     {"say", game::kNearbyChannel},    {"normal", game::kNearbyChannel},
        {"p", game::kPartyChannel},      {"party", game::kPartyChannel},   {"w", game::kWhisperChannel},
        {"tell", game::kWhisperChannel}, {"whisper", game::kWhisperChannel}, {"g", game::kClubChannel},
        {"guild", game::kClubChannel},   {"club", game::kClubChannel},     {"shout", game::kMegaChannel},
        {"mega", game::kMegaChannel},    {"a", game::kAllianceChannel},    {"alliance", game::kAllianceChannel},
        {"region", game::kRegionChannel}, {"regional", game::kRegionChannel}, {"r", kReply},
        {"reply", kReply},
    }};
    for (const Word& x : kWords)
        if (x.word == w) return x.channel;
    return std::nullopt;
}

std::optional<std::size_t> attribute_index(std::string_view w) {
    if (w == "pow") return 0;
    if (w == "vit") return 1;
    if (w == "int") return 2;
    if (w == "dex") return 3;
    if (w == "stm") return 5;
    return std::nullopt;
}

bool Command::run(std::string_view raw) {
    std::string line = data::without_control_characters(raw);
    // A GM line first: the parser answers whether it took it.
    std::string_view t0 = line;
    while (!t0.empty()) {
        std::size_t pos = 0;
        if (!unicode_white(static_cast<char32_t>(data::next_code_point(t0, pos)))) break;
        t0.remove_prefix(pos);
    }
    if (t0.starts_with('/') || t0.starts_with('&')) {
        GmCommands* gm = state_.services.find<GmCommands>();
        const bool taken = gm && gm->run_gm_command(state_, session_, line) != kGmNotTaken;
        // The item summon's line carries the item password: once the parser
        // has read it, no copy stays (the line, the typed characters, the
        // unsent text), and it is never echoed or kept in the log.
        if (carries_secret(line)) {
            platform::wipe(line);
            if (edit_) wipe_edit_buffer(*edit_);
            platform::wipe(log_.unsent_text);
            return taken || alert("Unknown command /item. Use /help.");
        }
        if (taken) return true;
    }
    const std::string_view t = trim(line);
    const bool has_target = log_.whisper_target.has_value();
    if (log_.channel == game::kWhisperChannel && has_target &&
        (t0.empty() || kPrefixes.find(t0.front()) == std::string_view::npos))
        return send(game::kWhisperChannel, std::string(t), log_.whisper_target);
    const char first = t.empty() ? '\0' : t.front();
    if (const auto channel = prefix_channel(first)) return send(*channel, std::string(trim(t.substr(1))), std::nullopt);
    if (first == '@') return whisper_parse(trim(t.substr(1)));
    if (first == '/') return slash(t.substr(1));
    if (log_.channel == game::kWhisperChannel) return whisper_parse(t);
    return send(log_.channel, std::string(t), std::nullopt);
}

bool Command::whisper_parse(std::string_view text) {
    const auto [name, message] = split_first_word(text);
    if (name.empty() || name.size() > kWhisperNameMax || message.empty())
        return alert("Whisper with @Name message or /w Name message.");
    return send(game::kWhisperChannel, std::string(message), std::string(name));
}

bool Command::slash(std::string_view rest_of_line) {
    const auto [first, rest] = split_first_word(rest_of_line);
    const std::string word = ascii_lower(first);
    if (const auto channel = channel_word(word)) {
        if (*channel == kReply) {
            if (!log_.reply_target) return alert("There is no whisper to reply to.");
            return send(game::kWhisperChannel, std::string(rest), log_.reply_target);
        }
        if (rest.empty()) {
            log_.channel = *channel;
            return true;
        }
        if (*channel == game::kWhisperChannel) return whisper_parse(rest);
        return send(*channel, std::string(rest), std::nullopt);
    }
    if (const auto index = attribute_index(word)) return attribute(word, *index, rest);
    if (word == "resetstats") return reset_stats();
    if (const auto it = state_.settings.emoticons.find(word); it != state_.settings.emoticons.end())
        return gesture(it->second);
    if (word == "?" || word == "help") return help();
    if (word == "f" || word == "friend" || word == "addfriend") return friend_request(trim(rest));
    if (word == "fl" || word == "friends") {
        open_friends_window(state_, edit_);
        return true;
    }
    if (word == "clear") {
        log_.lines.clear();
        return true;
    }
    return alert(fmt::format("Unknown command /{}. Use /help.", word));
}

bool Command::send(std::uint32_t channel, std::string message, const std::optional<std::string>& recipient) {
    const bool whisper = recipient.has_value();
    if (whisper) {
        game::set_whisper_target(log_, *recipient);
        log_.channel = game::kWhisperChannel;
        channel = game::kWhisperChannel;
    }
    // System notices are the game masters'; the server checks it again.
    if (channel == game::kSystemChannel) return alert("System notices are for game masters.");
    if (channel == game::kPartyChannel && !demo() && !game::party_facts(state_).in_party())
        return alert("You are not in a party.");
    if (message.empty() && log_.attached_link) message = fmt::format("<{}>", log_.attached_link->text);
    if (message.empty() || message.size() > kMessageMax) return alert("Enter a message of up to 99 bytes.");
    if (!connected()) return alert("Chat isn't available right now.");
    const std::string& own = state_.own_actor.label;
    if (!demo()) {
        if (channel == game::kMegaChannel) {
            const net::ItemRecord* megaphone = nullptr;
            for (const net::ItemRecord& item : state_.inventory.bag) {
                const rules::ItemData* data = game::item_data_of(state_, item.item_id);
                if (data && data->item_type == kMegaphoneItemType) {
                    megaphone = &item;
                    break;
                }
            }
            if (!megaphone) return alert("A megaphone is required.");
            net::send_megaphone_chat(session_, megaphone->cell_x, megaphone->cell_y, message, log_.attached_link);
        } else if (channel == game::kRegionChannel && state_.settings.regional_chat_cost != 0) {
            const std::uint32_t cost = state_.settings.regional_chat_cost;
            if (state_.inventory.money < cost) return alert("You do not have enough gold for regional chat.");
            net::send_regional_chat_fee(session_, cost);
            net::send_chat_message(session_, channel, {}, message, log_.attached_link);
        } else if (channel == game::kNearbyChannel) {
            net::send_chat_message(session_, channel, own, message, log_.attached_link);
        } else if (whisper) {
            net::send_chat_message(session_, channel, *recipient, message, log_.attached_link);
        } else {
            net::send_chat_message(session_, channel, {}, message, log_.attached_link);
        }
    }
    if (channel == game::kNearbyChannel)
        if (ChatFeature* chat = state_.services.find<ChatFeature>()) set_head_chat(chat->bubbles(), own, message, now_);
    std::optional<net::ChatLink> link = std::exchange(log_.attached_link, std::nullopt);
    const bool echoed = demo() || channel == game::kNearbyChannel || channel == game::kPartyChannel || whisper;
    if (echoed) {
        const std::optional<std::string> reply = log_.reply_target;
        std::string sender = whisper ? "To " + *recipient : own;
        const game::ChatLine* newest = log_.lines.empty() ? nullptr : &log_.lines.back();
        ChatFeature* chat = state_.services.find<ChatFeature>();
        RecentLines spare;
        show_chat_event(log_, chat ? chat->admin_lines() : spare,
                        net::ChatEvent{net::chat_event::Message{std::move(sender), std::move(message), std::move(link),
                                                                channel}},
                        *state_.clock);
        log_.reply_target = reply;
        if (!log_.lines.empty() && &log_.lines.back() != newest) log_.lines.back().sender.reset();
    }
    return true;
}

bool Command::attribute(std::string_view word, std::size_t index, std::string_view amount) {
    std::string_view digits = amount;
    if (digits.starts_with('+')) digits.remove_prefix(1);
    const bool number = !digits.empty() && digits.size() <= 5 &&
                        std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; });
    std::uint32_t value = 0;
    if (number)
        for (char c : digits) value = value * 10 + static_cast<std::uint32_t>(c - '0');
    if (!number || value == 0 || value > kAttributeAmountMax)
        return alert(fmt::format("Use /{} followed by a positive number.", word));
    std::array<std::uint16_t, 6> amounts{};
    amounts[index] = static_cast<std::uint16_t>(value);
    if (log_.attribute_reset_sent || !game::apply_attribute_points(state_, session_, amounts, true, index))
        return alert("Check your available points and attribute cap.");
    return true;
}

bool Command::reset_stats() {
    if (demo() || !net::field_open(session_)) return alert("Attributes can't be reset right now.");
    if (state_.inventory.money < kResetCost) return alert("Resetting attributes requires 1,000,000 gold.");
    if (log_.attribute_reset_sent || state_.tick.stat_request.pending != 0) return alert("Please wait a moment.");
    log_.attribute_reset_sent = now_;
    net::send_attribute_reset_request(session_);
    return true;
}

bool Command::gesture(std::uint32_t motion) {
    game::FieldPlayer& own = state_.own_actor;
    const bool peace = own.map_flag != 0 || own.exemption_2 != 0;
    if (own.dead != 0 || !peace) return alert("Gestures require peace mode.");
    own.path.clear();
    own.motion_time = 0;
    own.clip_request = skin::ClipRequest{true, kGestureClipKind, motion};
    if (!demo()) net::send_gesture_request(session_, motion);
    return true;
}

bool Command::help() {
    game::push_system_line_str(log_, kHelpLine1, false, now_);
    game::push_system_line_str(log_, kHelpLine2, false, now_);
    const settings::EmoticonTable& gestures = state_.settings.emoticons;
    if (!gestures.empty()) {
        std::string words;
        for (const auto& [word, id] : gestures) {
            if (!words.empty()) words += ' ';
            words += '/';
            words += word;
        }
        game::push_system_line(log_, words, false, now_);
    }
    return true;
}

bool Command::friend_request(std::string_view name) {
    if (name.empty()) return alert("Use /friend Name.");
    if (demo() || !(session_.demo || net::agent_open(session_))) return alert("Not available right now.");
    net::send_friend_name_message(session_, name);
    game::push_system_line(log_, fmt::format("Friend request sent to {}.", name), false, now_);
    return true;
}

}  // namespace

bool carries_secret(std::string_view line) {
    const std::string_view t = trim(line);
    return data::ascii_iequals(t.substr(0, t.find_first_of(" \t,")), "/item");
}

std::pair<std::string_view, std::string_view> split_first_word(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        if (unicode_white(static_cast<char32_t>(data::next_code_point(text, pos))))
            return {text.substr(0, start), trim(text.substr(pos))};
    }
    return {text, {}};
}

bool run_chat_command(game::GameState& state, net::NetSession& session, ui::EditState* edit, std::string_view line) {
    return Command(state, session, edit).run(line);
}

void close_chat_window(game::GameState& state, ui::EditState* edit) {
    if (edit) game::stop_chat_editing(state.chat, *edit);
    state.chat.editing = false;
    state.chat.open = false;
    state.chat.window_scroll = 0;
}

void open_friends_window(game::GameState& state, ui::EditState* edit) {
    close_chat_window(state, edit);
    if (state.settings.touch_layout) {
        // The walk ends here; whether one was under way is kept for the stage.
        state.movement_stopped = state.own_actor.path.empty() ? 0 : 1;
        state.own_actor.path.clear();
        state.move_target.active = 0;
    }
    game::close_game_windows(state);
    if (FriendsWindowOpener* friends = state.services.find<FriendsWindowOpener>()) friends->open_friends_window(state);
}

}  // namespace vanto::chat
