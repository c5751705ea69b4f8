// The settings windows through the program's own road: log in, join, unfold
// the game menu with the HUD's button, and its "Settings" and "Control"
// entries open the settings window and the "Mouse & Keyboard" window. Clicks
// and keys go through the window events; the choices change the records the
// game reads and land in the client root's files.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string_view>

#include "client/frame_road.hpp"
#include "client/wolf_road.hpp"
#include "client/stage_settings.hpp"
#include "client/game_screen.hpp"
#include "game/game_state.hpp"
#include "game/movement.hpp"
#include "gamesettings/settings_layout.hpp"
#include "gamesettings/settings_windows.hpp"
#include "hud/client.hpp"
#include "audio/mixer.hpp"
#include "client/sound_bridge.hpp"
#include "hud/hud_panels.hpp"
#include "net/combat_wire.hpp"
#include "rules/crows.hpp"
#include "sample/sample_tables.hpp"
#include "sample/sample_visuals.hpp"
#include "settings/key_bindings.hpp"
#include "settings/options_file.hpp"
#include "skill/game_skill.hpp"
#include "skill/skill.hpp"
#include "skill/skillui/touch_hud.hpp"
#include "support/golden.hpp"
#include "support/draw_lists.hpp"
#include "support/language_guard.hpp"
#include "support/visual_messages.hpp"
#include "support/world_messages.hpp"

namespace vanto::client {
namespace settings_road_test {

class SettingsRoad : public WolfRoad {
protected:
    // `skills`: the join of the skill tests (Strike learned and in bar slot
    // 0), for a character of the brawler class that swings the sample sword.
    void enter_game(std::uint32_t w, std::uint32_t h, bool skills = false, bool touch = false) {
        if (skills) {
            peer.script.join_messages = [this](std::uint32_t id) {
                test::PeerBytes answer = test::LoopbackPeer::skill_join_answer(id, peer.script.map_id, "Ann");
                answer[28] = 1;  // class bits: the brawler
                answer[29] = answer[30] = answer[31] = 0;
                std::vector<test::PeerBytes> out{answer};
                for (test::PeerBytes& p : test::visuals::skill_join_parts()) out.push_back(std::move(p));
                return out;
            };
        }
        ASSERT_NO_FATAL_FAILURE(enter_game_drawn(touch, w, h));
        ASSERT_NE(stage_frame(), nullptr);
    }
    const gamesettings::SettingsWindows& windows() { return stage_frame()->find<client::StageSettings>()->windows(); }
    hud::GameMenuState& menu() { return stage_frame()->find<hud::GameMenu>()->state(); }
    std::uint32_t W() const { return interface_size()[0]; }
    std::uint32_t H() const { return interface_size()[1]; }

    // By clicks, or by taps on the touch layout.
    void press(const ui::UiRect& r) { state().settings.touch_layout ? tap(r) : click(r); }
    void open_from_menu(std::string_view entry) {
        press(hud::menu_button_rect(stage_frame()->hud_view(), W(), H()));
        ASSERT_TRUE(menu().open);
        std::size_t cell = hud::kMenuEntryCount;
        for (std::size_t i = 0; i < hud::kMenuEntryCount; ++i)
            if (hud::kMenuEntries[i].label == entry) cell = i;
        ASSERT_LT(cell, hud::kMenuEntryCount) << entry;
        press(hud::menu_cell_rect(W(), H(), cell, menu().scroll));
        EXPECT_FALSE(menu().open);
    }
    gamesettings::SettingsLayout layout() {
        const auto& s = windows().settings;
        return gamesettings::settings_window_layout(static_cast<float>(W()), static_cast<float>(H()), s.settings_tab,
                                                    s.settings_scroll);
    }
    // Clicks the option of the row with that label on the tab shown.
    void click_option(std::string_view label, std::string_view option) {
        const gamesettings::SettingsLayout l = layout();
        const gamesettings::SettingsTab& tab = gamesettings::settings_tab(windows().settings.settings_tab);
        for (std::size_t row = 0; row < tab.rows.size(); ++row) {
            if (tab.rows[row].label != label) continue;
            const auto& options = tab.rows[row].options;
            const auto at = std::find(options.begin(), options.end(), option);
            ASSERT_NE(at, options.end()) << option;
            const auto rects = gamesettings::settings_option_rects(l, row, options.size());
            const ui::UiRect r = rects[static_cast<std::size_t>(at - options.begin())];
            ASSERT_TRUE(ui::rect_contains_inclusive(l.list, r.left + r.width / 2, r.top + r.height / 2)) << label;
            press(r);
            return;
        }
        FAIL() << "no row " << label;
    }

