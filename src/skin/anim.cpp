#include "skin/anim.hpp"

#include <algorithm>
#include <cmath>

#include "skin/anim_files.hpp"
#include "skin/char.hpp"
#include "skin/particles.hpp"
#include "platform/stable_sort.hpp"

namespace vanto::skin {

namespace {

// The first event at or after `start`, if any.
std::optional<std::size_t> first_event_from(const AnimationClip& clip, std::uint32_t start) {
    for (std::size_t i = 0; i < clip.frame_events.size(); ++i)
        if (clip.frame_events[i].tick >= start) return i;
    return std::nullopt;
}

// Truncated toward zero; negatives and NaN give 0, values past the range its top.
std::uint32_t ticks_to_u32(float t) {
    if (!(t > 0)) return 0;
    if (t >= 4294967296.0f) return 0xFFFFFFFFu;
    return static_cast<std::uint32_t>(t);
}

const AnimationKey& key_at(const AnimationTrack& track, std::uint32_t t) {
    auto it = std::lower_bound(track.keys.begin(), track.keys.end(), t,
                               [](const AnimationKey& k, std::uint32_t v) { return k.tick < v; });
    return it == track.keys.end() ? track.keys.back() : *it;
}

void advance_current(SkinnedModel& model, float ticks, float& old_time) {
    ClipSlot& cur = model.current_slot;
    const AnimationClip& clip = model.clips[cur.clip];
    const float start = static_cast<float>(clip.start_tick);
    const float end = static_cast<float>(clip.end_tick);
    const float frame = static_cast<float>(clip.frame_length);
    const float old = cur.time;
    old_time = old;
    bool reset_cursor = false;
    float t = 0;
    if (cur.hold) {
        t = std::max(old + ticks, start);
        if (t >= end - 2 * frame) cur.finished = 1;
        if (t > end) t = end;
    } else {
        t = old + ticks;
        if (t < start) t = start;
        const bool near_end = t > end - 2 * frame;
        const bool once = !clip.loops();
        if (t > end) {
            // The part beyond the end is dropped: the clip starts over exactly.
            t = start;
            cur.finished = once ? 1 : 0;
            reset_cursor = old > start;
        } else {
            cur.finished = once && near_end ? 1 : 0;
            reset_cursor = old > t;
        }
    }
    cur.time = t;
    if (reset_cursor) {
        if (auto first = first_event_from(clip, clip.start_tick)) cur.event_cursor = *first;
    }
    const auto& events = clip.frame_events;
    if (cur.event_cursor < events.size() && t >= static_cast<float>(events[cur.event_cursor].tick)) {
        // One tick value fires per frame: the group of equal ticks at the cursor.
        const std::size_t first = cur.event_cursor;
        std::size_t last = first + 1;
        while (last < events.size() && events[last].tick == events[last - 1].tick) ++last;
        cur.event_cursor = last;
        if (model.fired_events.size() < kFiredEventLimit) {
            for (std::size_t e = first; e < last; ++e) model.fired_events.push_back({cur.clip, e, events[e].name});
        }
    }
}

BoneTransform key_transform(const AnimationKey& k) {
    return {unpack_key_rotation(k.rotation_xy, k.rotation_zw), k.scale, k.translation};
}

math::Quat normalized_or_same(math::Quat q) {
    const float n2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (n2 == 0) return q;
    const float inv = 1.0f / std::sqrt(n2);
    return {q.x * inv, q.y * inv, q.z * inv, q.w * inv};
}

void sample_lists(const AnimationClip& clip, std::vector<SkinBone>& bones, float time, bool into_blend) {
    for (const AnimationTrack& t : clip.second_tracks) sample_track(t, bones, time, into_blend);
    for (const AnimationTrack& t : clip.first_tracks) sample_track(t, bones, time, into_blend);
}

}  // namespace

std::optional<std::size_t> find_clip(const SkinnedModel& model, std::uint32_t kind, std::uint32_t sub_kind) {
    for (std::size_t i = 0; i < model.clips.size(); ++i)
        if (model.clips[i].kind == kind && model.clips[i].sub_kind == sub_kind) return i;
    return std::nullopt;
}

bool select_animation_clip(SkinnedModel& model, std::uint32_t kind, std::uint32_t sub_kind) {
    const auto found = find_clip(model, kind, sub_kind);
    ClipSlot& cur = model.current_slot;
    if (!found) {
        if (!cur.present && !model.clips.empty()) {
            cur.present = true;
            cur.clip = 0;
        }
        cur.finished = 1;
        return false;
    }
    if (cur.present && cur.clip == *found) return true;
    make_clip_current(model, *found);
    return true;
}

void make_clip_current(SkinnedModel& model, std::size_t index) {
    ClipSlot& cur = model.current_slot;
    model.previous_slot = cur;
    const AnimationClip& clip = model.clips[index];
    cur.present = true;
    cur.clip = index;
    cur.time = static_cast<float>(clip.start_tick);
    cur.finished = 0;
    cur.hold = 0;
    cur.event_cursor = first_event_from(clip, clip.start_tick).value_or(0);
    model.blend_factor = 0;
}

std::uint64_t OverlayRandom::next() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return state >> 33;
}

