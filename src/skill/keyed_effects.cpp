#include "skill/keyed_effects.hpp"

#include <optional>
#include <string>

namespace vanto::skill {

void keep_keyed_effect(effect::EffectStore& store, KeyedEffectTimes& times, std::string_view key,
                       std::string_view name, float now, const math::Mat4& world, math::Vec3 target_point) {
    auto seen = times.refreshed.find(key);
    const bool restart = seen != times.refreshed.end() && now > seen->second + kKeyedEffectPause;
    if (seen == times.refreshed.end()) seen = times.refreshed.emplace(std::string(key), now).first;
    seen->second = now;

    std::optional<std::uint64_t> current;
    auto id = times.ids.find(key);
    const bool start = [&] {
        if (id == times.ids.end()) return true;
        if (effect::find_instance(store.instances, id->second)) {
            if (!restart) {
                current = id->second;
                return false;
            }
            effect::remove_effects_of(store, id->second);
            return true;
        }
        return restart;
    }();
    if (start) {
        const effect::SpawnResult r = effect::spawn_effect(store, name, world, target_point);
        if (r.started) {
            if (id == times.ids.end()) id = times.ids.emplace(std::string(key), r.id).first;
            id->second = r.id;
            current = r.id;
        }
    }
    if (!current) return;
    if (effect::EffectInstance* inst = effect::find_instance(store.instances, *current); inst && inst->target)
        inst->target = target_point;
}

}  // namespace vanto::skill
