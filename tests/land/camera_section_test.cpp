#include <gtest/gtest.h>

#include <fmt/core.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "land/world.hpp"
#include "sample/sample_level.hpp"
#include "support/result.hpp"
#include "support/serial_writer.hpp"

namespace vanto::land {
namespace camera_section_test {

using Bytes = std::vector<std::uint8_t>;
using sample::CameraEntrySpec;
using test::error_of;

CameraAnimation login_camera() {
    CameraAnimation a;
    a.name = "login";
    a.kind = kCameraKindTransform;
    a.flags = kCameraLoopFlag;
    a.start_time = 0;
    a.end_time = 9600;
    CameraTrack t;
    t.name = "cam";
    data::MatrixKey k;
    k.time = 0;
    k.matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1};
    t.matrix_keys = {k, k};
    t.matrix_keys[1].time = 9600;
    t.translation_keys = {{0, {1, 2, 3}}};
    a.camera_track = t;
    return a;
}

// A land body: filler, the list, `gap` bytes, then the gate list position.
struct Land {
    Bytes bytes;
    std::uint64_t gate = 0;
};

Land land_with(const std::vector<Bytes>& lists, std::size_t gap, std::size_t before = 100) {
    test::SerialWriter w("LAND", 0x115);
    w.zeros(before);
    for (const Bytes& l : lists) w.bytes(l);
    w.zeros(gap);
    Land land;
    land.gate = w.size();
    w.u32(0).zeros(16);
    land.bytes = w.take();
    return land;
}

Result<std::vector<CameraAnimation>> read(const Land& land) {
    test::SerialWriter w = test::SerialWriter::raw();
    w.bytes(land.bytes);
    auto f = test::open_written(w);
    return read_camera_animations(f, land.gate);
}

bool same(const CameraAnimation& a, const CameraAnimation& b) {
    return a.name == b.name && a.kind == b.kind && a.flags == b.flags && a.start_time == b.start_time &&
           a.end_time == b.end_time && a.camera_track.has_value() == b.camera_track.has_value() &&
           a.target_track.has_value() == b.target_track.has_value() &&
           (!a.camera_track || (a.camera_track->name == b.camera_track->name &&
                                a.camera_track->matrix_keys == b.camera_track->matrix_keys &&
                                a.camera_track->translation_keys == b.camera_track->translation_keys));
}

TEST(CameraSection, ListMustEndFourBytesBeforeTheGates) {
    const std::vector<CameraEntrySpec> one{{258, login_camera()}};
    const Bytes list = sample::camera_animation_list(one);
    auto found = read(land_with({list}, 4));
    ASSERT_TRUE(found) << error_of(found);
    ASSERT_EQ(found->size(), 1u);
    EXPECT_TRUE(same((*found)[0], login_camera()));
    EXPECT_EQ((*found)[0].camera_track->matrix_keys[0].matrix[12], 7.0f);  // 80-byte keys
    auto eight = read(land_with({list}, 8));
    ASSERT_TRUE(eight);
    EXPECT_TRUE(eight->empty());
}

TEST(CameraSection, EntryTypesGiveTheSameAnimation) {
    CameraAnimation points = login_camera();
    points.kind = kCameraKindPoints;
    points.target_track = points.camera_track;
    const std::vector<CameraEntrySpec> entries{{256, points}, {258, points}, {257, login_camera()}};
    auto found = read(land_with({sample::camera_animation_list(entries)}, 4));
    ASSERT_TRUE(found) << error_of(found);
    ASSERT_EQ(found->size(), 3u);
    EXPECT_TRUE(same((*found)[0], points));
    EXPECT_TRUE(same((*found)[1], points));
    EXPECT_TRUE(same((*found)[2], login_camera()));
}

TEST(CameraSection, BadMarkersAndChainsAreSkipped) {
    const std::vector<CameraEntrySpec> one{{258, login_camera()}};
    const Bytes list = sample::camera_animation_list(one);
    // Counts 0 and 65 and a chain through an entry of type 259 are no list.
    CameraAnimation near_one = login_camera();
    near_one.name = "near";
    const std::vector<CameraEntrySpec> near_list{{256, near_one}};
    const Bytes second = sample::camera_animation_list(near_list);
    for (std::uint32_t bad_count : {0u, 65u}) {
        Bytes spoiled = second;
        spoiled[4] = static_cast<std::uint8_t>(bad_count);
        auto found = read(land_with({list, spoiled}, 4));
        ASSERT_TRUE(found) << error_of(found);
        // The first list ends before the spoiled one, so nothing ends 4 bytes before the gates.
        EXPECT_TRUE(found->empty()) << bad_count;
    }
    Bytes typed = second;
    typed[8] = 3;  // entry type 259
    auto none = read(land_with({typed}, 4));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());

    // A two-entry list whose second entry is itself a well-formed one-entry list's
    // tail: the marker nearer to the gates wins.
    const std::vector<CameraEntrySpec> two{{258, login_camera()}, {256, near_one}};
    Bytes outer = sample::camera_animation_list(two);
    auto found = read(land_with({outer}, 4));
    ASSERT_TRUE(found) << error_of(found);
    ASSERT_EQ(found->size(), 2u);
    // Now put a marker 1, count 1 right before the second entry: that start is nearer.
    const std::size_t second_entry = outer.size() - (sample::camera_animation_list(near_list).size() - 8);
    Bytes nearer(outer.begin(), outer.begin() + static_cast<std::ptrdiff_t>(second_entry));
    const Bytes marker{1, 0, 0, 0, 1, 0, 0, 0};
    nearer.insert(nearer.end(), marker.begin(), marker.end());
    nearer.insert(nearer.end(), outer.begin() + static_cast<std::ptrdiff_t>(second_entry), outer.end());
    auto won = read(land_with({nearer}, 4));
    ASSERT_TRUE(won) << error_of(won);
    ASSERT_EQ(won->size(), 1u);
    EXPECT_EQ((*won)[0].name, "near");
}