void play_random_overlay_clip(SkinnedModel& model, ModelLibrary& library, OverlayRandom& random) {
    if (model.overlay_slot.present || model.clips.empty()) return;
    std::size_t count = 0;
    for (const AnimationClip& c : model.clips) count += c.kind == 11 && c.sub_kind == 0 ? 1 : 0;
    if (count == 0) return;
    std::size_t pick = static_cast<std::size_t>(random.next() % count);
    std::size_t index = 0;
    for (; index < model.clips.size(); ++index) {
        if (model.clips[index].kind != 11 || model.clips[index].sub_kind != 0) continue;
        if (pick-- == 0) break;
    }
    model.overlay_slot = {true, index, 0.0f};
    ensure_clip_keys(model, library, index);
}

void ensure_clip_keys(SkinnedModel& model, ModelLibrary& library, std::size_t index) {
    if (index >= model.clips.size() || model.clips[index].keys_loaded) return;
    const auto loaded = load_clip_keys(library, model.clips[index]);
    if (!loaded) return;
    model.clips[index] = *loaded;
    bind_track_bones(model.clips[index], model.skeleton);
}

bool start_animation_clip(SkinnedModel& model, ModelLibrary& library, std::uint32_t kind, std::uint32_t sub_kind) {
    const bool had = model.current_slot.present;
    const std::size_t old = model.current_slot.clip;
    const bool selected = select_animation_clip(model, kind, sub_kind);
    if (model.current_slot.present && (!had || model.current_slot.clip != old)) ++model.clip_start_count;
    if (model.current_slot.present) ensure_clip_keys(model, library, model.current_slot.clip);
    return selected;
}

bool restart_current_clip(SkinnedModel& model, ModelLibrary& library) {
    const AnimationClip* current = model.current_clip();
    if (!current) return false;
    const std::size_t index = find_clip(model, current->kind, current->sub_kind).value_or(model.current_slot.clip);
    ClipSlot& cur = model.current_slot;
    const std::uint8_t hold = cur.hold;
    if (index != cur.clip) {
        make_clip_current(model, index);
    } else {
        // The same clip from its start: no blend from the pose it leaves.
        const AnimationClip& clip = model.clips[index];
        cur.time = static_cast<float>(clip.start_tick);
        cur.finished = 0;
        cur.event_cursor = first_event_from(clip, clip.start_tick).value_or(0);
    }
    cur.hold = hold;
    ++model.clip_start_count;
    ensure_clip_keys(model, library, index);
    return true;
}

