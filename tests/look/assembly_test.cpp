// Characters dressed from their looks through the model library of a sample
// client root, with a few pieces and a character file of its own added so each
// rule of the builder shows in the piece slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "data/keys.hpp"
#include "look/assembly.hpp"
#include "platform/log.hpp"
#include "sample/sample_client.hpp"
#include "sample/sample_model.hpp"
#include "skin/library.hpp"
#include "support/temp_dir.hpp"

namespace vanto::look {
namespace assembly_test {

struct LogLines {
    std::vector<std::string> lines;
    LogLines() {
        log::set_sink([this](log::Level, std::string_view line) { lines.emplace_back(line); });
    }
    ~LogLines() { log::set_sink({}); }
    bool has(std::string_view text) const {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
};

void write_file(const std::filesystem::path& path, const Result<std::vector<std::uint8_t>>& bytes) {
    ASSERT_TRUE(bytes) << bytes.error().full();
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
}

constexpr std::uint32_t kUpper = 10, kUpperLook = 11, kMount = 12, kSword = 13, kUndrawn = 14, kBroken = 15, kGlowing = 16;

class Assembly : public testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = new test::TempDir();
        auto written = sample::write_sample_client(root_->path());
        ASSERT_TRUE(written) << written.error().full();
        auto keys = data::load_data_keys(root_->path());
        ASSERT_TRUE(keys) << keys.error().message;
        keys_ = new data::DataKeys(std::move(*keys));
        const auto objects = root_->path() / "data" / "skinobject";
        const auto piece = [&](std::string_view name, std::uint32_t slot) {
            sample::CpsSpec spec;
            spec.version = 0x201;  // slot codes are piece slots
            spec.mesh = "sample_body.x";
            spec.container = "body";
            spec.texture = "sample_body.tga";
            spec.slot_code = slot;
            write_file(objects / std::string(name), sample::cps_file(spec, *keys_));
        };
        piece("m_bs_body_enchent+6.cps", 17);
        for (std::uint32_t s = 17; s <= 20; ++s) piece("bs" + std::to_string(s) + ".cps", s);
        piece("upper_a.cps", 1);
        piece("upper_look.cps", 1);
        piece("hair_lobby.cps", 7);
        piece("mount.cps", 9);
        // A male body that also wears pieces in slots 17 to 20, so clearing them shows.
        sample::ChfSpec chf;
        chf.version = 0x200;
        chf.skeleton = std::string(sample::kSampleSkeleton);
        chf.pieces = std::vector<std::string>(21);
        chf.pieces[0] = "head00.cps";
        chf.pieces[1] = "sm_body.cps";
        chf.pieces[2] = "sm_leg.cps";
        chf.pieces[4] = "sample_sword.cps";
        for (std::size_t s = 17; s <= 20; ++s) chf.pieces[s] = "bs" + std::to_string(s) + ".cps";
        chf.scale = 1.25f;
        write_file(objects / "lobby_m.chf", sample::chf_file(chf, *keys_));

        rules_ = new rules::GameLogicData(rules::load_game_logic_data(root_->path(), *keys_));
        rules_->classes.skin_files[0] = "lobby_m.chf";
        if (rules_->classes.records.empty()) rules_->classes.records.resize(1);
        rules_->classes.records[0].loaded = true;
        rules_->classes.records[0].hair_cps = {"hair00.cps", "hair_lobby.cps"};
        rules_->classes.simple_wear_m = {"", "upper_look.cps", "", "", ""};

        items_ = new rules::ItemTable();
        const auto add = [&](std::uint32_t id, std::uint32_t type, std::string_view wear) -> rules::ItemData& {
            rules::ItemData d;
            d.id = id;
            d.item_type = type;
            for (auto& f : d.wear_files) f = std::string(wear);
            return items_->insert(id, std::move(d));
        };
        add(kUpper, 0, "upper_a.cps");
        add(kUpperLook, 0, "upper_look.cps");
        add(kMount, 0, "mount.cps");
        rules::ItemData& sword = add(kSword, rules::kGearItemType, "sample_sword.cps");
        sword.weapon_kind = 1;
        add(kUndrawn, kUndrawnItemType, "upper_a.cps");
        add(kBroken, 0, "missing.cps");
        add(kGlowing, 0, "upper_a.cps").effect_skin = "glow.effskin";
    }
    static void TearDownTestSuite() {
        delete items_;
        delete rules_;
        delete keys_;
        delete root_;
    }