    std::vector<const effect::EffectInstance*> running(std::string_view name) {
        std::vector<const effect::EffectInstance*> out;
        for (const auto& i : state().effects.instances)
            if (i.group && i.group->name == name) out.push_back(&i);
        return out;
    }
    std::size_t field_count(std::uint32_t type) const { return received(type, test::PeerRole::field); }
    // The move requests (3034) the field server read: the stops (from the
    // character's place to itself) or the walks.
    std::size_t moves(bool stops) const {
        std::size_t n = 0;
        for (const test::PeerBytes& m : peer.received_of(test::PeerRole::field, 3034)) {
            if (m.size() < 36) continue;
            const bool stop = std::equal(m.begin() + 12, m.begin() + 24, m.begin() + 24);
            if (stop == stops) ++n;
        }
        return n;
    }
    ui::UiPoint on_screen(const game::FieldPlayer& a) {
        const auto p = window_point_of(a);
        EXPECT_TRUE(p.has_value());
        if (!p) return {};
        return {std::round((*p)[0]) / scale(), std::round((*p)[1]) / scale()};
    }
    // A text command of the frame's draw list that holds that text (a plate
    // may put more beside the name).
    bool plate_text(std::string_view text) {
        return std::ranges::any_of(test::texts_of(list()),
                                   [&](const std::string& t) { return t.find(text) != std::string::npos; });
    }
    void redraws(int n) {
        for (int i = 0; i < n; ++i) redraw();
    }
    // A right click on the wolf with Strike selected, then `frames` redraws:
    // the frames after the click at which the flare of the sword ran.
    std::vector<int> strike_at_the_wolf(int frames) {
        const std::size_t uses = field_count(skill::kSkillUseType);
        right_click_at(on_screen(wolf()).x, on_screen(wolf()).y);
        std::vector<int> flares;
        for (int i = 0; i < frames; ++i) {
            if (!running("slash.egp").empty()) flares.push_back(i);
            redraw();
        }
        EXPECT_EQ(field_count(skill::kSkillUseType), uses + 1) << "the Strike went out once";
        return flares;
    }
};

// The check: "Hide" on the settings row "My skill effects", clicked
// through the settings window, makes the next Strike show nothing, and the
// options file in the client root keeps the choice.
TEST_F(SettingsRoad, HidingMySkillEffectsInTheWindowHidesTheNextStrike) {
    ASSERT_NO_FATAL_FAILURE(enter_game(1024, 768, true));
    ASSERT_EQ(state().player_state.selected_skill, sample::kSampleStrike);
    ASSERT_TRUE(wolf().model.has_value());
    ASSERT_FALSE(state().settings.options->hide_own_skill_effect);
    constexpr int kFrames = 100;  // 2 s: the swing with both strikes and the flare's life
    const std::vector<int> shown = strike_at_the_wolf(kFrames);
    ASSERT_FALSE(shown.empty()) << "the Strike showed no flare before the change";
    EXPECT_LT(shown.front(), kFrames / 2) << "the strikes fall well inside the frames watched";

    ASSERT_NO_FATAL_FAILURE(open_from_menu("Settings"));
    ASSERT_TRUE(windows().settings.settings_open);
    click(layout().tabs[gamesettings::kTabGraphics]);
    ASSERT_EQ(windows().settings.settings_tab, gamesettings::kTabGraphics);
    ASSERT_NO_FATAL_FAILURE(click_option("My skill effects", "Hide"));
    EXPECT_TRUE(state().settings.options->hide_own_skill_effect);
    EXPECT_FALSE(state().settings.options->hide_skill_effect);  // the other row is left alone
    click(layout().close_button);
    ASSERT_FALSE(windows().settings.settings_open);

    const auto ini = settings::read_options_ini(dir.path());
    ASSERT_TRUE(ini.has_value());
    EXPECT_TRUE(settings::read_hud_settings(*ini).options.hide_own_skill_effect);

    const std::vector<int> hidden = strike_at_the_wolf(kFrames);
    EXPECT_TRUE(hidden.empty()) << "a flare ran " << hidden.front() << " frames after the click";
    EXPECT_TRUE(running(sample::kSampleHitSpark).empty());
}

// The sound tab's three levels reach the mixer at once: effects off stops the
// playing effect sounds (the field fire's loop), the environment at 50 % plays
// the field's wind at -1000, and the music off keeps the field's track where
// it is until the level comes back.
TEST_F(SettingsRoad, TheSoundLevelsTakeEffectOnTheMixerAtOnce) {
    audio::set_sound_output(nullptr);  // the program's own mixer
    reset_sound_settings();
    ASSERT_NO_FATAL_FAILURE(enter_game(1024, 768));
    audio::MixerCell& cell = audio::sound_mixer();
    const auto playing = [&](audio::SoundCategory c) {
        std::lock_guard lock(cell.mutex);
        return std::ranges::count_if(cell.mixer.sounds, [&](const audio::PlayingSound& s) { return s.category == c; });
    };
    ASSERT_TRUE(redraw_until([&] {
        return playing(audio::SoundCategory::effects) > 0 && playing(audio::SoundCategory::environment) > 0;
    }));
    ASSERT_NO_FATAL_FAILURE(open_from_menu("Settings"));
    click(layout().tabs[gamesettings::kTabSound]);
    ASSERT_EQ(windows().settings.settings_tab, gamesettings::kTabSound);

    ASSERT_NO_FATAL_FAILURE(click_option("Sound effects", "Off"));
    EXPECT_EQ(playing(audio::SoundCategory::effects), 0);
    ASSERT_NO_FATAL_FAILURE(click_option("Environment", "50%"));
    ASSERT_NO_FATAL_FAILURE(click_option("Music", "Off"));
    {
        std::lock_guard lock(cell.mutex);
        EXPECT_EQ(cell.mixer.volumes[0], std::nullopt);
        EXPECT_EQ(cell.mixer.volumes[1], -1000);
        EXPECT_EQ(cell.mixer.volumes[2], std::nullopt);
        ASSERT_TRUE(cell.mixer.music.has_value());
        EXPECT_EQ(cell.mixer.music->name, "sample_field.ogg");
    }
    EXPECT_GT(playing(audio::SoundCategory::environment), 0);
    const auto place = [&] {
        std::lock_guard lock(cell.mutex);
        return std::pair{cell.mixer.music->next_index, cell.mixer.music->phase};
    };
    const auto stopped = place();
    // Whatever the device mixes meanwhile, the music does not move.
    std::vector<float> buffer(2 * 480);
    {
        std::lock_guard lock(cell.mutex);
        audio::mix_output(cell, buffer.data(), buffer.size(), 2);
    }
    EXPECT_EQ(place(), stopped);
    redraws(3);
    EXPECT_EQ(playing(audio::SoundCategory::effects), 0);  // the fire's cue does not start again
    ASSERT_NO_FATAL_FAILURE(click_option("Music", "75%"));
    {
        std::lock_guard lock(cell.mutex);
        EXPECT_EQ(cell.mixer.volumes[2], -500);
        audio::mix_output(cell, buffer.data(), buffer.size(), 2);
    }
    EXPECT_NE(place(), stopped);
    const auto ini = settings::read_options_ini(dir.path());
    ASSERT_TRUE(ini.has_value());
    EXPECT_EQ(settings::read_options(*ini).sound_effects, 0);
    reset_sound_settings();
}

// "TR" on the "Language" row, clicked in the settings window, reaches the
// program's frame through the one options record it shares with the stage:
// on the next frame the texts and tables are read in Turkish, the wolf takes
// the Turkish name and its name plate, drawn in the frame, reads it; the
// choice is saved.
TEST_F(SettingsRoad, TurkishChosenInTheWindowRenamesTheWolfsPlate) {
    test::LanguageGuard language;
    ASSERT_NO_FATAL_FAILURE(enter_game(1024, 768));
    ASSERT_EQ(client->options.get(), state().settings.options.get()) << "one record for the frame and the stage";
    // The wolf beside the character, where the camera shows its plate.
    const math::Vec3 own = state().own_actor.position;
    peer.send(test::PeerRole::field, test::world::creature_appear({.id = kWolfId, .map_id = peer.script.map_id,
                                                                   .class_id = 1, .position = {own.x - 9, own.y, own.z}}));
    ASSERT_TRUE(redraw_until([&] { return state().creature_map.contains(kWolfId); }));
    ASSERT_EQ(wolf().label, "Grey Wolf");
    redraws(2);
    ASSERT_TRUE(plate_text("Grey Wolf")) << "the plate is drawn before the change";

    ASSERT_NO_FATAL_FAILURE(open_from_menu("Settings"));
    ASSERT_TRUE(windows().settings.settings_open);
    click(layout().tabs[gamesettings::kTabInterface]);
    ASSERT_NO_FATAL_FAILURE(click_option("Language", "TR"));
    EXPECT_EQ(client->options->language, 1);
    redraw();
    EXPECT_EQ(client->language, 1) << "applied on the frame after the click";
    EXPECT_EQ(wolf().label, "Gri Kurt");
    EXPECT_EQ(rules::crow_name_of(state().crow_table, 1), "Gri Kurt");
    click(layout().close_button);
    ASSERT_FALSE(windows().settings.settings_open);
    redraws(2);
    EXPECT_TRUE(plate_text("Gri Kurt"));
    EXPECT_FALSE(plate_text("Grey Wolf")) << "the name-plate cache followed the language";

    const auto ini = settings::read_options_ini(dir.path());
    ASSERT_TRUE(ini.has_value());
    EXPECT_EQ(settings::read_hud_settings(*ini).options.language, 1);
}

// The font row changes the font system's style through the same record, and
// entering the game changes nothing by itself.
TEST_F(SettingsRoad, AFontChosenInTheWindowReachesTheFonts) {
    ASSERT_NO_FATAL_FAILURE(enter_game(1024, 768));
    const std::uint8_t before = client->fonts->hold()->font_style;
    EXPECT_EQ(client->options->ui_font, before) << "the sample has no options file: the fonts' own style";
    ASSERT_NO_FATAL_FAILURE(open_from_menu("Settings"));
    click(layout().tabs[gamesettings::kTabInterface]);
    const std::string_view choice = before == 1 ? "Noto Sans" : "Roboto";
    ASSERT_NO_FATAL_FAILURE(click_option("Font", choice));
    redraw();
    EXPECT_EQ(client->fonts->hold()->font_style, before == 1 ? 2 : 1);
}

// "Control" opens the "Mouse & Keyboard" window; a click on a row waits for
// a key, and the key pressed is the key the player pressed even when a
// binding already moves it: two rebinds to W in a row, saved each time.
TEST_F(SettingsRoad, TheControlEntryRebindsKeysAsPressedAndSavesThem) {
    ASSERT_NO_FATAL_FAILURE(enter_game(1024, 768));
    ASSERT_NO_FATAL_FAILURE(open_from_menu("Control"));
    ASSERT_TRUE(windows().bindings.key_bindings_open);
    EXPECT_FALSE(windows().settings.settings_open);
    EXPECT_FALSE(windows().bindings.capture_row.has_value()) << "the menu's click is not also a click on the window";
    const auto& bindings = state().settings.key_bindings;
    ASSERT_GE(bindings.size(), 3u);
    const std::uint8_t q = bindings[0].code, w = bindings[1].code, e = bindings[2].code;
    ASSERT_EQ(q, 0x10);  // quick items 1 to 3 on Q, W, E
    ASSERT_EQ(w, 0x11);
    ASSERT_EQ(e, 0x12);
    const gamesettings::KeyBindingLayout l = gamesettings::key_binding_layout(W(), H(), false);
    const auto row = [&](std::size_t i) {
        return ui::UiRect::from_xywh(l.list.left, l.list.top + static_cast<float>(i) * l.row_height, l.list.width,
                                     l.row_height);
    };
    struct Rebind {
        std::size_t row;
        std::array<std::uint8_t, 3> after;  // quick items 1 to 3
    };
    // Quick item 1 to W swaps with quick item 2; then quick item 3 to W takes
    // W from quick item 1, which gets E.
    for (const Rebind& r : {Rebind{0, {w, q, e}}, Rebind{2, {e, q, w}}}) {
        SCOPED_TRACE(r.row);
        click(row(r.row));
        ASSERT_EQ(windows().bindings.capture_row, r.row);
        key(SDL_SCANCODE_W);
        redraw();
        EXPECT_FALSE(windows().bindings.capture_row.has_value());
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(bindings[i].code, r.after[i]) << i;
        EXPECT_EQ(settings::load_key_bindings(dir.path()), bindings);
    }
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_FALSE(windows().bindings.key_bindings_open);
    EXPECT_FALSE(menu().open);
}

// The settings window's "Key bindings" row opens the same window in the same
// pass, closing the settings window.
TEST_F(SettingsRoad, TheKeyBindingsRowOpensTheMouseAndKeyboardWindow) {
    ASSERT_NO_FATAL_FAILURE(enter_game(1024, 768));
    ASSERT_NO_FATAL_FAILURE(open_from_menu("Settings"));
    ASSERT_NO_FATAL_FAILURE(click_option("Key bindings", "Open"));
    EXPECT_FALSE(windows().settings.settings_open);
    EXPECT_TRUE(windows().bindings.key_bindings_open);
    EXPECT_FALSE(windows().bindings.capture_row.has_value());
    redraw();
    const auto title = std::find_if(list().begin(), list().end(), [](const ui::UiDrawCmd& c) {
        const auto* t = std::get_if<ui::TextCmd>(&c);
        return t && t->text == "Mouse & Keyboard";
    });
    EXPECT_NE(title, list().end()) << "the window is drawn";
}

// The "Layout" row switches the game to the touch layout at once and saves
// it; the window then takes taps, and a tap on "PC" switches back.
TEST_F(SettingsRoad, TheLayoutRowSwitchesToTouchAndTheWindowTakesTaps) {
    ASSERT_NO_FATAL_FAILURE(enter_game(1024, 768));
    ASSERT_FALSE(state().settings.touch_layout);
    ASSERT_NO_FATAL_FAILURE(open_from_menu("Settings"));
    ASSERT_NO_FATAL_FAILURE(click_option("Layout", "Mobile"));
    EXPECT_TRUE(state().settings.touch_layout);
    EXPECT_TRUE(windows().settings.settings_open);
    const auto ini = settings::read_options_ini(dir.path());
    ASSERT_TRUE(ini.has_value());
    EXPECT_TRUE(settings::read_hud_settings(*ini).touch_layout);
    redraw();
    const gamesettings::SettingsLayout l = layout();
    const auto pc = gamesettings::settings_option_rects(l, 0, 2)[0];
    tap(pc);
    redraw();
    EXPECT_FALSE(state().settings.touch_layout);
    EXPECT_TRUE(windows().settings.settings_open);
}

// The wheel as the window reports it, one line of the wheel a notch: one
// notch down moves the Graphics tab's rows by one row pitch and the key list
// by one notch's rows, not by the 120 steps the units once counted as.
TEST_F(SettingsRoad, OneWheelNotchScrollsTheListsByOneStep) {
    ASSERT_NO_FATAL_FAILURE(enter_game(1024, 768));
    ASSERT_NO_FATAL_FAILURE(open_from_menu("Settings"));
    click(layout().tabs[gamesettings::kTabGraphics]);
    ASSERT_EQ(windows().settings.settings_tab, gamesettings::kTabGraphics);
    const gamesettings::SettingsLayout l = layout();
    ASSERT_GT(l.max_scroll, 2 * l.row_pitch) << "the tab has room for two notches";
    const auto wheel_over = [&](const ui::UiRect& r, float lines) {
        send(platform::event::CursorMoved{(r.left + r.width / 2) * scale(), (r.top + r.height / 2) * scale()});
        send(platform::event::MouseWheel{0.0f, lines});
        redraw();
    };
    struct Step {
        float lines;
        float scroll;
    };
    for (const Step st : {Step{-1, l.row_pitch}, Step{-1, 2 * l.row_pitch}, Step{1, l.row_pitch}, Step{1, 0}}) {
        wheel_over(l.list, st.lines);
        EXPECT_EQ(windows().settings.settings_scroll, st.scroll) << st.lines;
    }
    click(layout().close_button);
    ASSERT_FALSE(windows().settings.settings_open);

    ASSERT_NO_FATAL_FAILURE(open_from_menu("Control"));
    ASSERT_TRUE(windows().bindings.key_bindings_open);
    const gamesettings::KeyBindingLayout k = gamesettings::key_binding_layout(W(), H(), false);
    ASSERT_GT(state().settings.key_bindings.size(), k.visible_rows + 6);
    wheel_over(k.list, -1);
    EXPECT_EQ(windows().bindings.binding_scroll, 3u);
    wheel_over(k.list, -1);
    EXPECT_EQ(windows().bindings.binding_scroll, 6u);
    wheel_over(k.list, 1);
    EXPECT_EQ(windows().bindings.binding_scroll, 3u);
    EXPECT_FALSE(windows().bindings.capture_row.has_value()) << "the wheel picks no row";
}

// Escape closes the settings window and does nothing else: the menu stays
// folded, on that frame and the next.
TEST_F(SettingsRoad, EscapeClosesTheSettingsWindowAndOnlyThat) {
    ASSERT_NO_FATAL_FAILURE(enter_game(1024, 768));
    ASSERT_NO_FATAL_FAILURE(open_from_menu("Settings"));
    ASSERT_TRUE(windows().settings.settings_open);
    send(platform::event::KeyboardInput{SDL_SCANCODE_ESCAPE, platform::ElementState::pressed, false});
    redraw();
    EXPECT_FALSE(windows().settings.settings_open);
    EXPECT_FALSE(menu().open);
    redraw();
    send(platform::event::KeyboardInput{SDL_SCANCODE_ESCAPE, platform::ElementState::released, false});
    redraw();
    EXPECT_FALSE(menu().open);
    // With nothing open, Escape unfolds the menu as before.
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_TRUE(menu().open);
}

// While the settings window is open a click on the world neither walks nor
// attacks; the same clicks with the window closed do.
TEST_F(SettingsRoad, WhileTheSettingsWindowIsOpenTheWorldGetsNoClick) {
    ASSERT_NO_FATAL_FAILURE(enter_game(1024, 768));
    const ui::UiPoint at_wolf = on_screen(wolf());
    const ui::UiPoint ground{60, 300};  // outside the window, under its shade, beside the skill tray
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open ? "window open" : "window closed");
        if (open) {
            ASSERT_NO_FATAL_FAILURE(open_from_menu("Settings"));
            ASSERT_TRUE(windows().settings.settings_open);
            ASSERT_FALSE(ui::rect_contains_inclusive(layout().window, ground.x, ground.y));
        }
        const std::size_t moves = field_count(game::kMoveRequestType);
        const std::size_t attacks = field_count(net::combat_msg::kAttackRequest);
        click_at(ground.x, ground.y);
        redraws(10);
        EXPECT_EQ(field_count(game::kMoveRequestType) > moves, !open);
        click_at(at_wolf.x, at_wolf.y);
        redraws(40);
        EXPECT_EQ(state().input.selected_target.id == kWolfId, !open);
        EXPECT_EQ(field_count(net::combat_msg::kAttackRequest) > attacks, !open);
        EXPECT_EQ(windows().settings.settings_open, open) << "a world click does not close the window";
        if (open) {
            key(SDL_SCANCODE_ESCAPE);
            redraw();
            ASSERT_FALSE(windows().settings.settings_open);
        }
    }
}

