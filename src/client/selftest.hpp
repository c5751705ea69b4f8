#pragma once
// The login self-test: a scripted walk through the outer screens without a
// window, feeding synthetic frames, clicks and key presses into the same raw
// input the window would fill, and checking after each step what a player
// would see. Each passed check prints "ok: ..." on standard output; the first
// failure prints "SELFTEST FAILED: ..." on standard error and gives status 1.
#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/frame_input.hpp"
#include "ui/draw_list.hpp"

namespace vanto::client {

struct OuterScreens;

// The test account: VANTO_SELFTEST_USER and VANTO_SELFTEST_PASSWORD, with
// these defaults.
inline constexpr std::string_view kSelftestUserDefault = "tester";
inline constexpr std::string_view kSelftestPasswordDefault = "plover7";
inline constexpr const char* kSelftestUserVar = "VANTO_SELFTEST_USER";
inline constexpr const char* kSelftestPasswordVar = "VANTO_SELFTEST_PASSWORD";

inline constexpr int kServerListPolls = 200;
inline constexpr int kLoginAnswerPolls = 300;
inline constexpr std::chrono::milliseconds kSelftestPollSleep{10};

// Scan codes the walk presses.
inline constexpr std::uint8_t kScanEscape = 1;
inline constexpr std::uint8_t kScanTab = 15;
inline constexpr std::uint8_t kScanEnter = 28;

// Control ids of the login form's edit boxes.
inline constexpr std::uint32_t kUserIdControl = 7;
inline constexpr std::uint32_t kPasswordControl = 8;

struct SelftestCharacter {
    std::string name;
    std::uint16_t level = 0;
};

// What the walk drives and reads of the outer screens.
class SelftestScreens {
public:
    virtual ~SelftestScreens() = default;
    // One frame of the outer screens; the draw list is dropped.
    virtual void frame(const ui::FrameInput& input) = 0;
    virtual std::vector<ui::UiRect> server_lines() const = 0;
    virtual bool channel_window_shown() const = 0;
    virtual std::vector<ui::UiRect> channel_lines() const = 0;
    // The first child of the channel window that is a button.
    virtual std::optional<ui::UiRect> connect_button() const = 0;
    virtual std::optional<std::uint32_t> selected_channel() const = 0;
    // The first page-table entry of the kind exists and is shown.
    virtual bool page_shown(std::uint32_t kind) const = 0;
    // Inserts at the caret of the active edit box when it takes typing.
    virtual void type_char(char32_t c) = 0;
    // The text of the login form's edit box with that control id; empty without one.
    virtual std::string login_field(std::uint32_t control_id) const = 0;
    virtual bool login_pending() const = 0;
    virtual bool login_succeeded() const = 0;
    // The announced character count, none until the login answer announced it.
    virtual std::optional<std::uint32_t> announced_characters() const = 0;
    virtual std::vector<SelftestCharacter> characters() const = 0;
    virtual bool demo() const = 0;
};

struct SelftestAccount {
    std::string user{kSelftestUserDefault};
    std::string password{kSelftestPasswordDefault};
};
SelftestAccount selftest_account_from_env();

struct SelftestIo {
    std::ostream& out;
    std::ostream& err;
    std::function<void(std::chrono::milliseconds)> sleep;  // empty: really sleep
};

// A whole pixel from a coordinate: the fraction dropped, saturated to the
// 32-bit range, an undefined value 0.
std::int32_t click_coordinate(float v);
// The centre of a rectangle as a click target.
std::pair<std::int32_t, std::int32_t> click_target(const ui::UiRect& r);

// Text in double quotes with the usual escapes ("a\"b\n").
std::string quote_text(std::string_view text);

// The walk itself (from a fresh raw input on); the process status.
int run_selftest_walk(SelftestScreens& screens, const SelftestAccount& account, SelftestIo io);

// The self-test road of the program entry: its own logger ("error" unless
// VANTO_LOG says otherwise), the command line, the bootstrap, the walk.
int run_selftest(std::span<const std::string> args);

// The walk's view of the shell's outer screens.
std::unique_ptr<SelftestScreens> outer_selftest_screens(OuterScreens& outer);

}  // namespace vanto::client
