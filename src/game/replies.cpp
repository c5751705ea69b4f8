#include "game/replies.hpp"

#include <fmt/format.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/text.hpp"
#include "game/dispatch.hpp"
#include "game/game_state.hpp"
#include "game/movement.hpp"
#include "game/stage_entry.hpp"
#include "hud/pending_text.hpp"
#include "land/maps_list.hpp"
#include "net/gm_wire.hpp"
#include "net/world_wire.hpp"
#include "platform/log.hpp"

namespace vanto::game {

namespace replies_detail {

constexpr bool kAlert = true;

struct ResultText {
    std::uint32_t result;
    std::string_view key;
    bool multi_line;
    std::string_view fallback;
};

// The rename card's results 2 and above; result 1 is the new name itself.
constexpr ResultText kRenameTexts[] = {
    {2, "EMINVEN_RENAME_FB_NOITEM", false, "You don't have the rename card."},
    {3, "EMINVEN_RENAME_FB_BADITEM", false, "This card can't be used."},
    {4, "NEWCHAR_NAME_TOO_SHORT", true, "The name is too short."},
    {6, "EMINVEN_RENAME_FROM_DB_FAIL", false, "[%s], this name already exist."},
    {7, "EMINVEN_RENAME_FROM_DB_FAIL", false, "[%s], this name already exist."},
    {8, "EMINVEN_RENAME_FB_THAICHAR_ERROR", false, "The name holds a wrong Thai letter."},
    {9, "EMINVEN_RENAME_FB_VNCHAR_ERROR", false, "The name holds a wrong Vietnamese letter."},
};
constexpr ResultText kRenameFailed{0, "EMINVEN_RENAME_FB_FAIL", false, "The rename failed."};

// The pet rename numbers its letter and forbidden-name results one lower.
constexpr ResultText kPetRenameTexts[] = {
    {2, "EMINVEN_RENAME_FB_NOITEM", false, "You don't have the rename card."},
    {3, "EMINVEN_RENAME_FB_BADITEM", false, "This card can't be used."},
    {4, "NEWCHAR_NAME_TOO_SHORT", true, "The name is too short."},
    {6, "EMINVEN_RENAME_FROM_DB_FAIL", false, "[%s], this name already exist."},
    {7, "EMINVEN_RENAME_FB_THAICHAR_ERROR", false, "The name holds a wrong Thai letter."},
    {8, "EMINVEN_RENAME_FB_VNCHAR_ERROR", false, "The name holds a wrong Vietnamese letter."},
    {9, "CHARACTER_BADNAME", true, "That name can't be used."},
};
constexpr ResultText kPetRenameFailed{0, "EMINVEN_RENAME_FB_FAIL", false, "The pet rename failed."};
constexpr std::string_view kPetRenamedKey = "EMPET_REQ_RENAME_FB_FB_OK";
constexpr std::string_view kPetRenamedText = "Pet name changed from \"%s\" to \"%s\"";

constexpr ResultText kSchoolTexts[] = {
    {1, "EMFB_CHANGE_SCHOOL_NOT_CARD", false, "You don't have a school change card."},
    {2, "EMFB_CHANGE_SCHOOL_NOT_SELECTED", false, "Select a school first."},
    {3, "EMFB_CHANGE_SCHOOL_REQ_CLEAN_QUEST", false, "Finish or give up your quests before changing school."},
    {4, "EMFB_CHANGE_SCHOOL_REQ_CLEAN_GUILD", false, "Leave your club before changing school."},
    {5, "EMFB_CHANGE_SCHOOL_REQ_MAX_LEVEL", false, "You need the maximum level to change school."},
    {6, "EMFB_CHANGE_SCHOOL_SAME_SCHOOL", false, "That is already your school."},
    {7, "EMFB_CHANGE_SCHOOL_DONE", false, "Change School Success, Character will logout."},
};
constexpr ResultText kSchoolFailed{0, "EMFB_CHANGE_SCHOOL_FAILED", false, "The school change failed."};
constexpr std::uint32_t kSchoolChanged = 7;

template <std::size_t N>
const ResultText& text_of(const ResultText (&table)[N], const ResultText& other, std::uint32_t result) {
    for (const ResultText& t : table)
        if (t.result == result) return t;
    return other;
}

void queue(GameState& state, const ResultText& t, std::vector<std::string> arguments, bool alert) {
    hud::push_pending_text(state.frame_feedback.pending_texts, t.key, t.fallback, std::move(arguments), t.multi_line,
                           alert);
}

// 621: the own rename card's result.
void rename_result(GameState& state, const net::RawGameMessage& m, RawSubject) {
    state.frame_feedback.card_request_since.reset();
    const std::uint32_t result = net::get_u32(m.bytes, 8);
    std::string name = net::read_wire_text(m.bytes, 12, kNameField);
    if (result == 1) {
        if (RenameResults* items = state.services.find<RenameResults>()) items->handle_rename_result(state, name);
        return;
    }
    const ResultText& t = text_of(kRenameTexts, kRenameFailed, result);
    std::vector<std::string> arguments;
    if (result == 6 || result == 7) arguments.push_back(std::move(name));
    queue(state, t, std::move(arguments), kAlert);
}

// A new name from the server, cleaned as every received name is; a name of
// nothing visible keeps the old one, with the warning the own rename gives.
std::optional<std::string> new_name(const net::RawGameMessage& m, std::size_t field, std::string_view whose,
                                    std::string_view old) {
    std::string name = data::clean_received_name(net::read_wire_text(m.bytes, 12, field));
    if (!name.empty()) return name;
    log::warn(kGameInvenLog, "a rename without a name: {} stays \"{}\"", whose, old);
    return std::nullopt;
}

// 624: another player's new name.
void player_renamed(GameState& state, const net::RawGameMessage& m, RawSubject subject) {
    if (!subject.other) return;
    auto it = state.player_map.find(subject.id);
    if (it == state.player_map.end()) return;
    if (auto name = new_name(m, kNameField, fmt::format("player {}", subject.id), it->second.label))
        it->second.label = std::move(*name);
}

// 1076: the own pet rename card's result.
void pet_rename_result(GameState& state, const net::RawGameMessage& m, RawSubject) {
    state.frame_feedback.card_request_since.reset();
    const std::uint32_t result = net::get_u32(m.bytes, 8);
    if (result == 1) {
        const auto name = new_name(m, kPetNameField, "the own pet", state.own_pet ? state.own_pet->name : "");
        if (!name) return;
        std::string old = rename_pet_record(state, 0, 0, *name).value_or(std::string{});
        hud::push_pending_text(state.frame_feedback.pending_texts, kPetRenamedKey, kPetRenamedText,
                               {std::move(old), *name}, false, false);
        return;
    }
    const ResultText& t = text_of(kPetRenameTexts, kPetRenameFailed, result);
    std::vector<std::string> arguments;
    if (result == 6) arguments.push_back(net::read_wire_text(m.bytes, 12, kPetNameField));
    queue(state, t, std::move(arguments), kAlert);
}

// 1077: another player's pet's new name.
void pet_renamed(GameState& state, const net::RawGameMessage& m, RawSubject subject) {
    const PetRecord* pet = state.own_pet && state.own_pet->id == subject.id ? &*state.own_pet : nullptr;
    if (!pet)
        if (const auto it = state.pets.find(subject.id); it != state.pets.end()) pet = &it->second;
    if (!pet) return;
    if (auto name = new_name(m, kPetNameField, fmt::format("pet {}", subject.id), pet->name))
        rename_pet_record(state, 1, subject.id, *name);
}

// 1715: the school change card's result.
void school_result(GameState& state, const net::RawGameMessage& m, RawSubject) {
    state.frame_feedback.card_request_since.reset();
    const std::uint32_t result = net::get_u32(m.bytes, 8);
    queue(state, text_of(kSchoolTexts, kSchoolFailed, result), {}, result != kSchoolChanged);
    if (result == kSchoolChanged) state.frame_feedback.modal_box = hud::kSchoolChangedBox;
}

// --- GM replies -----------------------------------------------------------------

// A field is read only when the message holds it whole; else it reads 0.
bool holds(net::ByteView m, std::size_t offset, std::size_t width) { return m.size() >= offset + width; }
std::string text_field(net::ByteView m, std::size_t offset, std::size_t width) {
    return holds(m, offset, width) ? net::read_wire_text(m, offset, width) : std::string{};
}
std::string rate(net::ByteView m) { return fmt::format("{:3.2f}", net::get_f32(m, 8)); }
std::string halves(std::uint32_t v) { return fmt::format("{}/{}", v & 0xFFFF, v >> 16); }

void line(GameState& state, std::string text) {
    const auto now = state.clock->now();
    push_chat_log_line(state.chat, std::move(text), kGmLineColour, kSystemChannel, std::nullopt, std::nullopt, now);
}

void event_start(GameState& state, net::ByteView m, std::string_view name) {
    if (net::get_u32(m, 12) != 0)
        line(state, fmt::format("{} Event Start Failed! Set Proper Rate!", name));
    else
        line(state, fmt::format("{} Event Start New Rate : {}", name, rate(m)));
}

std::string_view summon_text(std::uint32_t result) {
    switch (result) {
        case 0: return "Wrong item password.";
        case 1: return "Invalid item.";
        case 2: return "Too many items.";
        case 4: return "Not enough inventory space.";
        case 5: return "The item was created.";
        case 7: return "Too many wrong passwords: locked for 15 minutes.";
        default: return "The item could not be created.";
    }
}
constexpr std::uint32_t kSummonCreated = 5;

std::string_view move_text(std::uint32_t result) {
    switch (result) {
        case 1: return "Moved to the character.";
        case 2: return "The character can't be reached right now.";
        case 3: return "You can't move right now.";
        default: return "The character was not found.";
    }
}

void on_gm_reply(GameState& state, net::GmReply& e) { handle_gm_reply(state, e.code, e.bytes); }

}  // namespace replies_detail

void handle_gm_reply(GameState& state, std::uint32_t code, net::ByteView m) {
    using namespace replies_detail;
    namespace g = net::gm_msg;
    const auto u32 = [&](std::size_t at) { return net::get_u32(m, at); };
    const auto i32 = [&](std::size_t at) { return net::get_i32(m, at); };
    const auto u16 = [&](std::size_t at) { return net::get_u16(m, at); };
    switch (code + net::kGameMsgBase) {
        case g::kExpEventStart: event_start(state, m, "Experience"); break;
        case g::kItemDropEventStart: event_start(state, m, "Item Drop Rate"); break;
        case g::kMoneyDropEventStart: event_start(state, m, "Money Drop Rate"); break;
        case g::kExpEventEnd:
            line(state, fmt::format("Experience Event End! Restore to original Rate : {}", rate(m)));
            break;
        case g::kItemDropEventEnd:
            line(state, fmt::format("Item Drop Event End! Restore to original Rate : {}", rate(m)));
            break;
        case g::kMoneyDropEventEnd:
            line(state, fmt::format("Money Drop Event End! Restore to original Rate : {}", rate(m)));
            break;
        case g::kNpcPosition: line(state, fmt::format("npc_pos : {}, {}", i32(8), i32(12))); break;
        case g::kPlayerMap: {
            const std::uint32_t map = u32(12);
            if (const land::MapEntry* entry = land::find_map_entry(state.map_list, land::MapId{map}))
                line(state, fmt::format("pc_map : {}, channel {}, mapid[{}/{}]", entry->map_name, u32(8),
                                        map & 0xFFFF, map >> 16));
            break;
        }
        case g::kPlayerPosition:
            if (net::get_u8(m, 8) == 0)
                line(state, "pc_pos : not found");
            else
                line(state, fmt::format("pc_pos : {}, {}", i32(9), i32(13)));
            break;
        case g::kMoveToPlayer:
            if (holds(m, 12, 4) && u32(12) == 4)
                line(state, fmt::format("The character is on channel {}.", i32(8)));
            else
                line(state, std::string(move_text(holds(m, 12, 4) ? u32(12) : 0)));
            break;
        case g::kAcceptedA:
        case g::kAcceptedB: break;
        case g::kChatBlock:
            line(state, std::string("block        : ") + (net::get_u8(m, 8) != 0 ? "true" : "false"));
            line(state, fmt::format("user account : {}", text_field(m, 9, 21)));
            line(state, fmt::format("char name    : {}", text_field(m, 30, 33)));
            line(state, fmt::format("block minute : {}", u32(63)));
            break;
        case g::kAccountInfo:
            line(state, fmt::format("user account : {}", text_field(m, 12, 21)));
            line(state, fmt::format("char name    : {}", text_field(m, 33, 33)));
            line(state, fmt::format("channel      : {}", u32(70)));
            line(state, fmt::format("charid       : {}", u32(8)));
            line(state, fmt::format("gaeaid       : {}", u32(74)));
            break;
        case g::kCharacterInfo:
            line(state, fmt::format("charid       : {}", u32(12)));
            line(state, fmt::format("mapid        : {}", halves(u32(16))));
            line(state, fmt::format("position     : {}/{}", u16(20), u16(22)));
            line(state, fmt::format("level        : {}", u16(24)));
            line(state, fmt::format("hp           : {}/{}", u32(26), u32(30)));
            line(state, fmt::format("mp           : {}/{}", u32(34), u32(38)));
            line(state, fmt::format("sp           : {}/{}", u32(42), u32(46)));
            line(state, fmt::format("cp           : {}/{}", u32(66), u32(70)));
            line(state, fmt::format("exp          : {}/{}", static_cast<std::int64_t>(net::get_u64(m, 50)),
                                    static_cast<std::int64_t>(net::get_u64(m, 58))));
            line(state, fmt::format("club         : {}", text_field(m, 74, 33)));
            break;
        case g::kWarning: state.gm_tool.warning = net::get_u8(m, 8) != 0; break;
        case g::kPlayerCount:
            if (m.size() >= 49 && u32(45) != 0)
                line(state, fmt::format("Player Count : {}", std::uint64_t{u32(45)} + 1));
            else
                line(state, fmt::format("{}\t: charid = {}", text_field(m, 12, 33), u32(8)));
            break;
        case g::kPasswordLock:
            state.gm_tool.password_lock = GmToolState::PasswordLock{i32(8), state.clock->now()};
            break;
        case g::kCrowInfo: {
            const std::uint32_t id = std::uint32_t{u16(8)} | (std::uint32_t{u16(10)} << 16);
            if (const rules::CrowData* crow = state.crow_table.find(id))
                line(state, fmt::format("type : {}, mid : {}, SID : {}, num : {}, name : {}",
                                        u32(14) == 1 ? "npc" : "monster", u16(8), u16(10), u16(12), crow->name));
            break;
        }
        case g::kFreeText: line(state, net::read_wire_text(m, 8, kGmFreeTextField)); break;
        case g::kItemSummon: {
            const std::uint32_t result = u32(8);
            state.gm_tool.status_text = std::string(summon_text(result));
            state.gm_tool.summon_succeeded = result == kSummonCreated;
            line(state, state.gm_tool.status_text);
            break;
        }
        default: break;
    }
}

void register_reply_events(GameEvents& events) {
    using namespace replies_detail;
    events.raw(kRenameResultCode, kRenameLength, rename_result);
    events.raw(kPlayerRenamedCode, kRenameLength, player_renamed);
    events.raw(kPetRenameResultCode, kPetRenameLength, pet_rename_result);
    events.raw(kPetRenamedCode, kPetRenameLength, pet_renamed);
    events.raw(kSchoolResultCode, kSchoolResultLength, school_result);
    events.rows.on<net::GmReply>(on_gm_reply);
}


}  // namespace vanto::game
