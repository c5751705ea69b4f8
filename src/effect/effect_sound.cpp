#include "effect/effect_sound.hpp"

#include <cmath>
#include <limits>
#include <optional>

#include "audio/named_sound.hpp"
#include "effect/effect_update.hpp"
#include "effect/play.hpp"

namespace vanto::effect {
namespace effect_sound_detail {

constexpr std::uint64_t kCueKeyBasis = 0xC61CC61711FC9210ull;
// A side vector shorter than this leaves the sound in the middle.
constexpr float kTinySide = 0.000001f;


void play_for(audio::SoundOutput& out, const std::optional<audio::SoundListener>& listener, std::uint64_t key,
              std::string_view name, math::Vec3 at, float radius, bool loop) {
    if (!listener) return;
    const SoundPlacement p = place_sound(at, radius, math::to_vec3(listener->position), math::to_vec3(listener->forward));
    if (!p.heard) return;
    out.play_sound(key, name, audio::kSoundCategoryEffect, loop, p.volume, static_cast<float>(p.pan));
}

bool within_hearing(const std::optional<audio::SoundListener>& listener, math::Vec3 at) {
    if (!listener) return false;
    const math::Vec3 d = at - math::to_vec3(listener->position);
    return math::dot(d, d) <= kSoundHearingDistance * kSoundHearingDistance;
}

// The node's place in its group's tree, each node before its children.
bool find_place(const std::vector<EffectNode>& nodes, const EffectNode* wanted, std::size_t& index) {
    for (const auto& n : nodes) {
        if (&n == wanted) return true;
        ++index;
        if (find_place(n.children, wanted, index)) return true;
    }
    return false;
}

}  // namespace effect_sound_detail

using namespace effect_sound_detail;

SoundPlacement place_sound(math::Vec3 at, float radius, math::Vec3 ear, math::Vec3 forward) {
    SoundPlacement p;
    const math::Vec3 d = at - ear;
    const float d2 = math::dot(d, d);
    if (!(d2 <= kSoundHearingDistance * kSoundHearingDistance)) return p;
    p.heard = true;
    const float dist = std::sqrt(d2);
    if (radius >= dist)
        p.volume = 1.0f;
    else if (radius <= 0)
        p.volume = kSoundLeastVolume;
    else
        p.volume = std::max(1.0f - kSoundFalloff * (dist - radius) / radius, kSoundLeastVolume);
    const math::Vec3 side{-forward.z, 0, forward.x};
    const float n = math::length(side);
    p.pan = n < kTinySide ? 0 : audio::saturating_pan(kSoundPanPerUnit * math::dot(side * (1 / n), d), kSoundMostPan);
    return p;
}

void play_sound_at(std::uint64_t key, std::string_view name, math::Vec3 at, float radius, bool loop) {
    const auto listener = audio::shared_sound_listener().get();
    if (!listener) return;
    const auto out = audio::sound_output();
    play_for(*out, listener, key, name, at, radius, loop);
}

std::uint64_t effect_cue_key(std::uint64_t instance_id, std::uint64_t node) {
    return audio::fnv_fold_u64(audio::fnv_fold_u64(kCueKeyBasis, instance_id), node) | 1u;
}

void run_sound_cues(EffectStore& store) {
    CueStates& cues = store.cues;
    if (cues.states.empty() && store.cue_lists.empty()) return;
    const std::uint64_t pass = ++cues.pass;
    const auto out = audio::sound_output();
    const auto listener = audio::shared_sound_listener().get();
    if (!store.cue_lists.empty()) {
        for (const auto& inst : store.instances) {
            if (!inst.group) continue;
            const auto list = store.cue_lists.find(inst.group.get());
            if (list == store.cue_lists.end() || !list->second) continue;
            const math::Vec3 at = effect_position(inst);
            const bool audible = within_hearing(listener, at);
            NodeStateBlock::Shared read(inst.nodes);
            for (const SoundCue& cue : *list->second) {
                std::size_t index = 0;
                if (!find_place(inst.group->nodes, cue.node, index) || index >= inst.nodes.tracks.size()) continue;
                const float t = inst.nodes.tracks[index].state.time;
                const std::uint64_t key = effect_cue_key(inst.id, index);
                CueState& st = cues.states[key];
                st.pass = pass;
                if (t < st.last_time) st.started = st.stopped = false;
                st.last_time = t;
                const bool in_window = t < cue.node_start + cue.node_duration;
                const bool go = st.started ? audible && in_window && out->sound_playing(key) : audible && in_window;
                if (go) {
                    if (t >= cue.node_start && !st.stopped) {
                        play_for(*out, listener, key, cue.name, at, cue.radius, cue.loop);
                        st.started = true;
                    }
                } else {
                    out->stop_sound_by_id(key);
                    st.stopped = true;
                }
            }
        }
    }
    for (auto it = cues.states.begin(); it != cues.states.end();) {
        if (it->second.pass == pass) {
            ++it;
            continue;
        }
        out->stop_sound_by_id(it->first);
        it = cues.states.erase(it);
    }
}

}  // namespace vanto::effect
