#include "client/frame_input.hpp"

#include <gtest/gtest.h>

namespace vanto::client {
namespace frame_input_test {

constexpr float kDt = 0.1f;

// What the window-event side does for a button press and release.
void press(RawInput& raw, std::size_t b) {
    raw.down[b] = true;
    raw.events[b] |= kButtonEventPress;
}
void release(RawInput& raw, std::size_t b) {
    raw.down[b] = false;
    raw.events[b] |= kButtonEventRelease;
}

TEST(FrameInput, KeyTappedBetweenFramesReads18Then1) {
    RawInput raw;
    const std::uint8_t k = 0x1E;
    raw.held[k] = true;
    raw.pressed_edge[k] = true;
    raw.held[k] = false;  // released before the frame
    EXPECT_EQ(build_frame_input(raw, kDt).keys[k], 18);
    EXPECT_EQ(build_frame_input(raw, kDt).keys[k], 1);
}

TEST(FrameInput, KeyLifecycle) {
    RawInput raw;
    const std::uint8_t k = 0x39;
    EXPECT_EQ(build_frame_input(raw, kDt).keys[k], kKeyUp);
    raw.held[k] = true;
    raw.pressed_edge[k] = true;
    EXPECT_EQ(build_frame_input(raw, kDt).keys[k], kKeyPressed);
    EXPECT_EQ(build_frame_input(raw, kDt).keys[k], kKeyHeld);
    // Released and pressed again between two frames: a fresh press.
    raw.pressed_edge[k] = true;
    EXPECT_EQ(build_frame_input(raw, kDt).keys[k], kKeyPressed);
    raw.held[k] = false;
    EXPECT_EQ(build_frame_input(raw, kDt).keys[k], kKeyReleased);
    EXPECT_EQ(build_frame_input(raw, kDt).keys[k], kKeyUp);
}

TEST(FrameInput, ButtonClickedBetweenFramesReads18Or50) {
    RawInput raw;
    press(raw, 0);
    release(raw, 0);
    EXPECT_EQ(build_frame_input(raw, kDt).left, 18);
    press(raw, 0);
    release(raw, 0);
    EXPECT_EQ(build_frame_input(raw, kDt).left, 50);
    EXPECT_EQ(build_frame_input(raw, kDt).left, kButtonUp);
}

TEST(FrameInput, DoubleClicksDoNotChain) {
    RawInput raw;
    build_frame_input(raw, 1.0f);
    // Click 1: press in one frame, release in the next.
    press(raw, 0);
    EXPECT_EQ(build_frame_input(raw, 0.05f).left, kButtonPressed);
    release(raw, 0);
    EXPECT_EQ(build_frame_input(raw, 0.05f).left, kButtonReleased);
    // Click 2, released 0.4 s after the first release.
    press(raw, 0);
    EXPECT_EQ(build_frame_input(raw, 0.2f).left, kButtonPressed);
    release(raw, 0);
    EXPECT_EQ(build_frame_input(raw, 0.2f).left, 48);
    // Click 3, 0.3 s later: a plain click again.
    press(raw, 0);
    EXPECT_EQ(build_frame_input(raw, 0.15f).left, kButtonPressed);
    release(raw, 0);
    EXPECT_EQ(build_frame_input(raw, 0.15f).left, kButtonReleased);
}

TEST(FrameInput, ClicksFurtherApartThanHalfASecondAreSingle) {
    RawInput raw;
    press(raw, 1);
    release(raw, 1);
    EXPECT_EQ(build_frame_input(raw, kDt).right, 18);
    build_frame_input(raw, 0.5f);
    press(raw, 1);
    release(raw, 1);
    EXPECT_EQ(build_frame_input(raw, kDt).right, 18);
}

TEST(FrameInput, FirstClickIsNeverADoubleClick) {
    RawInput raw;  // last-click times start far in the past
    press(raw, 2);
    release(raw, 2);
    EXPECT_EQ(build_frame_input(raw, 0.0f).middle, 18);
}

TEST(FrameInput, HeldButtonReads12WhileMovingAnd4StandingStill) {
    RawInput raw;
    raw.cursor = {10, 10};
    press(raw, 0);
    EXPECT_EQ(build_frame_input(raw, kDt).left, kButtonPressed);
    raw.cursor = {12, 10};
    EXPECT_EQ(build_frame_input(raw, kDt).left, 12);
    EXPECT_EQ(build_frame_input(raw, kDt).left, 4);
}

TEST(FrameInput, ButtonsKeepTheirOwnSlots) {
    RawInput raw;
    press(raw, 1);  // right
    const auto in = build_frame_input(raw, kDt);
    EXPECT_EQ(in.left, kButtonUp);
    EXPECT_EQ(in.right, kButtonPressed);
    EXPECT_EQ(in.middle, kButtonUp);
}

TEST(FrameInput, TouchEndsAfterOneReleasedFrame) {
    RawInput raw;
    raw.touches[3] = TouchSlot{77, 100, 200, kTouchPressed, true};
    auto in = build_frame_input(raw, kDt);
    EXPECT_EQ(in.touches[3].state, kTouchPressed);
    EXPECT_EQ(raw.touches[3].state, kTouchHeld);
    raw.touches[3].state = kTouchReleased;
    in = build_frame_input(raw, kDt);
    EXPECT_EQ(in.touches[3].state, kTouchReleased);
    EXPECT_EQ(in.touches[3].id, 77u);
    EXPECT_EQ(raw.touches[3], TouchSlot{});
    EXPECT_EQ(build_frame_input(raw, kDt).touches[3], TouchSlot{});
}

TEST(FrameInput, PerFrameSumsAreHandedOverOnce) {
    RawInput raw;
    raw.motion = {3.5f, -2.0f};
    raw.wheel = 240;
    raw.caps_toggle = true;
    raw.cursor = {5, 6};
    auto in = build_frame_input(raw, 0.25f);
    EXPECT_EQ(in.motion[0], 3.5f);
    EXPECT_EQ(in.motion[1], -2.0f);
    EXPECT_EQ(in.wheel, 240);
    EXPECT_TRUE(in.caps_toggle);
    EXPECT_EQ(in.cursor[0], 5);
    EXPECT_EQ(in.frame_time, 0.25f);
    in = build_frame_input(raw, 0.25f);
    EXPECT_EQ(in.motion[0], 0.0f);
    EXPECT_EQ(in.wheel, 0);
    EXPECT_TRUE(in.caps_toggle);
    EXPECT_DOUBLE_EQ(raw.total_time, 0.5);
}

TEST(KeyMap, TranslatesToDirectInputCodes) {
    struct Case { SDL_Scancode sdl; std::uint8_t dik; };
    const Case cases[] = {
        {SDL_SCANCODE_A, 0x1E},          {SDL_SCANCODE_Z, 0x2C},         {SDL_SCANCODE_ESCAPE, 0x01},
        {SDL_SCANCODE_1, 0x02},          {SDL_SCANCODE_0, 0x0B},         {SDL_SCANCODE_RETURN, 0x1C},
        {SDL_SCANCODE_SPACE, 0x39},      {SDL_SCANCODE_F1, 0x3B},        {SDL_SCANCODE_F10, 0x44},
        {SDL_SCANCODE_F11, 0x57},        {SDL_SCANCODE_F12, 0x58},       {SDL_SCANCODE_RALT, 0xB8},
        {SDL_SCANCODE_RCTRL, 0x9D},      {SDL_SCANCODE_KP_ENTER, 0x9C},  {SDL_SCANCODE_KP_DIVIDE, 0xB5},
        {SDL_SCANCODE_UP, 0xC8},         {SDL_SCANCODE_HOME, 0xC7},      {SDL_SCANCODE_DELETE, 0xD3},
        {SDL_SCANCODE_BACKSPACE, 0x0E},  {SDL_SCANCODE_TAB, 0x0F},       {SDL_SCANCODE_LCTRL, 0x1D},
        {SDL_SCANCODE_LSHIFT, 0x2A},     {SDL_SCANCODE_RSHIFT, 0x36},    {SDL_SCANCODE_LALT, 0x38},
        {SDL_SCANCODE_GRAVE, 0x29},      {SDL_SCANCODE_SLASH, 0x35},     {SDL_SCANCODE_CAPSLOCK, 0x3A},
        {SDL_SCANCODE_LEFT, 0xCB},       {SDL_SCANCODE_RIGHT, 0xCD},     {SDL_SCANCODE_DOWN, 0xD0},
        {SDL_SCANCODE_END, 0xCF},        {SDL_SCANCODE_PAGEUP, 0xC9},    {SDL_SCANCODE_PAGEDOWN, 0xD1},
        {SDL_SCANCODE_INSERT, 0xD2},     {SDL_SCANCODE_KP_7, 0x47},      {SDL_SCANCODE_KP_0, 0x52},
        {SDL_SCANCODE_KP_PERIOD, 0x53},  {SDL_SCANCODE_KP_MULTIPLY, 0x37}, {SDL_SCANCODE_KP_PLUS, 0x4E},
        {SDL_SCANCODE_KP_MINUS, 0x4A},   {SDL_SCANCODE_NUMLOCKCLEAR, 0x45}, {SDL_SCANCODE_SCROLLLOCK, 0x46},
        {SDL_SCANCODE_BACKSLASH, 0x2B},  {SDL_SCANCODE_APOSTROPHE, 0x28},
    };
    for (const auto& c : cases) {
        auto got = map_key_code(c.sdl);
        ASSERT_TRUE(got.has_value()) << c.sdl;
        EXPECT_EQ(*got, c.dik) << c.sdl;
    }
}

TEST(KeyMap, KeysWithoutScanCodeReachOnlyTextInput) {
    const SDL_Scancode none[] = {
        SDL_SCANCODE_PRINTSCREEN, SDL_SCANCODE_PAUSE,       SDL_SCANCODE_LGUI,          SDL_SCANCODE_RGUI,
        SDL_SCANCODE_APPLICATION, SDL_SCANCODE_F13,         SDL_SCANCODE_F24,           SDL_SCANCODE_NONUSBACKSLASH,
        SDL_SCANCODE_INTERNATIONAL1, SDL_SCANCODE_INTERNATIONAL3, SDL_SCANCODE_LANG1,   SDL_SCANCODE_KP_EQUALS,
        SDL_SCANCODE_KP_COMMA,    SDL_SCANCODE_KP_BACKSPACE, SDL_SCANCODE_KP_CLEAR,     SDL_SCANCODE_HELP,
        SDL_SCANCODE_VOLUMEUP,    SDL_SCANCODE_AUDIONEXT,   SDL_SCANCODE_COPY,          SDL_SCANCODE_UNKNOWN,
    };
    for (auto c : none) EXPECT_FALSE(map_key_code(c).has_value()) << c;
}

TEST(KeyMap, NoTwoKeysShareACodeExceptTheIsoHashKey) {
    bool seen[256] = {};
    for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
        if (s == SDL_SCANCODE_NONUSHASH) continue;
        if (auto c = map_key_code(static_cast<SDL_Scancode>(s))) {
            EXPECT_FALSE(seen[*c]) << "scan code " << int(*c) << " from " << s;
            seen[*c] = true;
        }
    }
}

TEST(TouchChat, CommitsTheTypedTextOnlyOnTheTouchLayout) {
    for (bool touch : {false, true}) {
        bool open = true, typing = true, active = true;
        std::string chat = "old";
        std::vector<char32_t> chars = {U'h', U'\u00E9', U'\U0001F600'};
        std::size_t composition = 3;
        commit_touch_chat_text({open, typing, touch, chat, chars, active, composition});
        if (touch) {
            EXPECT_EQ(chat, "h\xC3\xA9\xF0\x9F\x98\x80");
            EXPECT_FALSE(typing);
            EXPECT_FALSE(active);
            EXPECT_EQ(composition, 0u);
        } else {
            EXPECT_EQ(chat, "old");
            EXPECT_TRUE(typing);
            EXPECT_TRUE(active);
            EXPECT_EQ(composition, 3u);
        }
    }
}

}  // namespace frame_input_test
}  // namespace vanto::client
