// The pages "live" and "register": the real login road against the login
// server, bounded by the preview's waits.
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <iostream>
#include <thread>

#include "game/game_state.hpp"
#include "lobby/character_choice.hpp"
#include "lobby/outer_stage.hpp"
#include "lobby/page_helpers.hpp"
#include "lobby/page_update.hpp"
#include "net/lobby_wire.hpp"
#include "net/session.hpp"
#include "platform/log.hpp"
#include "platform/secret.hpp"
#include "preview/fixtures.hpp"
#include "ui/textbox.hpp"

namespace vanto::preview {

namespace {

constexpr std::string_view kUserVariable = "VANTO_USER";
constexpr std::string_view kPasswordVariable = "VANTO_PASS";
constexpr std::string_view kNewCharacterVariable = "VANTO_NEWCHAR";
constexpr std::string_view kExpectVariable = "VANTO_EXPECT";
constexpr std::string_view kRegisterVariable = "VANTO_REG";
constexpr std::string_view kDefaultUser = "tester";
constexpr int kSettleFrames = 20;
constexpr int kRegisterSettleFrames = 10;
constexpr int kRegisterAnswerAttempts = 200;

void settle_frames(PreviewContext& ctx, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (ctx.sleep) ctx.sleep(kLobbyWaitSleep);
        else std::this_thread::sleep_for(kLobbyWaitSleep);
        ctx.frame({});
    }
}

Result<void> wait_until(PreviewContext& ctx, const std::function<bool()>& condition, std::string_view label) {
    return wait_for_lobby({}, condition, label, ctx.frame, ctx.sleep);
}

// The server list, then group 0 and channel 0 chosen and connected.
Result<void> connect_first_channel(PreviewContext& ctx, std::string_view label) {
    // A demo session's list is made up on the spot and no server stands
    // behind it: these pages wait for a list a login server sent.
    if (auto r = wait_until(ctx, [&] { return ctx.session.list_complete && !ctx.session.demo; }, label); !r) return r;
    lobby::OuterStage& stage = ctx.outer;
    stage.server.selected_group = 0;
    lobby::fill_server_list_page(stage);
    stage.server.selected_channel = 0;
    if (!net::connect_game_server(ctx.session, 0, 0)) return fail("agent connect failed");
    settle_frames(ctx, kSettleFrames);
    return {};
}

bool message_box_open(const lobby::OuterStage& stage) { return lobby::outer_message_box_visible(stage); }

}  // namespace

// The status box's lines joined by single spaces.
std::string status_box_text(const lobby::OuterStage& stage) {
    const ui::TextBox& box = ui::text_box_of(stage.tree, stage.registration.status_text);
    std::vector<std::string> parts;
    for (std::size_t i = 0; i < box.paragraphs.size(); ++i)
        parts.push_back(ui::text_box_paragraph_text(stage.tree, stage.registration.status_text, i));
    return fmt::format("{}", fmt::join(parts, " "));
}

