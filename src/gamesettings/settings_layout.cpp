#include "gamesettings/settings_layout.hpp"

#include <algorithm>
#include <cmath>

namespace vanto::gamesettings {
namespace settings_layout_detail {

using O = const std::string_view;
O kPcMobile[] = {"PC", "Mobile"};
O kSizes[] = {"S", "M", "L", "XL"};
O kFonts[] = {"Classic", "Roboto", "Noto Sans", "Game"};
O kPublicPrivate[] = {"Public", "Private"};
O kLanguages[] = {"Global", "TR", "CN", "TH", "KR"};
O kEditLayout[] = {"Edit layout"};
O kOpen[] = {"Open"};
O kSettingsButton[] = {"Settings"};
O kHideShow[] = {"Hide", "Show"};
O kShowHide[] = {"Show", "Hide"};
O kFixedFloating[] = {"Fixed", "Floating"};
O kStickSizes[] = {"Small", "Medium", "Large"};
O kQuality[] = {"Balanced", "Maximum"};
O kResolutions[] = {"Auto", "Low", "Med", "High", "Full"};
O kFrameRates[] = {"30", "60", "Max"};
O kFullSimple[] = {"Full", "Simple"};
O kShadows[] = {"Off", "Normal", "High", "Ultra"};
O kOffOn[] = {"Off", "On"};
O kSharpness[] = {"Off", "Low", "High"};
O kClassicVivid[] = {"Classic", "Vivid"};
O kLevels[] = {"Off", "25%", "50%", "75%", "100%"};
O kChatLines[] = {"3", "6", "9"};

const SettingsRow kInterfaceRows[] = {
    {"Layout", "PC tray or touch controls", kPcMobile, 0},
    {"Interface size", "Windows, buttons and text", kSizes, 1},
    {"Font", "Applies instantly to menus, chat and names", kFonts, 3},
    {"Equipment view", "Let other players inspect your equipment and stats", kPublicPrivate, 24},
    {"Language", "UI, item and skill names \xE2\x80\x94 changes instantly", kLanguages, 2},
    {"Edit interface", "Move and resize the chat, map, bars and buttons", kEditLayout, 4},
    {"Key bindings", "Mouse, keyboard and hotkeys", kOpen, 5},
    {"Auto Potion", "Potions drunk for you when HP / MP / SP drop", kSettingsButton, 21},
    {"Kill feed", "Who killed whom in PvP", kHideShow, 22},
    {"My HP bar", "Your HP bar over your head", kHideShow, 23},
};
const SettingsRow kControlsRows[] = {
    {"Joystick", "Floating: hidden, press anywhere on the left half", kFixedFloating, 6},
    {"Joystick size", "Touch area of the stick", kStickSizes, 7},
};
const SettingsRow kGraphicsRows[] = {
    {"Quality", "Maximum: full resolution, map shadows, all effects", kQuality, 9},
    {"3D resolution", "Auto keeps characters sharp: map detail goes first", kResolutions, 10},
    {"Frame rate", "Max follows the screen (up to 120 fps)", kFrameRates, 11},
    {"Other players", "Simple: plain suits, no weapons or sets", kFullSimple, 12},
    {"Others' skill effects", "Hide other players' and monsters' skills", kShowHide, 13},
    {"My skill effects", "Hide the effects of your own skills", kShowHide, 14},
    {"Shadows", "Ultra: the map, its trees and buildings cast too", kShadows, 8},
    {"Post effects", "Sharpen, bloom and colour pass", kOffOn, 15},
    {"Sharpness", "Texture detail", kSharpness, 16},
    {"Bloom", "Glow around bright light", kOffOn, 17},
    {"Colour", "Neutral or richer colours", kClassicVivid, 18},
};
const SettingsRow kSoundRows[] = {
    {"Sound effects", "Skills, characters and interface", kLevels, 25},
    {"Environment", "Rain, thunder and the map's sounds", kLevels, 26},
    {"Music", "Background music of the maps", kLevels, 27},
};
const SettingsRow kChatRows[] = {
    {"Chat on screen", "Recent lines over the field", kOffOn, 19},
    {"Lines on screen", "How many recent lines", kChatLines, 20},
};

const SettingsTab kTabs[kSettingsTabCount] = {
    {"Interface", "Layout, size and the on-screen helpers", kInterfaceRows},
    {"Controls", "Joystick and touch controls", kControlsRows},
    {"Graphics", "Picture quality and frame rate", kGraphicsRows},
    {"Sound", "Effects, environment and music", kSoundRows},
    {"Chat", "Chat over the field", kChatRows},
};

ui::UiRect ltwh(float l, float t, float w, float h) { return ui::UiRect::from_xywh(l, t, w, h); }

}  // namespace settings_layout_detail

const SettingsTab& settings_tab(std::size_t tab) {
    return settings_layout_detail::kTabs[std::min(tab, kSettingsTabCount - 1)];
}

SettingsLayout settings_window_layout(float w, float h, std::size_t tab, float scroll) {
    using settings_layout_detail::ltwh;
    SettingsLayout l;
    const float W = std::clamp(w - 24, kMinWindowWidth, kMaxWindowWidth);
    const float H = std::clamp(h - 20, kMinWindowHeight, kMaxWindowHeight);
    const float N = W >= 760 ? 210.0f : W >= 560 ? 168.0f : 128.0f;
    l.tall = H >= kTallWindowHeight;
    const float T = l.tall ? 60.0f : 50.0f;
    l.row_pitch = l.tall ? 66.0f : 58.0f;
    const float L = std::floor((w - W) / 2), Y = std::floor((h - H) / 2), R = L + W;
    l.window = ltwh(L, Y, W, H);
    l.close_button = ltwh(R - T + 4, Y + 4, T - 8, T - 8);
    const float B = std::min((H - T - 20) / 5, 54.0f);
    for (std::size_t k = 0; k < kSettingsTabCount; ++k) {
        l.tabs[k] = ltwh(L + 10, Y + T + 10 + static_cast<float>(k) * B, N - 20, B - 6);
    }
    l.nav = ltwh(L, Y + T, N, H - T);
    l.header = ltwh(L, Y, W, T);
    const float E = l.tall ? 46.0f : 30.0f;
    l.list = ltwh(L + N + 22, Y + T + 8 + E, W - N - 44, H - T - 20 - E);
    const float rows = static_cast<float>(settings_tab(tab).rows.size());
    l.max_scroll = std::max(0.0f, l.row_pitch * rows - l.list.height);
    l.scroll = std::clamp(scroll, 0.0f, l.max_scroll);
    return l;
}

std::vector<ui::UiRect> settings_option_rects(const SettingsLayout& l, std::size_t row, std::size_t options) {
    std::vector<ui::UiRect> out;
    if (options == 0) return out;
    const float P = l.row_pitch;
    const float e = std::clamp(P - 22, 32.0f, 40.0f);
    const float top = l.list.top + static_cast<float>(row) * P - l.scroll + (P - e) / 2;
    const float R = l.list.right;
    const float n = static_cast<float>(options);
    if (options == 1) {
        const float bw = std::clamp(0.4f * l.list.width, 110.0f, 170.0f);
        out.push_back(ui::UiRect::from_xywh(R - bw, top, bw, e));
        return out;
    }
    const float total = std::min(0.58f * l.list.width, n * (options > 4 ? 62.0f : 84.0f));
    const float bw = total / n;
    out.reserve(options);
    for (std::size_t i = 0; i < options; ++i) {
        out.push_back(ui::UiRect::from_xywh(R - total + static_cast<float>(i) * bw, top, bw, e));
    }
    return out;
}

std::optional<SettingsHit> settings_hit_test(const SettingsLayout& l, std::size_t tab, float x, float y) {
    if (!ui::rect_contains_inclusive(l.list, x, y)) return std::nullopt;
    const auto rows = settings_tab(tab).rows;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto rects = settings_option_rects(l, r, rows[r].options.size());
        for (std::size_t o = 0; o < rects.size(); ++o) {
            if (ui::rect_contains_inclusive(rects[o], x, y)) return SettingsHit{r, o};
        }
    }
    return std::nullopt;
}

}  // namespace vanto::gamesettings
