// The skill window in the running program, logged in and joined through the
// window against the loopback peer as a fighter (class bit 0, whose tabs
// list the sample's groups 0 to 3): K and the game menu's "Skill" open it, a
// chosen skill's description fills the information panel, a skill dragged
// onto the slot strip reaches the field server and comes back in the bar,
// and the action button and a row's "+" learn and raise skills. Keys, clicks
// and drags go in as window events only.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <SDL2/SDL_scancode.h>

#include "client/frame_road.hpp"
#include "client/picture_frames.hpp"
#include "hud/hud_panels.hpp"
#include "net/tray_wire.hpp"
#include "net/wire.hpp"
#include "sample/sample_game.hpp"
#include "sample/sample_skill_window.hpp"
#include "sample/sample_tables.hpp"
#include "skill/skill.hpp"
#include "skill/skill_info.hpp"
#include "skill/skill_learn.hpp"
#include "skill/skillui/layout.hpp"
#include "skill/skillui/window.hpp"
#include "skill/skillui/window_draw.hpp"
#include "support/draw_lists.hpp"
#include "support/skill_messages.hpp"

namespace vanto::client {
namespace skill_window_road_test {

constexpr std::uint32_t kStrike = sample::kSampleStrike;
constexpr std::uint32_t kWhirl = sample::kSampleWhirl;

class SkillWindowRoad : public FrameRoad {
protected:
    const skill::SkillUiState& ui() { return skill::skill_feature(state())->state().ui; }
    std::uint32_t W() const { return interface_size()[0]; }
    std::uint32_t H() const { return interface_size()[1]; }
    skill::SkillWindowLayout layout(bool strip = false) const { return skill::skill_window_layout(W(), H(), strip); }
    void enter_as_fighter(std::uint32_t w = 1280, std::uint32_t h = 800) {
        peer.script.join_parts = test::LoopbackPeer::skill_join_parts();
        peer.script.join_class_bits = 1;
        ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, w, h));
    }
    void open_window() {
        key(SDL_SCANCODE_K);
        redraw();
        ASSERT_TRUE(ui().skill_window_open);
    }
    std::vector<test::PeerBytes> field_of(std::uint32_t type) { return peer.received_of(test::PeerRole::field, type); }
    // The middle of visible row r of the list.
    std::array<float, 2> row(std::size_t r) {
        const skill::SkillWindowLayout l = layout();
        return {l.list.left + 60, l.list.top + static_cast<float>(r) * l.row_height + l.row_height / 2};
    }
    void left(platform::ElementState s) {
        send(platform::event::MouseInput{platform::MouseButton::left, s});
        redraw();
    }
    // The texts drawn inside a rectangle.
    std::vector<std::string> texts_in(const ui::UiRect& r) {
        std::vector<std::string> out;
        for (const ui::UiDrawCmd& c : list())
            if (const auto* t = std::get_if<ui::TextCmd>(&c); t && t->x >= r.left && t->x <= r.right && t->y >= r.top &&
                                                               t->y <= r.bottom)
                out.push_back(t->text.str());
        return out;
    }
    bool drawn(std::string_view text) {
        const auto all = test::texts_of(list());
        return std::find(all.begin(), all.end(), text) != all.end();
    }
};

// K opens the window and closes it; the game menu's "Skill" opens it too.
TEST_F(SkillWindowRoad, KAndTheGameMenusSkillOpenTheWindow) {
    ASSERT_NO_FATAL_FAILURE(enter_as_fighter(1024, 768));
    EXPECT_FALSE(drawn("SKILLS"));
    ASSERT_NO_FATAL_FAILURE(open_window());
    EXPECT_TRUE(drawn("SKILLS"));
    key(SDL_SCANCODE_K);
    redraw();
    EXPECT_FALSE(ui().skill_window_open);
    EXPECT_FALSE(drawn("SKILLS"));
    click(hud::menu_button_rect(stage_frame()->hud_view(), W(), H()));
    ASSERT_TRUE(stage_frame()->find<hud::GameMenu>()->state().open);
    std::size_t skill_cell = hud::kMenuEntryCount;
    for (std::size_t i = 0; i < hud::kMenuEntryCount; ++i)
        if (hud::kMenuEntries[i].label == "Skill") skill_cell = i;
    ASSERT_LT(skill_cell, hud::kMenuEntryCount);
    click(hud::menu_cell_rect(W(), H(), skill_cell, stage_frame()->find<hud::GameMenu>()->state().scroll));
    redraw();
    EXPECT_TRUE(ui().skill_window_open);
    EXPECT_TRUE(drawn("SKILLS"));
}

