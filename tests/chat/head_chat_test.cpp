// The bubbles over the speakers' heads: where they stand, how they fade, how
// they wrap and which give way. The fonts have no face, so widths are exact.
#include "chat/head_chat.hpp"

#include "chat/chat.hpp"
#include "chat/touch_panel.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/game_state.hpp"
#include "game/name_plates.hpp"
#include "game/party_view.hpp"
#include "game/world_input.hpp"
#include "render/camera.hpp"
#include "ui/font.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::chat {
namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t kBubbleW = 1024, kBubbleH = 768;

struct BubbleText {
    std::string text;
    std::uint32_t colour;
    float x, y;
};

class BubbleParty final : public game::PartyView {
public:
    std::vector<std::string> names;
    bool in_party() const override { return !names.empty(); }
    std::uint32_t party_id() const override { return names.empty() ? 0 : 7; }
    std::uint32_t leader_id() const override { return 0; }
    std::array<std::uint32_t, 2> loot_rules() const override { return {}; }
    std::size_t member_count() const override { return names.size(); }
    game::PartyMemberRef member(std::size_t i) const override { return {names[i], 0, false, {}, 0}; }
};

struct Bubbles : ::testing::Test {
    std::unique_ptr<game::GameState> owned = std::make_unique<game::GameState>();
    game::GameState& state = *owned;
    ui::FontCell fonts{ui::FontSystem{}};
    std::vector<HeadChatBubble> bubbles;
    HeadChatScratch scratch;
    ui::UiDrawList list;
    Time start{};
    std::uint32_t width = kBubbleW, height = kBubbleH;

    Bubbles() {
        state.own_actor.label = "Ann";
        state.player_map[2].label = "Mira";
        state.player_map[3].label = "Bob";
        place(2, in_view(0.5f, 0.5f));
        place(3, in_view(0.3f, 0.55f));
    }
    std::array<float, 2> project(math::Vec3 p) const {
        const math::Mat4 m = render::camera_view_projection(game::game_camera_inputs(state), width, height);
        const math::Vec4 c = math::transform({p.x, p.y, p.z, 1}, m);
        return {(c.x / c.w * 0.5f + 0.5f) * static_cast<float>(width),
                (0.5f - c.y / c.w * 0.5f) * static_cast<float>(height)};
    }
    math::Vec3 anchor(std::uint32_t id) const { return game::name_plate_anchor(state, state.player_map.at(id)); }
    // A ground point whose anchor projects nearest to the screen fractions.
    math::Vec3 in_view(float fx, float fy) const {
        game::FieldPlayer probe;
        math::Vec3 best{};
        float best_gap = 1e30f;
        for (int x = -120; x <= 120; x += 2)
            for (int z = -120; z <= 120; z += 2) {
                probe.position = {static_cast<float>(x), 0, static_cast<float>(z)};
                const math::Vec3 a = game::name_plate_anchor(state, probe);
                const math::Mat4 m = render::camera_view_projection(game::game_camera_inputs(state), width, height);
                const math::Vec4 c = math::transform({a.x, a.y, a.z, 1}, m);
                if (c.w <= 0.001f) continue;
                const auto s = project(a);
                const float gx = s[0] - fx * static_cast<float>(width), gy = s[1] - fy * static_cast<float>(height);
                if (gx * gx + gy * gy < best_gap) {
                    best_gap = gx * gx + gy * gy;
                    best = probe.position;
                }
            }
        return best;
    }
    void place(std::uint32_t id, math::Vec3 p) { state.player_map[id].position = p; }
    void say(std::string_view name, std::string_view text, Time at) { set_head_chat(bubbles, name, text, at); }
    void draw(Time now) {
        list.clear();
        draw_head_chat(state, bubbles, fonts, width, height, now, scratch, list);
    }
    std::vector<BubbleText> texts() const {
        std::vector<BubbleText> out;
        for (const ui::UiDrawCmd& cmd : list)
            if (const auto* t = std::get_if<ui::TextCmd>(&cmd)) {
                std::string_view v = t->text.view();
                EXPECT_TRUE(v.starts_with(ui::kUntranslatedMark)) << v;
                if (v.starts_with(ui::kUntranslatedMark)) v.remove_prefix(ui::kUntranslatedMark.size());
                out.push_back({std::string(v), t->colour, t->x, t->y});
            }
        return out;
    }
    std::optional<ui::UiRect> frame(std::size_t k = 0) const {
        std::size_t seen = 0;
        for (const ui::UiDrawCmd& cmd : list)
            if (const auto* i = std::get_if<ui::ImageCmd>(&cmd); i && (i->colour & 0xFFFFFF) == 0x101418) {
                if (seen++ == k) return ui::ltrb(i->corners[0].x, i->corners[0].y, i->corners[2].x, i->corners[2].y);
            }
        return std::nullopt;
    }
    std::uint32_t border_colour() const {
        for (const ui::UiDrawCmd& cmd : list)
            if (const auto* i = std::get_if<ui::ImageCmd>(&cmd); i && (i->colour & 0xFFFFFF) == 0xC8B486)
                return i->colour;
        return 0;
    }
};

