// Vehicles: the vehicle file read by its versions and limits, and the vehicle
// model of a mounted player (base and chosen items, the stored kind, parts,
// colours, a wear file that is a plain piece, and every failure's warning).
#include "game/vehicle.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "game/characters.hpp"
#include "game/dispatch.hpp"
#include "game/movement.hpp"
#include "game/world_events.hpp"
#include "game_fixture.hpp"
#include "net/session.hpp"
#include "sample/sample_model.hpp"
#include "sample/sample_vehicle.hpp"
#include "skin/char.hpp"
#include "support/sample_client_root.hpp"
#include "support/scramble_helpers.hpp"
#include "support/world_messages.hpp"

namespace vanto::game {
namespace vehicle_test {

using sample::VcfSpec;

const data::DataKeys& keys() {
    static const data::DataKeys k = test::with_encode_tables({data::EncodeType::Container});
    return k;
}

Result<VehicleDef> read(const VcfSpec& spec, std::string_view name = "mount.vcf") {
    auto bytes = sample::vcf_file(spec, keys());
    EXPECT_TRUE(bytes.has_value());
    return read_vehicle_file(std::move(*bytes), name, keys());
}

VcfSpec spec(std::uint32_t version) {
    VcfSpec s;
    s.version = version;
    s.skin = "mount_skeleton.x";
    s.pieces = {std::nullopt, std::string("body.cps")};
    s.animations = {"stand.ani"};
    s.scale = 1.5f;
    s.text = "Spine";
    return s;
}

// Versions: 0x100 to 0x103 and 0x200 are read (0x200 unscrambled first, so
// its skin name comes out whole); the rest is refused with the version in hex.
TEST(VehicleFile, Versions) {
    struct Case {
        std::uint32_t version;
        std::string error;
    };
    const Case cases[] = {{0x100, ""},
                          {0x103, ""},
                          {0x200, ""},
                          {0x104, "mount.vcf: unsupported vehicle version 0x104"},
                          {0x1FF, "mount.vcf: unsupported vehicle version 0x1ff"},
                          {0xFF, "mount.vcf: unsupported vehicle version 0xff"},
                          {0x201, "mount.vcf: unsupported vehicle version 0x201"}};
    for (const Case& c : cases) {
        const auto def = read(spec(c.version));
        if (c.error.empty()) {
            ASSERT_TRUE(def.has_value()) << std::hex << c.version << ": " << def.error().full();
            EXPECT_EQ(def->record.skeleton_name, "mount_skeleton.x") << std::hex << c.version;
            EXPECT_EQ(def->record.piece_files[1], "body.cps");
            EXPECT_EQ(def->record.scale, 1.5f);
            EXPECT_EQ(def->text, "Spine");
        } else {
            ASSERT_FALSE(def.has_value()) << std::hex << c.version;
            EXPECT_EQ(def.error().message, c.error);
        }
    }
    // Without the container table a scrambled file cannot be read at all.
    auto bytes = sample::vcf_file(spec(0x200), keys());
    EXPECT_FALSE(read_vehicle_file(std::move(*bytes), "mount.vcf", data::DataKeys{}).has_value());
}

TEST(VehicleFile, PieceAndAnimationLists) {
    VcfSpec s = spec(0x103);
    s.pieces.clear();
    for (int i = 0; i < 27; ++i) s.pieces.push_back(fmt::format("p{}.cps", i));
    s.pieces[3].reset();  // not present: an empty slot
    s.animations = {"run.cfg.bin", "Stand.ANI", "plain"};
    const auto def = read(s);
    ASSERT_TRUE(def.has_value()) << def.error().full();
    EXPECT_EQ(def->record.piece_files.size(), skin::kChfPieceSlots);
    EXPECT_EQ(def->record.piece_files[0], "p0.cps");
    EXPECT_EQ(def->record.piece_files[3], "");
    EXPECT_EQ(def->record.piece_files[25], "p25.cps");
    EXPECT_EQ(def->record.animation_names, (std::vector<std::string>{"run.x", "Stand.x", "plain.x"}));
}

// Counts past their limits are refused before anything is read for them.
TEST(VehicleFile, Limits) {
    struct Case {
        VcfSpec spec;
        std::string error;
    };
    VcfSpec pieces = spec(0x103);
    pieces.pieces.assign(300, std::nullopt);
    VcfSpec at_limit = spec(0x200);
    at_limit.pieces.assign(256, std::nullopt);
    VcfSpec animations = spec(0x103);
    animations.animation_count = 4097;
    VcfSpec bones = spec(0x102);
    bones.bone_scales = 4097;
    VcfSpec many_bones = spec(0x102);
    many_bones.bone_scales = 3;
    const Case cases[] = {{pieces, "mount.vcf: excessive piece count"},
                          {at_limit, ""},
                          {animations, "mount.vcf: excessive animation count"},
                          {bones, "mount.vcf: excessive bone scales"},
                          {many_bones, ""}};
    for (const Case& c : cases) {
        const auto def = read(c.spec);
        if (c.error.empty()) {
            EXPECT_TRUE(def.has_value()) << def.error().full();
        } else {
            ASSERT_FALSE(def.has_value()) << c.error;
            EXPECT_EQ(def.error().message, c.error);
        }
    }
}

TEST(VehicleFile, SizesBoxAndSeat) {
    VcfSpec scrambled = spec(0x200);
    scrambled.height = 30;
    scrambled.radius = 9;
    scrambled.flag = 1;
    scrambled.transform = {1, 2, 3, 0.1f, 0.2f, 0.3f, -2, 0.5f, -1};
    auto def = read(scrambled);
    ASSERT_TRUE(def.has_value()) << def.error().full();
    EXPECT_EQ(def->record.height, 30.0f);
    EXPECT_EQ(def->record.radius, 9.0f);
    EXPECT_TRUE(def->record.flag);
    EXPECT_EQ(def->transform.offset, (std::array<float, 3>{1, 2, 3}));
    EXPECT_EQ(def->transform.rotation, (std::array<float, 3>{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(def->transform.scale, (std::array<float, 3>{2, 0.5f, 1}));

    // The plain versions' tail has no scale; the box is optional.
    VcfSpec plain = spec(0x101);
    plain.transform = {4, 5, 6, 0, 1, 0, 9, 9, 9};
    plain.box_max = {1, 2, 3};
    plain.box_min = {-1, 0, -3};
    def = read(plain);
    ASSERT_TRUE(def.has_value()) << def.error().full();
    EXPECT_EQ(def->transform.offset, (std::array<float, 3>{4, 5, 6}));
    EXPECT_EQ(def->transform.scale, (std::array<float, 3>{1, 1, 1}));
    EXPECT_EQ(def->record.box_max[1], 2.0f);
    EXPECT_EQ(def->text, "Spine");

    // No extra block: the defaults.
    VcfSpec bare = spec(0x100);
    bare.extra = false;
    def = read(bare);
    ASSERT_TRUE(def.has_value()) << def.error().full();
    EXPECT_EQ(def->record.height, 20.0f);
    EXPECT_EQ(def->record.radius, 7.0f);
    EXPECT_EQ(def->record.box_min[0], -7.0f);
    EXPECT_EQ(def->text, "");
}

TEST(VehicleFile, ACutFileFailsWithItsName) {
    auto bytes = sample::vcf_file(spec(0x103), keys());
    ASSERT_TRUE(bytes.has_value());
    for (std::size_t cut : {std::size_t{130}, std::size_t{140}, bytes->size() - 3}) {
        std::vector<std::uint8_t> part(bytes->begin(), bytes->begin() + static_cast<std::ptrdiff_t>(cut));
        const auto def = read_vehicle_file(std::move(part), "cut.vcf", keys());
        ASSERT_FALSE(def.has_value()) << cut;
        EXPECT_EQ(def.error().message.rfind("cut.vcf", 0), 0u) << def.error().message;
    }
}

// Channels of 5 bits times 8.225806 in single precision: 31 gives 255.
TEST(VehicleColour, FiveBitChannels) {
    const std::pair<std::uint16_t, std::uint32_t> cases[] = {
        {0x7FFF, 0xFFFFFFFFu}, {0x0000, 0xFF000000u}, {0xFFFF, 0xFFFFFFFFu}, {0x7C00, 0xFFFF0000u},
        {0x03E0, 0xFF00FF00u}, {0x001F, 0xFF0000FFu}, {0x0421, 0xFF080808u}, {0x8000, 0xFF000000u}};
    for (const auto& [in, out] : cases) EXPECT_EQ(vehicle_colour(in), out) << std::hex << in;
}

// -- The vehicle model ------------------------------------------------------------------

constexpr std::uint32_t kMount = 100;        // kind 1, parts index 2, "Bike.VCF"
constexpr std::uint32_t kKind2Mount = 101;   // kind 2, parts index 2, "bike.vcf"
constexpr std::uint32_t kPlainMount = 102;   // no vehicle data, "bike.vcf"
constexpr std::uint32_t kPieceMount = 103;   // "sm_leg.cps": worn as a piece
constexpr std::uint32_t kLegPart = 104;      // part: "sm_leg.cps" at index 2
constexpr std::uint32_t kHeadPart = 105;     // part: "head02.cps" at index 2
constexpr std::uint32_t kNoFileMount = 106;  // no wear file for the class

rules::ItemData item(std::uint32_t id, std::string_view wear, std::optional<rules::ItemVehicle> vehicle) {
    rules::ItemData d;
    d.id = id;
    for (auto& f : d.wear_files) f = std::string(wear);
    d.vehicle = vehicle;
    return d;
}

class VehicleModel : public ::testing::Test {
protected:
    static test::SampleClientRoot& root() {
        static test::SampleClientRoot r;
        static const bool written = [] {
            const auto folder = r.path() / "data" / "skinobject";
            VcfSpec s;
            s.version = 0x103;
            s.skin = std::string(sample::kSampleSkeleton);
            s.pieces = {std::nullopt, std::string("sm_body.cps")};
            s.animations = {"sample_stand.ani"};
            s.text = "Spine";
            write(folder / "bike.vcf", sample::vcf_file(s, r.keys()));
            s.version = 0x104;
            write(folder / "broken.vcf", sample::vcf_file(s, r.keys()));
            return true;
        }();
        (void)written;
        return r;
    }
    static void write(const std::filesystem::path& p, const Result<std::vector<std::uint8_t>>& bytes) {
        ASSERT_TRUE(bytes.has_value());
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()),
                                                 static_cast<std::streamsize>(bytes->size()));
    }

    skin::ModelLibrary library = root().library();
    rules::ItemTable items;
    FieldPlayer rider;

    void SetUp() override {
        items.insert(kMount, item(kMount, "Bike.VCF", rules::ItemVehicle{1, 2}));
        items.insert(kKind2Mount, item(kKind2Mount, "bike.vcf", rules::ItemVehicle{2, 2}));
        items.insert(kPlainMount, item(kPlainMount, "bike.vcf", std::nullopt));
        items.insert(kPieceMount, item(kPieceMount, "sm_leg.cps", std::nullopt));
        rules::ItemData leg = item(kLegPart, "", std::nullopt);
        leg.wear_files[2] = "sm_leg.cps";
        items.insert(kLegPart, leg);
        rules::ItemData head = item(kHeadPart, "", std::nullopt);
        head.wear_files[2] = "head02.cps";
        items.insert(kHeadPart, head);
        items.insert(kNoFileMount, item(kNoFileMount, "", rules::ItemVehicle{1, 0}));
        auto model = skin::load_chf_character(library, sample::kSampleMaleChf);
        ASSERT_TRUE(model.has_value()) << model.error().full();
        rider = spawn_character_model(std::move(*model), {}, {0, 0, 1}, 10, 20, "Ann");
        rider.look.emplace();
        rider.look->worn.resize(14);
        rider.look->worn[kVehicleEquipEntry].item_id = kMount;
        rider.look->class_flags = 1;
        rider.mounted = 1;
        rider.vehicle_colours.fill(0x7FFF);
    }
};

TEST_F(VehicleModel, TheBaseItemWithItsPartsAndColours) {
    rider.vehicle_parts[0].item_id = 0x999;  // unknown: the base item is used
    rider.vehicle_parts[1].item_id = kLegPart;
    rider.vehicle_parts[2].item_id = kHeadPart;
    rider.vehicle_colours[0] = 0x7C00;
    rider.vehicle_colours[1] = 0x0000;
    rider.vehicle_colours[3] = 0x001F;  // slot 2, second colour
    build_vehicle_model(rider, library, items);
    ASSERT_TRUE(rider.vehicle.has_value());
    EXPECT_EQ(rider.vehicle_as_piece, 0);
    EXPECT_EQ(rider.vehicle_type, 1u);
    EXPECT_EQ(rider.vehicle_variant, 2u);
    EXPECT_EQ(rider.vehicle_seat.bone, "Spine");
    const skin::SkinnedModel& v = *rider.vehicle;
    // The parts' pieces sit in the slots their files name.
    int filled = 0;
    for (const auto& p : v.pieces) filled += p.filled;
    EXPECT_EQ(filled, 3);
    ASSERT_TRUE(v.pieces[1].filled);
    EXPECT_EQ(v.pieces[1].colours[0], 0xFFFF0000u);
    EXPECT_EQ(v.pieces[1].colours[1], 0xFF000000u);
    ASSERT_TRUE(v.pieces[2].filled);  // the leg part
    EXPECT_EQ(v.pieces[2].colours[1], 0xFF0000FFu);
    for (std::size_t slot = 7; slot < skin::kPieceSlotCount; ++slot)
        EXPECT_FALSE(v.pieces[slot].colours[0].has_value()) << slot;

    // A rebuild after dismounting leaves no vehicle.
    rider.mounted = 0;
    build_vehicle_model(rider, library, items);
    EXPECT_FALSE(rider.vehicle.has_value());
    EXPECT_EQ(rider.vehicle_seat.bone, "");
}

// The first part, when known, is the chosen item: its file and its kind's
// colours; the stored kind comes from the base item unless overridden below 4.
TEST_F(VehicleModel, ChosenItemStoredKindAndOverride) {
    struct Case {
        std::uint32_t first_part;
        std::uint32_t kind_override;
        std::uint32_t stored_kind;
        bool every_piece_coloured;  // kinds 2 and 3
    };
    const Case cases[] = {{0xFFFFFFFFu, 0xFFFFFFFFu, 1, false},
                          {kKind2Mount, 0xFFFFFFFFu, 1, true},
                          {kKind2Mount, 0, 0, true},
                          {0xFFFFFFFFu, 5, 1, false},
                          {0xFFFFFFFFu, 3, 3, false}};
    for (const Case& c : cases) {
        rider.vehicle_parts[0].item_id = c.first_part;
        rider.vehicle_kind_override = c.kind_override;
        rider.vehicle_colours[0] = 0x7C00;
        build_vehicle_model(rider, library, items);
        ASSERT_TRUE(rider.vehicle.has_value()) << c.first_part;
        EXPECT_EQ(rider.vehicle_type, c.stored_kind) << c.first_part << " " << c.kind_override;
        // Slot 1 (the body) is coloured either way: by kind 1 (colours 0, 1)
        // or kinds 2 and 3 (colours 0, 1 on every piece).
        EXPECT_EQ(rider.vehicle->pieces[1].colours[0], 0xFFFF0000u);
    }
    // The base item without vehicle data: the chosen item's kind is stored.
    rider.vehicle_parts[0].item_id = kKind2Mount;
    rider.vehicle_kind_override = 0xFFFFFFFFu;
    rider.look->worn[kVehicleEquipEntry].item_id = kPlainMount;
    build_vehicle_model(rider, library, items);
    ASSERT_TRUE(rider.vehicle.has_value());
    EXPECT_EQ(rider.vehicle_type, 2u);
    // The override item replaces the worn one.
    rider.vehicle_parts[0].item_id = 0xFFFFFFFFu;
    rider.vehicle_item_override = kMount;
    build_vehicle_model(rider, library, items);
    ASSERT_TRUE(rider.vehicle.has_value());
    EXPECT_EQ(rider.vehicle_type, 1u);
}

TEST_F(VehicleModel, NoVehicle) {
    struct Case {
        const char* what;
        std::function<void(FieldPlayer&)> change;
    };
    const Case cases[] = {
        {"13 entries", [](FieldPlayer& p) { p.look->worn.resize(13); }},
        {"not mounted", [](FieldPlayer& p) { p.mounted = 0; }},
        {"mounted flag 2", [](FieldPlayer& p) { p.mounted = 2; }},
        {"no look", [](FieldPlayer& p) { p.look.reset(); }},
        {"unknown item", [](FieldPlayer& p) { p.look->worn[kVehicleEquipEntry].item_id = 0x777; }},
        {"no file for the class", [](FieldPlayer& p) { p.look->worn[kVehicleEquipEntry].item_id = kNoFileMount; }},
    };
    for (const Case& c : cases) {
        SetUp();
        c.change(rider);
        build_vehicle_model(rider, library, items);
        EXPECT_FALSE(rider.vehicle.has_value()) << c.what;
        EXPECT_EQ(rider.vehicle_as_piece, 0) << c.what;
    }
}

// A wear file that is no vehicle file dresses the rider instead.
TEST_F(VehicleModel, APieceIsWornByTheRider) {
    rider.model->pieces[2] = {};
    rider.look->worn[kVehicleEquipEntry].item_id = kPieceMount;
    build_vehicle_model(rider, library, items);
    EXPECT_FALSE(rider.vehicle.has_value());
    EXPECT_EQ(rider.vehicle_as_piece, 1);
    EXPECT_TRUE(rider.model->pieces[2].filled);
}

TEST_F(VehicleModel, FailuresWarnWithTheLabelAndFile) {
    struct Case {
        std::string wear;
        bool no_folder;
        std::string line;
    };
    const Case cases[] = {
        {"../bike.vcf", false, "Ann vehicle ../bike.vcf: vehicle file"},
        {"/etc/bike.vcf", false, "Ann vehicle /etc/bike.vcf: vehicle file"},
        {"sub\\bike.vcf", false, "Ann vehicle sub\\bike.vcf: vehicle file"},
        {"missing.vcf", false, "Ann vehicle missing.vcf: vehicle file"},
        {"BROKEN.vcf", false, "Ann vehicle BROKEN.vcf: BROKEN.vcf: unsupported vehicle version 0x104"},
        {"bike.vcf", true, "Ann vehicle bike.vcf: skinobject directory"},
    };
    for (const Case& c : cases) {
        test_fixture::LogCapture log("warn");
        items.insert(kMount, item(kMount, c.wear, rules::ItemVehicle{1, 2}));
        if (c.no_folder) library.skin_object_folder.reset();
        build_vehicle_model(rider, library, items);
        EXPECT_FALSE(rider.vehicle.has_value()) << c.wear;
        EXPECT_EQ(log.count(c.line), 1) << c.line;
    }
}

// A mounted player the field server brings into view rides the sample mount.
TEST(VehicleRoad, AMountedPlayerAppearsOnItsVehicle) {
    auto state = test_fixture::build_stage(test_fixture::join_on(test_fixture::kListedMap));
    net::NetSession session = net::make_session({});
    const auto message =
        test::world::player_appear({.id = 501, .map_id = test_fixture::kListedMap, .name = "Rider", .mounted = 1,
                                    .vehicle_item = sample::kSampleVehicleItem});
    session.decoders.decode(session, message);
    for (net::Event& e : net::take_events(session)) dispatch_game_event(*state, std::move(e));
    ASSERT_TRUE(state->player_map.contains(501));
    const FieldPlayer& p = state->player_map.at(501);
    ASSERT_TRUE(p.vehicle.has_value());
    EXPECT_EQ(p.vehicle_type, 1u);
    EXPECT_EQ(p.vehicle_variant, sample::kSampleVehiclePartsIndex);
    EXPECT_EQ(p.vehicle_seat.bone, sample::kSampleSeatBone);
}

// -- The vehicle parts' speed bonus ------------------------------------------------------

constexpr std::uint32_t kBonusMount = 300;
constexpr std::uint32_t kOtherMount = 301;
constexpr std::uint32_t kQuietMount = 302;  // the no-part-bonus byte set
constexpr std::uint32_t kFirstPart = 310;   // add-ons 1.5 (pair 1) and 10 (pair 6)
constexpr std::uint32_t kSecondPart = 311;  // add-on 2.25 (pair 3)
constexpr std::uint32_t kIdlePart = 312;    // add-ons, but not counting for speed

struct ShownOptions : RandomOptionValues {
    float shown = 0;
    float random_option_display_value(std::uint8_t, std::int16_t) const override { return shown; }
};

class VehicleBonus : public ::testing::Test {
protected:
    GameState state;
    std::shared_ptr<rules::GameLogicData> logic = std::make_shared<rules::GameLogicData>();
    ShownOptions options;

    void SetUp() override {
        rules::ItemData mount;
        logic->items.insert(kBonusMount, mount);
        logic->items.insert(kOtherMount, mount);
        mount.no_part_bonus = 1;
        logic->items.insert(kQuietMount, mount);
        rules::ItemData first;
        first.vehicle_part_flags = kPartCountsForSpeed;
        first.vehicle_part_addons[0] = {kAddonMoveSpeed, 1.5f};
        first.vehicle_part_addons[1] = {9, 4.0f};  // another kind
        first.vehicle_part_addons[5] = {kAddonMoveSpeed, 10.0f};
        first.addon_block[0] = {kAddonMoveSpeed, 50.0f};  // the item's own block is not the part's
        logic->items.insert(kFirstPart, first);
        rules::ItemData second;
        second.vehicle_part_flags = kPartCountsForSpeed | 0x80;
        second.vehicle_part_addons[2] = {kAddonMoveSpeed, 2.25f};
        logic->items.insert(kSecondPart, second);
        rules::ItemData idle = first;
        idle.vehicle_part_flags = 0x80;
        logic->items.insert(kIdlePart, idle);
        state.logic = logic;
        state.inventory.equip_slots.assign(kEquipSlots, net::empty_item_record());
        state.own_actor.mounted = 1;
        state.own_actor.vehicle_item_override = kBonusMount;
        state.own_actor.vehicle_parts[0].item_id = kFirstPart;
        state.own_actor.vehicle_parts[1].item_id = kSecondPart;
        state.services.offer<RandomOptionValues>(&options, "test");
    }
    SpeedOffsets bonus() { return vehicle_parts_speed_bonus(state, state.own_actor); }
};

TEST_F(VehicleBonus, TheVehicleItemDecidesWhetherPartsCount) {
    struct Case {
        const char* what;
        std::uint32_t first_id, worn_id;
        std::uint8_t mounted;
        bool counts;
    } cases[] = {
        {"the first id", kBonusMount, net::kNoItem, 1, true},
        {"found only by the second id", 0x999, kOtherMount, 1, true},
        {"missing from the item table", 0x999, 0x998, 1, false},
        {"the no-part-bonus byte", kQuietMount, net::kNoItem, 1, false},
        {"not riding", kBonusMount, net::kNoItem, 0, false},
    };
    for (const Case& c : cases) {
        state.own_actor.vehicle_item_override = c.first_id;
        state.inventory.equip_slots[kVehicleSlot].item_id = c.worn_id;
        state.own_actor.mounted = c.mounted;
        const SpeedOffsets o = bonus();
        EXPECT_EQ(o.flat, c.counts ? 3.75f : 0.0f) << c.what;
        EXPECT_EQ(o.scaled, c.counts ? 10.0f : 0.0f) << c.what;
    }
}

TEST_F(VehicleBonus, PartsAndTheSixthPairsOption) {
    EXPECT_EQ(bonus().flat, 3.75f);  // 1.5 + 2.25
    state.own_actor.vehicle_parts[1].item_id = kIdlePart;
    EXPECT_EQ(bonus().flat, 1.5f);  // without the counts-for-speed bit nothing
    EXPECT_EQ(bonus().scaled, 10.0f);
    auto& opts = state.own_actor.vehicle_parts[0].options;
    opts[1] = {kOptionSpeedScale, 7};
    opts[2] = {kOptionSpeedScale, 8};  // only the first kind-17 option counts
    options.shown = 20;
    EXPECT_EQ(bonus().scaled, 12.0f);  // 10 x 120 x 0.01
    options.shown = 0;
    EXPECT_EQ(bonus().scaled, 10.0f);
    state.logic = std::make_shared<rules::GameLogicData>();  // an empty item table
    EXPECT_EQ(bonus().flat, 0.0f);
}

// The speed the game tick gives a riding character includes both bonuses.
TEST_F(VehicleBonus, TheOwnSpeedFactorIncludesBoth) {
    state.own_actor.speeds = {5.0f, 10.0f};
    state.inventory.equip_slots[kVehicleSlot].item_id = kBonusMount;
    // The parts' sums join the vehicle's own speed add-ons (flat 0.5, scaled 1).
    logic->items.insert(kBonusMount, [] {
        rules::ItemData mount;
        mount.is_equipment = 1;
        mount.addon_block[0] = {kAddonMoveSpeed, 0.5f};
        mount.addon_block[5] = {kAddonMoveSpeed, 1.0f};
        return mount;
    }());
    EXPECT_NEAR(own_speed_factor(state), 1.0f + (0.5f + 3.75f) + (1.0f + 10.0f) / 10.0f, 1e-5);
}

}  // namespace vehicle_test
}  // namespace vanto::game