void advance_character_animation(SkinnedModel& model, float seconds) {
    const float ticks = kTicksPerSecond * seconds;
    expire_effect_skins(model, seconds);
    model.blend_factor = std::min(model.blend_factor + kBlendRate * seconds, 1.0f);
    float old = 0;
    const bool had_current = model.current_slot.present && model.current_slot.clip < model.clips.size();
    if (had_current) advance_current(model, ticks, old);
    if (model.overlay_slot.present) {
        model.overlay_slot.time += ticks;
        if (model.overlay_slot.clip >= model.clips.size() ||
            ticks_to_u32(model.overlay_slot.time) > model.clips[model.overlay_slot.clip].end_tick)
            model.overlay_slot.present = false;
    }
    if (model.previous_slot.present && model.previous_slot.clip < model.clips.size()) {
        // The blend source is frozen one key frame before its end.
        const AnimationClip& prev = model.clips[model.previous_slot.clip];
        model.previous_slot.time =
            static_cast<float>(prev.end_tick >= prev.frame_length ? prev.end_tick - prev.frame_length : 0);
    }
    if (had_current && old > model.current_slot.time) ++model.clip_start_count;

    const AnimationClip* cur = model.current_clip();
    animate_effect_skins(model, seconds,
                         model.parent_clip ? model.parent_clip
                         : cur             ? std::optional(std::pair{cur->kind, cur->sub_kind})
                                           : std::nullopt);
    for (AttachmentSlot& slot : model.attachments) {
        if (!slot.model) continue;
        SkinnedModel& att = *slot.model;
        att.parent_clip = cur ? std::optional(std::pair{cur->kind, cur->sub_kind}) : std::nullopt;
        advance_character_animation(att, seconds);
        const AnimationClip* ac = att.current_clip();
        if (ac && ac->kind == 1 && att.current_slot.finished == 1) select_animation_clip(att, 0, 0);
    }
}

std::vector<FiredEvent> take_fired_events(SkinnedModel& model) {
    std::vector<FiredEvent> out;
    out.swap(model.fired_events);
    return out;
}

std::vector<HitMarkTime> events_to_seconds(const SkinnedModel* model, float preferred, float fallback) {
    const AnimationClip* clip = model ? model->current_clip() : nullptr;
    std::vector<HitMarkTime> out;
    if (clip && !clip->hit_marks.empty()) {
        for (const HitMark& m : clip->hit_marks) {
            const float s = m.tick >= clip->start_tick
                                ? static_cast<float>(m.tick - clip->start_tick) / kTicksPerSecond
                                : 0.0f;
            out.push_back({s, m.piece_slot, m.value, m.tick});
        }
        platform::stable_sort(out.begin(), out.end(),
                         [](const HitMarkTime& a, const HitMarkTime& b) { return a.seconds < b.seconds; });
        return out;
    }
    const float s = preferred > 0 ? (std::isnan(fallback) ? preferred : std::min(preferred, fallback)) : fallback * 0.5f;
    out.push_back({s, 4, 2, 0});
    return out;
}

// ---- pose ----

void sample_track(const AnimationTrack& track, std::vector<SkinBone>& bones, float time, bool into_blend) {
    if (!track.bound || track.keys.empty() || track.bone >= bones.size()) return;
    const std::uint32_t last = track.keys.back().tick;
    const float t = last != 0 ? std::fmod(time, static_cast<float>(last)) : 0.0f;
    const AnimationKey& k = key_at(track, ticks_to_u32(t));
    SkinBone& bone = bones[track.bone];
    if (into_blend) {
        bone.blend_pose = key_transform(k);
        bone.flags |= kBoneBlendSampled;
    } else {
        bone.pose = key_transform(k);
    }
}

void sample_overlay_track(std::vector<SkinBone>& bones, float time, const AnimationTrack& track) {
    if (!track.bound || track.keys.empty() || track.bone >= bones.size()) return;
    const AnimationKey& k = key_at(track, ticks_to_u32(time));
    const math::Quat q0 = unpack_key_rotation(track.keys.front().rotation_xy, track.keys.front().rotation_zw);
    const math::Quat qk = unpack_key_rotation(k.rotation_xy, k.rotation_zw);
    const float n2 = q0.x * q0.x + q0.y * q0.y + q0.z * q0.z + q0.w * q0.w;
    const math::Quat inv = n2 != 0 ? math::Quat{-q0.x / n2, -q0.y / n2, -q0.z / n2, q0.w / n2} : q0;
    SkinBone& bone = bones[track.bone];
    bone.overlay = inv * qk;
    bone.flags |= kBoneOverlaySampled;
}

