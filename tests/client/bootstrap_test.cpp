#include "client/bootstrap.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "sample/sample_client.hpp"
#include "client/sound_bridge.hpp"
#include "data/game_text.hpp"
#include "data/keys.hpp"
#include "data/ui_text.hpp"
#include "platform/log.hpp"
#include "rules/logic.hpp"
#include "rules/skills.hpp"
#include "sample/sample_game.hpp"
#include "sample/sample_summons.hpp"
#include "sample/sample_tables.hpp"
#include "support/client_root.hpp"
#include "support/crypt_helpers.hpp"
#include "support/temp_dir.hpp"
#include "support/loopback_peer.hpp"
#include "support/net_pump.hpp"
#include "support/env_guard.hpp"

namespace vanto::client {
namespace bootstrap_test {

namespace fs = std::filesystem;

BootstrapEnvironment env_in(const fs::path& cwd, std::optional<fs::path> exe = std::nullopt) {
    BootstrapEnvironment env;
    env.current_folder = cwd;
    env.executable = std::move(exe);
    return env;
}

LaunchOptions offline_at(const fs::path& root) {
    LaunchOptions o;
    o.root = root;
    o.offline = true;
    return o;
}

// Language and sound are process-wide: every test starts from English and nothing set.
class Bootstrap : public ::testing::Test {
protected:
    void SetUp() override {
        data::set_interface_language(0);
        reset_sound_settings();
    }
    void TearDown() override {
        data::set_interface_language(0);
        data::set_ui_text_table(nullptr);
    }
};

TEST_F(Bootstrap, RootFallsBackToTheExecutableFolder) {
    test::ClientRoot wrong, exe_dir, cwd;
    wrong.make_folder("data");
    exe_dir.make_folder("DATA/GUI");
    LaunchOptions o = offline_at(wrong.path());
    auto env = env_in(cwd.path(), exe_dir.path() / "vanto");
    EXPECT_EQ(find_client_root(root_candidates(o, env)), exe_dir.path());
    auto r = bootstrap_client(o, env);
    ASSERT_TRUE(r.has_value()) << r.error().full();
    EXPECT_EQ(r->root(), exe_dir.path());
}

TEST_F(Bootstrap, NoCandidateIsTheOnlyError) {
    test::ClientRoot empty;
    auto r = bootstrap_client(offline_at(empty.path() / "nowhere"), env_in(empty.path()));
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().full(), "client folder not found (expected data/gui); pass --root <client dir>");
}

TEST_F(Bootstrap, CandidatesAreTakenAsWritten) {
    LaunchOptions o;
    auto c = root_candidates(o, env_in("/games/here", fs::path("/opt/vanto/bin/vanto")));
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0], fs::path("/opt/vanto/bin"));
    EXPECT_EQ(c[1], fs::path("/games/here"));
    EXPECT_EQ(c[2].string(), "/games/here/../VANTO CLIENT EP9 (VS2022)");
    EXPECT_EQ(c[3].string(), "/games/here/VANTO CLIENT EP9 (VS2022)");
    test::ClientRoot base;
    base.make_folder("VANTO CLIENT EP9 (VS2022)/Data/Gui");
    base.make_folder("work");
    EXPECT_EQ(find_client_root(root_candidates(o, env_in(base.path() / "work"))),
              base.path() / "work" / ".." / "VANTO CLIENT EP9 (VS2022)");
}

TEST_F(Bootstrap, LoginOverride) {
    settings::LegacySettings s;
    s.login_address = "login.example";
    s.login_port = 5001;
    struct Case {
        std::optional<std::string> login;
        LoginTarget want;
    };
    const Case cases[] = {
        {std::nullopt, {"login.example", 5001}}, {"h:7000", {"h", 7000}},   {"h:70000", {"h", 5001}},
        {"h:-1", {"h", 5001}},                   {"h", {"h", 5001}},         {":7000", {"", 7000}},
        {"h:+80", {"h", 80}},                    {"h:80:90", {"h", 5001}},   {"h:", {"h", 5001}},
    };
    for (const Case& c : cases) EXPECT_EQ(resolve_login_target(s, c.login), c.want) << c.login.value_or("<none>");
}

