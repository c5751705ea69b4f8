#include "platform/key_codes.hpp"

#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

namespace vanto::platform {
namespace key_codes_test {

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

TEST(KeyMap, PrintScreenIsTheScreenshotKey) {
    EXPECT_TRUE(is_print_screen_key(SDL_SCANCODE_PRINTSCREEN));
    EXPECT_FALSE(is_print_screen_key(SDL_SCANCODE_SPACE));
}

}  // namespace key_codes_test
}  // namespace vanto::platform