void update_bone_matrices(Skeleton& skeleton, std::size_t b, const math::Mat4& parent, float f) {
    SkinBone& bone = skeleton.bones[b];
    BoneTransform& p = bone.pose;
    if (bone.flags & kBoneBlendSampled) {
        const BoneTransform& q = bone.blend_pose;
        const auto mix = [f](math::Vec3 from, math::Vec3 to) { return from + (to - from) * f; };
        p.scale = mix(q.scale, p.scale);
        p.translation = mix(q.translation, p.translation);
        math::Quat a = p.rotation;
        const math::Quat& bq = q.rotation;
        float d = a.x * bq.x + a.y * bq.y + a.z * bq.z + a.w * bq.w;
        if (d < 0) {
            a = {-a.x, -a.y, -a.z, -a.w};
            d = -d;
        }
        float wb = 1 - f, wa = f;
        if (1 - d > 0.000001f) {
            const float theta = std::acos(d);
            const float s = std::sin(theta);
            wb = std::sin((1 - f) * theta) / s;
            wa = std::sin(f * theta) / s;
        }
        p.rotation = {wb * bq.x + wa * a.x, wb * bq.y + wa * a.y, wb * bq.z + wa * a.z, wb * bq.w + wa * a.w};
    }
    if (bone.flags & kBoneOverlaySampled) {
        p.rotation = normalized_or_same(p.rotation);
        bone.overlay = normalized_or_same(bone.overlay);
        p.rotation = p.rotation * bone.overlay;
    }
    const auto [x, y, z, w] = p.rotation;
    const float k = bone.factor;
    const float sx = p.scale.x * k, sy = p.scale.y * k, sz = p.scale.z * k;
    math::Mat4 local;
    local.m[0] = {(1 - 2 * (y * y + z * z)) * sx, 2 * (x * y + w * z) * sx, 2 * (x * z - w * y) * sx, 0};
    local.m[1] = {2 * (x * y - w * z) * sy, (1 - 2 * (x * x + z * z)) * sy, 2 * (y * z + w * x) * sy, 0};
    local.m[2] = {2 * (x * z + w * y) * sz, 2 * (y * z - w * x) * sz, (1 - 2 * (x * x + y * y)) * sz, 0};
    local.m[3] = {p.translation.x, p.translation.y, p.translation.z, 1};
    bone.world = math::mul_mat4(local, parent);
    for (std::size_t i = 0; i < skeleton.bones[b].children.size(); ++i) {
        const std::size_t child = skeleton.bones[b].children[i];
        update_bone_matrices(skeleton, child, skeleton.bones[b].world, f);
    }
}

void sample_skeleton_pose(SkinnedModel& model, const math::Mat4& parent) {
    std::vector<SkinBone>& bones = model.skeleton.bones;
    if (bones.empty()) return;
    for (SkinBone& b : bones) {
        b.pose = b.bind;
        b.blend_pose = b.bind;
        b.overlay = {};
        b.flags = 0;
        b.factor = 1.0f;
    }
    const auto loaded = [&](std::size_t i) { return i < model.clips.size() && model.clips[i].keys_loaded; };
    if (model.current_slot.present && loaded(model.current_slot.clip))
        sample_lists(model.clips[model.current_slot.clip], bones, model.current_slot.time, false);
    if (model.blend_factor < 1.0f) {
        if (model.previous_slot.present && loaded(model.previous_slot.clip))
            sample_lists(model.clips[model.previous_slot.clip], bones, model.previous_slot.time, true);
    } else {
        model.previous_slot = ClipSlot{};
    }
    if (model.overlay_slot.present && loaded(model.overlay_slot.clip)) {
        const AnimationClip& clip = model.clips[model.overlay_slot.clip];
        for (const AnimationTrack& t : clip.second_tracks) sample_overlay_track(bones, model.overlay_slot.time, t);
        for (const AnimationTrack& t : clip.first_tracks) sample_overlay_track(bones, model.overlay_slot.time, t);
    }
    update_bone_matrices(model.skeleton, 0, parent, model.blend_factor);
}

}  // namespace vanto::skin
