// The badge chooser by clicks and keys through the frame, against the
// loopback peer: a temporary HOME of generated pictures fills the gallery,
// a fake dialog program plays the picker, and a chosen picture goes to the
// server as one 712-byte badge upload. Also the badge question's typed name.
#include <chrono>
#include <fstream>
#include <thread>

#include "club/badge_chooser.hpp"
#include "club/badge_chooser_draw.hpp"
#include "club_road_fixture.hpp"
// The folders and helpers the fixture builds on, named here for the build's include scan.
#include "client/game_screen.hpp"
#include "club/club_buttons.hpp"
#include "club/club_handler.hpp"
#include "club/club_layout.hpp"
#include "club/club_actions.hpp"
#include "club/club_window.hpp"
#include "platform/key_codes.hpp"
#include "ui/edit_state.hpp"
#include "ui/frame_input.hpp"
#include "client/stage_features.hpp"
#include "club/club_feature.hpp"
#include "club/club_requests.hpp"
#include "game/hostility_facts.hpp"
#include "game/movement.hpp"
#include "rules/logic.hpp"
#include "game/name_plates.hpp"
#include "game/reply_stage.hpp"
#include "net/club_wire.hpp"
#include "club/club_draw.hpp"
#include "render/mtf.hpp"
#include "support/club_messages.hpp"
#include "support/golden.hpp"
#include "support/sample_client_root.hpp"
#include "support/ui_picture.hpp"
#include "ui/font.hpp"
#include "support/world_messages.hpp"
#include "client/stage_hud.hpp"
#include "inven/request_box.hpp"
#include "quest/npc_service_menu.hpp"
#include "quest/npc_talk_data.hpp"
#include "sample/picture_out.hpp"
#include "support/draw_lists.hpp"
#include "support/env_guard.hpp"
#include "support/temp_dir.hpp"
#include "ui/dynamic_image.hpp"

namespace vanto::club {
namespace club_road_test {

namespace fs = std::filesystem;

constexpr std::size_t kChooserPictures = 25;

// A square picture of one colour.
void chooser_write_picture(const fs::path& p, std::uint8_t r, std::uint8_t g, std::uint8_t b, int age_seconds) {
    std::vector<std::uint8_t> rgb(8 * 8 * 3);
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = r;
        rgb[i + 1] = g;
        rgb[i + 2] = b;
    }
    const std::vector<std::uint8_t> bytes = sample::png_bytes(8, 8, 3, rgb.data());
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::seconds(age_seconds));
}

class BadgeChooserRoad : public ClubWindowRoad {
protected:
    test::TempDir home;
    std::optional<test::ScopedEnv> home_env, profile_env;

    void SetUp() override {
        ClubWindowRoad::SetUp();
        // Picture k is k seconds old: the gallery lists them in this order.
        for (std::size_t k = 0; k < kChooserPictures; ++k)
            chooser_write_picture(home.path() / "Pictures" / fmt::format("p{:02}.png", k), std::uint8_t(10 * k), 0,
                                  200, int(k) + 10);
        home_env.emplace("HOME", home.path().string());
        profile_env.emplace("USERPROFILE", std::nullopt);
    }
    fs::path picture(std::size_t k) { return home.path() / "Pictures" / fmt::format("p{:02}.png", k); }

