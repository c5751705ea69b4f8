#include "data/text.hpp"
#include "game/game_state.hpp"
#include "game/map_sound.hpp"

#include <cmath>
#include <string>

#include "audio/named_sound.hpp"
#include "effect/effect_sound.hpp"
#include "skin/anim.hpp"
#include "skin/char.hpp"

namespace vanto::game {
namespace map_sound_detail {

constexpr std::uint64_t kEmitterKeyBasis = 0x0FCEB2D8302D806Bull;
// A view shorter than this across leaves every emitter in the middle.
constexpr float kTinyView = 0.000001f;



// The seed of a character's sound keys: its source times one odd constant,
// less another.
constexpr std::uint64_t kQueuedKeyFactor = 0x1efac7090aef4a21ull;
constexpr std::uint64_t kQueuedKeyOffset = 0x5547c4bf05461a54ull;
constexpr std::string_view kSoundSuffix = ".wav";

bool names_sound(std::string_view name) {
    return name.size() >= kSoundSuffix.size() &&
           data::ascii_iequals(name.substr(name.size() - kSoundSuffix.size()), kSoundSuffix);
}

}  // namespace map_sound_detail

using namespace map_sound_detail;

std::uint64_t emitter_sound_key(std::uint64_t map_id, std::uint64_t index) {
    return audio::fnv_fold_u64(audio::fnv_fold_u64(kEmitterKeyBasis, map_id), index) | 1u;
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
    p.pan = audio::saturating_pan(kEmitterPanPerUnit * (nx * at.x + nz * at.z - d0), kEmitterMostPan);
    return p;
}

void update_map_sounds(GameState& state, float dt) {
    const auto reading = audio::shared_sound_listener().read();
    auto& amb = state.ambient_sounds;
    if (amb.emitters.empty() || !reading.listener) return;
    const math::Vec3 target = math::to_vec3(reading.listener->position);
    const math::Vec3 eye = math::to_vec3(reading.listener->eye);
    const bool on = reading.levels.environment != 0;
    const auto out = audio::sound_output();
    const std::uint64_t base = audio::fnv_fold_u64(kEmitterKeyBasis, amb.map_id);
    for (std::size_t i = 0; i < amb.emitters.size(); ++i) {
        const land::MapSound& e = amb.emitters[i];
        const std::uint64_t key = audio::fnv_fold_u64(base, i) | 1u;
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

void queue_clip_sounds(FieldPlayer& actor) {
    if (!actor.model) return;
    // Emptied in place: the model's queue keeps its storage for the next events.
    auto& fired = actor.model->fired_events;
    for (skin::FiredEvent& e : fired)
        if (names_sound(e.name)) actor.queued_sounds.push_back({e.clip, e.event, std::move(e.name)});
    fired.clear();
}

std::uint64_t queued_sound_key(std::uint8_t source, std::uint32_t id, std::uint64_t first, std::uint64_t second) {
    std::uint64_t h = std::uint64_t{source} * kQueuedKeyFactor - kQueuedKeyOffset;
    h = audio::fnv_fold_u64(h, id);
    return audio::fnv_fold_u64(audio::fnv_fold_u64(h, first), second) | 1u;
}

void flush_queued_sounds(FieldPlayer& actor, std::uint8_t source, std::uint32_t id) {
    if (!actor.model || actor.queued_sounds.empty()) return;
    // Taken out whole: the queue is empty even if a sound does not play.
    std::vector<SoundRequest> queue;
    queue.swap(actor.queued_sounds);
    for (const SoundRequest& r : queue)
        effect::play_sound_at(queued_sound_key(source, id, r.first, r.second), r.name, actor.position,
                              kQueuedSoundRadius, false);
    // The storage goes back for the next frame's requests.
    queue.clear();
    actor.queued_sounds.swap(queue);
}

void play_queued_sounds(GameState& state) {
    queue_clip_sounds(state.own_actor);
    flush_queued_sounds(state.own_actor, kSoundFromOwn, 0);
    for (auto& [key, actor] : state.creature_map) {
        queue_clip_sounds(actor);
        flush_queued_sounds(actor, kSoundFromCreature, key);
    }
    for (auto& [id, actor] : state.player_map) {
        queue_clip_sounds(actor);
        flush_queued_sounds(actor, kSoundFromPlayer, id);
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
    if (data::ascii_iequals(audio::current_bgm_name(), candidate)) return;
    audio::stop_bgm();
    audio::play_bgm(candidate);
}

}  // namespace vanto::game