Result<void> enter_live_game(PreviewContext& ctx) {
    const std::string user = preview_variable(kUserVariable).value_or(std::string(kDefaultUser));
    // No password is built in: one compiled into the program would go to
    // whatever server --login names, and could never be withdrawn.
    std::optional<std::string> password = preview_variable(kPasswordVariable);
    if (!password) return fail(fmt::format("{} is not set", kPasswordVariable));
    const auto new_character = preview_variable(kNewCharacterVariable);
    std::vector<std::string_view> fields;
    if (new_character) {
        fields = split_text(*new_character, ',');
        if (fields.size() != 4) {
            platform::wipe(*password);
            return fail("VANTO_NEWCHAR=school,sex,class,name");
        }
    }
    if (auto r = connect_first_channel(ctx, "server list"); !r) {
        platform::wipe(*password);
        return r;
    }
    lobby::OuterStage& stage = ctx.outer;
    // The request wipes the password once it is built.
    net::send_login_request(ctx.session, user, *password, 0);
    platform::wipe(*password);
    if (auto r = wait_until(ctx,
                      [&] {
                          if (stage.login.refusal) return true;
                          const auto& s = stage.select;
                          return stage.login.logged_in && s.character_ids_received && !s.character_records.empty() &&
                                 s.character_records.size() >= s.character_ids.size();
                      },
                      "login + character list");
        !r)
        return r;
    if (stage.login.refusal) return fail(fmt::format("login refused ({})", *stage.login.refusal));

    if (new_character) {
        const std::size_t before = stage.select.character_records.size();
        std::array<std::int32_t, 3> choice{};
        for (std::size_t i = 0; i < 3; ++i) {
            const auto n = parse_i64(fields[i]);
            if (!n || *n < INT32_MIN || *n > INT32_MAX)
                return fail(fmt::format("{}: not a decimal number: \"{}\"", kNewCharacterVariable, fields[i]));
            choice[i] = static_cast<std::int32_t>(*n);
        }
        lobby::start_character_creation(stage);
        stage.create.choice.school = choice[0];
        stage.create.choice.sex = choice[1];
        stage.create.choice.class_number = choice[2];
        lobby::draw_new_character_choice(stage);
        lobby::set_character_page_buttons(stage);
        lobby::preview_enter_character_name(stage, fields[3]);
        if (auto r = wait_until(ctx, [&] { return message_box_open(stage); }, "NET_MSG_CHA_NEW_FB"); !r) return r;
        std::cout << fmt::format("create: chars {} -> {} remain {}\n", before, stage.select.character_records.size(),
                                 stage.select.cha_remain);
        lobby::hide_outer_page(stage, lobby::kMessagePage);
        lobby::reset_outer_pages(stage, lobby::kCreatePage);
        settle_frames(ctx, kSettleFrames);
        std::vector<std::string> list;
        for (const auto& c : stage.select.character_records)
            list.push_back(fmt::format("{} {} {}", c.name, c.character_id, c.class_bits));
        std::cout << fmt::format("create: list [{}]\n", fmt::join(list, ", "));
    }

    if (stage.select.character_records.empty()) return fail("the account has no character to join with");
    const std::uint32_t id = stage.select.character_records.front().character_id;
    log::info("VantoClient::preview", "live: joining with character {}", id);
    net::send_game_join(ctx.session, stage.select.join_pending, id);
    if (auto r = wait_until(ctx, [&] { return ctx.in_game(); }, "game stage"); !r) return r;
    const std::uint64_t expected = parse_u64(preview_variable(kExpectVariable).value_or("1")).value_or(1);
    if (auto r = wait_until(ctx,
                      [&] {
                          const game::GameState* s = ctx.game();
                          return s && s->creature_map.size() + s->player_map.size() >= expected;
                      },
                      "drops");
        !r)
        return r;
    game::GameState* state = ctx.game();
    if (!state) return fail("the server sent the client back to the lobby");
    std::cout << "live ok: " << (ctx.status_line ? ctx.status_line(*state) : std::string()) << "\n";
    apply_camera_variable(*state);
    return {};
}

Result<void> run_register_page(PreviewContext& ctx) {
    if (auto r = connect_first_channel(ctx, "the server list"); !r) return r;
    lobby::OuterStage& stage = ctx.outer;
    lobby::show_login_page(stage);
    lobby::switch_to_register_page(stage);
    settle_frames(ctx, kRegisterSettleFrames);
    auto value = preview_variable(kRegisterVariable);
    if (!value) return {};
    fill_register_form(stage, *value);
    const std::string after_submit = status_box_text(stage);
    const bool modal = wait_attempts({}, [&] { return message_box_open(stage); }, kRegisterAnswerAttempts, ctx.frame,
                                     ctx.sleep);
    std::cout << fmt::format("register: status after submit {:?}, now {:?}, modal {}\n", after_submit,
                             status_box_text(stage), modal);
    return {};
}

}  // namespace vanto::preview
