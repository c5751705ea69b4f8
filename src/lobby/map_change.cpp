#include "lobby/map_change.hpp"

#include <algorithm>

#include "audio/named_sound.hpp"
#include "effect/effect.hpp"
#include "land/navi.hpp"
#include "land/wld.hpp"
#include "skin/anim.hpp"
#include "skin/library.hpp"

namespace vanto::lobby {

namespace map_change_detail {

bool keeps_state_music(const MapChangeView& view) {
    const std::uint32_t s = view.special_state;
    if (std::find(kMusicKeepingStates.begin(), kMusicKeepingStates.end(), s) == kMusicKeepingStates.end()) return false;
    if (s >= view.state_music.size()) return false;
    const std::string& name = view.state_music[s];
    return !name.empty() && name != "null";
}

void load_level_characters(MapChangeView& view) {
    view.level_characters.clear();
    if (!view.models) return;
    const auto& placed = view.map.skin_objects;
    const std::size_t n = std::min(placed.size(), kMaxLevelCharacters);
    for (std::size_t i = 0; i < n; ++i) {
        auto model = skin::load_chf_character(*view.models, placed[i].piece_name);
        if (!model) continue;  // left out without a message
        if (!skin::start_animation_clip(*model, *view.models, 0, 0) && !model->clips.empty()) {
            const auto kind = model->clips.front().kind, sub = model->clips.front().sub_kind;
            skin::start_animation_clip(*model, *view.models, kind, sub);
        }
        view.level_characters.push_back({std::move(*model), math::Mat4::from_rows(placed[i].transform)});
    }
}

void stop_map_sounds(const MapChangeView& view, audio::SoundOutput& sounds) {
    sounds.stop_sound_by_id(kRainLoopSoundId);
    sounds.stop_sound_by_id(kThunderSoundId);
    for (std::size_t i = 0; i < view.quest_index.count; ++i)
        sounds.stop_sound_by_id(quest_sound_id(view.quest_index.key, i));
}

void snap_position(MapChangeView& view) {
    const math::Vec3 p = view.position;
    if (view.map.navigation_mesh) {
        if (const auto hit = land::navmesh_ground_height(*view.map.navigation_mesh, p.x, p.y, p.z)) {
            view.position = {hit->x, hit->y, hit->z};
            view.cell = hit->cell;
        }
    } else if (view.map.static_mesh) {
        if (const auto y = land::land_mesh_height(*view.map.static_mesh, p.x, p.z)) view.position.y = *y;
    }
}

}  // namespace map_change_detail

std::uint64_t quest_sound_id(std::uint64_t key, std::uint64_t index) {
    return audio::fnv_fold_u64(audio::fnv_fold_u64(kQuestSoundSeed, key), index) | 1;
}

MapChangeStep run_map_change(MapChangeView& view, bool loading_screen_up, const MapChangeServices& services) {
    using namespace map_change_detail;
    if (view.pending.kind != kMapChangeMove && view.pending.kind != kMapChangeMoveAndUpdate) return MapChangeStep::none;
    // The first frame only shows the loading screen; the record waits for the next.
    if (!loading_screen_up) return MapChangeStep::loading_screen;
    const PendingMapChange change = view.pending;
    view.pending.kind = kMapChangeNone;
    const MapChangeHandOffs& h = view.hand_offs;

    if (h.close_locker) h.close_locker();
    if (h.reset_per_map) h.reset_per_map();

    const land::MapId target{change.map_id};
    const land::MapEntry* entry = services.maps ? land::find_map_entry(*services.maps, target) : nullptr;
    const bool same_map = change.map_id == view.current_map;
    const bool load = !same_map || (!view.map.static_mesh && !view.map.navigation_mesh);
    if (load) {
        land::LoadedMap loaded = services.load_map ? services.load_map(target) : land::fresh_loaded_map("");
        if (h.reset_minimap_view) h.reset_minimap_view(entry);
        view.map = std::move(loaded);
        if (services.sounds) stop_map_sounds(view, *services.sounds);
        view.quest_index = h.index_quest_ids ? h.index_quest_ids(change.map_id) : QuestSoundIndex{};
        if (!keeps_state_music(view) && services.play_music) services.play_music(view.map.bgm_name);
        load_level_characters(view);
        if (view.effects) {
            // The old map's effects, caches and failures go with it. Their
            // sounds stop first: the new store knows nothing of their keys.
            if (services.sounds)
                for (const auto& [key, cue] : view.effects->cues.states) services.sounds->stop_sound_by_id(key);
            *view.effects = effect::index_effect_objects(services.root, services.keys);
        }
        view.current_map = change.map_id;
        ++view.generation;
    }
    view.position = change.position;
    view.map_entry = entry ? std::optional<land::MapEntry>(*entry) : std::nullopt;
    snap_position(view);
    view.map_ready = false;
    if (change.kind == kMapChangeMoveAndUpdate && h.apply_character_position_update)
        h.apply_character_position_update(change.map_id, change.position, change.update);
    return MapChangeStep::carried_out;
}

}  // namespace vanto::lobby
