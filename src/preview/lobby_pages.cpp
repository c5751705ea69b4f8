#include "preview/lobby_pages.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include "lobby/character_choice.hpp"
#include "lobby/outer_stage.hpp"
#include "lobby/page_helpers.hpp"
#include "net/session.hpp"
#include "platform/secret.hpp"
#include "preview/fixtures.hpp"
#include "preview/preview_input.hpp"
#include "ui/edit_state.hpp"
#include "ui/widgets.hpp"

namespace vanto::preview {

namespace {

constexpr std::string_view kDeletePage = "delete";
constexpr std::string_view kRegisterRowsVariable = "VANTO_REG";
// Frames that let page changes settle before the state is changed further.
constexpr int kPageSettleFrames = 3;

void settle(PreviewContext& ctx) {
    for (int i = 0; i < kPageSettleFrames; ++i) ctx.frame({});
}

void touch_keyboard(PreviewContext& ctx, std::optional<float> fraction) {
    if (ctx.touch_keyboard) ctx.touch_keyboard(fraction);
}

std::string_view trimmed_choice(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// The character selection with the made-up characters, as a login answer
// and its character list would leave it.
void set_up_lobby(PreviewContext& ctx) {
    lobby::OuterStage& stage = ctx.outer;
    stage.select.character_ids_received = true;
    stage.select.character_records.clear();
    stage.select.character_ids.clear();
    for (const LobbyCharacter& c : read_lobby_fixture()) {
        stage.select.character_records.push_back(lobby_character_record(c));
        stage.select.character_ids.push_back(c.id);
    }
    stage.select.cha_remain = kPreviewCharactersLeft;
    stage.create.extreme_m = 1;
    stage.create.extreme_w = 1;
    lobby::hide_outer_page(stage, lobby::kServerPage);
    lobby::reset_outer_pages(stage, lobby::kLoginPage);
}

}  // namespace

net::CharacterRecord lobby_character_record(const LobbyCharacter& character) {
    net::CharacterRecord r;
    r.name = character.name;
    r.character_id = character.id;
    r.class_bits = character.class_number < 32 ? 1u << character.class_number : 0;
    r.school = character.looks[0];
    r.level = 1;
    r.look.name = character.name;
    r.look.class_flags = r.class_bits;
    r.look.size_factor = character.look_scale;
    r.look.hair = character.looks[1];
    r.look.face = character.looks[2];
    // Only items given are worn; a character without any shows its class's default pieces.
    if (std::any_of(character.equipment.begin(), character.equipment.end(), [](const auto& i) { return i.has_value(); })) {
        for (const auto& item : character.equipment) {
            net::WornPart part;
            if (item) part.item_id = std::uint32_t{item->main} | std::uint32_t{item->sub} << 16;
            r.look.worn.push_back(part);
            r.look.grades.push_back(0);
        }
    }
    return r;
}

std::vector<std::int32_t> create_choice_numbers(std::string_view value) {
    std::vector<std::int32_t> out;
    for (std::string_view piece : split_text(value, ',')) {
        const auto n = parse_i64(trimmed_choice(piece));
        if (!n || *n < std::numeric_limits<std::int32_t>::min() || *n > std::numeric_limits<std::int32_t>::max()) continue;
        out.push_back(static_cast<std::int32_t>(*n));
    }
    return out;
}

Result<void> keyboard_page(PreviewContext& ctx) {
    lobby::OuterStage& stage = ctx.outer;
    touch_keyboard(ctx, std::nullopt);
    const bool login = preview_variable(kKeyboardLoginVariable).has_value();
    lobby::show_login_page(stage);
    if (!login) lobby::switch_to_register_page(stage);
    settle(ctx);
    const auto row_text = preview_variable(kRegisterRowVariable);
    const std::uint64_t row = row_text ? parse_u64(*row_text).value_or(kDefaultRegisterRow) : kDefaultRegisterRow;
    const std::string text = preview_variable(kRegisterTextVariable).value_or(std::string(kSampleRegisterText));
    // The helpers focus the box and make the text the keyboard's edit buffer;
    // a registration row past the last types nothing.
    if (login) lobby::preview_type_login_field(stage, row != 0, text);
    else if (row <= kLastRegisterRow) lobby::preview_type_register_field(stage, static_cast<std::size_t>(row), text);
    // One frame takes the typed text in; then the keyboard is asked up for
    // the focused box and stays up on the frames that follow.
    ctx.frame({});
    touch_keyboard(ctx, kPreviewKeyboardFraction);
    return {};
}

void fill_register_form(lobby::OuterStage& stage, std::string_view value) {
    const auto texts = split_text(value, ',');
    lobby::RegisterFixture form;
    std::array<std::string*, 6> slots{&form.user_id, &form.password, &form.second_password,
                                      &form.email, &form.secret_answer, &form.check_number};
    for (std::size_t i = 0; i < slots.size() && i < texts.size(); ++i) *slots[i] = std::string(texts[i]);
    // An empty value is one empty text: the user box stays empty. The page's
    // own submission checks the form and sends it when it passes.
    lobby::preview_submit_register_form(stage, form, std::min<std::size_t>(texts.size(), slots.size()));
    for (std::string* s : slots) platform::wipe(*s);
}

Result<void> register_form_page(PreviewContext& ctx) {
    lobby::OuterStage& stage = ctx.outer;
    lobby::show_login_page(stage);
    lobby::switch_to_register_page(stage);
    settle(ctx);
    if (const auto value = preview_variable(kRegisterRowsVariable)) fill_register_form(stage, *value);
    return {};
}

Result<void> lobby_page(PreviewContext& ctx) {
    set_up_lobby(ctx);
    return {};
}

Result<void> create_page(PreviewContext& ctx) {
    lobby::OuterStage& stage = ctx.outer;
    set_up_lobby(ctx);
    lobby::back_to_character_select(stage);
    // The creation page itself: its choice step, whose button groups a
    // fourth number swaps.
    lobby::start_character_creation(stage);
    if (const auto value = preview_variable(kCreateVariable)) {
        const std::vector<std::int32_t> n = create_choice_numbers(*value);
        if (n.size() >= 3) {
            stage.create.choice = {n[0], n[1], n[2]};
            lobby::draw_new_character_choice(stage);
            if (n.size() >= 4 && n[3] != 0) lobby::set_character_page_buttons(stage);
        }
    }
    if (preview_variable(kCreateKeyboardVariable)) {
        touch_keyboard(ctx, std::nullopt);
        settle(ctx);
        ui::focus_edit_box(stage.tree, stage.create.name_edit);
        ui::edit_state_set_text(stage.tree.editing, kSampleCharacterName);
        ctx.frame({});
        touch_keyboard(ctx, kPreviewKeyboardFraction);
    }
    return {};
}

Result<void> delete_page(PreviewContext& ctx) {
    lobby::OuterStage& stage = ctx.outer;
    set_up_lobby(ctx);
    settle(ctx);
    if (stage.select.character_records.empty()) stage.select.selected_character.reset();
    else stage.select.selected_character = stage.select.character_records.front().character_id;
    lobby::check_character_select(stage, lobby::kSelectDelete, kDeleteCheckFlags);
    ui::edit_box_set_text(stage.tree, stage.message.edit, kSampleDeletePassword);
    if (ctx.page == kDeletePage) return {};
    lobby::hide_outer_page(stage, lobby::kMessagePage);
    lobby::show_wait_server_page(stage, lobby::kWaitDeleteStart);
    return {};
}

Result<void> demo_delete_page(PreviewContext& ctx) {
    // Demo mode first: the delete is logged and answered by the stage
    // itself, and nothing of the confirmation's box reaches a server.
    ctx.session.demo = true;
    net::send_delete_character(ctx.session, ctx.outer.select.pending_delete);
    return {};
}

}  // namespace vanto::preview
