#include "lobby/register_submit.hpp"

#include <algorithm>
#include <charconv>

#include "data/text.hpp"
#include "lobby/lobby_events.hpp"
#include "lobby/outer_controls.hpp"
#include "net/session.hpp"
#include "platform/log.hpp"
#include "ui/textbox.hpp"
#include "platform/secret.hpp"

namespace vanto::lobby {

namespace register_submit_detail {

bool ascii_alnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool fits(std::string_view text, std::size_t min_bytes, std::size_t max_bytes) {
    return text.size() >= min_bytes && text.size() <= max_bytes;
}

bool only_letters_and_digits(std::string_view text) { return std::all_of(text.begin(), text.end(), ascii_alnum); }

// Printable ASCII with at least one character that is not a space.
bool printable_answer(std::string_view text) {
    const bool printable = std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
    return printable && text.find_first_not_of(' ') != std::string_view::npos;
}

// One '@' with something before it; after it at least two labels parted by
// single dots; no dot at the start or the end of either side; letters, digits
// and a few marks only.
bool plausible_mail(std::string_view text) {
    const bool allowed = std::all_of(text.begin(), text.end(), [](char c) {
        return ascii_alnum(c) || c == '@' || kRegisterMailExtraChars.find(c) != std::string_view::npos;
    });
    if (!allowed || std::count(text.begin(), text.end(), '@') != 1) return false;
    const std::size_t at = text.find('@');
    const std::string_view local = text.substr(0, at);
    const std::string_view domain = text.substr(at + 1);
    const auto dots_inside = [](std::string_view part) {
        return !part.empty() && part.front() != '.' && part.back() != '.' && part.find("..") == std::string_view::npos;
    };
    return dots_inside(local) && dots_inside(domain) && domain.find('.') != std::string_view::npos;
}

// Size, characters and repeat of one secret pair; the keys by their suffixes.
std::optional<std::string_view> check_secret(std::string_view value, std::string_view again, std::size_t min_bytes,
                                             std::size_t max_bytes, bool (*allowed)(std::string_view),
                                             std::string_view size_key, std::string_view string_key,
                                             std::string_view mismatch_key) {
    if (!fits(value, min_bytes, max_bytes)) return size_key;
    if (!allowed(value)) return string_key;
    if (value != again) return mismatch_key;
    return std::nullopt;
}

std::string box_text(const OuterStage& stage, std::uint32_t id) {
    const auto box = find_edit_box(stage, stage.registration.edit_manager, id);
    return box ? edit_box_of(stage, *box).text : std::string();
}

std::uint32_t check_number_value(std::string_view text) {
    std::uint32_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Wipes the form on every way out of the submission.
struct FormWiper {
    RegisterForm& form;
    ~FormWiper() { wipe_register_form(form); }
};

}  // namespace register_submit_detail

void wipe_register_form(RegisterForm& f) {
    for (std::string* s : {&f.user_id, &f.password, &f.password_again, &f.pin, &f.pin_again, &f.email, &f.answer,
                           &f.answer_again, &f.check_number})
        platform::wipe(*s);
}

std::optional<std::string_view> check_register_form(const RegisterForm& f, std::string_view expected) {
    using namespace register_submit_detail;
    if (!fits(f.user_id, kRegisterIdMinBytes, kRegisterIdMaxBytes)) return "KYN_REGISTER_FB_USER_SIZE";
    if (!only_letters_and_digits(f.user_id)) return "KYN_REGISTER_FB_USER_STRING";
    if (auto key = check_secret(f.password, f.password_again, kRegisterIdMinBytes, kRegisterIdMaxBytes,
                                only_letters_and_digits, "KYN_REGISTER_FB_PASS_SIZE", "KYN_REGISTER_FB_PASS_STRING",
                                "KYN_REGISTER_FB_PASS_MISMATCH"))
        return key;
    if (auto key = check_secret(f.pin, f.pin_again, kRegisterIdMinBytes, kRegisterIdMaxBytes, only_letters_and_digits,
                                "KYN_REGISTER_FB_PASS2_SIZE", "KYN_REGISTER_FB_PASS2_STRING",
                                "KYN_REGISTER_FB_PASS2_MISMATCH"))
        return key;
    if (!fits(f.email, kRegisterMailMinBytes, kRegisterMailMaxBytes)) return "KYN_REGISTER_FB_MAIL_SIZE";
    if (!plausible_mail(f.email)) return "KYN_REGISTER_FB_MAIL_STRING";
    if (auto key = check_secret(f.answer, f.answer_again, kRegisterAnswerMinBytes, kRegisterAnswerMaxBytes,
                                printable_answer, "KYN_REGISTER_FB_SA_SIZE", "KYN_REGISTER_FB_SA_STRING",
                                "KYN_REGISTER_FB_SA_MISMATCH"))
        return key;
    // Spaces around the typed number are forgiven; an unset number matches nothing.
    if (expected.empty() || data::trim_white_space(f.check_number) != expected)
        return "KYN_REGISTER_FB_CAPTCHA_MISMATCH";
    return std::nullopt;
}

void set_register_status(OuterStage& stage, std::string_view text, std::uint32_t colour) {
    ui::text_box_clear(stage.tree, stage.registration.status_text);
    if (!text.empty()) ui::text_box_set_text(stage.tree, stage.registration.status_text, text, colour);
}

void submit_register_page(OuterStage& stage) {
    using register_submit_detail::box_text;
    RegisterForm form{box_text(stage, kRegisterUserBox),       box_text(stage, kRegisterPasswordBox),
                      box_text(stage, kRegisterPasswordAgainBox), box_text(stage, kRegisterPinBox),
                      box_text(stage, kRegisterPinAgainBox),    box_text(stage, kRegisterMailBox),
                      box_text(stage, kRegisterAnswerBox),      box_text(stage, kRegisterAnswerAgainBox),
                      box_text(stage, kRegisterCheckBox)};
    register_submit_detail::FormWiper wiper{form};
    if (const auto key = check_register_form(form, stage.registration.check_number)) {
        // The same keys and table as the server's refusals, so both read alike.
        set_register_status(stage, in_game_text(stage, *key), kRegisterProblemColour);
        focus_register_field_for_key(stage, *key);
        return;
    }
    if (!stage.net.demo && !net::agent_open(stage.net)) {
        // Nothing could go out: say so rather than wait for an answer.
        set_register_status(stage, in_game_text(stage, "KYN_REGISTER_FB_ERROR_SERVER"), kRegisterProblemColour);
        return;
    }
    net::RegisterRequest request;
    request.user_id = form.user_id;
    request.password = form.password;
    request.second_password = form.pin;
    request.email = form.email;
    request.secret_answer = form.answer;
    request.check_number = register_submit_detail::check_number_value(stage.registration.check_number);
    log::info(kLobbyLog, "registration request sent");
    net::send_register_request(stage.net, request);
    // The request's own copies of the secrets are wiped by the sender; these go too.
    platform::wipe(request.user_id);
    platform::wipe(request.email);
    // A problem shown earlier no longer stands; the server's answer comes next.
    set_register_status(stage, {}, kRegisterProblemColour);
}

}  // namespace vanto::lobby
