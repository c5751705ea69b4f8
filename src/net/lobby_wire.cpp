#include "net/lobby_wire.hpp"

#include <algorithm>

#include <fmt/core.h>

#include "net/crypto.hpp"
#include "net/protocol.hpp"
#include "platform/log.hpp"
#include "platform/secret.hpp"

namespace vanto::net {

namespace lobby_detail {



// Copies a secret into a window, hides the window, and wipes the secret.
void put_hidden(MessageBuilder& b, const SessionKey& key, std::size_t offset, std::size_t window,
                std::string_view text, std::size_t max_bytes) {
    b.text(offset, text, max_bytes);
    xxtea_hide_field(b.window(offset, window), key);
}

void send_and_wipe(NetSession& s, MessageBuilder& b) {
    NetMessage m = b.take();
    send_agent(s, m);
    platform::wipe(m);
}

void answer_in_demo(NetSession& s, AccountAnswer a) { queue_event(s, std::move(a)); }

void announce_character(NetSession& s, std::uint32_t id) {
    if (std::find(s.announced_ids.begin(), s.announced_ids.end(), id) != s.announced_ids.end()) return;
    if (s.announced_ids.size() >= kMaxAnnouncedCharacters) {
        log::warn(kLogTarget, "character {} created past the {} announced characters: its record will be dropped", id,
                  kMaxAnnouncedCharacters);
        return;
    }
    s.announced_ids.push_back(id);
}

// Lobby answers: layouts ours where no offsets are given (docs/protocol.md).
// Each runs on a message at least as long as its registered least size.
void login_result(NetSession& s, ByteView m) {
    LoginResult r;
    r.result = get_u16(m, 8);
    r.cha_remain = get_i16(m, 10);
    r.extreme_m = get_u32(m, 12);
    r.extreme_w = get_u32(m, 16);
    r.server_game_version = get_i32(m, 20);
    r.server_patch_version = get_i32(m, 24);
    r.online_time = get_u32(m, 28);
    r.e_points = get_u32(m, 32);
    r.g_points = get_u32(m, 36);
    r.email = read_wire_text(m, 40, 50);
    r.server_message = read_wire_text(m, 90, 128);
    queue_event(s, std::move(r));
}

// The ids announced here are the only ones whose records are taken.
void character_ids(NetSession& s, ByteView m) {
    std::size_t count = std::min<std::size_t>(get_u32(m, 8), kMaxCharacterIds);
    count = std::min(count, (m.size() - 12) / 4);
    CharacterIds ids;
    for (std::size_t i = 0; i < count; ++i) ids.ids.push_back(get_u32(m, 12 + 4 * i));
    s.announced_ids.assign(ids.ids.begin(), ids.ids.end());
    queue_event(s, ids);
}

void character_info(NetSession& s, ByteView m) {
    CharacterRecord r;
    r.character_id = get_u32(m, 8);
    if (std::find(s.announced_ids.begin(), s.announced_ids.end(), r.character_id) == s.announced_ids.end()) {
        log::warn(kLogTarget, "character record {} was never announced by the server: dropped", r.character_id);
        return;
    }
    r.class_bits = get_u32(m, 12);
    r.school = get_u16(m, 16);
    r.level = get_u16(m, 18);
    r.experience = get_u64(m, 20);
    r.experience_max = get_u64(m, 28);
    r.brightness = get_i32(m, 36);
    r.name = read_wire_text(m, 40, 34);
    for (std::size_t i = 0; i < 3; ++i) r.texts[i] = read_wire_text(m, 74 + 34 * i, 34);
    r.look.name = r.name;
    r.look.class_flags = r.class_bits;
    if (m.size() >= kCharInfoWithLook) {
        r.look.size_factor = get_f32(m, kLookOffset);
        r.look.hair = get_u16(m, kLookOffset + 4);
        r.look.face = get_u16(m, kLookOffset + 6);
        r.look.hair_colour = get_u16(m, kLookOffset + 8);
        r.look.worn.resize(kLookSlots);
        r.look.grades.resize(kLookSlots);
        for (std::size_t i = 0; i < kLookSlots; ++i) {
            const std::size_t at = kLookWornOffset + i * kLookWornEntry;
            r.look.worn[i] = WornPart{get_u32(m, at), get_u32(m, at + 4), get_u16(m, at + 8), get_u16(m, at + 10)};
            r.look.grades[i] = get_u8(m, kLookGradesOffset + i);
        }
    }
    queue_event(s, CharacterInfo{std::move(r)});
}

// A created character is announced by its answer, up to the bound.
void create_result(NetSession& s, ByteView m) {
    CreateResult c{ChaNewFb{get_u32(m, 8), get_u32(m, 12), get_u32(m, 16), get_u32(m, 20), get_i16(m, 24)}};
    if (c.record.result == 1) announce_character(s, c.record.cha_num);
    queue_event(s, c);
}

void delete_result(NetSession& s, ByteView m) {
    DeleteResult d;
    d.answer = message_type(m);
    d.character_id = get_u32(m, 8);
    // A short answer carries no counters: they stay unchanged rather than 0.
    if (d.answer == msg::kCharDeleteDone && m.size() >= msg::kDeleteAnswerFull) {
        d.extreme_m = get_i32(m, 12);
        d.extreme_w = get_i32(m, 16);
        d.cha_remain = get_i16(m, 20);
    }
    queue_event(s, d);
}

void register_result(NetSession& s, ByteView m) { queue_event(s, RegisterResult{get_u32(m, 8)}); }

void account_answer(NetSession& s, ByteView m) {
    const auto simple = [&](AccountAnswerKind kind) { return AccountAnswer{kind, get_u32(m, 8) == 1, 0, {}}; };
    const auto with_points = [&](AccountAnswerKind kind) {
        return AccountAnswer{kind, get_u32(m, 8) == 1, get_u32(m, 12), {}};
    };
    switch (message_type(m)) {
        case msg::kChangePasswordAnswer: queue_event(s, simple(AccountAnswerKind::ChangePass)); return;
        case msg::kChangePinAnswer: queue_event(s, simple(AccountAnswerKind::ChangePin)); return;
        case msg::kRedeemPointsAnswer: queue_event(s, with_points(AccountAnswerKind::GameTime)); return;
        case msg::kTopUpAnswer: queue_event(s, with_points(AccountAnswerKind::TopUp)); return;
        case msg::kResetPinAnswer:
            queue_event(s, AccountAnswer{AccountAnswerKind::ResetPin, get_u32(m, 36) == 1, 0, read_wire_text(m, 8, 25)});
            return;
        case msg::kChangeEmailAnswer:
            queue_event(s, AccountAnswer{AccountAnswerKind::ChangeMail, get_u32(m, 8) == 1, get_u32(m, 8), {}});
            return;
        default: return;
    }
}

}  // namespace lobby_detail

using namespace lobby_detail;

void register_lobby_family(MessageRegistry& r) {
    r.add(msg::kLoginAnswer, msg::kLoginAnswerMin, login_result);
    r.add(msg::kCharIds, msg::kCharIdsMin, character_ids);
    r.add(msg::kCharInfo, msg::kCharInfoMin, character_info);
    r.add(msg::kCharNewAnswer, msg::kCharNewAnswerMin, create_result);
    r.add(msg::kCharDeleteDone, msg::kDeleteAnswerMin, delete_result);
    r.add(msg::kCharDeleteFailed, msg::kDeleteAnswerMin, delete_result);
    r.add(msg::kCharDeleteClubFailed, msg::kDeleteAnswerMin, delete_result);
    r.add(msg::kRegisterAnswer, msg::kRegisterAnswerMin, register_result);
    r.add(msg::kChangePasswordAnswer, 12, account_answer);
    r.add(msg::kChangePinAnswer, 12, account_answer);
    r.add(msg::kRedeemPointsAnswer, 16, account_answer);
    r.add(msg::kResetPinAnswer, 40, account_answer);
    r.add(msg::kChangeEmailAnswer, 12, account_answer);
    r.add(msg::kTopUpAnswer, 16, account_answer);
}

void send_login_request(NetSession& s, std::string_view user_id, std::string& password, std::uint32_t channel) {
    if (s.demo) {
        platform::wipe(password);
        log::info(kLogTarget, "[demo] SndLogin");
        // Demo mode stands for a sent request: the login is pending as well.
        s.pending_login = true;
        return;
    }
    if (s.offline || !agent_open(s)) {
        // Nothing goes out, so no answer will come: the login is not pending.
        platform::wipe(password);
        log::info(kLogTarget, "login request not sent: {}", s.offline ? "offline" : "no connection");
        return;
    }
    MessageBuilder b(msg::kLogin, msg::kLoginSize);
    put_hidden(b, s.session_key, msg::kLoginUserOffset, msg::kLoginWindow, user_id, msg::kLoginWindow - 1);
    put_hidden(b, s.session_key, msg::kLoginPasswordOffset, msg::kLoginWindow, password, msg::kLoginWindow - 1);
    platform::wipe(password);
    b.u32(msg::kLoginChannelOffset, channel);
    send_and_wipe(s, b);
    // A send that failed closed the connection: then the request did not go out.
    s.pending_login = agent_open(s);
}

void send_lobby_ready(NetSession& s) {
    MessageBuilder b(msg::kLobbyReady, 8);
    send_agent(s, b.view());
}

void send_character_info_request(NetSession& s, std::uint32_t character_id) {
    MessageBuilder b(msg::kCharInfoRequest, 12);
    b.u32(8, character_id);
    send_agent(s, b.view());
}

void send_create_character(NetSession& s, std::int32_t class_number, std::uint16_t school, std::uint16_t face,
                           std::uint16_t hair, std::uint16_t hair_colour, std::uint16_t male, float size,
                           std::string_view name) {
    log::info(kLogTarget, "NET_MSG_CHA_NEW class={} school={} face={} hair={} colour={} male={} size={} name={}",
              class_number, school, face, hair, hair_colour, male, size, name);
    if (s.demo || s.offline) return;
    MessageBuilder b(msg::kCharNew, 64);
    b.i32(8, class_number).u16(12, school).u16(14, face).u16(16, hair).u16(18, hair_colour).u16(20, male);
    b.f32(24, size).text(28, name, 33);
    send_agent(s, b.view());
}

void send_game_join(NetSession& s, bool& join_pending, std::uint32_t character_id) {
    if (join_pending) return;
    join_pending = true;
    drop_join_answer(s);
    // Answers of the lobby still queued belong to the character page being left.
    std::erase_if(s.events, [](const Event& e) { return e.scope() == EventScope::lobby; });
    if (s.demo) {
        log::info(kLogTarget, "[demo] SndGameJoin");
        return;
    }
    MessageBuilder b(msg::kGameJoin, 12);
    b.u32(8, character_id);
    send_agent(s, b.view());
}

void send_delete_character(NetSession& s, std::optional<std::uint32_t> pending_delete) {
    if (!pending_delete) return;
    if (s.demo) {
        log::info(kLogTarget, "[demo] SndDelCharacter {}", *pending_delete);
        DeleteResult d;
        d.answer = msg::kCharDeleteDone;
        d.character_id = *pending_delete;
        queue_event(s, d);
        return;
    }
    MessageBuilder b(msg::kCharDelete, msg::kCharDeleteSize);
    b.u32(8, *pending_delete);
    send_agent(s, b.view());
}

void send_register_init(NetSession& s, std::uint8_t flag, std::uint32_t channel) {
    if (s.offline) {
        log::info(kLogTarget, "register init {} channel={}", flag, channel);
        return;
    }
    if (s.demo) {
        log::info(kLogTarget, "[demo] RegisterInit {} channel={}", flag, channel);
        return;
    }
    MessageBuilder b(msg::kRegisterInit, 16);
    b.u32(8, channel >= 10 ? 0 : channel).u8(12, flag);
    send_agent(s, b.view());
}

static_assert(kRegisterUserOffset + kRegisterShortWindow <= kRegisterPasswordOffset &&
              kRegisterPasswordOffset + kRegisterShortWindow <= kRegisterSecondPasswordOffset &&
              kRegisterSecondPasswordOffset + kRegisterShortWindow <= kRegisterEmailOffset &&
              kRegisterEmailOffset + kRegisterEmailWindow <= kRegisterAnswerOffset &&
              kRegisterAnswerOffset + kRegisterShortWindow <= kRegisterCheckOffset &&
              kRegisterCheckOffset + 4 == msg::kRegisterSize,
              "registration request windows overlap or leave the message");

void send_register_request(NetSession& s, RegisterRequest& r) {
    if (!s.demo) {
        MessageBuilder b(msg::kRegister, msg::kRegisterSize);
        b.text(kRegisterUserOffset, r.user_id, kRegisterShortWindow - 1);
        put_hidden(b, s.session_key, kRegisterPasswordOffset, kRegisterShortWindow, r.password,
                   kRegisterShortWindow - 1);
        put_hidden(b, s.session_key, kRegisterSecondPasswordOffset, kRegisterShortWindow, r.second_password,
                   kRegisterShortWindow - 1);
        b.text(kRegisterEmailOffset, r.email, kRegisterEmailWindow - 1);
        put_hidden(b, s.session_key, kRegisterAnswerOffset, kRegisterShortWindow, r.secret_answer,
                   kRegisterShortWindow - 1);
        b.u32(kRegisterCheckOffset, r.check_number);
        send_and_wipe(s, b);
    } else {
        log::info(kLogTarget, "[demo] SndRegister");
    }
    platform::wipe(r.password);
    platform::wipe(r.second_password);
    platform::wipe(r.secret_answer);
}

void send_account_change(NetSession& s, AccountChangeKind kind, std::string& first, std::string& second,
                         std::string& third) {
    bool pin = kind == AccountChangeKind::pin;
    if (s.demo) {
        log::info(kLogTarget, "[demo] account change");
        answer_in_demo(s, {pin ? AccountAnswerKind::ChangePin : AccountAnswerKind::ChangePass, true, 0, {}});
    } else {
        MessageBuilder b(pin ? msg::kChangePin : msg::kChangePassword, 84);
        put_hidden(b, s.session_key, 8, 20, first, 19);
        put_hidden(b, s.session_key, 33, 20, second, 19);
        put_hidden(b, s.session_key, 58, 20, third, 19);
        send_and_wipe(s, b);
    }
    platform::wipe(first);
    platform::wipe(second);
    platform::wipe(third);
}

void send_account_service(NetSession& s, std::string& card_code, std::string& card_pin) {
    if (s.demo) {
        log::info(kLogTarget, "[demo] account top-up");
        answer_in_demo(s, {AccountAnswerKind::TopUp, true, 0, {}});
    } else {
        MessageBuilder b(msg::kTopUp, 36);
        put_hidden(b, s.session_key, 8, 8, card_pin, 7);
        put_hidden(b, s.session_key, 17, 16, card_code, 15);
        send_and_wipe(s, b);
    }
    platform::wipe(card_code);
    platform::wipe(card_pin);
}

void send_account_points(NetSession& s) {
    if (s.demo) {
        log::info(kLogTarget, "[demo] account redeem");
        answer_in_demo(s, {AccountAnswerKind::GameTime, true, 4, {}});
        return;
    }
    MessageBuilder b(msg::kRedeemPoints, 8);
    send_agent(s, b.view());
}

void send_account_pin(NetSession& s, std::string& password, std::string_view email) {
    if (s.demo) {
        log::info(kLogTarget, "[demo] account PIN reset");
        answer_in_demo(s, {AccountAnswerKind::ResetPin, true, 0, std::string(kDemoResetPin)});
    } else {
        MessageBuilder b(msg::kResetPin, 84);
        put_hidden(b, s.session_key, 8, 20, password, 19);
        put_hidden(b, s.session_key, 33, 50, email, 49);
        send_and_wipe(s, b);
    }
    platform::wipe(password);
}

void send_email_change(NetSession& s, std::string& password, std::string& pin, std::string_view current_email,
                       std::string_view new_email) {
    if (s.demo) {
        log::info(kLogTarget, "[demo] account e-mail change");
        answer_in_demo(s, {AccountAnswerKind::ChangeMail, true, 1, {}});
    } else {
        MessageBuilder b(msg::kChangeEmail, 160);
        put_hidden(b, s.session_key, 8, 20, password, 19);
        put_hidden(b, s.session_key, 33, 20, pin, 19);
        put_hidden(b, s.session_key, 58, 50, current_email, 49);
        put_hidden(b, s.session_key, 109, 50, new_email, 49);
        send_and_wipe(s, b);
    }
    platform::wipe(password);
    platform::wipe(pin);
}

}  // namespace vanto::net