TEST_F(Bootstrap, DemoFillsTheServerTableAndConnectsNothing) {
    test::ClientRoot root;
    root.make_folder("data/gui");
    LaunchOptions o;
    o.root = root.path();
    o.demo = true;
    o.login = "127.0.0.1:1";  // nothing listens; demo must not try
    log::Capture cap(log::Level::info);
    auto r = bootstrap_client(o, env_in(root.path()));
    ASSERT_TRUE(r.has_value());
    const auto& net = r->outer.net();
    EXPECT_TRUE(net.demo);
    EXPECT_TRUE(net.list_complete);
    EXPECT_FALSE(net::agent_open(net));
    const std::uint32_t users[] = {120, 650, 40};
    const std::uint32_t states[] = {0, 0, 1};
    for (std::uint32_t ch = 0; ch < 3; ++ch) {
        const auto& e = net.servers[net::server_index(0, ch)];
        EXPECT_EQ(e.host, "127.0.0.1");
        EXPECT_EQ(e.port, 5001);
        EXPECT_EQ(e.current_users, users[ch]);
        EXPECT_EQ(e.max_users, 1000u);
        EXPECT_EQ(e.state, states[ch]);
    }
    EXPECT_FALSE(cap.contains("login server"));
}

TEST_F(Bootstrap, SettingsTextsAndWindowSize) {
    test::ClientRoot root;
    root.write("param.ini", "[SERVER SET]\r\nLoginAddress = 10.1.2.3\r\nnLoginPort = 6000\r\n");
    root.write("OPTION.INI", "[SCREEN OPTION]\r\ndwScrWidth = 1280\r\ndwScrHeight = 720\r\n");
    root.write("Data/GUI/gameword.xml",
               "<TEXT><SENTENSE Ver=\"1\" Id=\"LOBY_BGM\"><VALUE Lang=\"Common\" Index=\"0\">lobby.ogg</VALUE>"
               "</SENTENSE></TEXT>");
    root.write("cVer.bin", std::string("\x01\0\0\0\x02\0\0\0", 8));
    LaunchOptions o = offline_at(root.path());
    log::Capture cap(log::Level::info);
    auto r = bootstrap_client(o, env_in(root.path()));
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE(cap.contains("client root: " + root.path().string())) << root.path();
    EXPECT_TRUE(cap.contains("param: login 10.1.2.3:6000 country=Common font=Tahoma screen=1280x720"));
    EXPECT_EQ(r->outer.net().host, "10.1.2.3");
    EXPECT_EQ(r->outer.net().port, 6000);
    EXPECT_EQ(sound_settings().music, "lobby.ogg");
    EXPECT_EQ(r->outer.client_version->size(), 8u);
    EXPECT_EQ(sound_settings().root, root.path());
    EXPECT_EQ(r->screen_size, (std::array<std::uint32_t, 2>{1280, 720}));
    EXPECT_EQ(r->outer.stage->tree.fonts, r->fonts);
    EXPECT_FALSE(r->in_game());
    o.size = std::pair<std::uint32_t, std::uint32_t>{1024, 700};
    auto sized = bootstrap_client(o, env_in(root.path()));
    ASSERT_TRUE(sized.has_value());
    EXPECT_EQ(sized->screen_size, (std::array<std::uint32_t, 2>{1024, 700}));
    EXPECT_EQ(sized->outer.width, 1024);
    EXPECT_EQ(sized->outer.height, 700);
}

TEST_F(Bootstrap, OptionsFileAppliesOnlyWhenPresent) {
    test::ClientRoot root;
    root.make_folder("data/gui");
    ASSERT_TRUE(bootstrap_client(offline_at(root.path()), env_in(root.path())).has_value());
    EXPECT_FALSE(sound_settings().levels.has_value());  // absent: the levels are not touched
    root.write("vanto_rs.ini", "");
    ASSERT_TRUE(bootstrap_client(offline_at(root.path()), env_in(root.path())).has_value());
    EXPECT_EQ(sound_settings().levels, (std::array<std::uint8_t, 3>{4, 4, 4}));
    root.write("vanto_rs.ini", "[Options]\r\nSoundEffects = 2\r\nLanguage = 9\r\n");
    auto r = bootstrap_client(offline_at(root.path()), env_in(root.path()));
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->language, data::kMaxInterfaceLanguage);  // clamped to 4
    EXPECT_EQ(sound_settings().levels, (std::array<std::uint8_t, 3>{2, 4, 4}));
}

TEST_F(Bootstrap, ClassNamesFromCommentIni) {
    test::ClientRoot root;
    root.make_folder("data/gui");
    log::Capture cap(log::Level::warn);
    auto r = bootstrap_client(offline_at(root.path()), env_in(root.path()));
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE(cap.contains("comment.ini not found"));
    root.write("data/glogic/Comment.ini", "[ChArClAsS]\n3 = Archer, W\n16 = Ghost\n");
    r = bootstrap_client(offline_at(root.path()), env_in(root.path()));
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->outer.class_names[3], "Archer");
}