// The settings window lies over every other window: its shade and title are
// in the frame's list and nothing of another window follows them (the
// frame's placement rule itself is tested with its draw pass).
TEST_F(SettingsRoad, TheSettingsWindowIsDrawnLast) {
    ASSERT_NO_FATAL_FAILURE(enter_game(1280, 720));
    ASSERT_NO_FATAL_FAILURE(open_from_menu("Settings"));
    redraw();
    const auto shade = std::find_if(list().begin(), list().end(), [](const ui::UiDrawCmd& c) {
        const auto* q = std::get_if<ui::ImageCmd>(&c);
        return q && q->name.empty() && q->colour == 0xB0040506u && q->corners[2].x - q->corners[0].x >= 1280.0f;
    });
    ASSERT_NE(shade, list().end());
    const auto title = std::find_if(shade, list().end(), [](const ui::UiDrawCmd& c) {
        const auto* t = std::get_if<ui::TextCmd>(&c);
        return t && t->text == "Settings";
    });
    EXPECT_NE(title, list().end());
    // Nothing but the window follows its shade: no image of another window.
    for (auto it = shade; it != list().end(); ++it) {
        if (const auto* i = std::get_if<ui::ImageCmd>(&*it)) {
            EXPECT_TRUE(i->name.empty() || i->name.view().starts_with("@field-") ||
                        i->name.view().starts_with("@settings-"))
                << i->name;
        }
    }
}