TEST_F(Bubbles, ABubbleStandsAboveTheNamePlateAnchor) {
    say("Mira", "hello", start);
    draw(start + 1s);
    const auto f = frame();
    ASSERT_TRUE(f);
    const auto s = project(anchor(2));
    EXPECT_FLOAT_EQ(f->bottom, std::floor(s[1] - f->height - 32) + f->height);
    EXPECT_FLOAT_EQ(f->left, std::floor(s[0] - f->width / 2));
    const auto t = texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].text, "Mira");
    EXPECT_EQ(t[0].colour, 0xFF87CEFAu);
    EXPECT_EQ(t[1].text, "hello");
    EXPECT_EQ(t[1].colour, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(t[0].x, f->left + 4);
    EXPECT_FLOAT_EQ(t[0].y, f->top + 3);
}

TEST_F(Bubbles, TheLastHalfSecondFades) {
    struct Case {
        std::chrono::milliseconds age;
        std::uint32_t text, fill, border;
    };
    const Case cases[] = {{0ms, 255, 200, 208}, {7500ms, 255, 200, 208}, {7750ms, 127, 99, 103}, {8000ms, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age.count());
        bubbles.clear();
        say("Mira", "hello", start);
        draw(start + c.age);
        ASSERT_TRUE(frame());
        const std::uint32_t fill = std::get<ui::ImageCmd>(list[0]).colour >> 24;
        EXPECT_EQ(fill, c.fill);
        EXPECT_EQ(border_colour() >> 24, c.border);
        EXPECT_EQ(texts().at(1).colour >> 24, c.text);
    }
    // A start in the future counts as age 0.
    draw(start - 5s);
    EXPECT_EQ(texts().at(1).colour >> 24, 255u);
}

TEST_F(Bubbles, ASpeakerOutOfTheMapHidesTheBubbleUntilReturning) {
    say("Mira", "hello", start);
    const math::Vec3 where = state.player_map.at(2).position;
    state.player_map.erase(2);
    draw(start + 1s);
    EXPECT_TRUE(list.empty());
    state.player_map[9].label = "Mira";
    place(9, where);
    draw(start + 2s);
    EXPECT_TRUE(frame());
    // A hidden record makes no bubble either.
    state.player_map[9].hidden = 1;
    draw(start + 2s);
    EXPECT_TRUE(list.empty());
}

TEST_F(Bubbles, ALongWordIsCutAndALongTextKeepsFourLines) {
    struct Case {
        bool touch;
        float wrap;
        std::uint32_t size;
    };
    for (const Case c : {Case{false, 120, 9}, Case{true, 174, 12}}) {
        SCOPED_TRACE(c.wrap);
        const std::size_t style = ui::get_text_style(*fonts.hold(), "GameText", c.size, 0x2029);
        const float advance = [&] {
            auto held = fonts.hold();
            return static_cast<float>(ui::glyph_advance(*held, style, 'w'));
        }();
        ASSERT_GT(advance, 0);
        const std::string word(static_cast<std::size_t>(std::ceil(300 / advance)), 'w');
        std::vector<std::string_view> lines;
        {
            auto held = fonts.hold();
            wrap_bubble_text(*held, style, word, c.wrap, lines);
        }
        ASSERT_GE(lines.size(), 2u);
        std::size_t total = 0;
        for (std::string_view l : lines) {
            EXPECT_LE(static_cast<float>(l.size()) * advance, c.wrap);
            total += l.size();
        }
        EXPECT_EQ(total, word.size());
        // Drawn: the name and at most four lines.
        state.settings.touch_layout = c.touch;
        bubbles.clear();
        say("Mira", word + " " + word + " " + word, start);
        draw(start);
        EXPECT_EQ(texts().size(), 1 + kBubbleLines);
    }
}

