// The registration form's checks, what a failed check shows and focuses, and
// the request a passing form sends.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "lobby/outer_controls.hpp"
#include "lobby/register_submit.hpp"
#include "lobby_keys.hpp"
#include "net/crypto.hpp"
#include "outer_fixture.hpp"
#include "support/loopback_peer.hpp"
#include "support/net_pump.hpp"
#include "ui/textbox.hpp"

namespace vanto::lobby {
namespace register_submit_test {

using Mutation = std::function<void(RegisterForm&)>;

RegisterForm good_form() {
    return {"newuser1", "secret12", "secret12", "4242abcd", "4242abcd", "new@mail.test", "blue sky", "blue sky",
            "12345"};
}

struct CheckCase {
    std::string_view name;
    Mutation change;
    std::optional<std::string_view> key;
};

TEST(RegisterChecks, EachCheckAndTheFirstFailingWins) {
    // The user id, password and PIN fit the login page's boxes; the answer fits its window.
    const std::string long14(kLoginFieldLimit, 'a'), long15(kLoginFieldLimit + 1, 'a');
    const std::string long19(19, 'a'), long20(20, 'a');
    const std::string mail49 = std::string(39, 'm') + "@mail.test", mail50 = std::string(40, 'm') + "@mail.test";
    const CheckCase cases[] = {
        {"valid", [](RegisterForm&) {}, std::nullopt},
        {"longest values", [&](RegisterForm& f) { f.user_id = f.password = f.password_again = f.pin = f.pin_again =
                                                      long14; f.answer = f.answer_again = long19; f.email = mail49; },
         std::nullopt},
        {"mail with marks", [](RegisterForm& f) { f.email = "first.last+tag@mail.example.org"; }, std::nullopt},
        {"check number with spaces", [](RegisterForm& f) { f.check_number = " 12345 "; }, std::nullopt},
        // User id.
        {"user empty", [](RegisterForm& f) { f.user_id.clear(); }, "KYN_REGISTER_FB_USER_SIZE"},
        {"user short", [](RegisterForm& f) { f.user_id = "abc"; }, "KYN_REGISTER_FB_USER_SIZE"},
        {"user long", [&](RegisterForm& f) { f.user_id = long15; }, "KYN_REGISTER_FB_USER_SIZE"},
        {"user space", [](RegisterForm& f) { f.user_id = "new user"; }, "KYN_REGISTER_FB_USER_STRING"},
        {"user mark", [](RegisterForm& f) { f.user_id = "new_user"; }, "KYN_REGISTER_FB_USER_STRING"},
        {"user not ASCII", [](RegisterForm& f) { f.user_id = "us\xC3\xA9r1"; }, "KYN_REGISTER_FB_USER_STRING"},
        // Password.
        {"password short", [](RegisterForm& f) { f.password = f.password_again = "abc"; }, "KYN_REGISTER_FB_PASS_SIZE"},
        {"password long", [&](RegisterForm& f) { f.password = f.password_again = long15; }, "KYN_REGISTER_FB_PASS_SIZE"},
        {"pin long", [&](RegisterForm& f) { f.pin = f.pin_again = long15; }, "KYN_REGISTER_FB_PASS2_SIZE"},
        {"password mark", [](RegisterForm& f) { f.password = f.password_again = "pass!word"; },
         "KYN_REGISTER_FB_PASS_STRING"},
        {"password repeat", [](RegisterForm& f) { f.password_again = "secret13"; }, "KYN_REGISTER_FB_PASS_MISMATCH"},
        {"password repeat case", [](RegisterForm& f) { f.password_again = "Secret12"; },
         "KYN_REGISTER_FB_PASS_MISMATCH"},
        // Second password (PIN).
        {"pin empty", [](RegisterForm& f) { f.pin.clear(); }, "KYN_REGISTER_FB_PASS2_SIZE"},
        {"pin mark", [](RegisterForm& f) { f.pin = f.pin_again = "42-42"; }, "KYN_REGISTER_FB_PASS2_STRING"},
        {"pin repeat", [](RegisterForm& f) { f.pin_again.clear(); }, "KYN_REGISTER_FB_PASS2_MISMATCH"},
        // E-mail.
        {"mail short", [](RegisterForm& f) { f.email = "a@b.c"; }, "KYN_REGISTER_FB_MAIL_SIZE"},
        {"mail long", [&](RegisterForm& f) { f.email = mail50; }, "KYN_REGISTER_FB_MAIL_SIZE"},
        {"mail without @", [](RegisterForm& f) { f.email = "newmail.test"; }, "KYN_REGISTER_FB_MAIL_STRING"},
        {"mail with two @", [](RegisterForm& f) { f.email = "new@@mail.test"; }, "KYN_REGISTER_FB_MAIL_STRING"},
        {"mail nothing before @", [](RegisterForm& f) { f.email = "@mail.test"; }, "KYN_REGISTER_FB_MAIL_STRING"},
        {"mail without dot", [](RegisterForm& f) { f.email = "new@mailtest"; }, "KYN_REGISTER_FB_MAIL_STRING"},
        {"mail dot only at the @", [](RegisterForm& f) { f.email = "new@.mailtest"; }, "KYN_REGISTER_FB_MAIL_STRING"},
        {"mail dot only before @", [](RegisterForm& f) { f.email = "new.x@mailtest"; }, "KYN_REGISTER_FB_MAIL_STRING"},
        {"mail dot last", [](RegisterForm& f) { f.email = "new@mailtest."; }, "KYN_REGISTER_FB_MAIL_STRING"},
        {"mail space", [](RegisterForm& f) { f.email = "new user@mail.test"; }, "KYN_REGISTER_FB_MAIL_STRING"},
        {"mail two dots", [](RegisterForm& f) { f.email = "new@mail..test"; }, "KYN_REGISTER_FB_MAIL_STRING"},
        {"mail dot after the domain", [](RegisterForm& f) { f.email = "new@mail.test."; }, "KYN_REGISTER_FB_MAIL_STRING"},
        {"mail dot first", [](RegisterForm& f) { f.email = ".new@mail.test"; }, "KYN_REGISTER_FB_MAIL_STRING"},
        {"mail dot before @", [](RegisterForm& f) { f.email = "new.@mail.test"; }, "KYN_REGISTER_FB_MAIL_STRING"},
        // Secret answer.
        {"answer short", [](RegisterForm& f) { f.answer = f.answer_again = "sky"; }, "KYN_REGISTER_FB_SA_SIZE"},
        {"answer long", [&](RegisterForm& f) { f.answer = f.answer_again = long20; }, "KYN_REGISTER_FB_SA_SIZE"},
        {"answer blank", [](RegisterForm& f) { f.answer = f.answer_again = "    "; }, "KYN_REGISTER_FB_SA_STRING"},
        {"answer tab", [](RegisterForm& f) { f.answer = f.answer_again = "blue\tsky"; }, "KYN_REGISTER_FB_SA_STRING"},
        {"answer repeat", [](RegisterForm& f) { f.answer_again = "blue  sky"; }, "KYN_REGISTER_FB_SA_MISMATCH"},
        // Check number.
        {"check empty", [](RegisterForm& f) { f.check_number.clear(); }, "KYN_REGISTER_FB_CAPTCHA_MISMATCH"},
        {"check wrong", [](RegisterForm& f) { f.check_number = "12346"; }, "KYN_REGISTER_FB_CAPTCHA_MISMATCH"},
        {"check prefix", [](RegisterForm& f) { f.check_number = "1234"; }, "KYN_REGISTER_FB_CAPTCHA_MISMATCH"},
        // The first failing check wins.
        {"all empty", [](RegisterForm& f) { f = RegisterForm{}; }, "KYN_REGISTER_FB_USER_SIZE"},
        {"user before password", [](RegisterForm& f) { f.user_id = "a b"; f.password_again.clear(); },
         "KYN_REGISTER_FB_USER_SIZE"},
        {"size before repeat", [](RegisterForm& f) { f.password = "abc"; }, "KYN_REGISTER_FB_PASS_SIZE"},
        {"password before pin", [](RegisterForm& f) { f.password_again.clear(); f.pin.clear(); },
         "KYN_REGISTER_FB_PASS_MISMATCH"},
        {"pin before mail", [](RegisterForm& f) { f.pin_again = "x"; f.email.clear(); },
         "KYN_REGISTER_FB_PASS2_MISMATCH"},
        {"mail before answer", [](RegisterForm& f) { f.email = "nomail"; f.answer.clear(); },
         "KYN_REGISTER_FB_MAIL_STRING"},
        {"answer before check", [](RegisterForm& f) { f.answer_again.clear(); f.check_number.clear(); },
         "KYN_REGISTER_FB_SA_MISMATCH"},
    };
    for (const CheckCase& c : cases) {
        RegisterForm form = good_form();
        c.change(form);
        EXPECT_EQ(check_register_form(form, "12345"), c.key) << c.name;
    }
}

TEST(RegisterChecks, AnUnsetCheckNumberMatchesNothing) {
    RegisterForm form = good_form();
    form.check_number.clear();
    EXPECT_EQ(check_register_form(form, ""), "KYN_REGISTER_FB_CAPTCHA_MISMATCH");
}

TEST(RegisterChecks, WipingEmptiesEveryValue) {
    RegisterForm form = good_form();
    wipe_register_form(form);
    for (const std::string* s : {&form.user_id, &form.password, &form.password_again, &form.pin, &form.pin_again,
                                 &form.email, &form.answer, &form.answer_again, &form.check_number})
        EXPECT_TRUE(s->empty());
}

// -- On the page ----------------------------------------------------------------

struct PageFixture {
    test::StagePtr stage = test::built_outer_stage();
    PageFixture() {
        test::install_lobby_keys(*stage);
        switch_to_register_page(*stage);
    }
    std::string box(std::uint32_t id) const {
        return edit_box_of(*stage, find_edit_box(*stage, stage->registration.edit_manager, id).value()).text;
    }
    std::uint32_t focused() const {
        const auto f = edit_manager_of(*stage, stage->registration.edit_manager).focused;
        return f && edit_box_of(*stage, *f).focused ? stage->tree.node(*f).numeric_id : 0;
    }
    std::string status() const { return test::box_text(*stage, stage->registration.status_text); }
};

struct PageCase {
    std::string_view name;
    Mutation change;
    std::string_view key;
    std::uint32_t focused;
    std::optional<std::uint32_t> cleared;  // the repeat box a mismatch empties
};

TEST(RegisterSubmit, AProblemIsShownFocusedAndNothingSent) {
    const PageCase cases[] = {
        {"empty form", [](RegisterForm& f) { f = RegisterForm{}; }, "KYN_REGISTER_FB_USER_SIZE", 6, std::nullopt},
        {"user id", [](RegisterForm& f) { f.user_id = "new-user"; }, "KYN_REGISTER_FB_USER_STRING", 6, std::nullopt},
        {"password", [](RegisterForm& f) { f.password = f.password_again = "abc"; }, "KYN_REGISTER_FB_PASS_SIZE", 7,
         std::nullopt},
        {"password repeat", [](RegisterForm& f) { f.password_again = "secret13"; }, "KYN_REGISTER_FB_PASS_MISMATCH", 8,
         8},
        {"pin", [](RegisterForm& f) { f.pin = f.pin_again = "a.b.c.d"; }, "KYN_REGISTER_FB_PASS2_STRING", 9,
         std::nullopt},
        {"pin repeat", [](RegisterForm& f) { f.pin_again = "4242abce"; }, "KYN_REGISTER_FB_PASS2_MISMATCH", 10, 10},
        {"mail", [](RegisterForm& f) { f.email = "new@mailtest"; }, "KYN_REGISTER_FB_MAIL_STRING", 11, std::nullopt},
        {"answer", [](RegisterForm& f) { f.answer = f.answer_again = "sky"; }, "KYN_REGISTER_FB_SA_SIZE", 12,
         std::nullopt},
        {"answer repeat", [](RegisterForm& f) { f.answer_again = "red sky"; }, "KYN_REGISTER_FB_SA_MISMATCH", 13, 13},
        {"check number", [](RegisterForm& f) { f.check_number = "10000"; }, "KYN_REGISTER_FB_CAPTCHA_MISMATCH", 14,
         14},
    };
    for (const PageCase& c : cases) {
        PageFixture p;
        RegisterForm form = test::valid_register_form(*p.stage);
        c.change(form);
        test::type_register_form(*p.stage, form);
        log::Capture cap(log::Level::debug);
        submit_register_page(*p.stage);
        EXPECT_EQ(p.status(), c.key) << c.name;
        const auto& paragraphs = ui::text_box_of(p.stage->tree, p.stage->registration.status_text).paragraphs;
        ASSERT_EQ(paragraphs.size(), 1u) << c.name;
        EXPECT_EQ(paragraphs.front().colour, 0xFFFF0000u) << c.name;
        EXPECT_EQ(p.focused(), c.focused) << c.name;
        EXPECT_TRUE(p.stage->registration.field_focus) << c.name;
        if (c.cleared) {
            EXPECT_EQ(p.box(*c.cleared), "") << c.name;
            // The value it repeats stays.
            EXPECT_NE(p.box(*c.cleared - 1), "") << c.name;
        }
        EXPECT_EQ(p.box(6), form.user_id) << c.name;
        EXPECT_FALSE(cap.contains("SndRegister")) << c.name;
        EXPECT_FALSE(cap.contains("registration request")) << c.name;
    }
}

TEST(RegisterSubmit, AValidFormInDemoModeClearsAnEarlierProblem) {
    PageFixture p;
    submit_register_page(*p.stage);
    ASSERT_EQ(p.status(), "KYN_REGISTER_FB_USER_SIZE");
    const RegisterForm form = test::valid_register_form(*p.stage);
    test::type_register_form(*p.stage, form);
    log::Capture cap(log::Level::debug);
    submit_register_page(*p.stage);
    EXPECT_EQ(test::count_lines(cap, "[demo] SndRegister"), 1u);
    EXPECT_EQ(p.status(), "");
    // Nothing the player typed that is secret reaches the log.
    for (const std::string& line : cap.lines())
        for (const std::string* secret : {&form.password, &form.pin, &form.answer})
            EXPECT_EQ(line.find(*secret), std::string::npos) << line;
}

// Without a connection (not in demo mode) nothing can go out: the status line
// says the server did not answer instead of the form waiting for an answer.
TEST(RegisterSubmit, WithoutAConnectionTheFormSaysSo) {
    PageFixture p;
    p.stage->net = net::make_session({});  // neither demo nor connected
    const RegisterForm form = test::valid_register_form(*p.stage);
    test::type_register_form(*p.stage, form);
    log::Capture cap(log::Level::debug);
    submit_register_page(*p.stage);
    EXPECT_EQ(p.status(), "KYN_REGISTER_FB_ERROR_SERVER");
    EXPECT_EQ(test::count_lines(cap, "registration request sent"), 0u);
}

// -- Against the loopback peer -------------------------------------------------

using test::LoopbackPeer;
using test::PeerBytes;
using test::PeerRole;

constexpr std::string_view kKey = "RegisterKey16abc";

std::string clear_text(const PeerBytes& m, std::size_t offset, std::size_t window) {
    const char* start = reinterpret_cast<const char*>(m.data() + offset);
    return std::string(start, strnlen(start, window));
}

TEST(RegisterSubmit, AValidFormSendsOneRequestWithHiddenSecrets) {
    LoopbackPeer peer{kKey};
    auto stage = test::built_outer_stage();
    test::install_lobby_keys(*stage);
    stage->net = test::peer_login_session(peer, kKey);
    ASSERT_TRUE(net::connect_login_server(stage->net));
    ASSERT_TRUE(test::pump_until(stage->net, peer, [&] { return peer.hello_ok(PeerRole::login); }));
    switch_to_register_page(*stage);
    const RegisterForm form = test::valid_register_form(*stage);
    test::type_register_form(*stage, form);

    log::Capture cap(log::Level::debug);
    submit_register_page(*stage);
    const auto requests = [&] {
        std::vector<PeerBytes> out;
        for (const PeerBytes& m : peer.received(PeerRole::login))
            if (m.size() >= 8 && (m[4] | m[5] << 8) == 2381) out.push_back(m);
        return out;
    };
    ASSERT_TRUE(test::pump_until(stage->net, peer, [&] { return !requests().empty(); }));
    test::pump(stage->net, peer, 10);
    const std::vector<PeerBytes> sent = requests();
    ASSERT_EQ(sent.size(), 1u);
    const PeerBytes& m = sent.front();
    ASSERT_EQ(m.size(), 144u);
    EXPECT_EQ(m[0] | m[1] << 8, 144);

    // Clear fields: user id @8 (20), e-mail @68 (50); the check number @140.
    EXPECT_EQ(clear_text(m, 8, 20), form.user_id);
    EXPECT_EQ(clear_text(m, 68, 50), form.email);
    const std::uint32_t check = m[140] | m[141] << 8 | m[142] << 16 | static_cast<std::uint32_t>(m[143]) << 24;
    EXPECT_EQ(std::to_string(check), stage->registration.check_number);
    EXPECT_EQ(m[138], 0);
    EXPECT_EQ(m[139], 0);

    // Hidden fields: password @28, second password @48, answer @118, 20 bytes each.
    const struct {
        std::size_t offset;
        const std::string* value;
    } hidden[] = {{28, &form.password}, {48, &form.pin}, {118, &form.answer}};
    for (const auto& h : hidden) {
        const PeerBytes shown = peer.reveal(m, h.offset, 20);
        EXPECT_EQ(clear_text(shown, 0, 20), *h.value) << h.offset;
        const std::string raw(reinterpret_cast<const char*>(m.data() + h.offset), 20);
        EXPECT_EQ(raw.find(*h.value), std::string::npos) << h.offset;
        EXPECT_NE(clear_text(m, h.offset, 20), *h.value) << h.offset;
    }
    for (const std::string& line : cap.lines())
        for (const std::string* secret : {&form.password, &form.pin, &form.answer})
            EXPECT_EQ(line.find(*secret), std::string::npos) << line;
}

}  // namespace register_submit_test
}  // namespace vanto::lobby
