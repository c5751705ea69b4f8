#include "game/map_sound.hpp"

#include <cmath>
#include <string>

#include "audio/named_sound.hpp"

namespace vanto::game {
namespace map_sound_detail {

constexpr std::uint64_t kEmitterKeyBasis = 0x0FCEB2D8302D806Bull;
constexpr std::uint64_t kFnvPrime = 0x100000001B3ull;
// A view shorter than this across leaves every emitter in the middle.
constexpr float kTinyView = 0.000001f;

std::uint64_t fnv_u64(std::uint64_t h, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
        h ^= (v >> (8 * i)) & 0xFFu;
        h *= kFnvPrime;
    }
    return h;
}

int saturating_pan(float v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<float>(kEmitterMostPan)) return kEmitterMostPan;
    if (v <= -static_cast<float>(kEmitterMostPan)) return -kEmitterMostPan;
    return static_cast<int>(v);
}

math::Vec3 vec(const std::array<float, 3>& a) { return {a[0], a[1], a[2]}; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only A-Z and a-z meet; other bytes compare as they stand.
bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

}  // namespace map_sound_detail

using namespace map_sound_detail;

std::uint64_t emitter_sound_key(std::uint64_t map_id, std::uint64_t index) {
    return fnv_u64(fnv_u64(kEmitterKeyBasis, map_id), index) | 1u;
}

EmitterPlacement place_emitter(math::Vec3 at, float radius, math::Vec3 target, math::Vec3 eye) {
    EmitterPlacement p;
    const math::Vec3 d = at - target;
    const float dist = std::sqrt(math::dot(d, d));
    if (radius >= dist)
        p.volume = 1.0f;
    else if (radius <= 0)
        p.volume = kEmitterLeastVolume;
    else
        p.volume = std::max(1.0f - kEmitterFalloff * (dist - radius) / radius, kEmitterLeastVolume);
    // The horizontal axis across the view, from the target's side.
    const float rx = target.z - eye.z, rz = eye.x - target.x;
    const float len = std::sqrt(rx * rx + rz * rz);
    if (len < kTinyView) return p;
    const float nx = rx / len, nz = rz / len;
    const float d0 = nx * target.x + nz * target.z;
    p.pan = saturating_pan(kEmitterPanPerUnit * (nx * at.x + nz * at.z - d0));
    return p;
}

void update_map_sounds(GameState& state, float dt) {
    const auto reading = audio::shared_sound_listener().read();
    auto& amb = state.ambient_sounds;
    if (amb.emitters.empty() || !reading.listener) return;
    const math::Vec3 target = vec(reading.listener->position);
    const math::Vec3 eye = vec(reading.listener->eye);
    const bool on = reading.levels.environment != 0;
    const auto out = audio::sound_output();
    const std::uint64_t base = fnv_u64(kEmitterKeyBasis, amb.map_id);
    for (std::size_t i = 0; i < amb.emitters.size(); ++i) {
        const land::MapSound& e = amb.emitters[i];
        const std::uint64_t key = fnv_u64(base, i) | 1u;
        const float reach = e.max_range + kEmitterRangeMargin;
        const bool in_range = on && std::abs(target.x - e.position.x) <= reach &&
                              std::abs(target.y - e.position.y) <= reach && std::abs(target.z - e.position.z) <= reach;
        if (!in_range) {
            if (amb.emitter_playing[i]) out->stop_sound_by_id(key);
            amb.emitter_playing[i] = 0;
            continue;
        }
        amb.emitter_playing[i] = 1;
        const EmitterPlacement p = place_emitter(e.position, e.min_range, target, eye);
        const float pan = static_cast<float>(p.pan);
        if (e.looped) {
            out->play_sound(key, e.name, audio::kSoundCategoryEnvironment, true, p.volume, pan);
        } else if (out->sound_playing(key)) {
            out->update_shared_sound_entry(key, p.volume, pan);
        } else {
            amb.emitter_timers[i] += dt;
            if (amb.emitter_timers[i] >= e.interval) {
                out->stop_sound_by_id(key);
                out->play_sound(key, e.name, audio::kSoundCategoryEnvironment, false, p.volume, pan);
                amb.emitter_timers[i] = 0;
            }
        }
    }
}

void update_effect_music(GameState& state) {
    const std::uint32_t k = state.own_actor.quest_effect_kind;
    if (k == state.effect_music_kind) return;
    state.effect_music_kind = k;
    std::string candidate;
    if (k == 0) {
        candidate = state.ambient_sounds.music_name;
    } else {
        if (k >= 32 || !((kMusicEffectKinds >> k) & 1u) || !state.logic) return;
        const auto& list = state.logic->constants.effect_music;
        if (k >= list.size()) return;
        candidate = list[k];
        if (candidate.empty() || candidate == "null") return;
    }
    if (same_ignoring_case(audio::current_bgm_name(), candidate)) return;
    audio::stop_bgm();
    audio::play_bgm(candidate);
}

}  // namespace vanto::game