TEST(BubbleWrap, BreaksAtTheLastSpaceUnlessItLeadsTheLine) {
    ui::FontCell cell{ui::FontSystem{}};
    auto held = cell.hold();
    const std::size_t style = ui::get_text_style(*held, "GameText", 10, 0x2029);
    const float a = static_cast<float>(ui::glyph_advance(*held, style, 'a'));
    struct Case {
        std::string text;
        float width_chars;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // The space that would pass the width breaks the line before it.
        {"aaa bbb ccc", 7, {"aaa", "bbb ccc"}},
        {"aa bb cc dd", 6, {"aa bb", "cc dd"}},
        {"aaa bbb ccc", 5, {"aaa", "bbb", "ccc"}},
        {"aaaaaaaa", 3, {"aaa", "aaa", "aa"}},
        {"short", 10, {"short"}},
        {"", 10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string_view> out;
        wrap_bubble_text(*held, style, c.text, c.width_chars * a, out);
        EXPECT_EQ(std::vector<std::string>(out.begin(), out.end()), c.lines);
    }
}

// The wrap measures each character once; the rule it keeps measures the
// whole candidate line each time. Both must give the same lines.
std::vector<std::string_view> bubble_wrap_by_whole_lines(ui::FontSystem& fonts, std::size_t style,
                                                         std::string_view text, float width) {
    std::vector<std::string_view> out;
    std::size_t start = 0, end = 0, pos = 0;
    while (pos < text.size()) {
        std::size_t next = pos;
        data::next_code_point(text, next);
        if (end > start && glyph_text_width(fonts, style, text.substr(start, next - start)) > width) {
            const std::string_view current = text.substr(start, end - start);
            const std::size_t space = current.rfind(' ');
            if (space != std::string_view::npos && space != 0) {
                out.push_back(current.substr(0, space));
                start += space + 1;
            } else {
                out.push_back(current);
                start = pos;
            }
        }
        end = next;
        pos = next;
    }
    if (end > start) out.push_back(text.substr(start, end - start));
    return out;
}

TEST(BubbleWrap, MeasuringOnceGivesTheLinesOfMeasuringWholeLines) {
    ui::FontCell cell{ui::FontSystem{}};
    auto held = cell.hold();
    const std::string mark(ui::kUntranslatedMark);
    const std::string texts[] = {
        "a line long enough to wrap over two or three rows of the bubble",
        "iii WWW iii WWW  double  spaces   and a trailing space ",
        mark + "marked text that wraps after the mark",
        "mark in the" + mark + " middle" + mark + "and at a break",
        "tabs\tcount\tas spaces, new\nlines and\r\nreturns count nothing",
        "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC\xE2\x82\xAC \xF0\x9F\x98\x80 wide \xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD\xE6\x96\x87",
        "broken \xE2\x82 utf \xFF\xC3 bytes \xE2",
        " leading space then words",
    };
    for (const std::uint32_t size : {9u, 12u}) {
        const std::size_t style = ui::get_text_style(*held, "GameText", size, 0x2029);
        for (const std::string& text : texts) {
            for (float width = 0; width <= 200; width += 1) {
                SCOPED_TRACE(::testing::Message() << text << " at " << width << " size " << size);
                std::vector<std::string_view> lines;
                wrap_bubble_text(*held, style, text, width, lines);
                ASSERT_EQ(lines, bubble_wrap_by_whole_lines(*held, style, text, width));
            }
        }
    }
}

TEST_F(Bubbles, BubblesOffTheScreenAreDroppedNotShifted) {
    say("Mira", "hello", start);
    draw(start);
    const auto centred = frame();
    ASSERT_TRUE(centred);
    const float half = centred->width / 2;
    struct Case {
        const char* what;
        float fx, fy;
        bool drawn;
    };
    const Case cases[] = {
        {"left edge past the screen", (half - 6) / kBubbleW, 0.5f, false},
        {"left edge inside", (half + 6) / kBubbleW, 0.5f, true},
        {"right edge past the screen", 1 - (half - 6) / kBubbleW, 0.5f, false},
        {"top above the screen", 0.5f, 20.0f / kBubbleH, false},
        {"anchor below H - 30", 0.5f, 1 - 12.0f / kBubbleH, false},
        {"anchor above H - 30", 0.5f, 1 - 45.0f / kBubbleH, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(2, in_view(c.fx, c.fy));
        const auto s = project(anchor(2));
        // The grid search lands within a few pixels: skip a case it could not reach.
        if (std::abs(s[0] - c.fx * kBubbleW) > 5 || std::abs(s[1] - c.fy * kBubbleH) > 8) continue;
        draw(start);
        EXPECT_EQ(frame().has_value(), c.drawn);
        if (c.drawn) {
            EXPECT_FLOAT_EQ(frame()->left, std::floor(s[0] - half));
        }
    }
}

TEST_F(Bubbles, PartyNamesAreGreenAndTheNearerBubbleLiesOnTop) {
    BubbleParty party;
    party.names = {"Bob"};
    state.services.offer<game::PartyView>(&party, "party");
    place(3, in_view(0.5f, 0.3f));
    place(2, in_view(0.55f, 0.7f));
    say("Mira", "near?", start);
    say("Bob", "far?", start);
    say("Ann", "mine", start);
    draw(start);
    const auto t = texts();
    ASSERT_EQ(t.size(), 6u);
    const auto gap = [&](std::uint32_t id) {
        const math::Vec3 p = state.player_map.at(id).position;
        return p.x * p.x + p.z * p.z;
    };
    ASSERT_NE(gap(2), gap(3));
    const bool mira_nearer = gap(2) < gap(3);
    EXPECT_EQ(t[0].text, mira_nearer ? "Bob" : "Mira");
    EXPECT_EQ(t[2].text, mira_nearer ? "Mira" : "Bob");
    // The own bubble is drawn last.
    EXPECT_EQ(t[4].text, "Ann");
    for (const BubbleText& x : t) {
        if (x.text == "Bob") {
            EXPECT_EQ(x.colour, 0xFFADFF2Fu);
        } else if (x.text == "Mira" || x.text == "Ann") {
            EXPECT_EQ(x.colour, 0xFF87CEFAu);
        }
    }
}

}  // namespace
}  // namespace vanto::chat
