#include "client/selftest.hpp"

#include <fmt/format.h>

#include <cmath>
#include <iostream>
#include <limits>
#include <memory>
#include <thread>

#include "client/bootstrap.hpp"
#include "client/launch_options.hpp"
#include "client/outer_screens.hpp"
#include "ui/edit_state.hpp"
#include "ui/widgets.hpp"
#include "net/session.hpp"
#include "platform/panic.hpp"
#include "ui/textbox_data.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"

namespace vanto::client {
namespace selftest_detail {

constexpr float kFrameSeconds = 1.0f / 60.0f;

struct Failure {
    std::string message;
};

class Walk {
public:
    Walk(SelftestScreens& screens, SelftestIo& io) : s_(screens), io_(io) {}

    void frames(int n) {
        for (int i = 0; i < n; ++i) s_.frame(ui::build_frame_input(raw_, kFrameSeconds));
    }
    void sleep() {
        if (io_.sleep) {
            io_.sleep(kSelftestPollSleep);
        } else {
            std::this_thread::sleep_for(kSelftestPollSleep);
        }
    }
    void click(const ui::UiRect& r) {
        auto [x, y] = click_target(r);
        raw_.cursor = {x, y};
        frames(2);
        raw_.events[0] |= ui::kButtonEventPress;
        raw_.down[0] = true;
        frames(1);
        raw_.events[0] |= ui::kButtonEventRelease;
        raw_.down[0] = false;
        frames(2);
    }
    void press(std::uint8_t key) {
        if (!raw_.held[key]) raw_.pressed_edge[key] = true;
        raw_.held[key] = true;
    }
    void release(std::uint8_t key) { raw_.held[key] = false; }
    void tap(std::uint8_t key, int after_release) {
        press(key);
        frames(1);
        release(key);
        frames(after_release);
    }
    void type(std::string_view text) {
        std::size_t pos = 0;
        while (pos < text.size()) s_.type_char(static_cast<char32_t>(data_next(text, pos)));
    }
    void ok(std::string_view line) { io_.out << "ok: " << line << "\n" << std::flush; }

private:
    static std::uint32_t data_next(std::string_view text, std::size_t& pos);
    SelftestScreens& s_;
    SelftestIo& io_;
    ui::RawInput raw_;
};

std::uint32_t Walk::data_next(std::string_view text, std::size_t& pos) {
    // UTF-8 decoding of the account texts; a bad byte stands for itself.
    auto b = static_cast<unsigned char>(text[pos]);
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    if (pos + static_cast<std::size_t>(len) > text.size()) len = 1;
    std::uint32_t c = len == 1 ? b : b & (0x7F >> len);
    for (int i = 1; i < len; ++i) c = (c << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3F);
    pos += static_cast<std::size_t>(len);
    return c;
}

std::string masked(std::string_view text) {
    std::size_t n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80 ? 1 : 0;
    return std::string(n, '*');
}

std::string character_list(const std::vector<SelftestCharacter>& chars) {
    std::string out = "[";
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (i) out += ", ";
        out += quote_text(fmt::format("{} Lv.{}", chars[i].name, chars[i].level));
    }
    return out + "]";
}

void walk(SelftestScreens& s, const SelftestAccount& account, SelftestIo& io) {
    Walk w(s, io);
    w.frames(5);
    for (int i = 0; i < kServerListPolls && s.server_lines().empty(); ++i) {
        w.sleep();
        w.frames(1);
    }
    auto servers = s.server_lines();
    if (servers.empty()) throw Failure{"no server list received"};
    w.ok(fmt::format("server list received ({} group(s))", servers.size()));

    w.click(servers.front());
    if (!s.channel_window_shown()) throw Failure{"channel window did not open"};
    w.ok("server click opened channel list");

    auto channels = s.channel_lines();
    if (channels.empty()) throw Failure{"channel list is empty"};
    w.click(channels.front());
    if (s.selected_channel() != 0u) throw Failure{"channel not selected"};
    w.ok("channel 0 selected");

    auto connect = s.connect_button();
    if (!connect) throw Failure{"channel window has no connect button"};
    w.click(*connect);
    if (!s.page_shown(kLoginPageKind)) throw Failure{"login page not shown"};
    w.ok("connect -> login page");

    w.type(account.user);
    w.frames(2);
    w.tap(kScanTab, 1);
    w.type(account.password);
    w.frames(2);
    std::string id = s.login_field(kUserIdControl);
    std::string pw = s.login_field(kPasswordControl);
    if (id != account.user || pw != account.password) {
        // The password box is shown masked: the failure line may be shared.
        throw Failure{fmt::format("edit boxes got id={} pw={}", quote_text(id), quote_text(masked(pw)))};
    }
    w.ok("typed id/password with TAB switching");

    // The wait modal is looked for in the frame that sends the login: a server
    // on this machine may answer within the next frame and close it again.
    w.press(kScanEnter);
    w.frames(1);
    if (!s.login_pending()) throw Failure{"login not sent"};
    if (!s.page_shown(kWaitPageKind)) throw Failure{"wait modal not shown"};
    w.release(kScanEnter);
    w.frames(2);
    w.ok("Enter -> SndLogin + wait modal");

    if (s.demo()) {
        w.tap(kScanEscape, 3);
        if (!s.page_shown(kServerPageKind)) throw Failure{"cancel did not return to server page"};
        w.ok("Esc on wait modal -> back to server select");
        return;
    }
    auto answered = [&] {
        auto announced = s.announced_characters();
        if (!announced) return false;
        // An account without characters is complete with the announcement itself.
        if (*announced == 0) return s.login_succeeded();
        return s.characters().size() >= *announced;
    };
    for (int i = 0; i < kLoginAnswerPolls; ++i) {
        w.sleep();
        w.frames(1);
        if (answered()) break;
    }
    if (!s.login_succeeded()) throw Failure{"login feedback not OK"};
    auto chars = s.characters();
    auto announced = s.announced_characters();
    if (!announced || chars.size() != *announced || (chars.empty() && *announced != 0)) {
        throw Failure{fmt::format("character info incomplete: {}", character_list(chars))};
    }
    w.ok(fmt::format("LOGIN_FB OK, characters: {}", character_list(chars)));
}

// The shell's outer screens seen by the walk, read from the outer stage's
// control tree.
class OuterView final : public SelftestScreens {
public:
    explicit OuterView(OuterScreens& outer) : o_(outer), s_(*outer.stage) {}
    void frame(const ui::FrameInput& input) override { (void)update_outer_screens(o_, input); }
    std::vector<ui::UiRect> server_lines() const override {
        return text_box_lines(s_.server.list);
    }
    bool channel_window_shown() const override { return node_visible(s_.server.channel_pane); }
    std::vector<ui::UiRect> channel_lines() const override { return text_box_lines(s_.server.channel_list); }
    std::optional<ui::UiRect> connect_button() const override {
        if (!valid(s_.server.channel_pane)) return std::nullopt;
        for (std::size_t child : s_.tree.node(s_.server.channel_pane).children) {
            const ui::ControlNode& n = s_.tree.node(child);
            if (std::holds_alternative<ui::ButtonPayload>(n.kind)) return n.placed_rect;
        }
        return std::nullopt;
    }
    std::optional<std::uint32_t> selected_channel() const override {
        if (s_.server.selected_channel < 0) return std::nullopt;
        return static_cast<std::uint32_t>(s_.server.selected_channel);
    }
    bool page_shown(std::uint32_t kind) const override { return outer_page_shown(o_, kind); }
    void type_char(char32_t c) override {
        // Straight into the shared editing state, as typed text would go.
        ui::EditState& edit = s_.tree.editing;
        if (!edit.active) return;
        edit.caret = std::min(edit.caret, edit.characters.size());
        edit.characters.insert(edit.characters.begin() + static_cast<std::ptrdiff_t>(edit.caret), c);
        edit.caret += 1;
    }
    std::string login_field(std::uint32_t control_id) const override {
        if (!valid(s_.login.edit_manager)) return {};
        auto box = ui::find_child_by_id(s_.tree, s_.login.edit_manager, control_id);
        if (!box) return {};
        if (!std::holds_alternative<ui::EditBox>(s_.tree.node(*box).kind)) panic("not an edit box");
        return ui::edit_box_payload(s_.tree, *box).text;
    }
    bool login_pending() const override { return s_.net.pending_login; }
    bool login_succeeded() const override { return s_.login.logged_in; }
    std::optional<std::uint32_t> announced_characters() const override {
        if (!s_.login.logged_in || !s_.select.character_ids_received) return std::nullopt;
        return static_cast<std::uint32_t>(s_.select.character_ids.size());
    }
    std::vector<SelftestCharacter> characters() const override {
        std::vector<SelftestCharacter> out;
        for (const auto& r : s_.select.character_records) out.push_back({r.name, r.level});
        return out;
    }
    bool demo() const override { return s_.net.demo; }

private:
    bool valid(std::size_t node) const { return node != 0 && node < s_.tree.nodes.size(); }
    bool node_visible(std::size_t node) const { return valid(node) && s_.tree.node(node).visible; }
    std::vector<ui::UiRect> text_box_lines(std::size_t node) const {
        std::vector<ui::UiRect> out;
        if (!valid(node)) return out;
        const auto* box = std::get_if<ui::TextBox>(&s_.tree.node(node).kind);
        if (!box) panic(fmt::format("node {} is not a text box", node));
        for (const auto& p : box->paragraphs) out.push_back(p.box);
        return out;
    }
    OuterScreens& o_;
    lobby::OuterStage& s_;
};

}  // namespace selftest_detail

