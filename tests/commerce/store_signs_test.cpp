// The store signs over a fixed camera that maps world x and y straight onto
// a 1280 x 720 screen (x + 640, 360 − y): which sellers get a board, where it
// stands, its colours and texts, the hit list the pointer and the finger are
// tested against, and the picture of two boards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commerce/private_market.hpp"
#include "game/game_state.hpp"
#include "support/golden.hpp"
#include "support/gpu_device.hpp"
#include "support/sample_client_root.hpp"
#include "support/ui_picture.hpp"
#include "ui/font.hpp"

namespace vanto::commerce {
namespace store_signs_test {

constexpr std::uint32_t kSignsW = 1280, kSignsH = 720;
constexpr std::uint32_t kSignsOwn = 77;
constexpr std::uint32_t kSignsBrisa = 1100;
constexpr std::uint32_t kSignsDora = 1300;
constexpr float kSignsLift = 22;  // a plate's anchor stands this high over a model-less actor

math::Mat4 flat_camera() {
    math::Mat4 m;
    m.m[0][0] = 1.0f / 640;
    m.m[1][1] = 1.0f / 360;
    m.m[3][3] = 1.0f;
    return m;
}

ui::FontSystem sign_fonts() {
    ui::FontSystem f;
    ui::set_font_style(f, 3);
    return f;
}

struct SignText {
    std::string text;
    float x, y;
    std::uint32_t colour;
};

class StoreSigns : public ::testing::Test {
protected:
    game::GameState state;
    PersonalStore store;
    ui::FontCell fonts{sign_fonts()};
    ui::UiDrawList list;

    void SetUp() override {
        state.own_id = kSignsOwn;
        state.own_actor.label = "Ann";
        fill_personal_store_texts(store, {});
    }
    // A player at screen point (x, y) of his anchor, with an open store.
    void seller(std::uint32_t id, std::string name, std::string title, float sx, float sy, bool open = true,
                bool in_view = true) {
        if (in_view) {
            game::FieldPlayer& p = state.player_map[id];
            p.label = std::move(name);
            p.position = {sx - 640, 360 - sy - kSignsLift, 0};
        }
        SellerStore& s = store.seller_stores[id];
        s.seller = id;
        s.title = std::move(title);
        s.open = open;
    }
    void draw() {
        list.clear();
        draw_personal_store_panel(state, store, fonts, flat_camera(), kSignsW, kSignsH, list);
    }
    std::vector<SignText> texts() const {
        std::vector<SignText> out;
        for (const ui::UiDrawCmd& c : list)
            if (const auto* t = std::get_if<ui::TextCmd>(&c)) out.push_back({t->text.str(), t->x, t->y, t->colour});
        return out;
    }
    std::vector<SignHit> hits() {
        SignHitList::Lease h = store.sign_hits.lease();
        return *h;
    }
    ui::TextSize measure(std::uint32_t size, std::string_view text) {
        auto held = fonts.hold();
        return ui::measure_text(*held, ui::get_text_style(*held, "GameText", size, 0x2029), text);
    }
};

TEST_F(StoreSigns, ABoardStandsCentredOnTheAnchor) {
    seller(kSignsBrisa, "Brisa", "Brisa's Bazaar", 600, 270);
    draw();
    const auto t = texts();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].text, "Personal Store");
    EXPECT_EQ(t[1].text, " Brisa");
    EXPECT_EQ(t[2].text, "Brisa's Bazaar");
    // Unvisited colours, the title white.
    EXPECT_EQ(t[0].colour, kSignLabel);
    EXPECT_EQ(t[1].colour, kSignName);
    EXPECT_EQ(t[2].colour, kSignTitle);
    const ui::TextSize l1 = measure(kSignTextSize, "Personal Store"), l2 = measure(kSignTextSize, " Brisa"),
                       l3 = measure(kSignTextSize, "Brisa's Bazaar");
    const float w = static_cast<float>(std::max(l1.width + l2.width, l3.width) + 10);
    const float h = static_cast<float>(l1.height + 4 + l3.height + 10);
    const auto hit = hits();
    ASSERT_EQ(hit.size(), 1u);
    EXPECT_EQ(hit[0].seller, kSignsBrisa);
    EXPECT_EQ(hit[0].rect.left, std::floor(600 - w / 2));
    EXPECT_EQ(hit[0].rect.bottom, 270.0f);
    EXPECT_EQ(hit[0].rect.height, h);
    EXPECT_EQ(t[0].x, hit[0].rect.left + 5);
    EXPECT_EQ(t[1].x, hit[0].rect.left + 5 + static_cast<float>(l1.width));
    EXPECT_EQ(t[2].y, hit[0].rect.top + 5 + static_cast<float>(l1.height) + 4);
}