// "Edit interface" starts the HUD layout editor on a copy of the layout,
// which the HUD follows while the saved one stays; a click selects a panel,
// "Larger" and "Save" keep the copy and write it to the options file. Escape
// ends the next editing without saving.
TEST_F(SettingsRoad, TheLayoutEditorOfTheSettingsWindowSavesOrDropsTheCopy) {
    ASSERT_NO_FATAL_FAILURE(enter_game(1024, 768));
    const auto edit = [&] {
        ASSERT_NO_FATAL_FAILURE(open_from_menu("Settings"));
        ASSERT_NO_FATAL_FAILURE(click_option("Edit interface", "Edit layout"));
        ASSERT_TRUE(stage_frame()->find<client::StageSettings>()->editing());
        EXPECT_FALSE(windows().settings.settings_open);
        EXPECT_EQ(windows().editor.selected, gamesettings::kChatElement);
    };
    const auto rects = [&] { return stage_frame()->find<client::StageSettings>()->editor_rects(W(), H()); };
    const auto buttons = [&] {
        return gamesettings::hud_settings_panel(windows().editor.selected, true, W(), H(), rects());
    };
    const auto button = [&](std::string_view label) {
        for (const gamesettings::EditorButton& b : buttons())
            if (b.label == label) return b.rect;
        ADD_FAILURE() << "no button " << label;
        return ui::UiRect{};
    };
    ASSERT_NO_FATAL_FAILURE(edit());
    // A panel the HUD shows, clear of the buttons.
    std::uint32_t panel = 0;
    for (std::uint32_t e = settings::kFirstPcPanel; e < settings::kFirstPcPanel + settings::kPcPanelCount && !panel; ++e) {
        const ui::UiRect r = rects()[e];
        const float x = r.left + r.width / 2, y = r.top + r.height / 2;
        const auto all = buttons();
        if (r.height > 0 && std::none_of(all.begin(), all.end(), [&](const gamesettings::EditorButton& b) {
                return ui::rect_contains_inclusive(b.rect, x, y);
            }))
            panel = e;
    }
    ASSERT_NE(panel, 0u);
    const std::size_t row = panel - settings::kFirstPcPanel;
    ASSERT_EQ(state().settings.hud_layout.pc_panels[row].custom, 0u);
    click(rects()[panel]);
    ASSERT_EQ(windows().editor.selected, panel);
    click(button("Larger"));
    ASSERT_TRUE(windows().editor.working.has_value());
    EXPECT_EQ(windows().editor.working->pc_panels[row].custom, 1u);
    EXPECT_NEAR(windows().editor.working->pc_panels[row].scale, 1.1f, 1e-5f);
    EXPECT_EQ(state().settings.hud_layout.pc_panels[row].custom, 0u);
    EXPECT_EQ(hud::hud_panel_rect(stage_frame()->hud_view(), panel, W(), H()).present, 1u)
        << "the HUD follows the working copy";
    click(button("Save"));
    EXPECT_FALSE(stage_frame()->find<client::StageSettings>()->editing());
    EXPECT_EQ(state().settings.hud_layout.pc_panels[row].custom, 1u);
    const auto ini = settings::read_options_ini(dir.path());
    ASSERT_TRUE(ini.has_value());
    const settings::ElementPlacement saved = settings::read_hud_settings(*ini).layout.pc_panels[row];
    const settings::ElementPlacement& kept = state().settings.hud_layout.pc_panels[row];
    EXPECT_EQ(saved.custom, 1u);
    EXPECT_NEAR(saved.x, kept.x, 1e-5f);  // the file keeps five decimals
    EXPECT_NEAR(saved.y, kept.y, 1e-5f);
    EXPECT_NEAR(saved.scale, 1.1f, 1e-3f);

    ASSERT_NO_FATAL_FAILURE(edit());
    click(rects()[panel]);
    click(button("Larger"));
    EXPECT_NEAR(windows().editor.working->pc_panels[row].scale, 1.2f, 1e-5f);
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_FALSE(stage_frame()->find<client::StageSettings>()->editing());
    EXPECT_NEAR(state().settings.hud_layout.pc_panels[row].scale, 1.1f, 1e-5f);
    EXPECT_FALSE(menu().open);
}