    skin::ModelLibrary library = skin::index_skin_folders(root_->path(), *keys_);

    static net::CharacterLook dressed(std::uint32_t class_flags = 1) {
        net::CharacterLook look;
        look.name = "Hero";
        look.class_flags = class_flags;
        look.worn.resize(kLookEquipmentSlots);
        look.grades.resize(kLookEquipmentSlots);
        return look;
    }
    skin::SkinnedModel build(const net::CharacterLook& look, bool simple = false) {
        auto model = build_character_model(library, *rules_, *items_, look, simple);
        EXPECT_TRUE(model.has_value());
        return model ? std::move(*model) : skin::SkinnedModel{};
    }
    static std::string piece_in(const skin::SkinnedModel& m, std::size_t slot) {
        return m.pieces[slot].filled && m.pieces[slot].piece ? m.pieces[slot].piece->file_name : std::string();
    }

    static test::TempDir* root_;
    static data::DataKeys* keys_;
    static rules::GameLogicData* rules_;
    static rules::ItemTable* items_;
};
test::TempDir* Assembly::root_ = nullptr;
data::DataKeys* Assembly::keys_ = nullptr;
rules::GameLogicData* Assembly::rules_ = nullptr;
rules::ItemTable* Assembly::items_ = nullptr;

TEST(AssemblyRules, ClassIndexColoursAndLevels) {
    const std::vector<std::pair<std::uint32_t, std::size_t>> classes = {
        {0, 0}, {1, 0}, {0b110, 1}, {0x8000, 15}, {0x10000, 15}, {0x0804, 2}};
    for (const auto& [flags, index] : classes) EXPECT_EQ(look_class_index(flags), index) << flags;

    EXPECT_EQ(look_colour(0x7FFF), 0xFFFFFFFFu);  // 31/31/31
    EXPECT_EQ(look_colour(0), 0xFF000000u);
    EXPECT_EQ(look_colour(31 << 10), 0xFFFF0000u);
    EXPECT_EQ(look_colour(1 << 5), 0xFF000800u);  // 8.2258 → 8

    const std::vector<std::pair<int, int>> grades = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {9, 5}, {10, 6}, {15, 11}, {16, 0}, {255, 0}};
    for (const auto& [grade, level] : grades)
        EXPECT_EQ(enchant_level_of_grade(static_cast<std::uint8_t>(grade)).value_or(0), level) << grade;
}

