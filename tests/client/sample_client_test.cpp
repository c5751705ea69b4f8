#include "sample/sample_client.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string_view>

#include <fmt/format.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "client/bootstrap.hpp"
#include "client/pacing.hpp"
#include "client/selftest.hpp"
#include "data/game_text.hpp"
#include "data/keys.hpp"
#include "lobby/character_choice.hpp"
#include "lobby/outer_controls.hpp"
#include "lobby/outer_stage.hpp"
#include "lobby/page_helpers.hpp"
#include "lobby/page_update.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "render/texture_load.hpp"
#include "rules/classes.hpp"
#include "rules/logic.hpp"
#include "support/temp_dir.hpp"
#include "ui/cfg.hpp"
#include "ui/textbox.hpp"
#include "ui/widgets.hpp"

namespace vanto::client {
namespace sample_client_test {

// The whole start-up on a freshly written sample root: every enciphered and
// scrambled file must come back through the normal readers.
class SampleClient : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new test::TempDir();
        auto written = sample::write_sample_client(dir_->path());
        ASSERT_TRUE(written.has_value()) << written.error().full();
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static BootstrapResult boot(bool demo) {
        LaunchOptions o;
        o.root = dir_->path();
        o.demo = demo;
        o.offline = !demo;
        BootstrapEnvironment env;
        env.current_folder = dir_->path();
        auto r = bootstrap_client(o, env);
        EXPECT_TRUE(r.has_value());
        return std::move(*r);
    }
    static test::TempDir* dir_;
};
test::TempDir* SampleClient::dir_ = nullptr;

TEST_F(SampleClient, BootstrapReadsEveryFile) {
    log::Capture cap(log::Level::warn);
    BootstrapResult r = boot(false);
    // Every rule file is there: no reader says what the client does without one.
    for (const std::string& line : cap.lines()) EXPECT_EQ(line.find("not found"), std::string::npos) << line;
    // The creation lists: three schools, each class with its blade in the right hand.
    ASSERT_TRUE(r.logic);
    ASSERT_EQ(r.logic->classes.creation_items.size(), 3u);
    for (std::size_t school = 0; school < 3; ++school)
        for (std::size_t c = 0; c < rules::kClassCount; ++c)
            EXPECT_EQ(r.logic->classes.creation_list(school, c).size(), 1u) << school << "/" << c;
    EXPECT_EQ(r.shell->keys, sample::sample_data_keys());
    // param.ini is enciphered; option.ini and config.ini are plain.
    EXPECT_EQ(r.outer.settings.login_address, "127.0.0.1");
    EXPECT_EQ(r.outer.settings.login_port, 5001);
    EXPECT_EQ(r.screen_size, (std::array<std::uint32_t, 2>{1024, 768}));
    EXPECT_TRUE(r.outer.settings.feature_register);
    EXPECT_TRUE(r.outer.settings.feature_account_service);
    ASSERT_TRUE(r.outer.client_version.has_value());
    EXPECT_EQ(r.outer.client_version->size(), settings::kClientVersionSize);
    // comment.ini is enciphered.
    EXPECT_EQ(r.outer.class_names[1], "Swordsman");
    EXPECT_EQ(r.outer.class_names[15], "Tricker");
    EXPECT_EQ(r.outer.head_counts.size(), 16u);
    EXPECT_EQ(r.outer.head_counts[0], 2u);
    EXPECT_EQ(r.outer.hair_counts[1], 4u);
    // Both interface files, the second one enciphered.
    EXPECT_NE(ui::find_ui_control(r.outer.stage->tree.config, "LOGIN_EDIT_ID"), nullptr);
    EXPECT_NE(ui::find_ui_control(r.outer.stage->tree.config, "BASIC_MODAL_WINDOW"), nullptr);
    EXPECT_EQ(data::get_game_text(r.outer.stage->texts[2], "SERVER_NAME", 0), "Sample Realm");
    EXPECT_EQ(data::get_game_text(r.outer.stage->texts[2], "CHARACTERSTAGE_8", 0), "Choose a character first.");
    // The club war's constants.
    EXPECT_EQ(r.logic->constants.cd_certify_time, 20.0f);
    EXPECT_EQ(r.logic->constants.max_commission, 12.5f);
}

TEST_F(SampleClient, TexturesDecodeFromEveryScheme) {
    BootstrapResult r = boot(false);
    for (const char* name : {"outer_back.tga", "outer_button.tga", "login_frame.tga", "outer_panel.tga",
                             "outer_logo.bmp", "outer_band.tga"}) {
        auto t = render::decode_texture(r.files, name, r.shell->texture_keys);
        ASSERT_TRUE(t.has_value()) << name;
        EXPECT_GT(t->levels.at(0).width, 0u) << name;
    }
}

TEST_F(SampleClient, DemoSelftestListsTheServersAtOnce) {
    BootstrapResult r = boot(true);
    auto screens = outer_selftest_screens(r.outer);
    std::ostringstream out, err;
    int polls = 0;
    run_selftest_walk(*screens, {}, SelftestIo{out, err, [&](auto) { ++polls; }});
    EXPECT_TRUE(out.str().starts_with("ok: server list received (1 group(s))\n")) << out.str() << err.str();
    EXPECT_EQ(polls, 0);
}

TEST_F(SampleClient, FirstFrameDrawsTheServerPage) {
    BootstrapResult r = boot(true);
    ui::UiDrawList list = update_outer_screens(r.outer, idle_frame_input(1.0f / 60.0f));
    EXPECT_TRUE(outer_page_shown(r.outer, kServerPageKind));
    EXPECT_FALSE(outer_page_shown(r.outer, kLoginPageKind));
    EXPECT_FALSE(outer_page_shown(r.outer, kWaitPageKind));
    std::size_t textured = 0;
    std::vector<std::string> texts;
    for (const auto& cmd : list) {
        if (const auto* im = std::get_if<ui::ImageCmd>(&cmd); im && !im->name.empty()) ++textured;
        if (const auto* t = std::get_if<ui::TextCmd>(&cmd)) texts.emplace_back(t->text);
    }
    EXPECT_GT(textured, 5u);
    bool titled = false;
    for (const auto& t : texts) titled |= t.find("Select server") != std::string::npos;
    EXPECT_TRUE(titled);
}

TEST_F(SampleClient, WritingTwiceGivesTheSameFiles) {
    test::TempDir other;
    ASSERT_TRUE(sample::write_sample_client(other.path()).has_value());
    for (const char* f : {"vanto_keys.ini", "param.ini", "data/glogic/comment.ini", "textures/outer_back.mtf"}) {
        auto a = platform::read_file(dir_->path() / f);
        auto b = platform::read_file(other.path() / f);
        ASSERT_TRUE(a && b) << f;
        EXPECT_EQ(*a, *b) << f;
    }
}


// -- Every outer page on the sample layouts ----------------------------------------

using lobby::OuterStage;

// The nodes drawn from `root`: visible, under visible parents.
void drawn_nodes(const ui::UiTree& tree, std::size_t root, std::vector<std::size_t>& out) {
    if (!tree.node(root).visible) return;
    out.push_back(root);
    for (std::size_t child : tree.node(root).children) drawn_nodes(tree, child, out);
}

std::string text_of(const ui::TextBox& box) {
    std::string text;
    for (const auto& p : box.paragraphs)
        for (const auto& l : p.lines)
            for (const auto& w : l.words) text += w.text;
    return text;
}

// The width of the widest line and the height of all lines with their gaps.
std::pair<float, float> text_extent(const ui::TextBox& box) {
    float width = 0, height = 0;
    for (std::size_t p = 0; p < box.paragraphs.size(); ++p) {
        const auto& lines = box.paragraphs[p].lines;
        for (std::size_t l = 0; l < lines.size(); ++l) {
            width = std::max(width, static_cast<float>(lines[l].width));
            height += static_cast<float>(lines[l].height);
            if (l + 1 < lines.size()) height += box.line_gap;
        }
        if (p + 1 < box.paragraphs.size()) height += box.paragraph_gap;
    }
    return {width, height};
}

bool overlap(const ui::UiRect& a, const ui::UiRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// What the shown pages hold must be tidy: every page on the screen, no two
// open pages on top of each other (but the message box and the waiting page,
// which cover what they stop), every text inside its box, every button caption
// on one line and no two buttons of a page on top of each other.
void expect_tidy(const OuterStage& stage, const std::string& scene) {
    const ui::UiTree& tree = stage.tree;
    std::vector<const lobby::OuterPage*> side_by_side;
    for (const lobby::OuterPage& page : stage.open_pages)
        if (page.id != lobby::kMessagePage && page.id != lobby::kWaitPage && tree.node(page.root).visible)
            side_by_side.push_back(&page);
    for (std::size_t i = 0; i < side_by_side.size(); ++i)
        for (std::size_t j = i + 1; j < side_by_side.size(); ++j)
            EXPECT_FALSE(overlap(tree.node(side_by_side[i]->root).placed_rect, tree.node(side_by_side[j]->root).placed_rect))
                << scene << ": pages " << side_by_side[i]->id << " and " << side_by_side[j]->id;
    for (const auto* pages : {&stage.backdrop_pages, &stage.open_pages, &stage.overlay_pages}) {
        for (const lobby::OuterPage& page : *pages) {
            const std::string where = fmt::format("{}: page {}", scene, page.id);
            const ui::UiRect r = tree.node(page.root).placed_rect;
            EXPECT_TRUE(r.width > 0 && r.height > 0 && r.left >= 0 && r.top >= 0 && r.right <= tree.screen_width &&
                        r.bottom <= tree.screen_height)
                << where << " at " << r.left << "," << r.top << " " << r.width << "x" << r.height;
            std::vector<std::size_t> nodes;
            drawn_nodes(tree, page.root, nodes);
            std::vector<std::size_t> buttons;
            for (std::size_t n : nodes) {
                const ui::ControlNode& node = tree.node(n);
                if (const auto* box = std::get_if<ui::TextBox>(&node.kind); box && !box->paragraphs.empty()) {
                    const auto [width, height] = text_extent(*box);
                    EXPECT_LE(width, node.placed_rect.width) << where << ": " << node.id << " [" << text_of(*box) << "]";
                    EXPECT_LE(height, node.placed_rect.height + 1)
                        << where << ": " << node.id << " [" << text_of(*box) << "]";
                }
                if (const auto* b = std::get_if<ui::ButtonPayload>(&node.kind)) {
                    buttons.push_back(n);
                    if (b->caption) {
                        EXPECT_LE(ui::text_box_of(tree, *b->caption).total_lines, 1)
                            << where << ": caption of " << node.id << " wraps";
                    }
                }
            }
            for (std::size_t i = 0; i < buttons.size(); ++i)
                for (std::size_t j = i + 1; j < buttons.size(); ++j)
                    EXPECT_FALSE(overlap(tree.node(buttons[i]).placed_rect, tree.node(buttons[j]).placed_rect))
                        << where << ": " << tree.node(buttons[i]).id << " and " << tree.node(buttons[j]).id;
        }
    }
}

// The log lines of a missing layout, a text box too small for a character or
// a missing text.
std::vector<std::string> layout_complaints(const log::Capture& cap) {
    std::vector<std::string> bad;
    for (const std::string& line : cap.lines()) {
        const bool missing_control = line.find("[INTERFACE]") != std::string::npos &&
                                     line.find("not found") != std::string::npos;
        if (missing_control || line.find("text box too small") != std::string::npos ||
            line.find("[GAME TEXT ERROR]") != std::string::npos)
            bad.push_back(line);
    }
    return bad;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

void run_frames(BootstrapResult& r, int n) {
    for (int i = 0; i < n; ++i) (void)update_outer_screens(r.outer, idle_frame_input(1.0f / 60.0f));
}

void show_only(OuterStage& s, std::uint32_t page) {
    lobby::hide_outer_page(s, lobby::kServerPage);
    lobby::select_outer_item(s, page);
    lobby::set_outer_title_text(s, page);
}

// Every text of a table shown in the message box in turn, for each kind of box.
void each_message(BootstrapResult& r, std::size_t table, const std::string& scene) {
    OuterStage& s = *r.outer.stage;
    std::vector<std::string> keys;
    // The class names the creation page puts in its cells and the word tables
    // the item tooltip, the party window, the party finder, the item mall, the club window and the
    // battlefield ranking popups pick their labels from, and the random options' scales, are no message.
    static constexpr std::string_view kWordTables[] = {
        "NEW_CHAR_SELECT_CLASS_NAME",     "ITEM_SHOP_SEARCH_CLASS",   "ITEM_ADDON_INFO",
        "ITEM_RANDOM_OPTION",             "ITEM_ADVANCED_INFO_SPECIAL_ADD", "ITEM_ADVANCED_INFO_CONDITION",
        "ITEM_ADVANCED_INFO_CONDITION_STATS", "ITEM_BASIC_INFO",  "ITEM_INFO_TRADE_KN",
        "ITEM_ADVANCED_INFO",             "ITEMSUIT",                 "ITEMTYPE",
        "ITEMDRUG",                       "ITEMATTACK",               "PARTY_RENEWAL_INFO_TEXT",
        "PARTYFINDER_AREAS",              "PARTYFINDER_SLOT",         "ITEMMALL_MENU",
        "CLUB_TEXT_STATIC",               "CLUB_BATTLE_INFO",         "SUBMASTER_OPTION",
        "CLUB_BUTTON",                    "EMRANDOM_OPT_SCALE",       "CTF_RESULT_TEXT_BASE",
        "CTF_RESULT_BUTTON",              "SCHOOLWARS_TOPRANKING_TEXT", "CAPTURE_THE_FLAG_TOPRANKING_TEXT",
        "PVP_CAPTURE_THE_FLAG_INFO_TEXT", "PVP_CAPTURE_THE_FLAG_REWARD_TEXT", "PVP_CAPTURE_THE_FLAG_TEAM_TEXT"};
    // Nor are the competition and ranking windows' words (labels by index).
    for (const auto& [key, values] : s.texts[table].entries)
        if (std::ranges::find(kWordTables, key) == std::end(kWordTables) && !key.starts_with("COMPETITION_") &&
            !key.starts_with("GLOBAL_RANKING_PAGE_TEXT") && key != "GLOBAL_RANKING_WINDOW_BUTTON")
            keys.push_back(key);
    for (std::uint32_t kind = 0; kind <= 4; ++kind) {
        for (const std::string& key : keys) {
            lobby::show_outer_message_box(s, data::get_multiline_text(s.texts[table], key), kind, 0);
            expect_tidy(s, fmt::format("{} {} kind {}", scene, key, kind));
        }
    }
}

struct PageScene {
    std::string name;
    std::function<void(BootstrapResult&)> show;
};

class SamplePages : public SampleClient {};

TEST_F(SamplePages, EveryOuterPageIsCompleteAndTidy) {
    const auto characters = [] {
        std::vector<net::CharacterRecord> list;
        for (std::uint32_t i = 0; i < 4; ++i)
            list.push_back({std::string(16, static_cast<char>('W' - i)), i + 1, 1u << (i * 4 + 1), static_cast<std::uint16_t>(i % 3),
                            999, 5000, 10000, -40, {}});
        return list;
    }();
    const std::vector<PageScene> scenes = {
        {"server list", [](BootstrapResult&) {}},
        {"channel pane",
         [](BootstrapResult& r) {
             OuterStage& s = *r.outer.stage;
             s.server.selected_group = 0;
             lobby::fill_server_list_page(s);
             EXPECT_TRUE(s.tree.node(s.server.channel_pane).visible);
         }},
        {"login and keyboard", [](BootstrapResult& r) { lobby::show_login_page(*r.outer.stage); }},
        {"login refused",
         [](BootstrapResult& r) {
             OuterStage& s = *r.outer.stage;
             lobby::show_login_page(s);
             lobby::show_outer_message_box(s, data::get_game_text(s.texts[2], "LOGINSTAGE_INVALID_LOGIN", 0), 2, 0);
         }},
        {"register",
         [](BootstrapResult& r) {
             OuterStage& s = *r.outer.stage;
             lobby::show_login_page(s);
             lobby::switch_to_register_page(s);
             for (const auto& [key, values] : s.texts[1].entries) {
                 if (!key.starts_with("KYN_REGISTER_FB_")) continue;
                 ui::text_box_set_text(s.tree, s.registration.status_text, values.at(0), lobby::kWhite);
                 expect_tidy(s, "register status " + key);
             }
         }},
        {"messages", [](BootstrapResult& r) { each_message(r, 1, "in-game text"); each_message(r, 2, "extra text"); }},
        {"waiting",
         [](BootstrapResult& r) {
             OuterStage& s = *r.outer.stage;
             s.wait.text = data::get_multiline_text(s.texts[0], "WAITSERVER_DEL_CHARACTER");
             s.wait.kind = 1;
             s.wait.time_left = 30.0f;
             show_only(s, lobby::kWaitPage);
             lobby::update_wait_page(s);
         }},
        {"character select",
         [&](BootstrapResult& r) {
             OuterStage& s = *r.outer.stage;
             s.select.character_records = characters;
             s.select.selected_character = 2;
             lobby::fill_character_page(s);
             show_only(s, lobby::kSelectPage);
             run_frames(r, 2);
         }},
        {"character create",
         [](BootstrapResult& r) {
             OuterStage& s = *r.outer.stage;
             s.create.class_switches = {true, true, true};
             s.create.extreme_m = s.create.extreme_w = 1;
             for (std::uint32_t page : {lobby::kCreatePage, lobby::kCreateInfoPage, lobby::kRotatePage})
                 show_only(s, page);
             for (std::size_t panel : {s.create.panel_a, s.create.panel_b}) s.tree.node(panel).visible = true;
             for (std::int32_t c = 0; c < 16; ++c) {
                 s.create.choice = {c % 3, c % 2, c};
                 lobby::draw_new_character_choice(s);
                 expect_tidy(s, fmt::format("create choice {}", c));
                 lobby::show_class_description(s, static_cast<std::uint32_t>(c));
                 expect_tidy(s, fmt::format("class description {}", c));
             }
             lobby::edit_box_set_text(s, s.create.name_edit, std::string(16, 'W'));
         }},
    };
    // The design screen, and the window size of the sample's own options.
    for (const auto& [width, height] : {std::pair<std::uint32_t, std::uint32_t>{800, 600}, {1024, 768}}) {
        for (const PageScene& scene : scenes) {
            const std::string name = fmt::format("{} at {}x{}", scene.name, width, height);
            log::Capture cap(log::Level::debug);
            LaunchOptions o;
            o.root = dir_->path();
            o.demo = true;
            o.size = std::pair{width, height};
            BootstrapEnvironment env;
            env.current_folder = dir_->path();
            auto r = bootstrap_client(o, env);
            ASSERT_TRUE(r.has_value());
            run_frames(*r, 3);
            scene.show(*r);
            run_frames(*r, 1);
            expect_tidy(*r->outer.stage, name);
            const auto complaints = layout_complaints(cap);
            EXPECT_TRUE(complaints.empty()) << name << ":\n" << joined(complaints);
        }
    }
}

}  // namespace sample_client_test
}  // namespace vanto::client