TEST_F(StoreSigns, OnlyOpenStoresInViewAndAwayFromTheEdgesGetBoards) {
    struct Case {
        const char* name;
        float x, y;
        bool open, in_view;
        bool drawn;
    };
    const std::vector<Case> cases{
        {"open, in view", 600, 300, true, true, true},
        {"title arrived, out of sight", 600, 300, true, false, false},
        {"known from listings only", 600, 300, false, true, false},
        {"35 pixels from the left", 35, 300, true, true, false},
        {"40 pixels from the left", 40, 300, true, true, true},
        {"35 from the top", 600, 35, true, true, false},
        {"25 from the right", 1255, 300, true, true, false},
        {"25 from the bottom", 600, 695, true, true, false},
    };
    for (const Case& c : cases) {
        state.player_map.clear();
        store.seller_stores.clear();
        seller(kSignsBrisa, "Brisa", "Bazaar", c.x, c.y, c.open, c.in_view);
        draw();
        EXPECT_EQ(hits().size(), c.drawn ? 1u : 0u) << c.name;
        EXPECT_EQ(texts().size(), c.drawn ? 3u : 0u) << c.name;
        EXPECT_EQ(sign_under(store, c.x, c.y - 2), c.drawn ? std::optional<std::uint32_t>(kSignsBrisa) : std::nullopt)
            << c.name;
    }
}

TEST_F(StoreSigns, NearerSignsComeLaterAndTheOwnLast) {
    store.own_open = true;
    store.own_title = "Ann's Attic";
    state.own_actor.position = {0, 0, 0};
    seller(kSignsBrisa, "Brisa", "Far", 900, 300);
    seller(kSignsDora, "Dora", "Near", 700, 300);
    draw();
    auto h = hits();
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(h[0].seller, kSignsBrisa);
    EXPECT_EQ(h[1].seller, kSignsDora);
    EXPECT_EQ(h[2].seller, kSignsOwn);
    // Dora on the own spot (distance 0) is drawn after the own sign.
    state.player_map[kSignsDora].position.x = state.own_actor.position.x;
    state.player_map[kSignsDora].position.z = state.own_actor.position.z;
    draw();
    h = hits();
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(h[1].seller, kSignsOwn);
    EXPECT_EQ(h[2].seller, kSignsDora);
    // The last drawn wins where boards overlap.
    EXPECT_EQ(sign_under(store, h[2].rect.left + 1, h[2].rect.top + 1), kSignsDora);
}

TEST_F(StoreSigns, HoveredVisitedAndTouchLooks) {
    seller(kSignsBrisa, "Brisa", "Bazaar", 400, 270);
    seller(kSignsDora, "Dora", "Stall", 900, 270);
    store.hovered_sign = kSignsBrisa;
    store.visited_sellers.insert(kSignsDora);
    draw();
    for (const SignText& t : texts()) {
        if (t.x < 640) {
            EXPECT_EQ(t.colour, kSignHovered) << t.text;
        } else if (t.text == "Personal Store") {
            EXPECT_EQ(t.colour, kSignVisitedLabel);
        } else if (t.text == " Dora") {
            EXPECT_EQ(t.colour, kSignVisitedName);
        }
    }
    const auto pointer = hits();
    state.settings.touch_layout = true;
    draw();
    const auto touch = hits();
    ASSERT_EQ(touch.size(), 2u);
    // 12-point texts: a wider board, reaching 8 pixels beyond it.
    const ui::TextSize l1 = measure(kSignTouchTextSize, "Personal Store"),
                       l2 = measure(kSignTouchTextSize, " Brisa"), l3 = measure(kSignTouchTextSize, "Bazaar");
    const float w = static_cast<float>(std::max(l1.width + l2.width, l3.width) + 10);
    const auto brisa = touch[0].seller == kSignsBrisa ? touch[0] : touch[1];
    EXPECT_EQ(brisa.rect.width, w + 16);
    EXPECT_EQ(brisa.rect.bottom, 270.0f + 8);
    EXPECT_GT(brisa.rect.width, (pointer[0].seller == kSignsBrisa ? pointer[0] : pointer[1]).rect.width);
}

TEST_F(StoreSigns, GoldenTwoSigns) {
    ASSERT_NE(test::gpu_device(), nullptr) << "no headless GL device: " << test::gpu_device_error();
    seller(kSignsBrisa, "Brisa", "Brisa's Bazaar", 480, 360);
    seller(kSignsDora, "Dora", "Dora's Dyes and Draperies", 800, 400);
    store.hovered_sign = kSignsBrisa;
    store.visited_sellers.insert(kSignsDora);
    draw();
    const test::SampleClientRoot& root = test::shared_sample_client_root();
    const test::FolderTextures textures(root.path(), render::mtf_keys_from(root.keys()));
    const std::vector<std::uint8_t> picture = test::ui_picture(list, kSignsW, kSignsH, textures.source(), fonts);
    EXPECT_EQ(test::check_golden("store_signs_1280x720.png", picture, kSignsW, kSignsH), "");
}

}  // namespace store_signs_test
}  // namespace vanto::commerce