TEST(CameraSection, TooFarBeforeTheGatesIsNotFound) {
    const std::vector<CameraEntrySpec> one{{258, login_camera()}};
    const Bytes list = sample::camera_animation_list(one);
    const std::size_t body_size = list.size() - 16;
    // The entry's size is grown so that the whole list is `length` bytes long and
    // still ends 4 bytes before the gates; the zeros after its body are not read.
    for (std::size_t length : {std::size_t{kCameraListSearchSpan}, std::size_t{kCameraListSearchSpan - 1}}) {
        Bytes grown = list;
        const auto size = static_cast<std::uint32_t>(length - 16);
        for (int i = 0; i < 4; ++i) grown[12 + i] = static_cast<std::uint8_t>(size >> (8 * i));
        auto found = read(land_with({grown}, size - body_size + 4));
        ASSERT_TRUE(found) << error_of(found);
        EXPECT_EQ(found->size(), length < kCameraListSearchSpan ? 1u : 0u) << length;
    }
}

TEST(CameraSection, TrackWithEmptyNameAndBrokenTrack) {
    CameraTrack t;
    t.name = "";
    Bytes track = sample::camera_track_bytes(t);
    test::SerialWriter w = test::SerialWriter::raw();
    w.zeros(data::kSerialHeaderSize);
    w.bytes(track);
    auto f = test::open_written(w);
    auto read_back = read_animation_track(f, 0);
    ASSERT_TRUE(read_back);
    EXPECT_EQ(read_back->name, "");

    // An entry whose size covers a cut track: the error discards the list.
    CameraAnimation a = login_camera();
    const std::vector<CameraEntrySpec> one{{256, a}};
    Bytes list = sample::camera_animation_list(one);
    // Claim 1000 translation keys in the camera track.
    const std::size_t track_at = 16 + 4 + 5 + 16 + 4 + 6 + 4 + 10 + 4;
    list[track_at] = 0xE8;
    list[track_at + 1] = 0x03;
    EXPECT_TRUE(error_of(read(land_with({list}, 4))).find("read past end") != std::string::npos);
}

// Where single reads of fields of these byte sizes, one after the other from
// `start`, first fail in a file of `size` bytes: the message and the offset.
std::pair<std::string, std::uint64_t> first_short_read(std::uint64_t start, const std::vector<std::uint64_t>& fields,
                                                       std::uint64_t size) {
    std::uint64_t at = start;
    for (std::uint64_t n : fields) {
        if (at + n > size) return {fmt::format("x: read past end ({} + {} > {})", at, n, size), at};
        at += n;
    }
    return {"", at};
}

// The key lists are read through one cursor: cut anywhere in them, a track fails
// with the message and at the offset of the first single read that does not fit.
TEST(CameraSection, TrackKeysCutAnywhereFailWhereSingleReadsWould) {
    CameraTrack t = login_camera().camera_track.value();
    t.rotation_keys = {{5, {0, 0, 0, 1}}, {6, {0, 1, 0, 0}}};
    t.scale_keys = {{7, {1, 1, 1}}};
    const Bytes track = sample::camera_track_bytes(t);
    std::vector<std::uint64_t> fields{4};
    for (std::size_t i = 0; i < t.translation_keys.size(); ++i) fields.insert(fields.end(), {4, 4, 4, 4});
    fields.push_back(4);
    for (std::size_t i = 0; i < t.rotation_keys.size(); ++i) fields.insert(fields.end(), {4, 4, 4, 4, 4});
    fields.push_back(4);
    for (std::size_t i = 0; i < t.scale_keys.size(); ++i) fields.insert(fields.end(), {4, 4, 4, 4});
    fields.push_back(4);
    for (std::size_t i = 0; i < t.matrix_keys.size(); ++i) {
        fields.insert(fields.end(), {4, 12});
        fields.insert(fields.end(), 16, 4);
    }
    std::uint64_t keys_end = 0;
    for (std::uint64_t n : fields) keys_end += n;

    for (std::uint64_t cut = 0; cut < keys_end; ++cut) {
        test::SerialWriter w = test::SerialWriter::raw();
        w.zeros(data::kSerialHeaderSize);
        w.bytes(std::span(track.data(), static_cast<std::size_t>(cut)));
        auto f = test::open_written(w);
        const auto [message, offset] = first_short_read(data::kSerialHeaderSize, fields, f.size());
        EXPECT_EQ(error_of(read_animation_track(f, 0)), message) << cut;
        EXPECT_EQ(f.position, offset) << cut;
    }
    test::SerialWriter w = test::SerialWriter::raw();
    w.zeros(data::kSerialHeaderSize);
    w.bytes(track);
    auto f = test::open_written(w);
    auto whole = read_animation_track(f, 0);
    ASSERT_TRUE(whole) << error_of(whole);
    EXPECT_EQ(whole->translation_keys, t.translation_keys);
    EXPECT_EQ(whole->rotation_keys, t.rotation_keys);
    EXPECT_EQ(whole->scale_keys, t.scale_keys);
    EXPECT_EQ(whole->matrix_keys, t.matrix_keys);
}

}  // namespace camera_section_test
}  // namespace vanto::land
