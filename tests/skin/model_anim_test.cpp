#include "skin/anim_files.hpp"

#include <gtest/gtest.h>

#include "platform/log.hpp"
#include "support/client_root.hpp"
#include "support/result.hpp"
#include "model_files_fixture.hpp"

namespace vanto::skin {
namespace model_anim_test {

using test::SerialWriter;

struct Effect {
    std::uint32_t a = 0, b = 0, version = 0x100, size = 400;
};

struct CfgSpec {
    std::uint32_t version = 0x108;
    std::uint32_t flags = 0x11, start = 100, end = 900, spare = 5, frame = 160, kind = 3, sub_kind = 1;
    std::uint16_t hit_count = 0;
    std::vector<std::array<std::uint32_t, 3>> hits;  // type, value, tick; padded to 9
    std::vector<Effect> effects;
    std::vector<std::pair<std::string, std::uint16_t>> events;
};

std::vector<std::uint8_t> event_block(std::size_t size, const std::vector<std::pair<std::string, std::uint16_t>>& events) {
    std::vector<std::uint8_t> b(size, 0);
    b[0] = static_cast<std::uint8_t>(events.size());
    const std::size_t ticks = size == 388 ? 364 : 404;
    for (std::size_t i = 0; i < events.size(); ++i) {
        std::copy(events[i].first.begin(), events[i].first.end(), b.begin() + 4 + 32 * i);
        b[ticks + 2 * i] = static_cast<std::uint8_t>(events[i].second);
        b[ticks + 2 * i + 1] = static_cast<std::uint8_t>(events[i].second >> 8);
    }
    return b;
}

SerialWriter cfg_body(const CfgSpec& s) {
    const std::uint32_t v = s.version;
    const bool counted = v >= 0x111 && v <= 0x115;
    SerialWriter w = SerialWriter::raw();
    if (counted) {
        w.string("x").string("Run").string("y").string("Second");
    } else {
        w.fixed_string("Run", 128).fixed_string("Second", 128);
    }
    if ((v >= 0x108 && v <= 0x110) || v == 0x200) {
        w.u32(s.flags).u32(s.frame).u32(s.start).u32(s.end).u32(s.spare);
    } else {
        w.u32(s.flags).u32(s.start).u32(s.end).u32(s.spare).u32(s.frame);
    }
    w.u32(s.kind).u32(s.sub_kind);
    if (v < 0x105) return w;
    if (v <= 0x107 || counted) w.u16(0).zeros(16);
    w.u16(s.hit_count);
    for (std::size_t j = 0; j < 9; ++j) {
        const auto h = j < s.hits.size() ? s.hits[j] : std::array<std::uint32_t, 3>{0, 0, 0};
        w.u32(h[0]).u32(h[1]).u32(h[2]);
    }
    if (v <= 0x106) {
        w.bytes(event_block(428, s.events));
    } else if (v == 0x107 || counted) {
        w.bytes(event_block(388, s.events));
    } else {
        w.zeros(18);
    }
    w.u32(static_cast<std::uint32_t>(s.effects.size()));
    for (const auto& e : s.effects) {
        w.u32(e.a).u32(e.b).u32(e.version).u32(e.size);
        SerialWriter payload = SerialWriter::raw();
        payload.u32(1).u32(2).u32(3).u32(4);
        if (e.version == 0x101) payload.zeros(64);
        payload.fixed_string("spark", 128).fixed_string("b", 128).fixed_string("c", 128);
        auto bytes = payload.take();
        bytes.resize(e.size);
        w.bytes(bytes);
    }
    if ((v >= 0x108 && v <= 0x110) || v == 0x200) w.bytes(event_block(388, s.events));
    return w;
}

Result<AnimationClip> read_cfg(const CfgSpec& s) {
    const auto keys = test::model_test_keys();
    return read_clip_config_bytes(
        test::anim_file(s.version, cfg_body(s), keys, s.version > 0x1FF ? std::optional(data::EncodeType::Cfg) : std::nullopt),
        "run.cfg", keys);
}

TEST(ClipConfig, TimingOrderByVersionAndTheShortLayout) {
    for (std::uint32_t v : {0x104u, 0x107u, 0x110u, 0x113u, 0x200u}) {
        SCOPED_TRACE(v);
        CfgSpec s;
        s.version = v;
        s.events = {{"STRIKE01", 300}};
        auto clip = read_cfg(s);
        ASSERT_TRUE(clip) << clip.error().message;
        EXPECT_EQ(clip->name, "Run");
        EXPECT_EQ(clip->second_name, "Second");
        EXPECT_EQ(clip->start_tick, 100u);
        EXPECT_EQ(clip->end_tick, 900u);
        EXPECT_EQ(clip->spare_value, 5u);
        EXPECT_EQ(clip->frame_length, 160u);
        EXPECT_EQ(clip->flags, 0x10u);  // bit 0 cleared
        EXPECT_EQ(clip->kind, 3u);
        EXPECT_EQ(clip->sub_kind, 1u);
        EXPECT_EQ(clip->version, v);
        EXPECT_FALSE(clip->keys_loaded);
        if (v == 0x104) {
            EXPECT_TRUE(clip->frame_events.empty());
        } else {
            EXPECT_EQ(clip->frame_events, (std::vector<FrameEvent>{{"STRIKE01", 300}}));
        }
    }
    CfgSpec bad;
    bad.version = 0x116;
    EXPECT_EQ(test::error_of(read_cfg(bad)), "run.cfg: SANIMCONINFO version 0x116");
}

TEST(ClipConfig, HitMarksAlwaysNineEntries) {
    CfgSpec s;
    s.version = 0x113;
    s.hit_count = 12;
    s.hits = {{10, 1, 200}, {2, 2, 950}, {3, 3, 900}, {0, 0, 100}, {0, 0, 100}, {0, 0, 100}, {0, 0, 100}, {0, 0, 100}, {11, 9, 500}};
    s.events = {{"ARROW01", 400}};
    auto clip = read_cfg(s);
    ASSERT_TRUE(clip) << clip.error().message;
    ASSERT_EQ(clip->hit_marks.size(), 8u);  // the mark at 950 lies after the end tick
    EXPECT_EQ(clip->hit_marks[0].piece_slot, 17u);
    EXPECT_EQ(clip->hit_marks[0].tick, 200u);
    EXPECT_EQ(clip->hit_marks[1].tick, 900u);
    EXPECT_EQ(clip->hit_marks[7].piece_slot, 18u);
    EXPECT_EQ(clip->frame_events.size(), 1u);  // read right after exactly nine entries

    s.version = 0x114;
    clip = read_cfg(s);
    ASSERT_TRUE(clip) << clip.error().message;
    EXPECT_EQ(clip->hit_marks[0].piece_slot, 14u);
    EXPECT_EQ(clip->hit_marks[7].piece_slot, 17u);

    s.hit_count = 2;
    clip = read_cfg(s);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->hit_marks.size(), 1u);
}

TEST(ClipConfig, EffectsSkippedOrFailedKeepTheClip) {
    CfgSpec s;
    s.version = 0x200;
    s.effects = {{1, 0, 0x100, 400}, {0, 0, 0x100, 400}, {0, 0, 0x102, 12}};
    s.events = {{"E", 7}};
    auto clip = read_cfg(s);
    ASSERT_TRUE(clip) << clip.error().message;
    ASSERT_EQ(clip->effects.size(), 1u);
    EXPECT_EQ(clip->effects[0].names[0], "spark");
    EXPECT_EQ(clip->effects[0].values, (std::array<std::uint32_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(clip->effects[0].transform, math::Mat4::identity());
    EXPECT_EQ(clip->frame_events.size(), 1u);

    s.effects = {{0, 0, 0x101, 400}};
    log::Capture capture(log::Level::debug);
    clip = read_cfg(s);
    ASSERT_TRUE(clip) << clip.error().message;
    EXPECT_TRUE(clip->effects.empty());
    EXPECT_EQ(clip->kind, 3u);
    EXPECT_TRUE(capture.contains("animation effects run.cfg: short animation single effect"))
        << testing::PrintToString(capture.lines());
}

// A track of `version` naming `bone`, with `frames` identity key frames and
// `packed` stored keys.
void track(SerialWriter& w, std::uint32_t version, std::string_view bone, std::uint32_t frames, std::uint32_t packed) {
    constexpr std::array<float, 16> kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    auto key_frames = [&] {
        w.u32(frames);
        for (std::uint32_t i = 0; i < frames; ++i) w.u32(i * 10).zeros(12).floats(kIdentity);
    };
    auto packed_keys = [&] {
        w.u32(packed);
        for (std::uint32_t i = 0; i < packed; ++i) w.u32(i * 100).zeros(24).u32(1).u32(2);
    };
    w.u32(version);
    if (version == 0x101) {
        w.u32(0).u32(0).u32(0);
        key_frames();
        packed_keys();
        w.string(bone);
    } else {  // 0x103 and above
        w.string(bone).u32(0).u32(0).u32(0);
        packed_keys();
        key_frames();
        w.u32(0).u32(0);
    }
}

void track_list(SerialWriter& w, std::uint32_t count, std::string_view prefix) {
    w.u32(count);
    for (std::uint32_t i = 0; i < count; ++i) track(w, 0x103, std::string(prefix) + std::to_string(i), 0, 1);
}

struct ContainerCase {
    std::string name;
    std::uint32_t version;
    std::optional<data::EncodeType> encoding;
    std::vector<std::uint32_t> lists;  // track counts in file order
    std::size_t first, second;
    std::string first_prefix;
};

TEST(ClipKeysFile, ListsAndScramblingByNameAndVersion) {
    const std::vector<ContainerCase> cases = {
        {"run_v2-1.bin", 0x104, data::EncodeType::Bin, {2, 3, 4}, 2, 7, "a"},
        {"run.bin", 0x104, std::nullopt, {2, 3, 4}, 2, 7, "a"},
        {"run_v2-1.bin", 0x200, data::EncodeType::Bin, {1, 2, 3}, 1, 5, "a"},
        {"run.bin", 0x200, data::EncodeType::Bin2, {2, 3}, 3, 2, "b"},
        {"run.bin", 0x102, std::nullopt, {2, 3}, 3, 2, "b"},
        {"run.bin", 0x101, std::nullopt, {2, 3}, 2, 3, "a"},
        {"run.bin", 0x100, std::nullopt, {4}, 4, 0, "a"},
    };
    const auto keys = test::model_test_keys();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " " + std::to_string(c.version));
        SerialWriter w = SerialWriter::raw();
        const char* prefixes[] = {"a", "b", "c"};
        for (std::size_t i = 0; i < c.lists.size(); ++i) track_list(w, c.lists[i], prefixes[i]);
        auto got = read_clip_keys_bytes(test::anim_file(c.version, w, keys, c.encoding), c.name, keys);
        ASSERT_TRUE(got) << got.error().message;
        EXPECT_EQ(got->first_tracks.size(), c.first);
        EXPECT_EQ(got->second_tracks.size(), c.second);
        if (!got->first_tracks.empty()) {
            EXPECT_EQ(got->first_tracks[0].bone_name, c.first_prefix + "0");
        }
    }
    SerialWriter none = SerialWriter::raw();
    EXPECT_EQ(test::error_of(read_clip_keys_bytes(test::anim_file(0x105, none, keys), "run.bin", keys)),
              "run.bin: AnimContainer version 0x105");
}

TEST(ClipKeysFile, TrackLayouts) {
    const auto keys = test::model_test_keys();
    SerialWriter w = SerialWriter::raw();
    w.u32(3);
    track(w, 0x150, "Bip01", 2, 0);   // the 0x103 layout: bone name first
    track(w, 0x101, "Spine", 5, 3);   // stored keys win
    track(w, 0x101, "Head", 5, 0);    // no stored keys: one per key frame
    auto got = read_clip_keys_bytes(test::anim_file(0x100, w, keys), "t.bin", keys);
    ASSERT_TRUE(got) << got.error().message;
    ASSERT_EQ(got->first_tracks.size(), 3u);
    EXPECT_EQ(got->first_tracks[0].bone_name, "Bip01");
    ASSERT_EQ(got->first_tracks[0].keys.size(), 2u);
    EXPECT_EQ(got->first_tracks[0].keys[1].tick, 10u);
    EXPECT_EQ(got->first_tracks[0].keys[1].rotation_xy, 0x7FFF7FFFu);
    EXPECT_EQ(got->first_tracks[1].bone_name, "Spine");
    ASSERT_EQ(got->first_tracks[1].keys.size(), 3u);
    EXPECT_EQ(got->first_tracks[1].keys[2].tick, 200u);
    EXPECT_EQ(got->first_tracks[1].keys[2].rotation_zw, 2u);
    EXPECT_EQ(got->first_tracks[2].keys.size(), 5u);
}

TEST(ClipLibrary, ConfigurationsAndKeysReadOnceWithAtMostOneWarning) {
    const auto keys = test::model_test_keys();
    test::ClientRoot root;
    CfgSpec s;
    root.write("Data/Animation/Walk.CFG", test::anim_file(0x108, cfg_body(s), keys));
    s.version = 0x116;
    root.write("Data/Animation/broken.cfg", test::anim_file(0x116, cfg_body(s), keys));
    SerialWriter w = SerialWriter::raw();
    track_list(w, 2, "k");
    root.write("Data/Animation/run.bin", test::anim_file(0x100, w, keys));
    ModelLibrary library = index_skin_folders(root.path(), keys);

    log::Capture capture(log::Level::warn);
    auto walk = read_clip_configuration(library, "walk.x");
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(read_clip_configuration(library, "WALK.x"), walk);
    EXPECT_EQ(read_clip_configuration(library, "none.x"), nullptr);
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_EQ(read_clip_configuration(library, "broken.x"), nullptr);
    EXPECT_EQ(read_clip_configuration(library, "broken.x"), nullptr);
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("broken.cfg: SANIMCONINFO version 0x116"));

    // The clip is named "Run": its keys are in run.bin.
    auto loaded = load_clip_keys(library, *walk);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->keys_loaded);
    EXPECT_EQ(loaded->first_tracks.size(), 2u);
    EXPECT_EQ(loaded->start_tick, walk->start_tick);
    EXPECT_EQ(load_clip_keys(library, *walk), loaded);

    AnimationClip lost = *walk;
    lost.name = "Lost.ani";
    EXPECT_EQ(load_clip_keys(library, lost), nullptr);
    EXPECT_EQ(load_clip_keys(library, lost), nullptr);
    EXPECT_EQ(capture.lines().size(), 2u);
    EXPECT_TRUE(capture.contains("animation keys not found: Lost.bin"));
}

}  // namespace model_anim_test
}  // namespace vanto::skin