// On the touch layout "Edit layout" starts the editor with "Attack" chosen; a
// finger dragging the joystick moves it on the working copy, which the touch
// HUD follows, and "Save" writes its Control0 line to the options file.
TEST_F(SettingsRoad, ATouchControlDraggedInTheEditorIsSavedAsItsControlLine) {
    ASSERT_NO_FATAL_FAILURE(enter_game(1280, 720, false, true));
    ASSERT_TRUE(state().settings.touch_layout);
    ASSERT_NO_FATAL_FAILURE(open_from_menu("Settings"));
    ASSERT_NO_FATAL_FAILURE(click_option("Edit interface", "Edit layout"));
    const StageSettings& editor = *stage_frame()->find<client::StageSettings>();
    ASSERT_TRUE(editor.editing());
    EXPECT_EQ(windows().editor.selected, gamesettings::kAttackElement);
    const skill::SkillUiState& ui = skill::skill_feature(state())->state().ui;
    const skill::TouchHudLayout before = skill::touch_hud_layout(ui, state(), W(), H());
    const ui::UiRect stick = editor.editor_rects(W(), H())[0];
    ASSERT_GT(stick.width, 0);
    EXPECT_NEAR(stick.left + stick.width / 2, before.joystick.x, 1e-3f) << "the square around the joystick";
    // Whole pixels, as the window reports touches.
    const float x = std::round(stick.left + stick.width / 2), y = std::round(stick.top + stick.height / 2);
    touch_down(x, y);
    EXPECT_EQ(windows().editor.selected, 0u);
    send(platform::event::Touch{platform::TouchPhase::moved, (x + 60) * scale(), (y - 40) * scale(), touch_id});
    redraw();
    touch_up(x + 60, y - 40);
    ASSERT_TRUE(editor.editing());
    EXPECT_EQ(state().settings.hud_layout.elements[0].custom, 0u) << "the saved layout waits for Save";
    // The touch HUD draws from the working copy meanwhile.
    const skill::TouchHudLayout moved = skill::touch_hud_layout(
        ui, *state().settings.options, stage_frame()->hud_view().editing, W(), H());
    EXPECT_NEAR(moved.joystick.x, before.joystick.x + 60, 1.0f);
    EXPECT_NEAR(moved.joystick.y, before.joystick.y - 40, 1.0f);
    ui::UiRect save{};
    for (const gamesettings::EditorButton& b :
         gamesettings::hud_settings_panel(windows().editor.selected, false, W(), H(), editor.editor_rects(W(), H())))
        if (b.label == "Save") save = b.rect;
    tap(save);
    EXPECT_FALSE(editor.editing());
    const settings::ElementPlacement& kept = state().settings.hud_layout.elements[0];
    EXPECT_EQ(kept.custom, 1u);
    EXPECT_NEAR(kept.x * static_cast<float>(W()), before.joystick.x + 60, 1.0f);
    std::ifstream file(dir.path() / settings::kOptionsFileName, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find(fmt::format("Control0 = {:.5f},{:.5f},1.000\r\n", kept.x, kept.y)), std::string::npos)
        << text;
    EXPECT_EQ(text.find("Control9 ="), std::string::npos) << "only the moved control";
}

