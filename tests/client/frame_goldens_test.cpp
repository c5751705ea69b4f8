// Whole frames of the sample client as pictures, against tests/golden: the
// loading screen at three window sizes, the touch login page, its entry
// sheet over the keyboard and the keyboard's bar over an edit box of the
// server page. VANTO_UPDATE_GOLDENS=1 writes them anew.
#include "client/frame_road.hpp"
#include "client/picture_frames.hpp"

#include "lobby/soft_keyboard.hpp"
#include "lobby/touch_login.hpp"
#include "platform/gpu.hpp"
#include "support/golden.hpp"

namespace vanto::client {
namespace frame_goldens_test {

class FrameGoldens : public PictureFrames<FrameRoad> {
protected:
    void SetUp() override {
        FrameRoad::SetUp();
        draw_on_gl();
        if (ui::FontSystem probe; !ui::set_font_style(probe, 3)) GTEST_SKIP() << "the build has no built-in fonts";
    }
};

// The join's loading screen (map 2/1: the sample field's picture and name).
TEST_F(FrameGoldens, LoadingScreenAtThreeSizes) {
    struct Case {
        std::uint32_t w, h;
        const char* file;
    };
    for (const Case& c : {Case{1024, 768, "loading_screen_1024x768.png"}, Case{640, 480, "loading_screen_640x480.png"},
                          Case{360, 640, "loading_screen_360x640.png"}}) {
        SCOPED_TRACE(c.file);
        start(false, c.w, c.h);
        redraw();
        auto record = std::make_unique<net::JoinRecord>();
        record->map_id = 0x00010002;
        stage->select.game_join = std::move(record);
        redraw_seen();
        ASSERT_TRUE(controller().loading());
        expect_window_picture(c.file);
    }
}

TEST_F(FrameGoldens, TouchLoginPage) {
    start(true, 800, 600);
    ASSERT_NO_FATAL_FAILURE(to_login_page(true));
    redraw_seen();
    expect_window_picture("touch_login_800x600.png");
}

TEST_F(FrameGoldens, EntrySheetOverTheKeyboard) {
    start(true, 1280, 720);
    ASSERT_NO_FATAL_FAILURE(to_login_page(true));
    const auto size = interface_size();
    tap(lobby::login_page_layout(static_cast<float>(size[0]), static_cast<float>(size[1])).fields[0]);
    ASSERT_TRUE(client->ime_allowed);
    {
        const auto seen = seen_frames();
        type("tester");
    }
    ASSERT_FLOAT_EQ(controller().pre_game().entry().keyboard_fraction, 0.56f);
    expect_window_picture("touch_entry_sheet_1280x720.png");
}

TEST_F(FrameGoldens, AccessoryBarOverAServerPageEditBox) {
    start(true, 1280, 720);
    ASSERT_NO_FATAL_FAILURE(tap_into_a_typed_box());
    {
        const auto seen = seen_frames();
        type("1234");
    }
    expect_window_picture("touch_accessory_bar_1280x720.png");
}

}  // namespace frame_goldens_test
}  // namespace vanto::client
