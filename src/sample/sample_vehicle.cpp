#include "sample/sample_vehicle.hpp"

#include <fmt/format.h>

#include "data/sfile.hpp"
#include "sample/byte_out.hpp"
#include "sample/file_out.hpp"
#include "sample/sample_model.hpp"

namespace vanto::sample {

namespace sample_vehicle_detail {

constexpr std::uint32_t kSpeedAddon = 5;
constexpr std::uint8_t kCountsForSpeed = 1;

// The vehicle version field sits right after the serial header.
constexpr std::size_t kVehicleBody = data::kSerialHeaderSize + 4;

void pieces(ByteOut& o, const VcfSpec& s) {
    o.u32(s.piece_count.value_or(static_cast<std::uint32_t>(s.pieces.size())));
    for (const auto& p : s.pieces) {
        o.u32(p ? 1 : 0);
        if (p) o.text(*p);
    }
}

void animations(ByteOut& o, const VcfSpec& s) {
    o.u32(s.animation_count.value_or(static_cast<std::uint32_t>(s.animations.size())));
    for (const auto& a : s.animations) o.text(a);
}

rules::ItemData& item(std::vector<rules::ItemData>& items, std::uint32_t id) {
    rules::ItemData& d = items.emplace_back();
    d.id = id;
    d.name_key = fmt::format("IN_{:03}_{:03}", id & 0xFFFFu, id >> 16);
    d.description_key = fmt::format("ID_{:03}_{:03}", id & 0xFFFFu, id >> 16);
    d.icon_sheet = "item_icon_sample.png";
    d.icon_col = id >> 16;
    d.icon_row = id & 0xFFFFu;
    d.max_stack = 1;
    return d;
}

}  // namespace sample_vehicle_detail

Result<std::vector<std::uint8_t>> vcf_file(const VcfSpec& s, const data::DataKeys& keys) {
    using namespace sample_vehicle_detail;
    ByteOut o;
    o.fixed("VEHICLE", data::kSerialTypeNameSize).u32(1).u32(s.version);
    const bool scrambled = s.version == 0x200;
    if (scrambled) o.text(s.skin);
    pieces(o, s);
    if (!scrambled) o.text(s.skin);
    animations(o, s);
    o.f32(s.scale);
    if (scrambled) {
        o.f32(s.height).f32(s.radius).floats(s.box_max).floats(s.box_min).u32(s.flag).text(s.text).floats(s.transform);
        const auto& table = keys.encode_tables[static_cast<std::size_t>(data::EncodeType::Container)];
        if (!table) return fail("sample vehicle: encode type Container table is not configured");
        for (std::size_t i = kVehicleBody; i < o.b.size(); ++i) o.b[i] = (*table)[o.b[i]];
        return std::move(o.b);
    }
    o.u32(s.extra ? 1 : 0);
    if (!s.extra) return std::move(o.b);
    o.f32(s.height).f32(s.radius).u32(s.bone_scales);
    for (std::uint32_t i = 0; i < s.bone_scales; ++i) o.f32(1).f32(1).f32(1).text("Bip01");
    o.u32(s.box ? 1 : 0);
    if (s.box) o.floats(s.box_max).floats(s.box_min);
    o.u32(s.tail ? 1 : 0);
    if (s.tail) {
        o.u32(s.flag).u32(0);
        o.floats(std::span(s.transform).first(6)).text(s.text);
    }
    return std::move(o.b);
}

void add_sample_vehicle_items(std::vector<rules::ItemData>& items) {
    using namespace sample_vehicle_detail;
    rules::ItemData& mount = item(items, kSampleVehicleItem);
    mount.is_equipment = 1;
    mount.equip_kind = 24;
    mount.vehicle_mark = true;
    mount.vehicle_id = kSampleVehicleItem;
    mount.vehicle = rules::ItemVehicle{1, kSampleVehiclePartsIndex};
    for (auto& f : mount.wear_files) f = std::string(kSampleVehicleFile);
    // The mount's own speed add-ons: the parts' bonuses join them (flat 0.5,
    // scaled 1, which the worn mount's kind-17 option scales).
    mount.addon_block[0] = {kSpeedAddon, 0.5f};
    mount.addon_block[5] = {kSpeedAddon, 1.0f};
    // The parts: their piece is the wear file at the vehicle's parts index;
    // both count for speed (the saddle 1.5 flat and 10 scaled, the helm 2.25 flat).
    rules::ItemData& saddle = item(items, kSampleVehicleSaddle);
    saddle.wear_files[kSampleVehiclePartsIndex] = "sm_leg.cps";
    saddle.vehicle_part_flags = kCountsForSpeed;
    saddle.vehicle_part_addons[0] = {kSpeedAddon, 1.5f};
    saddle.vehicle_part_addons[5] = {kSpeedAddon, 10.0f};
    rules::ItemData& helm = item(items, kSampleVehicleHelm);
    helm.wear_files[kSampleVehiclePartsIndex] = "head02.cps";
    helm.vehicle_part_flags = kCountsForSpeed;
    helm.vehicle_part_addons[2] = {kSpeedAddon, 2.25f};
}

Result<void> write_sample_vehicle(const std::filesystem::path& root, const data::DataKeys& keys) {
    VcfSpec mount;
    mount.version = 0x200;
    mount.skin = std::string(kSampleSkeleton);
    mount.pieces = {std::nullopt, std::string("sm_body.cps")};
    mount.animations = {"sample_stand.ani", "sample_walk.ani", "sample_run.ani"};
    mount.scale = 1.4f;
    mount.text = std::string(kSampleSeatBone);
    mount.transform = {0, 2, 0, 0, 0, 0, 1, 1, 1};
    auto bytes = vcf_file(mount, keys);
    if (!bytes) return fail(bytes.error());
    return write_under(root, fmt::format("data/skinobject/{}", kSampleVehicleFile), *bytes);
}

}  // namespace vanto::sample
