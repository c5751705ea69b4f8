// Effect skins: the registry, application under keys (whole model, one slot,
// through an attached weapon), refresh of timed states, and the per-frame
// evaluation of fades, tints and afterimage trails of one piece.
#include "skin/effskin.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "platform/log.hpp"
#include "skin/abl.hpp"
#include "support/client_root.hpp"
#include "support/serial_writer.hpp"

namespace vanto::skin {
namespace effskin_test {

using Bytes = std::vector<std::uint8_t>;

struct PayloadWriter {
    Bytes b;
    PayloadWriter& u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    PayloadWriter& f32(float v) { return u32(std::bit_cast<std::uint32_t>(v)); }
};

data::PieceEffect record(std::uint32_t kind, std::uint32_t version, Bytes payload) {
    return data::PieceEffect{kind, version, std::move(payload)};
}

// A single-bundle effect-skin file for piece slot `slot`.
Bytes effskin_file(std::uint32_t slot, const std::vector<data::PieceEffect>& records) {
    test::SerialWriter w;
    w.u32(slot).u32(static_cast<std::uint32_t>(records.size()));
    for (const auto& r : records) {
        w.u32(static_cast<std::uint32_t>(12 + r.data.size()));
        w.u32(r.kind).u32(r.version).u32(static_cast<std::uint32_t>(r.data.size())).bytes(r.data);
    }
    return w.take();
}

data::PieceEffect fade_100() { return record(10, 0x100, {}); }

struct Fixture : testing::Test {
    test::ClientRoot root;
    ModelLibrary library;
    SkinnedModel model;
    void SetUp() override {
        root.make_folder("data/effect/char");
        library.effect_char_folder = root.path() / "data" / "effect" / "char";
        model.pieces[2].filled = true;
        model.pieces[6].filled = true;
    }
    void write(std::string_view name, const Bytes& bytes) { root.write(std::string("data/effect/char/") + std::string(name), bytes); }
};

using EffectSkinLoad = Fixture;

TEST_F(EffectSkinLoad, CapitalisedNameRegistersLowerCaseAndAppliesItemKey) {
    write("glow.effskin", effskin_file(2, {fade_100()}));
    load_effskin_set(model, library, "GLOW.EFFSKIN");
    EXPECT_TRUE(library.effect_skins.contains("glow.effskin"));
    ASSERT_EQ(model.effect_skins.size(), 1u);
    EXPECT_EQ(model.effect_skins.begin()->first, "item/glow.effskin");
    ASSERT_EQ(model.skin_records[2].size(), 1u);
    EXPECT_EQ(model.skin_records[2][0].kind, 10u);
}

TEST_F(EffectSkinLoad, ArrayFilesAreRefusedByEveryLoader) {
    write("two.effskin_a", effskin_file(2, {fade_100()}));
    log::Capture capture(log::Level::debug);
    load_effskin_set(model, library, "two.effskin_a");
    load_effskin_list(model, library, "two.effskin_a", 2);
    load_effskin_file(model, library, "skill/x", "Two.EffSkin_A", 1);
    EXPECT_TRUE(model.effect_skins.empty());
    EXPECT_TRUE(library.effect_skins.empty());
}

TEST_F(EffectSkinLoad, ListOnEmptySlotGoesToEveryPieceOfTheAttachedWeapon) {
    write("edge.effskin", effskin_file(0, {fade_100(), record(4, 0x101, PayloadWriter{}.f32(9).f32(1).f32(0).f32(0).b)}));
    auto weapon = std::make_unique<SkinnedModel>();
    weapon->pieces[0].filled = true;
    weapon->pieces[3].filled = true;
    model.attachments[4].model = std::move(weapon);
    model.attachments[4].link = std::make_shared<AttachedBoneLink>();
    load_effskin_list(model, library, "Edge.effskin", 4);
    EXPECT_TRUE(model.effect_skins.empty());
    const SkinnedModel& w = *model.attachments[4].model;
    ASSERT_EQ(w.effect_skins.size(), 2u);
    EXPECT_TRUE(w.effect_skins.contains("item/0/edge.effskin"));
    EXPECT_TRUE(w.effect_skins.contains("item/3/edge.effskin"));
    EXPECT_EQ(w.skin_records[0].size(), 2u);
    EXPECT_EQ(w.skin_records[3].size(), 2u);
}

TEST_F(EffectSkinLoad, ListOnOccupiedSlotAndFallbackToWholeModel) {
    write("edge.effskin", effskin_file(6, {fade_100()}));
    load_effskin_list(model, library, "edge.effskin", 2);
    ASSERT_TRUE(model.effect_skins.contains("item/2/edge.effskin"));
    EXPECT_EQ(model.skin_records[2].size(), 1u);
    EXPECT_TRUE(model.skin_records[6].empty());
    load_effskin_list(model, library, "edge.effskin", 9);  // empty, no attachment
    EXPECT_TRUE(model.effect_skins.contains("item/edge.effskin"));
    EXPECT_EQ(model.skin_records[6].size(), 1u);
    load_effskin_list(model, library, "edge.effskin", kPieceSlotCount);
    EXPECT_EQ(model.effect_skins.size(), 2u);
}

TEST_F(EffectSkinLoad, TimedKeyAppliedTwiceKeepsOneStateWithFreshLifetime) {
    write("burn.effskin", effskin_file(2, {fade_100()}));
    load_effskin_file(model, library, "skill/burn", "burn.effskin", 1);
    model.effect_skins.at("skill/burn").lifetime = 0.5f;
    model.effect_skins.at("skill/burn").elapsed = 1.25f;
    load_effskin_file(model, library, "skill/burn", "burn.effskin", 1);
    ASSERT_EQ(model.effect_skins.size(), 1u);
    const EffectSkinState& s = model.effect_skins.at("skill/burn");
    EXPECT_EQ(s.timed, 1u);
    EXPECT_FLOAT_EQ(s.lifetime, 2.0f);
    EXPECT_FLOAT_EQ(s.elapsed, 1.25f);  // a refresh keeps the running time
}

TEST_F(EffectSkinLoad, MissingFileIsLookedForOnceAndBrokenFileWarnsOnce) {
    {
        log::Capture capture(log::Level::warn);
        load_effskin_set(model, library, "late.effskin");
        EXPECT_TRUE(capture.lines().empty());
    }
    write("late.effskin", effskin_file(2, {fade_100()}));
    load_effskin_set(model, library, "late.effskin");  // refresh of the key
    SkinnedModel other;
    other.pieces[2].filled = true;
    load_effskin_set(other, library, "late.effskin");
    EXPECT_TRUE(other.skin_records[2].empty()) << "the empty registry entry is kept";

    write("bad.effskin", Bytes{1, 2, 3});
    log::Capture capture(log::Level::warn);
    load_effskin_set(model, library, "bad.effskin");
    load_effskin_set(other, library, "bad.effskin");
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("character effect bad.effskin: bad.effskin:"));
}

TEST_F(EffectSkinLoad, ResetEffectSkinRestartsAndReplacesFiniteParameters) {
    write("burn.effskin", effskin_file(2, {fade_100()}));
    load_effskin_file(model, library, "skill/burn", "burn.effskin", 1);
    EffectSkinState& s = model.effect_skins.at("skill/burn");
    s.elapsed = 2.5f;
    s.disabled.insert({2, 0});
    reset_skin_effects(model);
    EXPECT_TRUE(model.skin_records[2].empty());
    EXPECT_TRUE(reset_effect_skin(model, "skill/burn", std::array<float, 3>{0.5f, NAN, 1}));
    EXPECT_FLOAT_EQ(s.elapsed, 0.0f);
    EXPECT_EQ(s.parameters, (std::array<float, 3>{1, 0, 0}));
    EXPECT_EQ(model.skin_records[2].size(), 1u);
    EXPECT_TRUE(reset_effect_skin(model, "skill/burn", std::array<float, 3>{0.5f, 0.25f, 1}));
    EXPECT_EQ(s.parameters, (std::array<float, 3>{0.5f, 0.25f, 1}));
    EXPECT_FALSE(reset_effect_skin(model, "skill/none"));
}

// Removing a key takes it off the model and every attached model, each
// rebuilding its lists; a key no model has leaves every list as it was.
TEST_F(EffectSkinLoad, RemoveEffectSkinByNameOnTheModelAndItsAttachments) {
    write("burn.effskin", effskin_file(2, {fade_100()}));
    write("edge.effskin", effskin_file(0, {fade_100(), fade_100()}));
    auto weapon = std::make_unique<SkinnedModel>();
    weapon->pieces[0].filled = true;
    model.attachments[4].model = std::move(weapon);
    load_effskin_file(model, library, "skill/burn", "burn.effskin", 1);
    load_effskin_file(*model.attachments[4].model, library, "skill/burn", "edge.effskin", 1);
    load_effskin_file(model, library, "skill/stay", "burn.effskin", 1);
    const SkinnedModel& w = *model.attachments[4].model;
    ASSERT_EQ(model.skin_records[2].size(), 2u);
    ASSERT_EQ(w.skin_records[0].size(), 2u);
    const std::uint64_t generation = model.skin_records_generation;

    EXPECT_FALSE(remove_effect_skin(model, "skill/none"));
    EXPECT_EQ(model.skin_records[2].size(), 2u);
    EXPECT_EQ(w.skin_records[0].size(), 2u);
    EXPECT_EQ(model.skin_records_generation, generation);

    EXPECT_TRUE(remove_effect_skin(model, "skill/burn"));
    EXPECT_FALSE(model.effect_skins.contains("skill/burn"));
    EXPECT_TRUE(model.effect_skins.contains("skill/stay"));
    EXPECT_EQ(model.skin_records[2].size(), 1u);
    EXPECT_TRUE(w.effect_skins.empty());
    EXPECT_TRUE(w.skin_records[0].empty());
}

// Two skins that bind one piece append their records in the order of their
// names, whatever the order they came in.
TEST_F(EffectSkinLoad, SkinsOnOnePieceAppendInNameOrder) {
    const data::PieceEffect tint = record(4, 0x101, PayloadWriter{}.f32(9).f32(1).f32(0).f32(0).b);
    write("fade.effskin", effskin_file(2, {fade_100()}));
    write("tint.effskin", effskin_file(2, {tint}));
    load_effskin_file(model, library, "skill/b", "fade.effskin", 0);
    load_effskin_file(model, library, "skill/a", "tint.effskin", 0);
    ASSERT_EQ(model.skin_records[2].size(), 2u);
    EXPECT_EQ(model.skin_records[2][0].kind, 4u);   // "skill/a" first
    EXPECT_EQ(model.skin_records[2][1].kind, 10u);  // then "skill/b"
}

// ---- evaluation ----

// The afterimages one evaluation adds, in a list of their own.
std::vector<MeshDrawRecord> afterimages_of(SkinnedModel& model, std::size_t slot, MeshDrawRecord& item) {
    std::vector<MeshDrawRecord> out;
    MeshRecordStore store;
    evaluate_effect_skins(model, slot, item, {out, store});
    return out;
}

struct Evaluation : testing::Test {
    SkinnedModel model;
    EffectSkinState& add(std::string key, std::vector<data::PieceEffect> records, std::size_t slot = 2) {
        EffectSkinState s;
        s.key = key;
        s.piece_records.emplace_back(slot, std::move(records));
        auto& st = model.effect_skins[key] = std::move(s);
        reset_skin_effects(model);
        return st;
    }
    MeshDrawRecord evaluate(std::vector<MeshDrawRecord>* ghosts = nullptr) {
        MeshDrawRecord item;
        item.origin = 2;
        auto g = afterimages_of(model, 2, item);
        if (ghosts) *ghosts = std::move(g);
        return item;
    }
    // A clip whose frame number is the time in ticks / 160.
    void set_frame(std::uint32_t frame) {
        if (model.clips.empty()) {
            model.clips.emplace_back();
            model.clips[0].frame_length = 160;
            model.clips[0].end_tick = 100000;
            model.current_slot.present = true;
        }
        model.current_slot.time = static_cast<float>(frame * 160);
    }
};

TEST_F(Evaluation, FadeVersions) {
    struct Case {
        data::PieceEffect rec;
        float elapsed;
        float fade;
    };
    const auto v101 = record(10, 0x101, PayloadWriter{}.f32(1.0f).f32(0.0f).b);
    const auto v102 = record(10, 0x102, PayloadWriter{}.u32(1).f32(0).f32(1).f32(0).f32(1.7f).b);
    const Case cases[] = {
        {fade_100(), 0.0f, 1.0f}, {fade_100(), 2.0f, 0.5f + 0.5f}, {fade_100(), 2.5f, 0.5f},
        {fade_100(), 3.0f, 0.0f}, {fade_100(), 9.0f, 0.0f},       {v101, 0.99f, 1.0f},
        {v101, 1.0f, 0.0f},       {v101, 5.0f, 0.0f},             {v102, 0.0f, 1.0f},
        {v102, 50.0f, 1.0f},
    };
    for (const Case& c : cases) {
        model.effect_skins.clear();
        add("k", {c.rec}).elapsed = c.elapsed;
        const MeshDrawRecord item = evaluate();
        EXPECT_EQ(item.fade_flag, 1) << c.rec.version << " at " << c.elapsed;
        EXPECT_FLOAT_EQ(item.fade_alpha, c.fade) << c.rec.version << " at " << c.elapsed;
    }
}

TEST_F(Evaluation, ShortTintIsIgnoredAndTintCopiesParameters) {
    Bytes full = PayloadWriter{}.f32(0).f32(2).f32(0.25f).f32(0.5f).f32(0.75f).b;
    Bytes short_one(full.begin(), full.end() - 1);
    add("k", {record(4, 0x101, short_one)});
    EXPECT_EQ(evaluate().tint_flag, 0);
    model.effect_skins.clear();
    add("k", {record(4, 0x101, full)}).parameters = {3, 4, 5};
    const MeshDrawRecord item = evaluate();
    EXPECT_EQ(item.tint_flag, 1);
    EXPECT_EQ(item.tint_colour, (math::Vec3{0.25f, 0.5f, 0.75f}));
    EXPECT_EQ(item.tint_params, (std::array<float, 3>{3, 4, 5}));
}

data::PieceEffect trail(std::uint32_t count, std::uint32_t interval, std::uint32_t colour, std::uint32_t alpha = 255) {
    return record(18, 0x100, PayloadWriter{}.u32(0).u32(count).u32(alpha).u32(interval).u32(colour).b);
}

TEST_F(Evaluation, TrailLimitsAndColours) {
    EXPECT_FALSE(read_trail_record(trail(16, 17, 0)));
    EXPECT_TRUE(read_trail_record(trail(16, 16, 0)));
    EXPECT_FALSE(read_trail_record(trail(0, 4, 0)));
    EXPECT_FALSE(read_trail_record(trail(0x10000, 0x10000, 0))) << "the 32-bit product wraps to 0";
    for (std::uint32_t colour : {0x00FFFFFFu, 0xFFFFFFFFu, 0x01FFFFFFu, 0x00FF0000u}) {
        model.effect_skins.clear();
        model.clips.clear();
        add("k", {trail(4, 1, colour)});
        std::vector<MeshDrawRecord> ghosts;
        for (std::uint32_t f = 1; f <= 3; ++f) {
            set_frame(f);
            evaluate(&ghosts);
        }
        ASSERT_FALSE(ghosts.empty()) << std::hex << colour;
        const bool coloured = colour == 0x00FF0000u;
        EXPECT_EQ(ghosts[0].overlay_mode, coloured ? kOverlayTinted : kOverlayWhole) << std::hex << colour;
        EXPECT_EQ(ghosts[0].overlay_colour, coloured ? (math::Vec3{1, 0, 0}) : (math::Vec3{1, 1, 1}));
    }
}

TEST_F(Evaluation, TrailWithIntervalTwoDrawsOddAgesFadedByAge) {
    add("k", {trail(8, 2, 0x0000FF00u, 160)});
    std::vector<MeshDrawRecord> ghosts;
    for (std::uint32_t f = 1; f <= 6; ++f) {
        set_frame(f);
        MeshDrawRecord item;
        item.origin = 2;
        item.positions = {{static_cast<float>(f), 0, 0}};
        ghosts = afterimages_of(model, 2, item);
        afterimages_of(model, 2, item);  // a second call in the same frame captures nothing
    }
    // Snapshots of frames 1..6 now have ages 5..0; those of odd age are drawn.
    const auto& snaps = model.effect_skins.at("k").trails.at({2, 0}).snapshots;
    ASSERT_EQ(snaps.size(), 6u);
    set_frame(6);
    MeshDrawRecord item;
    ghosts = afterimages_of(model, 2, item);
    ASSERT_EQ(ghosts.size(), 3u);
    const float xs[] = {1, 3, 5};       // frames of ages 5, 3, 1
    const std::uint32_t ages[] = {5, 3, 1};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(ghosts[i].positions[0].x, xs[i]);
        EXPECT_EQ(ghosts[i].origin, 2u);
        EXPECT_EQ(ghosts[i].fade_flag, 0);
        EXPECT_FLOAT_EQ(ghosts[i].overlay_alpha, std::floor(160.0f * (16 - ages[i]) / 16) / 255.0f);
    }
}

