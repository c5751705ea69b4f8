#include "voice/voice_controls.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <system_error>

#include <fmt/format.h>

#include "audio/voice_playback.hpp"
#include "game/game_state.hpp"
#include "platform/audio.hpp"
#include "platform/key_codes.hpp"
#include "platform/log.hpp"
#include "platform/panic.hpp"
#include "settings/voice_settings.hpp"
#include "voice/mic.hpp"
#include "voice/mic_prompt.hpp"
#include "voice/voice_net.hpp"
#include "voice/voice_threads.hpp"

namespace vanto::voice {

namespace {

using ui::UiRect;

constexpr std::array<std::string_view, 4> kVoiceChannelNames{"Off", "Nearby", "Party", "Guild"};

UiRect voice_grown(const UiRect& r, float m) { return ui::ltrb(r.left - m, r.top - m, r.right + m, r.bottom + m); }

std::int32_t voice_round(double v) { return static_cast<std::int32_t>(std::lround(v)); }

// The error text without the path it may open with, so the warning names the
// path once.
std::string_view voice_error_text(std::string_view full, std::string_view path) {
    if (full.starts_with(path) && full.substr(path.size()).starts_with(": ")) full.remove_prefix(path.size() + 2);
    return full;
}

// One worker at a time; a request while it runs makes it list again.
struct VoiceWorkerState {
    std::atomic<bool> running{false};
    std::atomic<bool> again{false};
};

VoiceWorkerState& voice_worker_state() {
    static VoiceWorkerState* state = new VoiceWorkerState();  // threads may outlive static destruction
    return *state;
}

void run_voice_worker() {
    VoiceWorkerState& w = voice_worker_state();
    auto host = platform::audio::sdl_audio_host();
    const auto mic = mic_shared();
    for (;;) {
        w.again.store(false);
        list_mic_devices(*mic, *host);
        if (w.again.load()) continue;
        w.running.store(false);
        // A request between the check and the release found the worker still
        // running: take it up again unless another worker already did.
        bool idle = false;
        if (!w.again.exchange(false) || !w.running.compare_exchange_strong(idle, true)) return;
    }
}

}  // namespace

void save_voice_settings(const game::VoicePanel& panel) {
    const settings::VoiceSettings& s = panel.settings;
    audio::set_voice_output_gain(static_cast<float>(s.volume) / 100.0f, s.duck ? 1 : 0);
    if (panel.path.empty()) return;
    if (auto written = settings::write_voice_settings(panel.path, s); !written) {
        const std::string path = panel.path.string();
        const std::string text = written.error().full();
        log::warn(kVoiceTarget, "{}: {}", path, voice_error_text(text, path));
    }
}

void select_mic_device(game::VoicePanel& panel, const std::optional<std::string>& device) {
    panel.settings.device = device;
    {
        const auto mic = mic_shared();
        std::lock_guard lock(mic->device_mutex);
        mic->device_name = device;
    }
    save_voice_settings(panel);
}

void show_voice_status(VoiceUiState& ui, std::string_view text, VoiceTime now) {
    if (ui.status_text) ui.status_text->assign(text);
    else ui.status_text.emplace(text);
    ui.status_until = now + kVoiceStatusTime;
}

std::string_view voice_channel_label(std::uint8_t channel, std::string_view call_target) {
    if (channel == static_cast<std::uint8_t>(VoiceChannel::Friend)) return call_target;
    return channel < kVoiceChannelNames.size() ? kVoiceChannelNames[channel] : kVoiceChannelNames[0];
}

void spawn_voice_worker() {
    VoiceWorkerState& w = voice_worker_state();
    if (w.running.exchange(true)) {
        w.again.store(true);
        return;
    }
    try {
        spawn_voice_thread("voice devices", run_voice_worker);
    } catch (const std::system_error&) {
        w.running.store(false);  // the list keeps its old names
    }
}

void layout_voice_menu(const game::GameState& state, const VoiceUiState& ui, const VoiceScreen& screen,
                       VoiceMenu& out) {
    out.count = 0;
    const bool touch = screen.view.touch_layout;
    auto add = [&out](VoiceRowKind kind) -> VoiceMenuRow& {
        VoiceMenuRow& row = out.rows[out.count++];
        row = VoiceMenuRow{};
        row.kind = kind;
        return row;
    };
    if (ui.device_list_open) {
        add(VoiceRowKind::microphone_device);
        {
            const auto mic = mic_shared();
            std::lock_guard lock(mic->names_mutex);
            const std::size_t n = std::min(mic->device_names.size(), kVoiceMenuMostDevices);
            for (std::size_t i = 0; i < n; ++i) {
                out.device_names[i].assign(mic->device_names[i]);
                VoiceMenuRow& row = add(VoiceRowKind::microphone_device);
                row.named = true;
                row.name = out.device_names[i];
            }
        }
        add(VoiceRowKind::level_meter);
        add(VoiceRowKind::back);
    } else {
        for (std::uint8_t c = 1; c <= 3; ++c) add(VoiceRowKind::talk_to).channel = c;
        if (screen.friends) {
            const std::size_t most = touch ? kVoiceMenuFriendsTouch : kVoiceMenuFriendsPointer;
            std::size_t listed = 0;
            // The map's order is the names' byte order.
            for (const auto& [name, info] : *screen.friends) {
                if (listed == most) break;
                if (info.relation != net::kRelationFriend || info.online != 1) continue;
                VoiceMenuRow& row = add(VoiceRowKind::call_friend);
                row.named = true;
                row.name = name;
                ++listed;
            }
        }
        add(VoiceRowKind::volume);
        add(VoiceRowKind::quieter_game);
        if (!touch) add(VoiceRowKind::microphone);
        add(VoiceRowKind::level_meter);
    }

    const hud::HudTopLayout group = hud::compute_hud_top_layout(screen.view, screen.width, screen.height);
    const float W = static_cast<float>(screen.width), H = static_cast<float>(screen.height);
    const float n = static_cast<float>(out.count);
    const float group_bottom = std::max(group.microphone.bottom, group.channel.bottom);
    float t = 26.0f, w = 260.0f;
    if (touch) {
        const float c = std::clamp(H / 13.0f, 34.0f, 56.0f);
        const float d = (H - group_bottom - 20.0f) / n;
        t = std::isnan(d) ? std::max(c, 28.0f) : std::max(std::min(c, d), 28.0f);
        w = std::max(6.5f * t, 240.0f);
    }
    const float x0 = std::max(W - w - 4.0f, 4.0f);
    const float left = std::min(x0, std::max(group.microphone.left, 4.0f)) + 4.0f;
    const float below = group_bottom + 8.0f;
    const float y0 = std::max(H - (n * t + 8.0f) - 4.0f, 4.0f);
    const float top = std::min(y0, std::max(below, 4.0f)) + 4.0f;
    for (std::size_t i = 0; i < out.count; ++i)
        out.rows[i].rect = ui::ltrb(left, top + static_cast<float>(i) * t, left + w - 8.0f,
                                    top + static_cast<float>(i + 1) * t);
}

std::optional<UiRect> measure_voice_menu_rect(const VoiceMenu& menu) {
    if (menu.count == 0) return std::nullopt;
    const UiRect& first = menu.rows[0].rect;
    const UiRect& last = menu.rows[menu.count - 1].rect;
    return UiRect::from_xywh(first.left - 4.0f, first.top - 4.0f, first.width + 8.0f, last.bottom - first.top + 8.0f);
}

std::optional<UiRect> measure_voice_menu_rect(const game::GameState& state, const VoiceUiState& ui,
                                              const VoiceScreen& screen, VoiceMenu& scratch) {
    layout_voice_menu(state, ui, screen, scratch);
    return measure_voice_menu_rect(scratch);
}

VoiceVolumeBoxes voice_volume_boxes(const UiRect& row) {
    const float h = row.height, r = row.right, t = row.top;
    const float l = static_cast<float>(voice_round(1.1 * static_cast<double>(h)));
    VoiceVolumeBoxes b;
    b.minus = ui::ltrb(r - 2 * l - 70, t + 4, r - l - 70, t + h - 4);
    b.plus = ui::ltrb(r - l - 6, t + 4, r - 6, t + h - 4);
    b.minus_hit = ui::ltrb(r - 2 * l - 76, t - 2, r - l - 64, t + h + 2);
    b.plus_hit = ui::ltrb(r - l - 12, t - 2, r, t + h + 2);
    return b;
}

bool voice_group_hidden(const game::GameState& state, const ui::InputGate& gate, std::uint32_t w, std::uint32_t h) {
    using E = ui::GateEntry;
    if (ui::is_ui_capturing_input(gate, w, h)) return true;
    for (const E e : {E::trade, E::incoming_request, E::outgoing_request, E::npc_talk, E::npc_shop, E::auto_potion,
                      E::auto_hunt})
        if (gate.is_open(e)) return true;
    return state.chat.editing;
}

namespace {

// A click on a menu row; false when the row closes nothing and changes nothing
// but the saved file.
void voice_row_click(game::GameState& state, VoiceUiState& ui, const VoiceMenuRow& row, float x, float y) {
    game::VoicePanel& panel = state.settings.voice_panel;
    settings::VoiceSettings& s = panel.settings;
    switch (row.kind) {
        case VoiceRowKind::talk_to:
            s.channel = row.channel;
            ui.menu_open = false;
            ui.device_list_open = false;
            break;
        case VoiceRowKind::call_friend:
            s.channel = static_cast<std::uint8_t>(VoiceChannel::Friend);
            s.friend_name.assign(row.name);
            ui.menu_open = false;
            ui.device_list_open = false;
            break;
        case VoiceRowKind::volume: {
            const VoiceVolumeBoxes b = voice_volume_boxes(row.rect);
            if (ui::rect_contains_inclusive(b.minus_hit, x, y))
                s.volume = s.volume >= kVoiceVolumeStep ? s.volume - kVoiceVolumeStep : 0;
            else if (ui::rect_contains_inclusive(b.plus_hit, x, y))
                s.volume = std::min(s.volume + kVoiceVolumeStep, settings::kMaxVoiceVolume);
            break;
        }
        case VoiceRowKind::quieter_game: s.duck = !s.duck; break;
        case VoiceRowKind::microphone:
            ui.device_list_open = true;
            spawn_voice_worker();
            break;
        case VoiceRowKind::microphone_device:
            ui.device_list_open = false;
            // The saving is select_mic_device's own.
            select_mic_device(panel, row.named ? std::optional<std::string>(row.name) : std::nullopt);
            return;
        case VoiceRowKind::back: ui.device_list_open = false; break;
        case VoiceRowKind::level_meter: break;
    }
    save_voice_settings(panel);
}

}  // namespace

bool update_voice_controls(game::GameState& state, VoiceUiState& ui, VoiceMenu& scratch, const VoiceFrame& frame,
                           const ui::FrameInput& raw, const VoiceThreadStarter& start_thread) {
    const VoiceScreen& screen = frame.screen;
    const bool touch = screen.view.touch_layout;
    const bool talk = ui::key_held(raw, platform::kKeyGrave) && !frame.keyboard_taken && !touch;
    const ui::FrameInput in =
        hud::map_input_to_hud_panel(screen.view, hud::kVoiceElement, screen.width, screen.height, raw);
    const float x = static_cast<float>(in.cursor[0]), y = static_cast<float>(in.cursor[1]);
    const std::uint8_t left = in.left;
    const bool released = (left & ui::kButtonReleased) != 0;
    const bool pressed = (left & ui::kButtonPressed) != 0;
    const bool active = (left & (ui::kButtonPressed | ui::kButtonHeld | ui::kButtonMoved)) != 0;
    bool result = false;

    // The prompt replaces the group and takes the pointer, in screen coordinates.
    if (ui.mic_prompt_shown) {
        if ((raw.left & ui::kButtonReleased) != 0) {
            const MicPromptLayout prompt = layout_mic_prompt(touch, screen.width, screen.height);
            const int hit = mic_prompt_hit(prompt, static_cast<float>(raw.cursor[0]), static_cast<float>(raw.cursor[1]));
            if (hit == 0) {
                state.settings.voice_panel.settings.asked = true;
                save_voice_settings(state.settings.voice_panel);
                ui.mic_on = true;
                show_voice_status(ui, kMicPromptAccepted, frame.now);
            }
            if (hit >= 0) ui.mic_prompt_shown = false;
        }
        update_voice_session(state, ui, frame.login_host, false, frame.now, start_thread);
        return true;
    }

    if (!(frame.gate && voice_group_hidden(state, *frame.gate, screen.width, screen.height))) {
        const hud::HudTopLayout group = hud::compute_hud_top_layout(screen.view, screen.width, screen.height);
        const float m = group.corner;
        const UiRect channel_hit = voice_grown(group.channel, m);
        if (ui.menu_open) {
            layout_voice_menu(state, ui, screen, scratch);
            const std::optional<UiRect> panel = measure_voice_menu_rect(scratch);
            const bool inside = panel && ui::rect_contains_inclusive(*panel, x, y);
            if (released) {
                const VoiceMenuRow* hit = nullptr;
                for (const VoiceMenuRow& row : scratch)
                    if (ui::rect_contains_inclusive(row.rect, x, y)) {
                        hit = &row;
                        break;
                    }
                const bool on_channel = ui::rect_contains_inclusive(channel_hit, x, y) && x >= group.channel.left;
                if (hit) {
                    voice_row_click(state, ui, *hit, x, y);
                    result = inside;
                } else if (!inside && !on_channel) {
                    ui.menu_open = false;
                    ui.device_list_open = false;
                } else {
                    result = inside;
                }
            } else {
                result = inside && active;
            }
        }

        enum class Control { none, microphone, voices, channel };
        Control on = Control::none;
        if (ui::rect_contains_inclusive(voice_grown(group.microphone, m), x, y) && x < group.speaker.left - 2)
            on = Control::microphone;
        else if (ui::rect_contains_inclusive(voice_grown(group.speaker, m), x, y) && x >= group.speaker.left - 2 &&
                 x < group.channel.left)
            on = Control::voices;
        else if (ui::rect_contains_inclusive(channel_hit, x, y) && x >= group.channel.left)
            on = Control::channel;
        if (on != Control::none) {
            settings::VoiceSettings& s = state.settings.voice_panel.settings;
            if (pressed) {
                result = true;
            } else if (released) {
                result = true;
                switch (on) {
                    case Control::microphone:
                        if (ui.mic_on) {
                            ui.mic_on = false;
                            show_voice_status(ui, "Mic off", frame.now);
                        } else if (touch && !s.asked) {
                            // The handheld form asks before the system's own question.
                            ui.mic_prompt_shown = true;
                        } else {
                            ui.mic_on = true;
                            show_voice_status(ui,
                                              fmt::format("Mic on: {} hears you when you speak",
                                                          voice_channel_label(s.channel, s.friend_name)),
                                              frame.now);
                        }
                        break;
                    case Control::voices: {
                        const bool was_on = s.listen;
                        s.listen = !s.listen;
                        save_voice_settings(state.settings.voice_panel);
                        show_voice_status(ui, was_on ? "Voices muted" : "Voices on", frame.now);
                        break;
                    }
                    case Control::channel:
                        ui.menu_open = !ui.menu_open;
                        ui.device_list_open = false;
                        if (ui.menu_open) spawn_voice_worker();
                        break;
                    case Control::none: break;
                }
            } else if (active) {
                result = true;
            }
        }
    }
    update_voice_session(state, ui, frame.login_host, talk, frame.now, start_thread);
    return result;
}

}  // namespace vanto::voice
