#include "sample/sample_game.hpp"

#include <fmt/core.h>

#include <string>
#include <utility>

#include "platform/files.hpp"
#include "sample/sample_info.hpp"
#include "sample/sample_model.hpp"

namespace vanto::sample {

namespace sample_game_detail {

constexpr std::uint32_t id_of(std::uint16_t main, std::uint16_t sub) {
    return static_cast<std::uint32_t>(main) | (static_cast<std::uint32_t>(sub) << 16);
}
constexpr std::uint16_t main_of(std::uint32_t id) { return static_cast<std::uint16_t>(id & 0xFFFF); }
constexpr std::uint16_t sub_of(std::uint32_t id) { return static_cast<std::uint16_t>(id >> 16); }

static_assert(kSampleTwinBlade == id_of(4, 0) && kSampleTwinBladeLeft == id_of(4, 1) &&
              kSampleDancerBlade == id_of(4, 2) && kSampleBow == id_of(4, 3) && kSampleArrows == id_of(4, 4));
static_assert(kSampleTraderClass == id_of(3, 0) && kSampleCrierClass == id_of(4, 0));
static_assert(kSampleShove == id_of(0, 1) && kSampleSteady == id_of(0, 2) && kSampleRend == id_of(3, 0) &&
              kSampleRally == id_of(3, 1));

// The equipment kinds of the two hands.
constexpr std::uint32_t kRightHand = 5;
constexpr std::uint32_t kLeftHand = 6;
// Item types: weapons are gear; the arrows are ammunition.
constexpr std::uint32_t kWeaponItemType = 0;
constexpr std::uint32_t kArrowItemType = 1;
// Flag byte bit of the special weapon stance.
constexpr std::uint8_t kSpecialStanceFlag = 0x04;

}  // namespace sample_game_detail

const std::string_view kSampleGameItemStrings =
    "IN_004_000\tTwin Blade\r\nID_004_000\tOne of a pair; the other goes in the left hand.\r\n"
    "IN_004_001\tTwin Blade (left)\r\nID_004_001\tThe left-hand half of the pair.\r\n"
    "IN_004_002\tDancer's Blade\r\nID_004_002\tA light blade for a dancing stance.\r\n"
    "IN_004_003\tHunting Bow\r\nID_004_003\tShoots the arrows held in the left hand.\r\n"
    "IN_004_004\tArrows\r\nID_004_004\tA quiver of arrows for a bow.\r\n"
    "IN_004_005\tSilver Ring\r\nID_004_005\tA plain band.\r\n"
    "IN_004_006\tGold Ring\r\nID_004_006\tA heavier band.\r\n"
    "IN_004_007\tHeavy Blade\r\nID_004_007\tEvery skill swung with it costs 10 SP more.\r\n";
const std::string_view kSampleGameSkillStrings =
    "SN_000_001\tShove\r\nSD_000_001\tPushes an enemy back.\r\n"
    "SN_000_002\tSteady\r\nSD_000_002\tSteadies yourself or an ally.\r\n"
    "SN_003_000\tRend\r\nSD_003_000\tTears into an enemy.\r\n"
    "SN_003_001\tRally\r\nSD_003_001\tCalls anyone near to you.\r\n";
const std::string_view kSampleGameCrowStrings = "CN_003_000\tWandering Trader\r\nCN_004_000\tTown Crier\r\n";

void add_sample_game_items(std::vector<rules::ItemData>& items) {
    using namespace sample_game_detail;
    const auto weapon = [&](std::uint32_t id, std::uint32_t hand) -> rules::ItemData& {
        rules::ItemData& d = items.emplace_back();
        d.id = id;
        d.name_key = fmt::format("IN_{:03}_{:03}", main_of(id), sub_of(id));
        d.description_key = fmt::format("ID_{:03}_{:03}", main_of(id), sub_of(id));
        d.icon_sheet = "item_icon_sample.png";
        d.icon_col = sub_of(id);
        d.icon_row = main_of(id);
        d.item_type = kWeaponItemType;
        d.is_equipment = 1;
        d.equip_kind = hand;
        d.weapon_kind = 1;
        d.weapon_type = 1;
        d.damage_min = 6;
        d.damage_max = 9;
        d.req_level_min = 1;
        d.max_stack = 1;
        d.shop_price = 150;
        d.sell_price = 30;
        d.trade_flags = 3;
        for (auto& f : d.wear_files) f = "sample_sword.cps";
        return d;
    };
    weapon(kSampleTwinBlade, kRightHand);
    weapon(kSampleTwinBladeLeft, kLeftHand);
    rules::ItemData& dancer = weapon(kSampleDancerBlade, kRightHand);
    // Bits 0 and 1 give the pair value 9 whatever the left hand holds; bit 2
    // and the flag byte ask for the special stance of weapon class 1.
    dancer.weapon_class = 1;
    dancer.weapon_type = 4;
    dancer.weapon_flags = 0x7;
    dancer.stance_flags = kSpecialStanceFlag;
    dancer.damage_max = 14;
    // The bow launches what the left hand holds: arrows fly as a fireball and
    // burst at the target.
    rules::ItemData& bow = weapon(kSampleBow, kRightHand);
    bow.weapon_kind = 7;
    bow.weapon_class = 2;
    bow.ranged_kind = 7;
    rules::ItemData& arrows = weapon(kSampleArrows, kLeftHand);
    arrows.item_type = kArrowItemType;
    arrows.weapon_kind = 0;
    arrows.ammo_kind = 1;
    arrows.max_stack = 100;
    arrows.strike_effect = "fireball.egp";
    arrows.target_effect = "power_shock08.egp";
    for (auto& f : arrows.wear_files) f.clear();
    rules::ItemData& heavy = weapon(kSampleHeavyBlade, kRightHand);
    heavy.class_mask = 0xFFFFFFFFu;
    heavy.school_mask = 0xFFFFFFFFu;
    heavy.alignment = 2;
    heavy.skill_sp_surcharge = 10;
    for (std::uint32_t id : {kSampleSilverRing, kSampleGoldRing}) {
        rules::ItemData& ring = items.emplace_back();
        ring.id = id;
        ring.name_key = fmt::format("IN_{:03}_{:03}", main_of(id), sub_of(id));
        ring.description_key = fmt::format("ID_{:03}_{:03}", main_of(id), sub_of(id));
        ring.item_type = 0;
        ring.is_equipment = 1;
        ring.equip_kind = 8;
        ring.class_mask = 0xFFFFFFFFu;
        ring.school_mask = 0xFFFFFFFFu;
        ring.alignment = 2;
        ring.req_level_min = 1;
        ring.max_stack = 1;
        ring.shop_price = 40;
    }
}

void add_sample_game_skills(std::vector<rules::SkillData>& skills) {
    using namespace sample_game_detail;
    const auto add = [&](std::uint32_t id, std::uint32_t side, std::uint32_t mode) {
        rules::SkillData& s = skills.emplace_back();
        s.id = id;
        s.name_key = fmt::format("SN_{:03}_{:03}", main_of(id), sub_of(id));
        s.description_key = fmt::format("SD_{:03}_{:03}", main_of(id), sub_of(id));
        s.icon_sheet = kSampleSkillIconSheet;  // the one skill sheet the sample writes
        s.icon_col = sub_of(id);
        s.icon_row = main_of(id);
        s.level_count = 9;
        s.max_level = 9;
        s.sort_value = sub_of(id);
        s.target_side = side;
        s.target_mode = mode;
        s.learn_price = 250u * (1u + sub_of(id));
        for (std::size_t l = 0; l < rules::kSkillLevels; ++l) {
            s.levels[l].cooldown = 3.0f;
            s.levels[l].range = 15;
            s.levels[l].sp_cost = static_cast<std::uint16_t>(4 + l);
            s.learn[l].level = static_cast<std::uint32_t>(1 + 4 * l);
        }
    };
    add(kSampleShove, 1, 1);
    add(kSampleSteady, 0, 1);
    add(kSampleRend, 1, 1);
    add(kSampleRally, 2, 0);
}

void add_sample_game_crows(std::vector<rules::CrowData>& crows) {
    rules::CrowData& trader = crows.emplace_back();
    trader.id = kSampleTraderClass;
    trader.name_key = "CN_003_000";
    trader.kind = 2;  // a monster, yet talked to
    trader.level = 8;
    trader.chf_file = std::string(kSampleMaleChf);
    trader.walk_speed = 10.0f;
    trader.run_speed = 25.0f;
    trader.max_points = 300;
    trader.body_radius = 6;
    trader.talk_class = 2;
    rules::CrowData& crier = crows.emplace_back();
    crier.id = kSampleCrierClass;
    crier.name_key = "CN_004_000";
    crier.kind = 1;
    crier.level = 20;
    crier.chf_file = std::string(kSampleFemaleChf);
    crier.walk_speed = 9.0f;
    crier.run_speed = 18.0f;
    crier.max_points = 500;
    crier.body_radius = 0;  // readers take 8
    crier.talk_class = 1;
}

Result<void> write_sample_decorations(const std::filesystem::path& root, const data::DataKeys& keys) {
    struct Decoration {
        std::string_view file;
        std::vector<std::string> pieces, animations;
        float scale;
    };
    // The windmill turns with its first clip, as it has no standing one; the flag stands.
    const Decoration decorations[] = {
        {kSampleWindmillChf, {"", "sm_body.cps", "sm_leg.cps"}, {"sample_walk.ani", "sample_run.ani"}, 2.0f},
        {kSampleFlagChf, {"", "sm_body.cps"}, {"sample_stand.ani"}, 1.0f},
    };
    const std::filesystem::path folder = root / "data" / "skinobject";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return fail(fmt::format("{}: {}", folder.string(), ec.message()));
    for (const Decoration& d : decorations) {
        ChfSpec spec;
        spec.version = 0x200;
        spec.skeleton = std::string(kSampleSkeleton);
        spec.pieces = d.pieces;
        spec.animations = d.animations;
        spec.scale = d.scale;
        auto bytes = chf_file(spec, keys);
        if (!bytes) return fail(bytes.error().context(fmt::format("sample decoration {}", d.file)));
        if (auto r = platform::write_file_atomic(folder / std::string(d.file), *bytes); !r) return r;
    }
    return {};
}

}  // namespace vanto::sample