    // Frames until `done`, with a generous limit: the workers run on threads.
    bool frames_until(const std::function<bool()>& done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    BadgeChooserState& chooser() { return club().chooser; }
    // Opens the chooser by its button and waits for the gallery's listing
    // and for the thumbnails of the pictures that can be read.
    void open_chooser(std::size_t listed = kChooserPictures, std::size_t readable = kChooserPictures) {
        land_club();
        press_key(hud::kClubKey);
        ASSERT_TRUE(club().window_open);
        click(button_rect(ClubButton::modification));
        ASSERT_TRUE(badge_chooser_open(club()));
        ASSERT_TRUE(frames_until([&] {
            if (!chooser().gallery_finished || chooser().gallery_view.size() != listed) return false;
            return std::size_t(std::count_if(chooser().gallery_view.begin(), chooser().gallery_view.end(),
                                             [](const GalleryEntry& e) { return e.thumbnail.has_value(); })) ==
                   readable;
        }));
    }
    // The centre of gallery cell k at 1024 x 768.
    std::pair<float, float> cell(std::size_t k) {
        const GalleryGrid g = gallery_grid(1024, 768);
        return {kGalleryLeft + (float(k % g.columns) + 0.5f) * g.d,
                kGalleryTop + (float(k / g.columns) + 0.5f) * g.d - chooser().gallery_scroll};
    }
    void drag(float x, float y, float dy) {
        mouse(x, y, ui::kButtonPressed | ui::kButtonHeld);
        mouse(x, y + dy, ui::kButtonHeld | ui::kButtonMoved);
        mouse(x, y + dy, ui::kButtonReleased);
    }
    ui::UiDrawList chooser_list(std::uint32_t w = 1024, std::uint32_t h = 768) {
        static ui::FontCell fonts{[] {
            ui::FontSystem f;
            ui::set_font_style(f, 3);
            return f;
        }()};
        ui::UiDrawList list;
        draw_badge_chooser(ClubDrawContext{*st, club(), entry, &texts, fonts, own_character_id(*st), w, h}, list);
        return list;
    }
    // A dialog program that counts its runs beside itself and prints `reply`.
    PickerCommand fake_picker(const std::string& reply) {
        const fs::path script = home.path() / "picker.sh";
        std::ofstream(script) << "#!/bin/sh\necho run >> \"$0.count\"\nprintf '%s\\n' '" << reply << "'\n";
        fs::permissions(script, fs::perms::owner_all);
        return {{script.string()}};
    }
    std::size_t picker_runs() {
        std::ifstream in(home.path() / "picker.sh.count");
        std::size_t n = 0;
        for (std::string line; std::getline(in, line);) ++n;
        return n;
    }
};

TEST(BadgeChooserGrid, ColumnsCellsAndScrollFollowTheScreen) {
    struct Case {
        std::uint32_t w, h;
        std::uint32_t columns;
        float d;
    };
    for (const Case& c : {Case{1024, 768, 8, 123.0f}, Case{300, 768, 3, 260.0f / 3}, Case{400, 600, 3, 120.0f},
                          Case{1000, 768, 8, 120.0f}}) {
        const GalleryGrid g = gallery_grid(c.w, c.h);
        EXPECT_EQ(g.columns, c.columns) << c.w;
        EXPECT_FLOAT_EQ(g.d, c.d) << c.w;
    }
    // 25 entries in 8 columns: 4 rows of 123 px within 648 px.
    EXPECT_EQ(gallery_grid(1024, 768).max_scroll(25), 0.0f);
    EXPECT_FLOAT_EQ(gallery_grid(1024, 768).max_scroll(41), 6 * 123.0f - 648.0f);
}

TEST_F(BadgeChooserRoad, AClickOnACellPicksItAndADragDoesNot) {
    open_chooser();
    EXPECT_EQ(chooser().gallery_view[0].path, picture(0));
    // 25 entries do not scroll at 1024 x 768, even by the wheel.
    ui::FrameInput wheel = idle_frame_input(0);
    wheel.cursor = {500, 300};
    wheel.wheel = -ui::kWheelNotch;
    run(wheel);
    EXPECT_EQ(chooser().gallery_scroll, 0.0f);
    // 11 px of movement is a drag: nothing is picked.
    auto [x, y] = cell(9);
    drag(x, y, 11);
    frame();
    EXPECT_FALSE(chooser().pending);
    EXPECT_FALSE(chooser().chosen_picture);
    // 8 px is still a click: cell 9 is read and shown.
    drag(x, y, 8);
    ASSERT_TRUE(frames_until([&] { return chooser().chosen_picture.has_value(); }));
    EXPECT_EQ(chooser().chosen_picture->path, picture(9));
    ASSERT_EQ(chooser().chosen_picture->pixels.size(), 176u);
    EXPECT_EQ(chooser().chosen_picture->pixels[0], 0xFF5A00C8u);
    EXPECT_TRUE(ui::has_dynamic_image(dynamic_image_name(picture(9))));
    EXPECT_TRUE(test::has_text(chooser_list(), "Club Badge"));
    EXPECT_TRUE(test::has_text(chooser_list(), "p09.png"));
}

TEST_F(BadgeChooserRoad, UseAsBadgeUploadsAndCloses) {
    open_chooser();
    auto [x, y] = cell(2);
    click(x, y);
    ASSERT_TRUE(frames_until([&] { return chooser().chosen_picture.has_value(); }));
    const std::shared_ptr<GalleryList> gallery = chooser().gallery;
    const std::size_t before = sent(PeerRole::game, 3634).size();
    click(badge_chooser_right_button(1024, 768));
    const auto uploads = sent(PeerRole::game, 3634);
    ASSERT_EQ(uploads.size(), before + 1);
    EXPECT_EQ(uploads.back().size(), 712u);
    EXPECT_EQ(club_u32_at(uploads.back(), 8), 0xFF1400C8u);
    EXPECT_FALSE(badge_chooser_open(club()));
    const std::lock_guard hold(gallery->lock);
    EXPECT_TRUE(gallery->stop);
}

TEST_F(BadgeChooserRoad, EscapeDropsTheChoiceFirstThenCloses) {
    open_chooser();
    auto [x, y] = cell(0);
    click(x, y);
    ASSERT_TRUE(frames_until([&] { return chooser().chosen_picture.has_value(); }));
    press_key(platform::kKeyEscape);
    EXPECT_TRUE(badge_chooser_open(club()));
    EXPECT_FALSE(chooser().chosen_picture);
    press_key(platform::kKeyEscape);
    EXPECT_FALSE(badge_chooser_open(club()));
    // The club window was under it and is still open.
    EXPECT_TRUE(club().window_open);
}

TEST_F(BadgeChooserRoad, BrowseRunsThePickerOnceAndShowsItsPicture) {
    chooser_write_picture(home.path() / "elsewhere" / "pick.png", 0, 255, 0, 1);
    open_chooser();
    chooser().picker_command = fake_picker((home.path() / "elsewhere" / "pick.png").string());
    EXPECT_TRUE(test::has_text(chooser_list(), "Browse..."));
    click(badge_chooser_right_button(1024, 768));
    EXPECT_EQ(chooser().state, BadgeChooser::picking);
    EXPECT_TRUE(test::has_text(chooser_list(), "Choosing..."));
    ASSERT_TRUE(frames_until([&] { return chooser().chosen_picture.has_value(); }));
    EXPECT_EQ(chooser().state, BadgeChooser::open);
    EXPECT_EQ(chooser().chosen_picture->pixels[0], 0xFF00FF00u);
    EXPECT_EQ(picker_runs(), 1u);
}

TEST_F(BadgeChooserRoad, APickerWithoutAPathReturnsToTheGallery) {
    open_chooser();
    struct Case {
        std::string name;
        PickerCommand command;
    };
    const std::vector<Case> cases = {{"no path", fake_picker("")}, {"cannot start", {{"/no/such/picker"}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chooser().picker_command = c.command;
        click(badge_chooser_right_button(1024, 768));
        ASSERT_EQ(chooser().state, BadgeChooser::picking);
        ASSERT_TRUE(frames_until([&] { return chooser().state == BadgeChooser::open; }));
        frame();
        EXPECT_FALSE(chooser().chosen_picture);
        EXPECT_FALSE(chooser().pending);
    }
    // Escape is not taken while the dialog is up; a channel whose sender is
    // gone without a reply (a broken pipe) counts as no path.
    PickerChannel channel = make_picker_channel();
    chooser().picker = channel.receiver;
    chooser().state = BadgeChooser::picking;
    press_key(platform::kKeyEscape);
    EXPECT_EQ(chooser().state, BadgeChooser::picking);
    { PickerSender gone = std::move(channel.sender); }
    frame();
    EXPECT_EQ(chooser().state, BadgeChooser::open);
    EXPECT_TRUE(badge_chooser_open(club()));
}

TEST_F(BadgeChooserRoad, APickedFileThatCannotBeReadIsTold) {
    texts.entries["CLUB_LOADMARK_FAIL"] = {"Cannot use %s."};
    open_chooser();
    chooser().picker_command = fake_picker((home.path() / "broken.png").string());
    std::ofstream(home.path() / "broken.png") << "not a picture";
    click(badge_chooser_right_button(1024, 768));
    ASSERT_TRUE(frames_until([&] {
        return std::any_of(notices().begin(), notices().end(),
                           [](const game::NoticeEntry& n) { return n.text == "Cannot use broken.png." && n.alert; });
    }));
    EXPECT_FALSE(chooser().chosen_picture);
    EXPECT_TRUE(badge_chooser_open(club()));
}

TEST_F(BadgeChooserRoad, TheTouchLayoutHasNoBrowse) {
    st->settings.touch_layout = true;
    open_chooser();
    chooser().picker_command = fake_picker("/never.png");
    EXPECT_FALSE(test::has_text(chooser_list(), "Browse..."));
    click(badge_chooser_right_button(1024, 768));
    frame();
    EXPECT_EQ(chooser().state, BadgeChooser::open);
    EXPECT_EQ(picker_runs(), 0u);
    EXPECT_TRUE(badge_chooser_open(club()));
}

TEST_F(BadgeChooserRoad, DeathClosesTheChooserAndStopsTheGallery) {
    open_chooser();
    const std::shared_ptr<GalleryList> gallery = chooser().gallery;
    // A question that arrives meanwhile waits for the chooser to close.
    club().questions.push_back(ClubQuestion{kQuestionYesNo, kAskLeaveClub, 0, "Leave?"});
    frame();
    EXPECT_EQ(club().current_question.variant, kQuestionNone);
    game::mark_own_character_dead(*st, false);
    frame();
    EXPECT_FALSE(badge_chooser_open(club()));
    EXPECT_FALSE(chooser().gallery);
    const std::lock_guard hold(gallery->lock);
    EXPECT_TRUE(gallery->stop);
}

TEST_F(BadgeChooserRoad, TheBadgeQuestionUploadsATypedNameOrSaysWhyNot) {
    texts.entries["CLUB_LOADMARK_FAIL"] = {"First %s", "Second %s", "Third %s"};
    land_club();
    chooser_write_picture(home.path() / "Desktop" / "mark.bmp", 255, 0, 0, 1);
    const auto answer = [&](const std::string& typed) {
        club().questions.push_back(ClubQuestion{kQuestionTextInput, kAskBadgePath, 0, "Badge file?"});
        frame();
        ui::edit_state_set_text(entry, typed);
        press_key(platform::kKeyReturn);
    };
    const std::size_t before = sent(PeerRole::game, 3634).size();
    answer("  \"mark.bmp\"  ");
    ASSERT_TRUE(frames_until([&] { return sent(PeerRole::game, 3634).size() == before + 1; }));
    EXPECT_EQ(sent(PeerRole::game, 3634).back().size(), 712u);
    EXPECT_EQ(club_u32_at(sent(PeerRole::game, 3634).back(), 8), 0xFFFF0000u);
    EXPECT_FALSE(ui::has_dynamic_image(dynamic_image_name(home.path() / "Desktop" / "mark.bmp")));

    // An absolute path that does not exist: the three notices with the cleaned text.
    const std::string missing = (home.path() / "none.png").string();
    answer(" \"" + missing + "\"");
    ASSERT_TRUE(frames_until([&] { return !chooser().typed_load; }));
    frame();
    std::vector<std::string> shown;
    for (const game::NoticeEntry& n : notices())
        if (n.alert && n.text.ends_with(missing)) shown.push_back(n.text);
    EXPECT_EQ(shown, (std::vector<std::string>{"First " + missing, "Second " + missing, "Third " + missing}));
    EXPECT_EQ(sent(PeerRole::game, 3634).size(), before + 1);
}

// -- Pictures ---------------------------------------------------------------------------

// The gallery scrolled to its end, its top row cut by the box, with three
// pictures that cannot be read shown as placeholders.
TEST_F(BadgeChooserRoad, TheGalleryAsAPicture) {
    for (std::size_t k = kChooserPictures; k < kChooserPictures + 16; ++k)
        chooser_write_picture(picture(k), 0, std::uint8_t(12 * (k - kChooserPictures)), 90, int(k) + 10);
    for (int age : {12, 19, 27}) {
        const fs::path broken = home.path() / "Pictures" / fmt::format("broken{}.png", age);
        std::ofstream(broken) << "not a picture";
        fs::last_write_time(broken, fs::file_time_type::clock::now() - std::chrono::seconds(age) -
                                        std::chrono::milliseconds(500));
    }
    ASSERT_NO_FATAL_FAILURE(open_chooser(kChooserPictures + 19, kChooserPictures + 16));
    ui::FrameInput wheel = idle_frame_input(0);
    wheel.cursor = {500, 300};
    wheel.wheel = -ui::kWheelNotch;
    run(wheel);
    // 44 entries make 6 rows of 123 px in 648: the most is 90, one step would be 123.
    EXPECT_FLOAT_EQ(chooser().gallery_scroll, 90.0f);
    EXPECT_EQ(club_picture("badge_chooser_gallery_1024x768.png"), "");
}

// The preview of a picture whose left half is transparent.
TEST_F(BadgeChooserRoad, ThePreviewAsAPicture) {
    std::vector<std::uint8_t> rgba(8 * 8 * 4);
    for (std::size_t i = 0; i < 64; ++i) {
        const bool shown = i % 8 >= 4;
        rgba[i * 4] = shown ? 230 : 0;
        rgba[i * 4 + 1] = shown ? std::uint8_t(20 * (i / 8)) : 0;
        rgba[i * 4 + 2] = 40;
        rgba[i * 4 + 3] = shown ? 255 : 0;
    }
    const std::vector<std::uint8_t> png = sample::png_bytes(8, 8, 4, rgba.data());
    std::ofstream(home.path() / "Pictures" / "clear.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    ASSERT_NO_FATAL_FAILURE(open_chooser(kChooserPictures + 1, kChooserPictures + 1));
    ASSERT_EQ(chooser().gallery_view[0].path.filename(), "clear.png");
    auto [x, y] = cell(0);
    click(x, y);
    ASSERT_TRUE(frames_until([&] { return chooser().chosen_picture.has_value(); }));
    EXPECT_EQ(chooser().chosen_picture->pixels[0] >> 24, 0u);
    EXPECT_EQ(chooser().chosen_picture->pixels[15] >> 24, 255u);
    EXPECT_EQ(club_picture("badge_chooser_preview_1024x768.png"), "");
}

TEST_F(BadgeChooserRoad, TheTouchGalleryAsAPicture) {
    use_touch_screen();
    ASSERT_NO_FATAL_FAILURE(open_chooser());
    EXPECT_EQ(club_picture("badge_chooser_gallery_1280x720_touch.png"), "");
}

}  // namespace club_road_test
}  // namespace vanto::club
