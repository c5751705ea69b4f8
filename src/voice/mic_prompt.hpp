#pragma once
// The microphone permission prompt: a small dialog in plain screen
// coordinates that says why the game wants the microphone before the
// system's own permission question. Raised on the touch layout by the first
// switch of the microphone to on until it was accepted once.
#include <array>
#include <cstdint>
#include <string_view>

#include "ui/draw_list.hpp"
#include "ui/font.hpp"
#include "ui/frame_input.hpp"

namespace vanto::voice {

inline constexpr std::string_view kMicPromptTitle = "Voice Chat";
inline constexpr std::array<std::string_view, 3> kMicPromptBody{
    "Kyn Vastrelon needs your microphone so your",
    "party, guild and friends can hear you talk.",
    "Android will ask you next: tap Allow.",
};
inline constexpr std::string_view kMicPromptContinue = "Continue";
inline constexpr std::string_view kMicPromptNotNow = "Not now";
inline constexpr std::string_view kMicPromptAccepted = "Tap Allow in Android's dialog";

struct MicPromptButton {
    ui::UiRect rect;
    std::string_view label;
};

struct MicPromptLayout {
    float scale = 1;
    ui::UiRect panel;
    std::array<MicPromptButton, 2> buttons;  // "Continue", then "Not now"
};

MicPromptLayout layout_mic_prompt(bool touch, std::uint32_t w, std::uint32_t h);
// The body's text size for a scale: 10 s rounded, held within 9 to 16.
std::uint32_t mic_prompt_text_size(float scale);

// The prompt over a dimmed screen; nothing while it is not shown.
void draw_mic_permission_prompt(ui::UiDrawList& list, ui::FontCell& fonts, bool shown, bool touch, std::uint32_t w,
                                std::uint32_t h);

// Which button a release at the pointer hits: 0 "Continue", 1 "Not now",
// none (-1) outside both; borders count as inside.
int mic_prompt_hit(const MicPromptLayout& layout, float x, float y);

}  // namespace vanto::voice