// "Layout" chosen after a finger walked the character with the joystick and
// "Force PK" was on: the walk ends with exactly one stop request (3034 from the
// character's place to itself; the walk's own steps are 3034 requests too)
// and no walk request after it, the joystick lets go, force PK goes off, and
// the options file holds the layout. The stop goes out when the game menu
// opens, which ends the touch gestures and with them the finger's drive; the
// row then finds no walk to stop and sends no second one.
TEST_F(SettingsRoad, TheLayoutRowStopsTheJoystickWalkAndForcePk) {
    ASSERT_NO_FATAL_FAILURE(enter_game(1280, 720, false, true));
    const skill::SkillUiState& ui = skill::skill_feature(state())->state().ui;
    const skill::TouchHudLayout l = skill::touch_hud_layout(ui, state(), W(), H());
    ASSERT_EQ(l.buttons[5].kind, skill::kForcePkButton);
    tap(hud::round_button_box({{l.buttons[5].x, l.buttons[5].y}, l.button_radius[5]}));
    ASSERT_EQ(ui.force_pk, 1);
    constexpr std::uint64_t kStickFinger = 900;
    send(platform::event::Touch{platform::TouchPhase::started, l.joystick.x * scale(), l.joystick.y * scale(),
                                kStickFinger});
    redraw();
    send(platform::event::Touch{platform::TouchPhase::moved, (l.joystick.x + 0.8f * l.joystick_radius) * scale(),
                                l.joystick.y * scale(), kStickFinger});
    redraw();
    ASSERT_EQ(state().key_move.active, 1u);
    const math::Vec3 before = state().own_actor.position;
    ASSERT_TRUE(redraw_until([&] { return state().own_actor.position.x != before.x; }));
    ASSERT_TRUE(redraw_until([&] { return moves(false) > 0; })) << "the walk goes out step by step";
    ASSERT_EQ(moves(true), 0u);
    ASSERT_NO_FATAL_FAILURE(open_from_menu("Settings"));
    ASSERT_TRUE(redraw_until([&] { return moves(true) == 1; })) << "the menu ended the walk";
    const std::size_t walks = moves(false);
    ASSERT_NO_FATAL_FAILURE(click_option("Layout", "Mobile"));
    redraws(5);
    EXPECT_EQ(state().key_move.active, 0u);
    EXPECT_EQ(moves(true), 1u) << "one stop for the joystick's walk";
    EXPECT_EQ(moves(false), walks) << "no walk after the stop";
    EXPECT_EQ(ui.force_pk, 0);
    EXPECT_EQ(ui.joystick_held, 0);
    EXPECT_EQ(ui.pressed_button.kind, skill::kNoTouchButton);
    std::ifstream file(dir.path() / settings::kOptionsFileName, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find("SkillSlotMode = Mobile\r\n"), std::string::npos) << text;
}