// Past its length a trail drops its oldest snapshots and reuses their storage
// for the new capture: what is drawn stays the newest frames, oldest first.
TEST_F(Evaluation, AFullTrailKeepsItsNewestFramesInOrder) {
    struct Case {
        std::uint32_t count, interval, frames;
        std::vector<float> drawn;  // the frames of the afterimages drawn in frame `frames + 1`
    };
    const Case cases[] = {
        {3, 1, 7, {5, 6, 7}},
        {2, 2, 7, {4, 6}},
        {1, 1, 9, {9}},
        {4, 1, 2, {1, 2}},  // not full yet
    };
    for (const Case& c : cases) {
        model.effect_skins.clear();
        model.clips.clear();
        add("k", {trail(c.count, c.interval, 0)});
        std::vector<MeshDrawRecord> ghosts;
        for (std::uint32_t f = 1; f <= c.frames + 1; ++f) {
            set_frame(f);
            MeshDrawRecord item;
            item.origin = 2;
            item.positions.assign(f, {static_cast<float>(f), 0, 0});  // a different length each frame
            ghosts = afterimages_of(model, 2, item);
        }
        const auto& snaps = model.effect_skins.at("k").trails.at({2, 0}).snapshots;
        EXPECT_EQ(snaps.size(), std::min(c.frames + 1, c.count * c.interval)) << c.count << "x" << c.interval;
        std::vector<float> drawn;
        for (const MeshDrawRecord& g : ghosts) {
            ASSERT_FALSE(g.positions.empty());
            EXPECT_EQ(g.positions.size(), static_cast<std::size_t>(g.positions[0].x)) << "a reused snapshot's list";
            drawn.push_back(g.positions[0].x);
        }
        EXPECT_EQ(drawn, c.drawn) << c.count << "x" << c.interval;
    }
}

TEST_F(Evaluation, LaterKeyDecidesTheFade) {
    add("item/a1", {record(10, 0x101, PayloadWriter{}.f32(0).f32(0).b)});  // 0 at once
    add("item/a2", {fade_100()});                                           // 1 at elapsed 0
    EXPECT_FLOAT_EQ(evaluate().fade_alpha, 1.0f);
    model.effect_skins.at("item/a1").piece_records[0].second = {fade_100()};
    model.effect_skins.at("item/a2").piece_records[0].second = {record(10, 0x101, PayloadWriter{}.f32(0).f32(0).b)};
    EXPECT_FLOAT_EQ(evaluate().fade_alpha, 0.0f);
}

TEST_F(Evaluation, DisabledRecordsAndOtherSlotsAreSkipped) {
    auto& s = add("k", {fade_100()});
    s.disabled.insert({2, 0});
    EXPECT_EQ(evaluate().fade_flag, 0);
    model.effect_skins.clear();
    add("k", {fade_100()}, 5);
    EXPECT_EQ(evaluate().fade_flag, 0);
}

}  // namespace effskin_test
}  // namespace vanto::skin