SelftestAccount selftest_account_from_env() {
    SelftestAccount a;
    if (auto u = platform::env_var(kSelftestUserVar); u && !u->empty()) a.user = *u;
    if (auto p = platform::env_var(kSelftestPasswordVar); p && !p->empty()) a.password = *p;
    return a;
}

std::int32_t click_coordinate(float v) {
    if (std::isnan(v)) return 0;
    double t = std::trunc(static_cast<double>(v));
    if (t >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
    if (t <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(t);
}

std::pair<std::int32_t, std::int32_t> click_target(const ui::UiRect& r) {
    return {click_coordinate(r.left + r.width / 2.0f), click_coordinate(r.top + r.height / 2.0f)};
}

std::string quote_text(std::string_view text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\0': out += "\\0"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    out += fmt::format("\\u{{{:x}}}", c);
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

int run_selftest_walk(SelftestScreens& screens, const SelftestAccount& account, SelftestIo io) {
    try {
        selftest_detail::walk(screens, account, io);
    } catch (const selftest_detail::Failure& f) {
        io.err << "SELFTEST FAILED: " << f.message << "\n" << std::flush;
        return 1;
    }
    io.out << "selftest passed\n" << std::flush;
    return 0;
}

int run_selftest(std::span<const std::string> args) {
    log::install_from_env(log::Level::error);
    LaunchOptions options = parse_command_line(args);
    auto boot = bootstrap_client(options);
    if (!boot) {
        std::cerr << "SELFTEST FAILED: " << boot.error().full() << "\n" << std::flush;
        return 1;
    }
    auto screens = outer_selftest_screens(boot->outer);
    return run_selftest_walk(*screens, selftest_account_from_env(), SelftestIo{std::cout, std::cerr, {}});
}

std::unique_ptr<SelftestScreens> outer_selftest_screens(OuterScreens& outer) {
    return std::make_unique<selftest_detail::OuterView>(outer);
}

}  // namespace vanto::client