TEST(AssemblyRules, WeaponPairValue) {
    const auto item = [](std::uint32_t type, std::uint32_t kind, std::uint32_t flags) {
        rules::ItemData d;
        d.item_type = type;
        d.weapon_kind = kind;
        d.weapon_flags = flags;
        return d;
    };
    // Weapons are gear (type 0); arrows (type 1) are ammunition.
    const rules::ItemData one = item(0, 1, 0), one_flags3 = item(0, 1, 3), one_flags1 = item(0, 1, 1),
                          two = item(0, 2, 0), shield_kind1 = item(2, 1, 0), not_weapon = item(1, 1, 0),
                          nine = item(0, 9, 0), big = item(0, 16, 0), arrows_left = item(1, 0, 0);
    struct Case {
        const rules::ItemData* right;
        const rules::ItemData* left;
        std::uint32_t value;
    };
    const std::vector<Case> cases = {
        {&one, &shield_kind1, 3}, {&one, nullptr, 1},        {&one_flags3, nullptr, 9}, {&one_flags3, &one, 9},
        {&one_flags1, nullptr, 2}, {&two, &shield_kind1, 14}, {&two, nullptr, 11},      {&nine, nullptr, 18},
        {&big, nullptr, 0},        {nullptr, &one, 0},        {&not_weapon, nullptr, 0}, {&one, &arrows_left, 1},
        {&one, &one, 3},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(weapon_pair_value(cases[i].right, cases[i].left), cases[i].value) << "case " << i;

    // Over a worn list: the pair in slots 5 and 6, or 11 and 12.
    rules::ItemTable items;
    rules::ItemData sword = one;
    sword.id = 7;
    items.insert(7, sword);
    std::vector<net::WornPart> worn(13);
    worn[5].item_id = 7;
    worn[6].item_id = 7;
    EXPECT_EQ(look_weapon_pair_value(items, worn, false), 3u);
    EXPECT_EQ(look_weapon_pair_value(items, worn, true), 0u);
    worn[11].item_id = 7;
    EXPECT_EQ(look_weapon_pair_value(items, worn, true), 1u);
    worn.resize(12);  // no left item of the alternate pair
    EXPECT_EQ(look_weapon_pair_value(items, worn, true), 1u);
    worn.resize(5);
    EXPECT_EQ(look_weapon_pair_value(items, worn, false), 0u);
}

TEST_F(Assembly, ShortLookWearsTheClassDefaults) {
    net::CharacterLook look = dressed();
    look.worn.resize(20);
    const skin::SkinnedModel m = build(look);
    EXPECT_EQ(m.character->file_name, "lobby_m.chf");
    EXPECT_EQ(piece_in(m, 1), "sm_body.cps");
    for (std::size_t s = 17; s <= 20; ++s) EXPECT_EQ(piece_in(m, s), "bs" + std::to_string(s) + ".cps");
}

TEST_F(Assembly, EmptySlotsResetToDefaultsAndClearTheEnchantBodyPieces) {
    const skin::SkinnedModel m = build(dressed());
    EXPECT_EQ(piece_in(m, 1), "sm_body.cps");
    EXPECT_EQ(piece_in(m, 4), "sample_sword.cps");  // an empty RHAND: the class default
    for (std::size_t s = 17; s <= 20; ++s) EXPECT_FALSE(m.pieces[s].filled) << s;
}

TEST_F(Assembly, GradesSetLevelsAndTheEnchantBodyPiece) {
    struct Case {
        std::uint8_t grade;
        std::uint8_t level;
        bool body_piece;
    };
    for (const Case c : {Case{9, 5, false}, Case{10, 6, true}, Case{16, 0, false}}) {
        net::CharacterLook look = dressed(0);
        look.worn[1] = {kUpper, net::kNoWornItem, 0x7FFF, 0};
        look.grades[1] = c.grade;
        const skin::SkinnedModel m = build(look);
        EXPECT_EQ(piece_in(m, 1), "upper_a.cps");
        EXPECT_EQ(m.pieces[1].enchant_level, c.level) << int(c.grade);
        EXPECT_EQ(piece_in(m, 17), c.body_piece ? "m_bs_body_enchent+6.cps" : "") << int(c.grade);
        if (c.body_piece) { EXPECT_EQ(m.pieces[17].enchant_level, 6); }
        EXPECT_EQ(m.pieces[1].colours[0], 0xFFFFFFFFu);
        EXPECT_EQ(m.pieces[1].colours[1], 0xFF000000u);
        // Slots 2 to 4 were empty: their enchant body slots are cleared.
        EXPECT_FALSE(m.pieces[18].filled);
    }
}

TEST_F(Assembly, LookItemsFallBackToTheItem) {
    struct Case {
        std::uint32_t item, look;
        std::string piece;
    };
    for (const Case& c : {Case{kUpper, net::kNoWornItem, "upper_a.cps"}, Case{kUpper, kUpperLook, "upper_look.cps"},
                          Case{kUpper, 999, "upper_a.cps"}, Case{kUpper, kBroken, "upper_a.cps"}}) {
        net::CharacterLook look = dressed();
        look.worn[1] = {c.item, c.look, 0, 0};
        EXPECT_EQ(piece_in(build(look), 1), c.piece) << c.look;
    }
}

TEST_F(Assembly, UnknownUndrawnAndBrokenItemsKeepTheSlot) {
    LogLines logged;
    net::CharacterLook look = dressed();
    look.worn[1] = {999, net::kNoWornItem, 0, 0};
    look.worn[2] = {kBroken, net::kNoWornItem, 0, 0};
    look.worn[3] = {kUndrawn, net::kNoWornItem, 0, 0};
    look.worn[13] = {kMount, net::kNoWornItem, 0, 0};
    const skin::SkinnedModel m = build(look);
    EXPECT_EQ(piece_in(m, 1), "sm_body.cps");
    EXPECT_EQ(piece_in(m, 2), "sm_leg.cps");
    EXPECT_FALSE(m.pieces[3].filled);
    EXPECT_FALSE(m.pieces[9].filled);  // a vehicle is never drawn as a piece
    EXPECT_TRUE(logged.has("Hero: item 999/0 not in item.isf"));
    EXPECT_TRUE(logged.has("Hero: slot 2 wearing piece missing.cps not drawn"));
    // Item type 45 leaves even the enchant body slot as it was.
    EXPECT_EQ(piece_in(m, 19), "bs19.cps");
}

TEST_F(Assembly, OneHandedWeaponLeavesTheLeftHandAsTheFileHadIt) {
    net::CharacterLook look = dressed(1u << 2);  // ARCHER_W: the sample file holds a linked model in the left hand
    look.worn[5] = {kSword, net::kNoWornItem, 0, 0};
    const skin::SkinnedModel m = build(look);
    EXPECT_EQ(m.character->file_name, sample::kSampleFemaleChf);
    EXPECT_EQ(piece_in(m, 4), "sample_sword.cps");
    EXPECT_NE(m.attachments[5].model, nullptr);
}

TEST_F(Assembly, HairColourSizeAndSimpleWear) {
    net::CharacterLook look = dressed();
    look.hair = 1;
    look.hair_colour = 0x7FFF;
    look.worn[1] = {kUpper, net::kNoWornItem, 0, 0};
    for (float size : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        look.size_factor = size;
        const skin::SkinnedModel m = build(look);
        EXPECT_FLOAT_EQ(m.scale, 1.25f);
        EXPECT_EQ(piece_in(m, 7), "hair_lobby.cps");
        EXPECT_EQ(m.pieces[7].colours[0], 0xFFFFFFFFu);
    }
    look.size_factor = 1.1f;
    EXPECT_FLOAT_EQ(build(look).scale, 1.25f * 1.1f);

    // Simple form: the known upper item becomes the class's simple wear, the sword goes.
    look.worn[5] = {kSword, net::kNoWornItem, 0, 0};
    look.grades[1] = 10;
    const skin::SkinnedModel simple = build(look, true);
    EXPECT_EQ(piece_in(simple, 1), "upper_look.cps");
    EXPECT_EQ(simple.pieces[1].enchant_level, 0);
    EXPECT_FALSE(simple.pieces[17].filled);
}

std::vector<std::pair<std::string, std::size_t>> g_effect_calls;

TEST_F(Assembly, EffectSkinGoesOnThePieceSlotTheWearingFileDeclares) {
    g_effect_calls.clear();
    EffectSkinLoaders loaders;
    loaders.list = [](skin::SkinnedModel&, skin::ModelLibrary&, std::string_view name, std::size_t slot) {
        g_effect_calls.emplace_back(std::string(name), slot);
    };
    loaders.set = [](skin::SkinnedModel&, skin::ModelLibrary&, std::string_view name) {
        g_effect_calls.emplace_back(std::string(name), 99);
    };
    net::CharacterLook look = dressed();
    look.worn[1] = {kGlowing, net::kNoWornItem, 0, 0};
    look.worn[2] = {kUpper, net::kNoWornItem, 0, 0};  // no effect skin: no call
    ASSERT_TRUE(build_lobby_character(library, *rules_, *items_, look, loaders).has_value());
    EXPECT_EQ(g_effect_calls, (std::vector<std::pair<std::string, std::size_t>>{{"glow.effskin", 1}}));
}

TEST_F(Assembly, MissingCharacterFileGivesNoModel) {
    LogLines logged;
    rules::GameLogicData rules = *rules_;
    rules.classes.skin_files[0] = "nowhere.chf";
    EXPECT_FALSE(build_lobby_character(library, rules, *items_, dressed()).has_value());
    EXPECT_TRUE(logged.has("Hero: "));
    rules.classes.skin_files[0].clear();
    EXPECT_FALSE(build_lobby_character(library, rules, *items_, dressed()).has_value());
}

}  // namespace assembly_test
}  // namespace vanto::look
