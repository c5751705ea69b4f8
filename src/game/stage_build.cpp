#include "game/stage_build.hpp"

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>
#include <utility>

#include "audio/named_sound.hpp"
#include "game/tick.hpp"
#include "game/weather.hpp"
#include "land/map_load.hpp"
#include "look/assembly.hpp"
#include "platform/log.hpp"
#include "platform/panic.hpp"
#include "rules/exptable.hpp"
#include "skin/anim.hpp"
#include "game/characters.hpp"
#include "game/map_marks.hpp"
#include "worldmap/minimap.hpp"
#include "platform/stable_sort.hpp"

namespace vanto::game {

namespace stage_build_detail {


// The map marks read the lent texture index, or one indexed for this stage.
MapMarkSource map_mark_source(const StageResources& res) {
    MapMarkSource source{res.root, &res.keys, res.textures, nullptr};
    if (!source.textures) {
        source.own_textures = std::make_shared<const data::TextureIndex>(data::index_texture_folder(res.root));
        source.textures = source.own_textures.get();
    }
    return source;
}

// Runs the load on a thread of its own while the caller's wait step runs on
// this one; without a wait step the load runs here.
land::LoadedMap load_while_waiting(const std::function<land::LoadedMap()>& load, const std::function<void()>& wait,
                                   land::MapId id) {
    if (!wait) return load();
    std::optional<land::LoadedMap> result;
    std::atomic<bool> done{false};
    std::thread worker = spawn_thread("stage map", [&] {
        struct Done {
            std::atomic<bool>& flag;
            ~Done() { flag.store(true, std::memory_order_release); }
        } mark{done};
        result = load();
    });
    while (!done.load(std::memory_order_acquire)) wait();
    worker.join();
    if (result) return std::move(*result);
    land::LoadedMap failed = land::fresh_loaded_map("map " + land::format_map_id(id));
    failed.error = "map loader failed";
    return failed;
}

std::vector<net::ItemRecord> read_records(const auto& raw_list, std::size_t size) {
    std::vector<net::ItemRecord> out;
    out.reserve(raw_list.size());
    for (const auto& raw : raw_list)
        if (auto r = net::read_item_record(raw, size)) out.push_back(*r);
    return out;
}

// The look's part list: each worn slot's item and the item it is shown as.
std::vector<net::WornPart> worn_parts(const std::vector<net::ItemRecord>& equipment) {
    std::vector<net::WornPart> parts;
    parts.reserve(equipment.size());
    for (const auto& e : equipment) parts.push_back({e.item_id, e.costume_id == 0 ? net::kNoWornItem : e.costume_id, 0, 0});
    return parts;
}

}  // namespace stage_build_detail


std::vector<LandSkinObject> load_land_skin_objects(skin::ModelLibrary& library,
                                                   std::span<const land::PiecePlacement> placements) {
    std::vector<LandSkinObject> out;
    const std::size_t n = std::min(placements.size(), kMaxLandSkinObjects);
    for (std::size_t i = 0; i < n; ++i) {
        const auto& p = placements[i];
        auto model = skin::load_chf_character(library, p.piece_name);
        if (!model) {
            log::warn(kGameLog, "land skin object {}: {}", p.piece_name, model.error().full());
            continue;
        }
        if (!skin::start_animation_clip(*model, library, 0, 0) && !model->clips.empty())
            skin::start_animation_clip(*model, library, model->clips[0].kind, model->clips[0].sub_kind);
        math::Mat4 world;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) world.m[r][c] = p.transform[static_cast<std::size_t>(4 * r + c)];
        out.push_back({std::move(*model), world});
    }
    return out;
}