// The player picks the joystick's way in the settings window ("Controls",
// "Joystick"), and the next finger on the field follows the choice at once:
// with "Floating" a press anywhere in the lower left puts the stick down under
// the finger and pushing it walks, with "Fixed" the same press is far from the
// ring and only turns the camera. A finger that holds the floating stick when
// the game menu opens lets go of it (the menu's opening ends every gesture),
// so the walk stops with one stop request before the window is even shown.
// "Fixed" lies over the party finder's HUD button: the tap is the window's.
TEST_F(SettingsRoad, TheJoystickRowPicksTheWayTheNextFingerFollows) {
    ASSERT_NO_FATAL_FAILURE(enter_game(1280, 720, false, true));
    ASSERT_FALSE(state().settings.options->joystick_floating);
    const skill::SkillUiState& ui = skill::skill_feature(state())->state().ui;
    const skill::TouchHudLayout fixed = skill::touch_hud_layout(ui, state(), W(), H());
    // Left of the screen's middle, above the fixed ring and far from it, and
    // above the chat and Quick buttons.
    const float px = 0.12f * static_cast<float>(W()), py = 0.40f * static_cast<float>(H());
    ASSERT_GT(std::hypot(px - fixed.joystick.x, py - fixed.joystick.y), 2.0f * fixed.joystick_radius);
    constexpr std::uint64_t kJoystickFinger = 910;
    const auto finger = [&](platform::TouchPhase phase, float x, float y) {
        send(platform::event::Touch{phase, x * scale(), y * scale(), kJoystickFinger});
        redraw();
    };
    struct Case {
        std::string_view choice;
        bool floating;
    };
    const Case cases[] = {{"Floating", true}, {"Fixed", false}, {"Floating", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        ASSERT_NO_FATAL_FAILURE(open_from_menu("Settings"));
        press(layout().tabs[1]);
        ASSERT_EQ(windows().settings.settings_tab, 1u);
        ASSERT_NO_FATAL_FAILURE(click_option("Joystick", c.choice));
        EXPECT_EQ(state().settings.options->joystick_floating, c.floating);
        std::ifstream file(dir.path() / settings::kOptionsFileName, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        EXPECT_NE(text.find(fmt::format("Joystick = {}\r\n", c.choice)), std::string::npos) << text;
        press(layout().close_button);
        ASSERT_FALSE(windows().settings.settings_open);
        redraws(2);
        const std::size_t stops = moves(true);
        finger(platform::TouchPhase::started, px, py);
        finger(platform::TouchPhase::moved, px + 0.8f * fixed.joystick_radius, py);
        EXPECT_EQ(state().key_move.active, c.floating ? 1u : 0u) << "a push on the stick put down under the finger";
        if (c.floating) {
            EXPECT_GT(state().key_move.direction[0], 0.5f) << "the push is to the right";
            ASSERT_TRUE(redraw_until([&] { return moves(false) > 0; }));
        }
        finger(platform::TouchPhase::ended, px + 0.8f * fixed.joystick_radius, py);
        EXPECT_EQ(state().key_move.active, 0u);
        // A walk's stop is waited for; without a walk, 10 frames show none goes out.
        if (c.floating) ASSERT_TRUE(redraw_until([&] { return moves(true) > stops; }));
        else redraw_for(std::chrono::milliseconds(200));
        EXPECT_EQ(moves(true), stops + (c.floating ? 1u : 0u)) << "the release stops only a walk";
    }
    // The game menu opened by another finger ends the hold and the walk.
    const std::size_t stops = moves(true);
    finger(platform::TouchPhase::started, px, py);
    finger(platform::TouchPhase::moved, px + 0.8f * fixed.joystick_radius, py);
    ASSERT_EQ(state().key_move.active, 1u);
    press(hud::menu_button_rect(stage_frame()->hud_view(), W(), H()));
    ASSERT_TRUE(menu().open);
    EXPECT_EQ(state().key_move.active, 0u);
    ASSERT_TRUE(redraw_until([&] { return moves(true) == stops + 1; })) << "one stop for the walk";
    finger(platform::TouchPhase::moved, px + 0.9f * fixed.joystick_radius, py + 4);
    EXPECT_EQ(state().key_move.active, 0u) << "the finger no longer holds the stick";
    finger(platform::TouchPhase::ended, px + 0.9f * fixed.joystick_radius, py + 4);
    EXPECT_EQ(moves(true), stops + 1);
}

// ---- The picture ----

class SettingsPicture : public SettingsRoad {};

// The Graphics tab with the pointer over an option of "Frame rate".
TEST_F(SettingsPicture, GraphicsTab1280x720) {
    ASSERT_NO_FATAL_FAILURE(enter_game(1280, 720));
    ASSERT_NO_FATAL_FAILURE(open_from_menu("Settings"));
    click(layout().tabs[gamesettings::kTabGraphics]);
    const gamesettings::SettingsLayout l = layout();
    const auto rects = gamesettings::settings_option_rects(l, 2, 3);
    send(platform::event::CursorMoved{(rects[1].left + rects[1].width / 2) * scale(),
                                      (rects[1].top + rects[1].height / 2) * scale()});
    redraw();
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("settings_window_graphics_1280x720.png"));
}

// The layout editor on the touch layout with "Attack" chosen: the touch HUD
// from the working copy over the shade, the quick slots' and the menu's
// boxes, the panels and the chosen control framed where they stand, and the
// eleven buttons.
TEST_F(SettingsPicture, TouchLayoutEditor1280x720) {
    ASSERT_NO_FATAL_FAILURE(enter_game(1280, 720, false, true));
    ASSERT_NO_FATAL_FAILURE(open_from_menu("Settings"));
    ASSERT_NO_FATAL_FAILURE(click_option("Edit interface", "Edit layout"));
    ASSERT_TRUE(stage_frame()->find<client::StageSettings>()->editing());
    redraw();
    ASSERT_NO_FATAL_FAILURE(expect_frame_picture("hud_editor_touch_1280x720.png"));
}

}  // namespace settings_road_test
}  // namespace vanto::client
