#include "skin/anim_files.hpp"

#include <fmt/core.h>

#include <algorithm>

#include "platform/log.hpp"
#include "skin/files.hpp"
#include "skin/subrec_model.hpp"

namespace vanto::skin {

namespace anim_files_detail {

bool fixed_names(std::uint32_t v) { return (v >= 0x101 && v <= 0x110) || v == 0x200; }
bool counted_names(std::uint32_t v) { return v >= 0x111 && v <= 0x115; }

Result<void> read_names_and_timing(data::SerialFile& file, AnimationClip& clip) {
    const std::uint32_t v = clip.version;
    if (counted_names(v)) {
        VANTO_CHECK(file.read_counted_string());
        VANTO_TRY(name, file.read_counted_string());
        VANTO_CHECK(file.read_counted_string());
        VANTO_TRY(second, file.read_counted_string());
        clip.name = std::move(name);
        clip.second_name = std::move(second);
    } else {
        VANTO_TRY(name, file.read_fixed_string(kClipFixedNameSize));
        VANTO_TRY(second, file.read_fixed_string(kClipFixedNameSize));
        clip.name = std::move(name);
        clip.second_name = std::move(second);
    }
    std::array<std::uint32_t, 5> t{};
    VANTO_CHECK(file.read_u32s(t));
    clip.flags = t[0];
    if ((v >= 0x108 && v <= 0x110) || v == 0x200) {
        clip.frame_length = t[1], clip.start_tick = t[2], clip.end_tick = t[3], clip.spare_value = t[4];
    } else {
        clip.start_tick = t[1], clip.end_tick = t[2], clip.spare_value = t[3], clip.frame_length = t[4];
    }
    return {};
}

Result<void> read_hit_marks(data::SerialFile& file, AnimationClip& clip) {
    VANTO_TRY(count, file.read_u16());
    const SlotCodeMapping mapping = clip.version >= 0x114 ? SlotCodeMapping::new_codes : SlotCodeMapping::old_codes;
    const std::uint32_t used = std::min<std::uint32_t>(count, kClipHitMarkEntries);
    for (std::uint32_t j = 0; j < kClipHitMarkEntries; ++j) {
        std::array<std::uint32_t, 3> entry{};
        VANTO_CHECK(file.read_u32s(entry));
        const std::uint32_t tick = entry[2];
        if (j >= used || tick < clip.start_tick || tick > clip.end_tick) continue;
        clip.hit_marks.push_back(HitMark{map_piece_slot_code(entry[0], mapping), entry[1], tick});
    }
    return {};
}

ClipEffect to_clip_effect(data::SingleEffect e) {
    ClipEffect out;
    out.names = {std::move(e.first_name), std::move(e.second_name), std::move(e.third_name)};
    out.transform = math::Mat4::from_rows(e.transform);
    for (std::size_t i = 0; i < 2; ++i) {
        out.values[2 * i] = static_cast<std::uint32_t>(e.params[i]);
        out.values[2 * i + 1] = static_cast<std::uint32_t>(e.params[i] >> 32);
    }
    return out;
}

Result<void> read_config_body(data::SerialFile& file, AnimationClip& clip) {
    const std::uint32_t v = clip.version;
    VANTO_CHECK(read_names_and_timing(file, clip));
    VANTO_TRY(kind, file.read_u32());
    VANTO_TRY(sub_kind, file.read_u32());
    clip.kind = kind;
    clip.sub_kind = sub_kind;
    if (v >= 0x105) {
        if (v <= 0x107 || counted_names(v)) {
            VANTO_CHECK(file.read_u16());
            VANTO_CHECK(file.skip_bytes(16));
        }
        VANTO_CHECK(read_hit_marks(file, clip));
        auto effects = read_animation_single_effects(file, v, clip.frame_events);
        if (effects) {
            for (auto& e : *effects) clip.effects.push_back(to_clip_effect(std::move(e)));
        } else {
            log::debug(kAnimLogTarget, "animation effects {}: {}", file.name, effects.error().message);
        }
    }
    clip.flags &= ~1u;
    return {};
}

std::vector<AnimationTrack> to_tracks(std::vector<data::BoneTrack> bone_tracks) {
    std::vector<AnimationTrack> out;
    out.reserve(bone_tracks.size());
    for (auto& t : bone_tracks) {
        AnimationTrack track;
        track.bone_name = std::move(t.name);
        track.keys.reserve(t.keys.size());
        for (const auto& k : t.keys) {
            track.keys.push_back(AnimationKey{k.time,
                                              {k.scale[0], k.scale[1], k.scale[2]},
                                              {k.translation[0], k.translation[1], k.translation[2]},
                                              k.rotation_xy,
                                              k.rotation_zw});
        }
        out.push_back(std::move(track));
    }
    return out;
}

Result<std::vector<AnimationTrack>> read_track_list(data::SerialFile& file) {
    VANTO_TRY(tracks, read_bone_tracks(file));
    return to_tracks(std::move(tracks));
}

Result<void> read_container_body(data::SerialFile& file, bool v2_1, ClipKeys& keys) {
    auto into = [&](std::vector<AnimationTrack>& list) -> Result<void> {
        VANTO_TRY(tracks, read_track_list(file));
        list = std::move(tracks);
        return {};
    };
    auto three_lists = [&]() -> Result<void> {
        VANTO_CHECK(into(keys.first_tracks));
        VANTO_CHECK(into(keys.second_tracks));
        VANTO_TRY(more, read_track_list(file));
        std::move(more.begin(), more.end(), std::back_inserter(keys.second_tracks));
        return {};
    };
    switch (file.version) {
    case 0x100: return into(keys.first_tracks);
    case 0x101:
        VANTO_CHECK(into(keys.first_tracks));
        return into(keys.second_tracks);
    case 0x102:
        VANTO_CHECK(into(keys.second_tracks));
        return into(keys.first_tracks);
    case 0x103:
        VANTO_CHECK(into(keys.second_tracks));
        VANTO_CHECK(file.skip_bytes(4));
        return into(keys.first_tracks);
    case 0x104: return three_lists();
    default:  // 0x200
        if (v2_1) return three_lists();
        VANTO_CHECK(into(keys.second_tracks));
        return into(keys.first_tracks);
    }
}

}  // namespace anim_files_detail

Result<AnimationClip> read_clip_config_bytes(std::vector<std::uint8_t> bytes, std::string_view name,
                                             const data::DataKeys& keys) {
    VANTO_TRY(file, data::open_serial_file(std::move(bytes), name, keys));
    const std::uint32_t v = file.version;
    if (!anim_files_detail::fixed_names(v) && !anim_files_detail::counted_names(v)) {
        return fail(fmt::format("{}: SANIMCONINFO version {}", name, hex_version(v)));
    }
    if (v > kLastPlainAnimVersion) VANTO_CHECK(data::switch_encode_type(file, data::EncodeType::Cfg, keys));
    AnimationClip clip;
    clip.version = v;
    VANTO_CHECK(anim_files_detail::read_config_body(file, clip));
    return clip;
}

Result<ClipKeys> read_clip_keys_bytes(std::vector<std::uint8_t> bytes, std::string_view name,
                                      const data::DataKeys& keys) {
    VANTO_TRY(file, data::open_serial_file(std::move(bytes), name, keys));
    const std::uint32_t v = file.version;
    if (!((v >= 0x100 && v <= 0x104) || v == 0x200)) {
        return fail(fmt::format("{}: AnimContainer version {}", name, hex_version(v)));
    }
    const bool v2_1 = name.find("v2-1") != std::string_view::npos;
    if (v2_1) {
        VANTO_CHECK(data::switch_encode_type(file, data::EncodeType::Bin, keys));
    } else if (v > kLastPlainAnimVersion) {
        VANTO_CHECK(data::switch_encode_type(file, data::EncodeType::Bin2, keys));
    }
    ClipKeys out;
    VANTO_CHECK(anim_files_detail::read_container_body(file, v2_1, out));
    return out;
}

std::shared_ptr<const AnimationClip> read_clip_configuration(ModelLibrary& library, std::string_view animation_name) {
    const ModelKey key(animation_name);
    if (auto it = library.animation_sets.find(key.view()); it != library.animation_sets.end()) return it->second;
    std::shared_ptr<const AnimationClip> shared;
    const std::string file_name = std::string(file_stem(animation_name)) + ".cfg";
    if (auto bytes = read_model_file(library.animation_folder, file_name)) {
        if (auto clip = read_clip_config_bytes(std::move(*bytes), file_name, library.keys)) {
            shared = std::make_shared<const AnimationClip>(std::move(*clip));
        } else {
            log::warn(kModelLogTarget, "{}", clip.error().message);
        }
    }
    library.animation_sets.emplace(key.str(), shared);
    return shared;
}

std::shared_ptr<const AnimationClip> load_clip_keys(ModelLibrary& library, const AnimationClip& clip) {
    const ModelKey key(clip.name);
    if (auto it = library.clip_keys.find(key.view()); it != library.clip_keys.end()) return it->second;
    std::shared_ptr<const AnimationClip> shared;
    const std::string container = std::string(file_stem(clip.name)) + ".bin";
    if (auto bytes = read_model_file(library.animation_folder, container)) {
        if (auto keys = read_clip_keys_bytes(std::move(*bytes), container, library.keys)) {
            auto loaded = std::make_shared<AnimationClip>(clip);
            loaded->first_tracks = std::move(keys->first_tracks);
            loaded->second_tracks = std::move(keys->second_tracks);
            loaded->keys_loaded = true;
            shared = std::move(loaded);
        } else {
            log::warn(kModelLogTarget, "{}", keys.error().message);
        }
    } else {
        log::warn(kModelLogTarget, "animation keys not found: {}", container);
    }
    library.clip_keys.emplace(key.str(), shared);
    return shared;
}

}  // namespace vanto::skin
