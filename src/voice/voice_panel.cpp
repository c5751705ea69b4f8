#include "voice/voice_panel.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "game/game_state.hpp"
#include "ui/ui_shapes.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"
#include "ui/window_text.hpp"
#include "voice/mic.hpp"

namespace vanto::voice {

namespace {

using ui::UiRect;

constexpr std::array<std::uint32_t, 5> kVoiceChannelColours{0xFF9A9C9E, 0xFFF0F0F0, 0xFF7FD3FF, 0xFF9CE27A,
                                                            0xFFFFA6E0};
constexpr std::string_view kVoiceSlotsImage = "@inventory-slots.png";
constexpr std::uint8_t kNoChannelMarker = 255;

// A label formatted into a fixed buffer: a frame's labels make no heap call.
class VoiceLabel {
public:
    template <class... A>
    std::string_view operator()(fmt::format_string<A...> f, A&&... args) {
        const auto end = fmt::format_to_n(buffer_.data(), buffer_.size(), f, std::forward<A>(args)...);
        return {buffer_.data(), std::min(end.size, buffer_.size())};
    }

private:
    std::array<char, 256> buffer_{};
};

struct VoiceLine {
    std::string_view text;
    std::uint32_t colour = 0;
    std::uint8_t marker = kNoChannelMarker;
};

void voice_icon(ui::UiDrawList& list, std::uint32_t cell, const UiRect& dest, std::uint32_t colour) {
    ui::push_sprite_quad(list, kVoiceIcons, dest, voice_icon_cell(cell), colour);
}

bool voice_relay_answering(const VoiceUiState& ui, VoiceTime voice_now) {
    if (!ui.voice) return false;
    std::optional<VoiceTime> at;
    {
        std::lock_guard lock(ui.voice->answer_mutex);
        at = ui.voice->relay_answer_at;
    }
    if (!at) return false;
    if (*at >= voice_now) return true;
    return std::chrono::duration_cast<std::chrono::seconds>(voice_now - *at) < kVoiceRelayFresh;
}

// The speakers heard just now, first four by name; the stale ones leave the map.
std::size_t voice_talkers(const VoiceUiState& ui, VoiceTime voice_now, VoicePanelScratch& scratch) {
    if (!ui.voice) return 0;
    VoiceShared& shared = *ui.voice;
    std::lock_guard lock(shared.speakers_mutex);
    std::erase_if(shared.speakers, [&](const auto& entry) {
        const VoiceTime at = entry.second.heard_at;
        return at < voice_now &&
               std::chrono::duration_cast<std::chrono::seconds>(voice_now - at) >= kVoiceSpeakerPurge;
    });
    scratch.heard.clear();
    for (const auto& [id, info] : shared.speakers)
        if (info.heard_at >= voice_now || voice_now - info.heard_at < kVoiceTalkingLine) scratch.heard.push_back(&info);
    const std::size_t n = std::min(scratch.heard.size(), kVoiceMostTalkingLines);
    std::partial_sort(scratch.heard.begin(), scratch.heard.begin() + static_cast<std::ptrdiff_t>(n), scratch.heard.end(),
                      [](const SpeakerInfo* a, const SpeakerInfo* b) { return a->name < b->name; });
    for (std::size_t i = 0; i < n; ++i) {
        scratch.talkers[i].assign(scratch.heard[i]->name);
        scratch.talker_channels[i] = static_cast<std::uint8_t>(scratch.heard[i]->channel);
    }
    scratch.heard.clear();
    return n;
}

void draw_voice_menu_row(ui::UiDrawList& list, ui::FontCell& fonts, const settings::VoiceSettings& s,
                         const VoiceMenuRow& row, std::uint32_t size, bool running, float level) {
    const UiRect& R = row.rect;
    const UiRect label_area = ui::xywh(R.left + 10, R.top, R.width - 16, R.height);
    const auto separator = [&] { ui::push_quad_command(list, ui::ltrb(R.left, R.top, R.right, R.top + 1), kVoiceSeparator); };
    VoiceLabel format;
    std::string_view label;
    std::uint32_t colour = kVoiceLightText;
    bool selected = false;
    switch (row.kind) {
        case VoiceRowKind::talk_to:
            label = format("Talk to: {}", voice_channel_label(row.channel, {}));
            colour = voice_channel_colour(row.channel);
            selected = s.channel == row.channel;
            break;
        case VoiceRowKind::call_friend:
            label = format("Call friend: {}", row.name);
            colour = kVoiceChannelColours[4];
            selected = s.channel == static_cast<std::uint8_t>(VoiceChannel::Friend) && s.friend_name == row.name;
            break;
        case VoiceRowKind::quieter_game:
            separator();
            label = format("Quieter game when others talk: {}", s.duck ? "ON" : "OFF");
            colour = s.duck ? kVoiceGreen : kVoiceGreyText;
            break;
        case VoiceRowKind::microphone:
            separator();
            label = format("Microphone: {}", s.device ? std::string_view(*s.device) : std::string_view("Default"));
            break;
        case VoiceRowKind::microphone_device:
            label = row.named ? row.name : std::string_view("Default microphone");
            selected = row.named ? (s.device && *s.device == row.name) : !s.device;
            break;
        case VoiceRowKind::back:
            separator();
            label = "\u2039 Back";
            colour = kVoiceGreyText;
            break;
        case VoiceRowKind::volume: {
            separator();
            ui::push_text_aligned(list, fonts, size, label_area, kVoiceLightText, "Volume", false);
            const VoiceVolumeBoxes b = voice_volume_boxes(R);
            const UiRect uv = ui::ltrb(0.75f, 0.5f, 1.0f, 0.75f);
            ui::push_sprite_quad(list, kVoiceSlotsImage, b.minus, uv, 0xFFFFFFFF);
            ui::push_sprite_quad(list, kVoiceSlotsImage, b.plus, uv, 0xFFFFFFFF);
            ui::push_text_aligned(list, fonts, size + 2, b.minus, kVoiceLightText, "-", true);
            ui::push_text_aligned(list, fonts, size + 2, b.plus, kVoiceLightText, "+", true);
            ui::push_text_aligned(list, fonts, size, ui::ltrb(b.minus.right, R.top, b.plus.left, R.bottom),
                                  kVoiceValueText, format("{}%", s.volume), true);
            return;
        }
        case VoiceRowKind::level_meter: {
            const float w = R.width, h = R.height;
            const UiRect track = ui::ltrb(R.left + 0.42f * w, R.top + 0.36f * h, R.left + 0.96f * w, R.top + 0.64f * h);
            ui::push_quad_command(list, track, kVoiceTrack);
            const float v = running ? std::sqrt(6.0f * std::max(level, 0.0f)) : 0.0f;
            const float fill = std::min(v, 1.0f);
            if (fill > 0)
                ui::push_quad_command(list, ui::xywh(track.left, track.top, 0.54f * w * fill, track.height),
                                      fill > 0.85f ? kVoiceRed : kVoiceGreen);
            ui::push_text_aligned(list, fonts, size, ui::xywh(R.left + 10, R.top, 0.4f * w - 12, h), kVoiceGreyText,
                                  running ? "Mic level" : "Mic: starting", false);
            return;
        }
    }
    if (selected) {
        ui::push_quad_command(list, R, kVoiceHighlight);
        ui::push_quad_command(list, ui::ltrb(R.left, R.top, R.left + 3, R.bottom), colour);
    }
    ui::push_text_aligned(list, fonts, size, label_area, colour, label, false);
}

}  // namespace

std::uint32_t voice_channel_colour(std::uint8_t channel) {
    return kVoiceChannelColours[channel < kVoiceChannelColours.size() ? channel : 0];
}

UiRect voice_icon_cell(std::uint32_t k) {
    return ui::ltrb(static_cast<float>(k) / 6.0f, 0.0f, static_cast<float>(k + 1) / 6.0f, 1.0f);
}

std::uint32_t voice_halo_alpha(double t) {
    return static_cast<std::uint32_t>((0.5 * std::sin(4.0 * std::numbers::pi * t) + 0.5) * 120.0 + 90.0);
}

void draw_voice_panel(ui::UiDrawList& list, ui::FontCell& fonts, const game::GameState& state, const VoiceUiState& ui,
                      const VoiceFrame& frame, VoiceTime voice_now, VoicePanelScratch& scratch) {
    const VoiceScreen& screen = frame.screen;
    if (ui.mic_prompt_shown) return;
    if (frame.gate && voice_group_hidden(state, *frame.gate, screen.width, screen.height)) return;
    const settings::VoiceSettings& s = state.settings.voice_panel.settings;
    const bool touch = screen.view.touch_layout;
    const hud::HudTopLayout g = hud::compute_hud_top_layout(screen.view, screen.width, screen.height);
    const UiRect &B1 = g.microphone, &B2 = g.speaker, &B3 = g.channel;

    // The controls.
    const bool talking = voice_active_recently(ui.voice.get(), voice_now);
    if (talking) {
        static const VoiceTime reference = voice_now;
        const double t = std::chrono::duration<double>(voice_now - reference).count();
        const float grow = 0.08f * B1.width;
        voice_icon(list, 1, ui::xywh(B1.left - grow, B1.top - grow, B1.width + 2 * grow, B1.height + 2 * grow),
                   voice_halo_alpha(t) << 24 | 0x00FFFFFFu);
    }
    voice_icon(list, ui.mic_on ? 1 : 2, B1, ui.mic_on ? 0xFFFFFFFF : kVoiceDimIcon);
    voice_icon(list, s.listen ? 3 : 4, B2, s.listen ? 0xFFFFFFFF : kVoiceDimIcon);
    const float m = B3.top + B3.height / 2;
    const std::uint32_t box_size = touch ? 10 : 9;
    std::string_view state_label = "MIC OFF";
    std::uint32_t state_colour = kVoiceLightText;
    if (talking) state_label = "TALKING", state_colour = kVoiceGreen;
    else if (ui.mic_on) state_label = "MIC ON", state_colour = kVoiceGreen;
    ui::draw_voice_text(list, fonts, box_size, B3.left + 2, m - 8, state_colour, state_label);
    const bool answering = voice_relay_answering(ui, voice_now);
    ui::push_quad_command(list, ui::ltrb(B3.left + 2, m + 6, B3.left + 8, m + 12), answering ? kVoiceGreen : kVoiceRed);
    {
        VoiceLabel format;
        const ui::DrawString channel = ui::ellipsize_text(
            fonts, box_size, format("{} \u25BE", voice_channel_label(s.channel, s.friend_name)), B3.right - B3.left - 12);
        ui::draw_voice_text(list, fonts, box_size, B3.left + 12, m + 9, voice_channel_colour(s.channel),
                            channel.view());
    }

    // The status lines.
    std::array<VoiceLine, 3 + kVoiceMostTalkingLines> lines{};
    std::size_t count = 0;
    if (ui.status_text && frame.now < ui.status_until) lines[count++] = {*ui.status_text, kVoiceStatusColour};
    if (ui.mic_on) {
        const auto mic = mic_shared();
        bool failed = false;
        {
            std::lock_guard lock(mic->error_mutex);
            if (mic->error_text) {
                scratch.mic_error.assign(*mic->error_text);
                failed = true;
            }
        }
        if (failed) lines[count++] = {scratch.mic_error, kVoiceRed};
    }
    if (!answering && (ui.mic_on || ui.menu_open)) lines[count++] = {kVoiceServerSilent, kVoiceRed};
    const std::size_t talkers = voice_talkers(ui, voice_now, scratch);
    for (std::size_t i = 0; i < talkers; ++i)
        lines[count++] = {scratch.talkers[i], voice_channel_colour(scratch.talker_channels[i]), scratch.talker_channels[i]};

    std::optional<UiRect> menu_panel;
    if (ui.menu_open) {
        layout_voice_menu(state, ui, screen, scratch.menu);
        menu_panel = measure_voice_menu_rect(scratch.menu);
    }
    const float L = touch ? 20.0f : 16.0f;
    const std::uint32_t line_size = touch ? 10 : 9;
    float x = B1.left, y = std::max(B1.bottom, B3.bottom) + 6;
    if (touch) {
        x = B3.right + 6;
        y = std::min(B1.top, B3.top);
    } else if (menu_panel) {
        x = menu_panel->right + 6;
        y = std::max(B1.bottom, B3.bottom) + 8;
    }
    if (count > 0) {
        const std::size_t style = ui::game_text_style(fonts, line_size);
        for (std::size_t i = 0; i < count; ++i) {
            const VoiceLine& line = lines[i];
            const bool talker = line.marker != kNoChannelMarker;
            float w = 0;
            {
                auto held = fonts.hold();
                w = std::ceil(ui::measure_ui_text(*held, style, line.text).width);
            }
            const float p = talker ? 12 + L : 12;
            ui::push_quad_command(list, ui::ltrb(x, y, x + w + p, y + L), kVoiceLineBack);
            if (talker) voice_icon(list, 5, ui::xywh(x + 2, y + 1, L - 2, L - 2), 0xFFFFFFFF);
            ui::draw_voice_text(list, fonts, line_size, talker ? x + L + 4 : x + 6, y + L / 2, line.colour, line.text);
            y += L + 2;
        }
    }

    // The menu, over everything else.
    if (!menu_panel) return;
    const UiRect& P = *menu_panel;
    ui::draw_frame_panel(list, P, 4, 4);
    ui::push_quad_command(list, ui::ltrb(P.left + 1, P.top + 1, P.left + P.width - 1, P.top + 3), kVoiceMenuStrip);
    const auto mic = mic_shared();
    const bool running = mic->running.load(std::memory_order_relaxed);
    const float level = mic->level.load(std::memory_order_relaxed);
    const std::uint32_t row_size = touch ? 11 : 9;
    for (const VoiceMenuRow& row : scratch.menu) draw_voice_menu_row(list, fonts, s, row, row_size, running, level);
}

}  // namespace vanto::voice