// At 1280 x 800, Strike chosen on its tab: its description lines stand in the
// layout's information panel, headings letter-spaced, the first body line
// with its bullet; the tab titles come from the fighter's game texts and the
// last one, "ETC", reads "B A S I C".
TEST_F(SkillWindowRoad, ChoosingStrikeShowsItsDescriptionInTheInformationPanel) {
    ASSERT_NO_FATAL_FAILURE(enter_as_fighter());
    ASSERT_NO_FATAL_FAILURE(open_window());
    EXPECT_TRUE(drawn("S W O R D"));
    EXPECT_TRUE(drawn("B A S I C"));
    click(layout().tabs[1]);
    click_at(row(0)[0], row(0)[1]);
    ASSERT_EQ(ui().chosen_skill.skill_id, kStrike);
    redraw();
    const rules::SkillData* strike = rules::find_skill_data(state().player_state.skills, kStrike);
    ASSERT_NE(strike, nullptr);
    const auto lines = skill::skill_info_lines(state(), *strike, 0, true);
    ASSERT_GE(lines.size(), 2u);
    const std::vector<std::string> panel = texts_in(layout().info);
    EXPECT_NE(std::find(panel.begin(), panel.end(), "Power Strike"), panel.end());
    EXPECT_NE(std::find(panel.begin(), panel.end(), "Level 1 / 9"), panel.end());
    ASSERT_TRUE(lines[0].header);
    EXPECT_NE(std::find(panel.begin(), panel.end(), skill::letter_spaced_upper(lines[0].text)), panel.end())
        << testing::PrintToString(panel);
    // The first body line, wrapped or not, begins with its bullet and its first words.
    const std::string first = lines[1].text.substr(0, std::min<std::size_t>(lines[1].text.size(), 6));
    EXPECT_TRUE(std::ranges::any_of(panel, [&](const std::string& t) { return t == "\xE2\x80\xA2  " + lines[1].text ||
                                                                              t.starts_with("\xE2\x80\xA2  " + first); }))
        << testing::PrintToString(panel);
    EXPECT_TRUE(drawn("+  A D D  S K I L L  P O I N T"));
    EXPECT_TRUE(drawn("M A X"));
}

// Strike pressed and held half a second, dragged over strip target 3 with
// page 2 shown and let go: the peer reads one 14-byte 3323 for slot 23 with
// Strike's id, and the server's 3325 answer leaves Strike in slot 23 of the bar.
TEST_F(SkillWindowRoad, StrikeDraggedOntoStripTargetThreeFillsSlot23) {
    peer.answer_skill_slots = true;
    ASSERT_NO_FATAL_FAILURE(enter_as_fighter());
    ASSERT_NO_FATAL_FAILURE(open_window());
    key(SDL_SCANCODE_F3);
    redraw();
    ASSERT_EQ(ui().page, 2u);
    click(layout().tabs[1]);
    move_to(row(0)[0], row(0)[1]);
    left(platform::ElementState::pressed);
    for (int i = 0; i < 25; ++i) redraw();  // 0.5 s held still
    ASSERT_TRUE(ui().assign_mode);
    const ui::UiRect target = layout(true).slots[3];
    move_to(target.left + target.width / 2, target.top + target.height / 2);
    left(platform::ElementState::released);
    ASSERT_TRUE(redraw_until([&] { return !field_of(net::kTrayAssignType).empty(); }));
    const auto assigns = field_of(net::kTrayAssignType);
    ASSERT_EQ(assigns.size(), 1u);
    EXPECT_EQ(assigns[0].size(), 14u);
    EXPECT_EQ(net::get_u16(assigns[0], 8), 23);
    EXPECT_EQ(net::get_u32(assigns[0], 10), kStrike);
    EXPECT_FALSE(ui().assign_mode);
    EXPECT_EQ(state().player_state.skill_bar[23], kStrike) << "the bar holds the skill as soon as it asks";
    // The peer answers with the slot's content (3325), which the bar keeps.
    ASSERT_TRUE(redraw_until([&] { return peer.skill_slot_answers == 1; }));
    for (int i = 0; i < 5; ++i) redraw();
    EXPECT_EQ(state().player_state.skill_bar[23], kStrike);
}