TEST_F(Bootstrap, TheSampleClientsRuleTablesAreLoadedAndLogged) {
    test::TempDir dir;
    const fs::path root = dir.path() / "client";
    ASSERT_TRUE(sample::write_sample_client(root));
    log::Capture cap(log::Level::info);
    auto r = bootstrap_client(offline_at(root), env_in(dir.path()));
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE(cap.contains("rule tables: items 112, skills 26, monsters and NPCs 13, quests 8, experience levels 20, "
                             "codex entries 6"));
    ASSERT_NE(r->logic, nullptr);
    EXPECT_EQ(rules::item_name_of(r->logic->items, 0x00000001), "Short Sword");
    EXPECT_EQ(rules::item_name_of(r->logic->items, 0x00010002), "Small MP Potion");
    EXPECT_EQ(rules::item_name_of(r->logic->items, 0x00020002), "Small SP Potion");
    EXPECT_EQ(rules::crow_name_of(r->logic->crows, 0x00000001), "Grey Wolf");
    // The game stage's additions, with their names from the string tables.
    EXPECT_EQ(rules::crow_name_of(r->logic->crows, sample::kSampleTraderClass), "Wandering Trader");
    EXPECT_EQ(rules::crow_name_of(r->logic->crows, sample::kSampleSummonClass), "Spirit Ally");
    EXPECT_EQ(rules::crow_name_of(r->logic->crows, sample::kSampleCrierClass), "Town Crier");
    EXPECT_EQ(rules::item_name_of(r->logic->items, sample::kSampleDancerBlade), "Dancer's Blade");
    const rules::SkillData* rally = rules::find_skill_data(r->logic->skills, sample::kSampleRally);
    ASSERT_NE(rally, nullptr);
    EXPECT_EQ(rally->name, "Rally");
    for (const std::string& line : cap.lines()) EXPECT_EQ(line.find("not configured"), std::string::npos) << line;
}

TEST_F(Bootstrap, EncipheredFilesWithoutTheirKeyAreNamedAndDefaultsKept) {
    test::ClientRoot root;
    const data::DataKeys all = test::test_data_keys();
    ASSERT_TRUE(sample::write_sample_rule_tables(root.path(), all));
    const auto enciphered = [&](std::string_view text) { return test::encipher_data_file(2, text, all); };
    root.write("param.ini", enciphered("[SERVER SET]\r\nLoginAddress = 10.9.9.9\r\nnLoginPort = 6000\r\n"));
    root.write("data/gui/xmllist.ini", enciphered("ENC=secret.xml\n"));
    root.write("data/glogic/comment.ini", enciphered("[charclass]\n0 = Brawler\n"));
    root.write("data/glogic/ItemStrTable.txt", enciphered("IN_001_000\tSword\n"));
    root.write("data/glogic/quest/quest.lst", enciphered("QUEST 1 q.qst\n"));
    data::DataKeys without_key_2 = all;
    without_key_2.aes_keys[1].reset();
    root.write("vanto_keys.ini", data::format_data_keys(without_key_2));

    log::Capture cap(log::Level::warn);
    auto r = bootstrap_client(offline_at(root.path()), env_in(root.path()));
    ASSERT_TRUE(r.has_value());
    const auto count = [&](std::string_view text) {
        auto lines = cap.lines();
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != l.npos; });
    };
    // One line for the settings file, and the client keeps its defaults.
    EXPECT_EQ(count("param.ini: data key 2 is not configured (vanto_keys.ini)"), 1);
    EXPECT_EQ(count("comment.ini: data key 2 is not configured (vanto_keys.ini)"), 1);
    EXPECT_EQ(r->outer.net().host, settings::LegacySettings{}.login_address);
    EXPECT_EQ(r->outer.net().port, settings::kDefaultLoginPort);
    for (std::string_view file : {"xmllist.ini", "ItemStrTable.txt", "quest.lst"}) {
        EXPECT_EQ(count(fmt::format("{}: data key 2 is not configured (vanto_keys.ini)", file)), 1) << file;
    }
    // Nothing is read from the ciphertext: the items keep their keys as names,
    // and no quest file is looked for.
    ASSERT_NE(r->logic, nullptr);
    EXPECT_EQ(rules::item_name_of(r->logic->items, 0x00000001), "IN_001_000");
    EXPECT_TRUE(r->logic->quests.definitions.empty());
    EXPECT_EQ(r->logic->quests.missing, 0u);
}