std::unique_ptr<GameState> build_game_stage(const StageResources& res, std::unique_ptr<net::JoinRecord> join,
                                            skin::ModelLibrary skin_index,
                                            std::shared_ptr<const rules::GameLogicData> logic,
                                            const StageHooks& hooks) {
    using namespace stage_build_detail;
    auto state = std::make_unique<GameState>();
    GameState& s = *state;
    if (!join) join = std::make_unique<net::JoinRecord>();
    if (!logic) logic = std::make_shared<const rules::GameLogicData>();
    const net::JoinRecord& j = *join;
    const land::MapId map_id{j.map_id};
    s.map_id = j.map_id;

    // 1. The map, while the caller keeps the session alive.
    const land::MapLoadEnv env{res.root, res.keys, res.clock};
    const std::function<land::LoadedMap()> load = [&] {
        return hooks.load_map ? hooks.load_map(map_id) : land::load_map_threaded(env, map_id);
    };
    land::LoadedMap map = load_while_waiting(load, hooks.wait, map_id);

    // 2. The map-list entry; the list read here also answers the map flag.
    s.map_list = land::load_maps_list(res.root, res.keys);
    if (const land::MapEntry* e = land::find_map_entry(s.map_list, map_id)) {
        s.current_map = *e;
        s.current_map_listed = true;
    } else {
        s.current_map = land::MapEntry{};
    }

    // 3. The minimap, then the experience values.
    worldmap::reset_minimap_view(s.minimap, worldmap::MinimapSource{res.root, res.textures, &res.keys},
                                 s.current_map.level_file, map.spawn_points);
    s.exp = j.experience;
    if (j.experience_max > 0) s.exp_to_next = j.experience_max;
    else s.exp_to_next = rules::exp_entry(logic->experience, j.level).value_or(0);
    s.skill_points = j.skill_points;
    s.stat_points = j.attribute_points;

    // 4. The look, with one enchant grade per worn slot.
    std::vector<net::ItemRecord> equipment = read_records(j.equipment, net::kSlotRecordSize);
    std::vector<std::uint8_t> grades;
    grades.reserve(equipment.size());
    for (const auto& e : equipment) grades.push_back(e.empty() ? 0 : std::max(e.attack_grade, e.defense_grade));
    const std::vector<net::WornPart> parts = worn_parts(equipment);
    net::CharacterLook look = new_character_look(j.name, j.class_bits, j.styles, parts, grades, j.style_extra);

    // 5. and 6. The own model and record.
    s.skin_index = std::move(skin_index);
    std::optional<skin::SkinnedModel> model = look::build_lobby_character(s.skin_index, *logic, logic->items, look);
    const auto [walk, run] = player_move_speeds(logic.get(), j.class_bits);
    const math::Vec3 position{j.position[0], j.position[1], j.position[2]};
    s.own_actor = spawn_character_model(std::move(model), position, {0, 0, -1}, walk, run, j.name);
    FieldPlayer& own = s.own_actor;
    own.running = 1;
    own.level = j.level;
    own.school = j.school;
    own.mounted = 0;
    own.map_flag = s.current_map_listed && s.current_map.peace_zone ? 1 : 0;
    own.weapon_pair = look::look_weapon_pair_value(logic->items, look.worn, false);
    own.look = std::move(look);
    own.body_radius = logic->constants.player_body_radius;
    s.own_id = j.character_id;

    // 7. to 11. Skills and the play state.
    PlayerState& ps = s.player_state;
    ps.skills = rules::load_skill_table(res.root, res.keys);
    ps.skill_bar.fill(kEmptySkillSlot);
    std::copy_n(j.skill_bar.begin(), std::min(j.skill_bar.size(), kSkillBarSlots), ps.skill_bar.begin());
    std::vector<net::JoinRecord::Skill> learned = j.skills;
    platform::stable_sort(learned.begin(), learned.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    for (const auto& k : learned) ps.learned[k.id] = k.level;
    if (log::enabled(log::Level::info, kGameSkillLog)) {
        const auto set = std::count_if(ps.skill_bar.begin(), ps.skill_bar.end(),
                                       [](std::uint32_t id) { return id != kEmptySkillSlot; });
        log::info(kGameSkillLog, "skills: {} learned, {} quick slots set", ps.learned.size(), set);
    }
    ps.selected_skill = j.active_slot < kSkillBarSlots ? ps.skill_bar[j.active_slot] : kEmptySkillSlot;
    if (ps.selected_skill != kEmptySkillSlot) ps.active_slot = j.active_slot;
    for (std::size_t i = 0; i < j.buffs.size(); ++i) {
        const auto& b = j.buffs[i];
        if (!b) continue;
        ps.own_buffs[static_cast<std::uint16_t>(kFirstBuffSlot + i)] =
            OwnBuff{b->values, b->skill_id, b->time, b->time, b->level};
    }
    ps.points = j.points;
    ps.level = std::max<std::uint16_t>(j.level, 1);
    ps.body_radius = logic->constants.player_body_radius;

    // 12. Equipment and bag.
    Inventory& inv = s.inventory;
    equipment.resize(std::min(equipment.size(), kEquipSlots));
    equipment.resize(kEquipSlots, net::empty_item_record());
    inv.equip_slots = std::move(equipment);
    // Room for the largest bag from the start, so its records never move.
    inv.bag.reserve(std::max<std::size_t>(j.bag.size(), std::size_t{BagCellIndex::kColumns} * BagCellIndex::kRows));
    for (const auto& raw : j.bag)
        if (auto r = net::read_item_record(raw, net::kBagRecordSize)) inv.bag.push_back(*r);
    inv.money = j.money;
    inv.bag_value = j.bag_value;
    inv.drop_counter = kFirstDropNumber;

    // 13. The map's decorations.
    std::vector<LandSkinObject> skin_objects = load_land_skin_objects(s.skin_index, map.skin_objects);

    // 14. Monsters and NPCs.
    s.crow_table = rules::load_crow_table(res.root, res.keys);

    // 15. The entry line.
    if (log::enabled(log::Level::info, kGameLog))
        log::info(kGameLog, "game stage: '{}' on {} at ({}, {}, {})", j.name, map.name, position.x, position.y,
                  position.z);

    // 16. The quest book: every quest definition and the join record's progress.
    s.quests = load_quest_book(res.root, res.keys, j.quests_in_progress, j.quests_finished);

    // 17. The club.
    s.club.name = j.club_name;
    s.club.club_id = j.club.club_id != 0 ? j.club.club_id : j.club_id;
    s.club.badge_version = j.club.badge_version;
    // (Its badge is found or asked for when the club marks' owner is attached: hand_built_settings.)

    // 18. Voice (handed to the voice output likewise).
    s.settings.voice_panel = read_voice_panel(res.root);

    // 19. Quick item slots.
    for (std::size_t i = 0; i < kQuickSlots; ++i) s.quick_item_slots[i] = {j.quick_slots[i].set, j.quick_slots[i].item_id};
    s.status.clock = &res.clock;
    s.status.marks_source = map_mark_source(res);
    s.map_mark_texts = build_map_mark_texts(s.status.marks_source, s.map_list, j.map_marks);

    // 21. to 27. The map parts, sounds and music.
    if (hooks.stop_named_sound) {
        hooks.stop_named_sound(audio::hash_name("rain"));
        hooks.stop_named_sound(audio::hash_name("thunder"));
    }
    if (hooks.play_music) hooks.play_music(map.bgm_name);
    s.ambient_sounds = rules::index_sound_emitters(map.bgm_name, map.sounds, j.map_id,
                                                   [](const land::MapSound& e) { return e.interval; });
    s.land_skin_objects = std::move(skin_objects);
    s.effects = effect::index_effect_objects(res.root, &res.keys);
    s.map = std::move(map);
    s.tick.map_effects = map_effects_of(s.map);
    reset_weather(s);

    // 28. The settings files.
    read_settings_files(s.settings, res.root, res.keys, j.name, hooks.apply_sound_options, res.options);
    // The mode the frame last applied starts as the saved one: the first frame
    // finds nothing to change, so the players that came with the entry stay.
    s.simple_characters = s.settings.options->character_simple;

    // 20. and 29. The rest at its entry values; the join record kept whole.
    s.logic = std::move(logic);
    s.clock = &res.clock;
    s.own_info = std::move(join);
    return state;
}

void hand_built_settings(GameState& s) {
    if (ClubMarks* marks = s.services.find<ClubMarks>())
        marks->find_or_request_club_mark(s.club, s.club.club_id, s.club.badge_version);
    if (VoiceOutput* voice = s.services.find<VoiceOutput>()) hand_voice_panel(s.settings.voice_panel, *voice);
}

}  // namespace vanto::game