// The bar fills a slot as it asks for it, and the field server's slot
// message (3325) has the last word on every slot: an answer that leaves the
// slot empty (a refused assignment) empties it again, and a slot the server
// fills on its own shows its skill without any request.
TEST_F(SkillWindowRoad, TheServersSlotMessageHasTheLastWordOnTheBar) {
    ASSERT_NO_FATAL_FAILURE(enter_as_fighter());
    ASSERT_NO_FATAL_FAILURE(open_window());
    key(SDL_SCANCODE_F3);
    redraw();
    click(layout().tabs[1]);
    move_to(row(0)[0], row(0)[1]);
    left(platform::ElementState::pressed);
    for (int i = 0; i < 25; ++i) redraw();
    ASSERT_TRUE(ui().assign_mode);
    const ui::UiRect target = layout(true).slots[3];
    move_to(target.left + target.width / 2, target.top + target.height / 2);
    left(platform::ElementState::released);
    ASSERT_TRUE(redraw_until([&] { return !field_of(net::kTrayAssignType).empty(); }));
    ASSERT_EQ(state().player_state.skill_bar[23], kStrike);
    struct Answer {
        std::uint16_t slot;
        std::uint32_t skill;
    };
    const Answer answers[] = {{23, game::kEmptySkillSlot}, {24, kStrike}, {24, game::kEmptySkillSlot}, {23, kStrike}};
    for (const Answer& a : answers) {
        peer.send(test::PeerRole::field, test::skill_msgs::skill_slot(a.slot, a.skill));
        ASSERT_TRUE(redraw_until([&] { return state().player_state.skill_bar[a.slot] == a.skill; }))
            << "slot " << a.slot << " skill " << a.skill;
    }
    EXPECT_EQ(field_of(net::kTrayAssignType).size(), 1u) << "the answers ask for nothing";
    EXPECT_TRUE(field_of(net::kTrayClearType).empty());
}

// The action button of an unlearned skill learns it (4774) and the peer's
// answer (1300) shows "Skill learned" above the buttons; the "+" of a learned
// skill's row chooses that skill and raises it (3295).
TEST_F(SkillWindowRoad, TheActionButtonLearnsAndARowsPlusRaises) {
    peer.skill_learn_answer = test::LoopbackPeer::SkillLearnAnswer{{{kWhirl, 2}}, false};
    ASSERT_NO_FATAL_FAILURE(enter_as_fighter());
    ASSERT_NO_FATAL_FAILURE(open_window());
    ASSERT_EQ(ui().chosen_skill.skill_id, sample::kSampleShove);
    ASSERT_FALSE(state().player_state.learned.contains(sample::kSampleShove));
    // Shove's learn price comes from the sample's skill table.
    EXPECT_TRUE(drawn("Cost: 0 skill point(s)   500 gold"));
    click(layout().learn_bar);
    ASSERT_TRUE(redraw_until([&] { return !field_of(skill::kLearnSkillType).empty(); }));
    EXPECT_EQ(net::get_u32(field_of(skill::kLearnSkillType)[0], 8), sample::kSampleShove);
    ASSERT_TRUE(redraw_until([&] { return state().player_state.learned.contains(sample::kSampleShove); }));
    redraw();
    EXPECT_TRUE(drawn("Skill learned"));

    click(layout().tabs[1]);
    ASSERT_EQ(ui().chosen_skill.skill_id, kStrike);
    const skill::SkillWindowLayout l = layout();
    const float g = l.scale;
    click_at(l.list.right - 25 * g, l.list.top + l.row_height + 35 * g);
    EXPECT_EQ(ui().chosen_skill.skill_id, kWhirl);
    ASSERT_TRUE(redraw_until([&] { return !field_of(skill::kRaiseSkillType).empty(); }));
    const auto raises = field_of(skill::kRaiseSkillType);
    ASSERT_EQ(raises.size(), 1u);
    EXPECT_EQ(net::get_u32(raises[0], 8), kWhirl);
    ASSERT_TRUE(redraw_until([&] { return state().player_state.learned.at(kWhirl) == 3; }));
}

