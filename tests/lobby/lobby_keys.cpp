#include "lobby_keys.hpp"

#include "lobby/outer_controls.hpp"
#include "outer_fixture.hpp"
#include "ui/textbox.hpp"

namespace vanto::test {

void install_lobby_keys(lobby::OuterStage& stage) {
    static const std::vector<std::string_view> kWord = {
        "CHAR_DEL_SUCCEED", "CHAR_DEL_FAILED", "CHAR_DEL_CLUB_FAILED", "WAITSERVER_DEL_CHARACTER",
        "WAITSERVER_CANCELBUTTON"};
    static const std::vector<std::string_view> kIn = {
        "CLOSE_GAME", "KYN_REGISTER_FB_ERROR_SERVER", "KYN_REGISTER_FB_RESULT_ERROR", "KYN_REGISTER_FB_RESULT_DONE",
        "KYN_REGISTER_FB_GOOD_WAITING", "KYN_REGISTER_FB_USER_SIZE", "KYN_REGISTER_FB_PASS_SIZE",
        "KYN_REGISTER_FB_PASS2_SIZE", "KYN_REGISTER_FB_MAIL_SIZE", "KYN_REGISTER_FB_SA_SIZE",
        "KYN_REGISTER_FB_USER_STRING", "KYN_REGISTER_FB_PASS_STRING", "KYN_REGISTER_FB_PASS2_STRING",
        "KYN_REGISTER_FB_MAIL_STRING", "KYN_REGISTER_FB_SA_STRING", "KYN_REGISTER_FB_PASS_MISMATCH",
        "KYN_REGISTER_FB_PASS2_MISMATCH", "KYN_REGISTER_FB_SA_MISMATCH", "KYN_REGISTER_FB_CAPTCHA_MISMATCH"};
    static const std::vector<std::string_view> kEx = {
        "LOGINSTAGE_5", "LOGINSTAGE_6", "LOGINSTAGE_8", "LOGINSTAGE_BLOCK", "LOGINSTAGE_INVALID_LOGIN",
        "LOGINSTAGE_FULL", "LOGINSTAGE_30", "LOGIN_ALREADYOFFLINE", "LOGIN_FAILED", "LOGIN_FAILED_VER_FILE",
        "LOGIN_FAILED_INVALID_VER", "LOGIN_PAGE_ID_ERROR", "LOGIN_PAGE_PW_ERROR", "SERVERSTAGE_3",
        "CHARACTERSTAGE_2", "CHARACTERSTAGE_6", "CHARACTERSTAGE_8", "CHARACTERSTAGE_10", "CHARACTERSTAGE_11",
        "CHARACTERSTAGE_12", "CHARACTERSTAGE_NOT_SELECTED", "CREATESTAGE_4", "CREATESTAGE_5",
        "NEWCHAR_NAME_TOO_SHORT", "CHARACTER_BADSCALE", "CHARACTER_THIS_SERVER_SLOT_FULL",
        "CHARACTER_NOT_ENOUGH_CHARREMAIN"};
    for (std::string_view k : kWord) stage.texts[0].entries[std::string(k)] = {std::string(k)};
    for (std::string_view k : kIn) stage.texts[1].entries[std::string(k)] = {std::string(k)};
    for (std::string_view k : kEx) stage.texts[2].entries[std::string(k)] = {std::string(k)};
}

std::vector<std::uint8_t> version_bytes(std::int32_t game, std::int32_t patch) {
    std::vector<std::uint8_t> b(8);
    for (int i = 0; i < 4; ++i) {
        b[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(game) >> (8 * i));
        b[4 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(patch) >> (8 * i));
    }
    return b;
}

test::StagePtr lobby_stage() {
    auto stage = make_outer_stage();
    install_lobby_keys(*stage);
    lobby::build_outer_pages(*stage);
    stage->login.version_file = version_bytes(0, 0);
    return stage;
}

ShownBox shown_box(const lobby::OuterStage& stage) {
    // The text as given, spaces and line breaks included.
    std::string text;
    for (const ui::TextBoxParagraph& p : ui::text_box_of(stage.tree, stage.message.text).paragraphs)
        text += p.source.value_or("");
    return {lobby::outer_message_box_visible(stage), text, stage.message.kind, stage.message.action};
}

std::size_t login_box(const lobby::OuterStage& stage, std::uint32_t id) {
    return lobby::find_edit_box(stage, stage.login.edit_manager, id).value();
}

void type_login(lobby::OuterStage& stage, std::string_view user_id, std::string_view password) {
    lobby::edit_box_set_text(stage, login_box(stage, 7), user_id);
    lobby::edit_box_set_text(stage, login_box(stage, 8), password);
}

lobby::RegisterForm valid_register_form(const lobby::OuterStage& stage) {
    return {"newuser1", "secret12", "secret12", "4242abcd", "4242abcd", "new@mail.test", "blue sky", "blue sky",
            stage.registration.check_number};
}

void type_register_form(lobby::OuterStage& stage, const lobby::RegisterForm& f) {
    const std::string* values[] = {&f.user_id, &f.password,     &f.password_again, &f.pin,         &f.pin_again,
                                   &f.email,   &f.answer,       &f.answer_again,   &f.check_number};
    for (std::uint32_t i = 0; i < 9; ++i) {
        const auto box = lobby::find_edit_box(stage, stage.registration.edit_manager, 6 + i);
        lobby::edit_box_set_text(stage, box.value(), *values[i]);
    }
}

std::size_t count_lines(const log::Capture& capture, std::string_view text) {
    std::size_t n = 0;
    for (const std::string& line : capture.lines()) n += line.find(text) != std::string::npos;
    return n;
}

std::uint32_t top_page(const lobby::OuterStage& stage) {
    return stage.open_pages.empty() ? 0 : stage.open_pages.back().id;
}

net::CharacterRecord record(std::uint32_t id, std::string_view name, std::uint16_t level) {
    net::CharacterRecord r;
    r.character_id = id;
    r.name = std::string(name);
    r.level = level;
    r.class_bits = 1;
    return r;
}

}  // namespace vanto::test