TEST_F(Bootstrap, TouchFollowsTheEnvironment) {
    {
        test::ScopedEnv touch("VANTO_TOUCH", "");
        EXPECT_TRUE(process_environment().touch);
    }
    test::ScopedEnv no_touch("VANTO_TOUCH", std::nullopt);
    EXPECT_FALSE(process_environment().touch);
}

TEST_F(Bootstrap, ConnectsToTheLoginServerOrLogsItUnreachable) {
    test::ClientRoot root;
    root.make_folder("data/gui");
    test::LoopbackPeer peer(std::string_view(reinterpret_cast<const char*>(net::session_key_setting().data()), 16));
    LaunchOptions o;
    o.root = root.path();
    o.login = "127.0.0.1:" + std::to_string(peer.port(test::PeerRole::login));
    log::Capture cap(log::Level::info);
    auto r = bootstrap_client(o, env_in(root.path()));
    ASSERT_TRUE(r.has_value());
    // The connect goes on in the frames; the bootstrap does not wait for it.
    EXPECT_TRUE(cap.contains("connecting to the login server " + *o.login));
    EXPECT_TRUE(net::agent_open(r->outer.net()));
    ASSERT_TRUE(test::pump_until(r->outer.net(), peer, [&] { return r->outer.net().hello_done; }));
    r->outer.net() = net::NetSession{};
    o.login = "127.0.0.1:1";
    auto down = bootstrap_client(o, env_in(root.path()));
    ASSERT_TRUE(down.has_value());
    ASSERT_TRUE(test::pump_until(down->outer.net(), peer, [&] { return !net::agent_open(down->outer.net()); }));
    EXPECT_TRUE(cap.contains("agent connection: 127.0.0.1:1: "));
}

// vanto_rs.ini is applied only when present and valid UTF-8; present without
// any keys its defaults apply (sound levels 4, English, font style 3). The
// interface text table follows the language it chose.
TEST_F(Bootstrap, OptionsFileChoosesLevelsLanguageFontStyleAndTextTable) {
    using Levels = std::optional<std::array<std::uint8_t, 3>>;
    struct Case {
        const char* name;
        std::optional<std::string> ini;  // none: no file
        Levels levels;
        unsigned language;
        std::uint8_t font_style;
        const char* level_text;  // what "Level" reads as afterwards
    };
    const Levels defaults = std::array<std::uint8_t, 3>{4, 4, 4};
    const Case cases[] = {
        {"absent", std::nullopt, std::nullopt, 0, 0, "Level"},
        {"empty", "", defaults, 0, 3, "Level"},
        {"section without keys", "[Options]\r\n", defaults, 0, 3, "Level"},
        {"Turkish, font 1, music off", "[Options]\r\nLanguage = 1\r\nUiFont = 1\r\nSoundMusic = 0\r\n",
         std::array<std::uint8_t, 3>{4, 4, 0}, 1, 1, "Seviye"},
        {"Chinese without its table", "[Options]\r\nLanguage = 2\r\n", defaults, 2, 3, "Level"},
        {"English over an installed table", "[Options]\r\nLanguage = 0\r\nUiFont = 0\r\n", defaults, 0, 0,
         "Level"},
        {"not UTF-8", "[Options]\r\nLanguage = 1\r\nUiFont = 1\r\n; \xC3\x28\r\n", std::nullopt, 0, 0, "Level"},
    };
    for (const Case& c : cases) {
        data::set_interface_language(0);
        reset_sound_settings();
        // A table of an earlier language must not survive the bootstrap.
        auto earlier = std::make_shared<data::UiTextTable>();
        earlier->exact["Level"] = "stale";
        data::set_ui_text_table(earlier);
        test::ClientRoot root;
        root.write("data/gui/lang/tr/ui_text.txt", "Level\tSeviye\n");
        if (c.ini) root.write("vanto_rs.ini", *c.ini);
        auto r = bootstrap_client(offline_at(root.path()), env_in(root.path()));
        ASSERT_TRUE(r.has_value()) << c.name;
        EXPECT_EQ(sound_settings().levels, c.levels) << c.name;
        EXPECT_EQ(r->language, c.language) << c.name;
        EXPECT_EQ(static_cast<unsigned>(data::interface_language()), c.language) << c.name;
        EXPECT_EQ((*r->fonts->hold()).font_style, c.font_style) << c.name;
        EXPECT_EQ(data::lookup_ui_text("Level"), c.level_text) << c.name;
    }
}

}  // namespace bootstrap_test
}  // namespace vanto::client