// ---- Pictures ----

class SkillWindowPicture : public PictureFrames<SkillWindowRoad> {
protected:
    void SetUp() override {
        SkillWindowRoad::SetUp();
        draw_on_gl();
        if (ui::FontSystem probe; !ui::set_font_style(probe, 3)) GTEST_SKIP() << "the build has no built-in fonts";
    }
};

// Strike chosen and learned: the detail panel with its description, the
// "+  A D D  S K I L L  P O I N T" and "M A X" buttons and the bottom bar.
TEST_F(SkillWindowPicture, StrikeChosenAt1280x800) {
    ASSERT_NO_FATAL_FAILURE(enter_as_fighter());
    ASSERT_NO_FATAL_FAILURE(open_window());
    click(layout().tabs[1]);
    move_to(5, 5);
    ASSERT_EQ(ui().chosen_skill.skill_id, kStrike);
    redraw_seen();
    expect_window_picture("skill_window_1280x800.png");
}

// The narrow page: the list above the panel, Battle Hymn's long description
// scrolled down by the wheel over the panel.
TEST_F(SkillWindowPicture, NarrowWithTheDescriptionScrolledAt700x800) {
    ASSERT_NO_FATAL_FAILURE(enter_as_fighter(700, 800));
    ASSERT_NO_FATAL_FAILURE(open_window());
    ASSERT_TRUE(layout().narrow);
    ASSERT_EQ(ui().tab_list.at(2), sample::kSampleBattleHymn);
    click_at(row(2)[0], row(2)[1]);
    ASSERT_EQ(ui().chosen_skill.skill_id, sample::kSampleBattleHymn);
    redraw();
    ASSERT_GT(ui().detail_scroll_max, 0u);
    const ui::UiRect info = layout().info;
    move_to(info.left + info.width / 2, info.top + info.height / 2);
    send(platform::event::MouseWheel{0.0f, -1.0f});
    redraw();
    redraw_seen();
    EXPECT_EQ(ui().detail_scroll, std::min<std::uint64_t>(2, ui().detail_scroll_max));
    expect_window_picture("skill_window_narrow_700x800.png");
}

// Assign mode with the remove toggle on over the first page, which the join
// filled: the strip's slots with their icons crossed out.
TEST_F(SkillWindowPicture, AssignModeRemovingAt1280x800) {
    ASSERT_NO_FATAL_FAILURE(enter_as_fighter());
    ASSERT_NO_FATAL_FAILURE(open_window());
    click(layout().tabs[1]);
    click(layout().assign);
    ASSERT_TRUE(ui().assign_mode);
    click(layout(true).remove_toggle);
    ASSERT_TRUE(ui().remove_mode);
    move_to(5, 5);
    redraw_seen();
    expect_window_picture("skill_window_assign_1280x800.png");
}

}  // namespace skill_window_road_test
}  // namespace vanto::client
