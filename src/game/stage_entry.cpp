#include "game/stage_entry.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include <fmt/format.h>

#include "audio/named_sound.hpp"
#include "game/dispatch.hpp"
#include "game/game_state.hpp"
#include "land/navi.hpp"
#include "land/wld.hpp"
#include "platform/log.hpp"
#include "rules/items.hpp"
#include "rules/skills.hpp"

namespace vanto::game {

namespace stage_entry_detail {

struct SoundPair {
    std::string_view name;
    std::string_view file;
};
constexpr std::array<SoundPair, 11> kFixedSounds{{
    {"PKCOMBO_KILLING_SPREE", "killing_spree.wav"},
    {"PKCOMBO_DOMINATING", "dominating.wav"},
    {"PKCOMBO_MEGA_KILL", "megakill.wav"},
    {"PKCOMBO_UNSTOPPABLE", "unstoppable.wav"},
    {"PKCOMBO_WICKED_SICK", "whickedsick.wav"},
    {"PKCOMBO_MONSTER_KILL", "monster_kill.wav"},
    {"PKCOMBO_GODLIKE", "godlike.wav"},
    {"PKCOMBO_HOLY_SHIT", "holyshit.wav"},
    {"PKCOMBO_OWNAGE", "ownage.wav"},
    {"rain", "04000328.wav"},
    {"thunder", "04000349.wav"},
}};
constexpr std::size_t kDuelCountSounds = 6;

// The four skill groups of each class index.
constexpr std::array<std::array<std::uint16_t, 4>, 16> kClassGroups{{
    {0, 1, 2, 3},     {4, 5, 6, 7},     {8, 9, 10, 11},   {12, 13, 14, 15}, {30, 31, 32, 33}, {30, 31, 32, 33},
    {0, 1, 2, 3},     {4, 5, 6, 7},     {8, 9, 10, 11},   {12, 13, 14, 15}, {36, 37, 38, 39}, {36, 37, 38, 39},
    {43, 44, 45, 46}, {43, 44, 45, 46}, {56, 57, 58, 59}, {56, 57, 58, 59},
}};
// At most this many candidates of each side lead the bar.
constexpr std::size_t kLeadingPerSide = 5;
constexpr std::uint32_t kEnemySide = 1;

struct TestItem {
    std::uint16_t main;
    std::uint16_t sub;
    std::uint16_t count;
};
constexpr std::array<TestItem, 25> kTestItems{{
    {0, 0, 1},   {0, 3, 1},  {99, 3, 1}, {92, 1, 1},  {91, 2, 1},   {86, 4, 1},  {87, 3, 1},
    {55, 1, 1},  {34, 4, 1}, {32, 2, 1}, {44, 3, 1},  {56, 4, 1},   {310, 2, 1}, {113, 2, 1},
    {60, 3, 1},  {61, 1, 1}, {62, 1, 1}, {17, 1, 1},  {315, 1, 1},  {4, 0, 20},  {5, 0, 50},
    {8, 1, 100}, {6, 4, 5},  {175, 1, 1}, {119, 2, 1},
}};
constexpr std::uint32_t kMaxSchoolBit = 31;

std::uint32_t item_id(std::uint16_t main, std::uint16_t sub) { return std::uint32_t{main} | (std::uint32_t{sub} << 16); }

void learn_offline_skills(GameState& state) {
    PlayerState& ps = state.player_state;
    ps.local_skill_mode = true;
    const std::size_t index = class_index_of(state.own_info ? state.own_info->class_bits : 0);
    std::vector<std::uint32_t> candidates;
    for (std::uint16_t group : kClassGroups[std::min<std::size_t>(index, kClassGroups.size() - 1)])
        for (const rules::SkillData* skill : rules::list_group_skills(ps.skills, group)) {
            ps.learned[skill->id] = 0;
            if (skill->passive != 1) candidates.push_back(skill->id);
        }
    if (std::ranges::all_of(ps.skill_bar, [](std::uint32_t s) { return s == kEmptySkillSlot; })) {
        std::vector<std::uint32_t> order;
        const auto enemy_side = [&](std::uint32_t id) {
            const rules::SkillData* s = rules::find_skill_data(ps.skills, id);
            return !s || s->target_side == kEnemySide;
        };
        std::size_t taken = 0;
        for (std::uint32_t id : candidates)
            if (taken < kLeadingPerSide && enemy_side(id)) order.push_back(id), ++taken;
        taken = 0;
        for (std::uint32_t id : candidates)
            if (taken < kLeadingPerSide && !enemy_side(id)) order.push_back(id), ++taken;
        for (std::uint32_t id : candidates)
            if (std::ranges::find(order, id) == order.end()) order.push_back(id);
        for (std::size_t slot = 0; slot < order.size() && slot < kOfflineBarSlots; ++slot) ps.skill_bar[slot] = order[slot];
    }
    if (ps.selected_skill == kEmptySkillSlot) {
        ps.selected_skill = ps.skill_bar[0];
        ps.active_slot = 0;
    }
    log::info(kGameSkillLog, "offline skill test: {} skills learned ({} active)", ps.learned.size(), candidates.size());
    if (!log::enabled(log::Level::debug, kGameSkillLog)) return;
    for (std::size_t slot = 0; slot < ps.skill_bar.size(); ++slot) {
        if (ps.skill_bar[slot] == kEmptySkillSlot) continue;
        const rules::SkillData* s = rules::find_skill_data(ps.skills, ps.skill_bar[slot]);
        if (!s) continue;
        log::debug(kGameSkillLog, "quick slot F{} {}: {}/{} '{}' tar {} side {} anim {}/{}", slot / 10 + 1,
                   (slot % 10 + 1) % 10, s->group(), s->sub(), s->name, s->target_mode, s->target_side,
                   s->motion_kind, s->motion_sub_kind);
    }
}

void fill_offline_bag(GameState& state) {
    state.offline = true;
    std::size_t placed = 0;
    if (state.inventory.bag.empty() && state.logic) {
        const std::uint32_t school = std::min<std::uint32_t>(state.own_info ? state.own_info->school : 0, kMaxSchoolBit);
        for (const TestItem& t : kTestItems) {
            const rules::ItemData* item = rules::find_item_data(state.logic->items, item_id(t.main, t.sub));
            if (!item) continue;
            if (item->requirement_mask != 0 && (item->requirement_mask & (1u << school)) == 0) continue;
            net::ItemRecord r;
            r.item_id = item_id(t.main, t.sub);
            r.costume_id = net::kNoItem;
            r.count = std::max<std::uint16_t>(t.count, 1);
            r.cell_x = static_cast<std::uint16_t>(placed % kOfflineBagColumns);
            r.cell_y = static_cast<std::uint16_t>(placed / kOfflineBagColumns);
            state.inventory.bag.push_back(r);
            ++placed;
        }
    }
    if (state.inventory.money == 0) state.inventory.money = kOfflineMoney;
    log::info(kGameInvenLog, "offline inventory test: {} items", placed);
}

}  // namespace stage_entry_detail

void register_game_sounds(const rules::GameLogicData* logic, const data::GameTextTable& texts) {
    using namespace stage_entry_detail;
    audio::NamedSoundTable& table = audio::named_sound_table();
    if (logic)
        for (const rules::SoundKey& k : logic->constants.sound_keys) table.register_named_sound(k.name, k.file);
    for (const SoundPair& p : kFixedSounds) table.register_named_sound(p.name, p.file);
    const auto text_of = [&](std::string_view key, std::size_t index) {
        // A key with fewer entries registers nothing for the missing ones.
        const auto it = texts.entries.find(key);
        if (it != texts.entries.end() && index >= it->second.size()) return std::string();
        return data::get_game_text(texts, key, index);
    };
    table.register_named_sound("QuestAlarm", text_of("QUEST_ALARM", 0));
    for (std::size_t i = 0; i < kDuelCountSounds; ++i)
        table.register_named_sound(fmt::format("CONFT_NUMBER_COUNT{}", i), text_of("CONFT_WAV_BEGIN", i));
    const std::array<std::string_view, 3> ends{"CONFT_WIN", "CONFT_LOSE", "CONFT_DRAW"};
    for (std::size_t i = 0; i < ends.size(); ++i) table.register_named_sound(ends[i], text_of("CONFT_WAV_END", i));
}

void snap_own_to_ground(GameState& state) {
    FieldPlayer& own = state.own_actor;
    if (state.map.navigation_mesh) {
        if (const auto hit = land::navmesh_ground_height(*state.map.navigation_mesh, own.position.x, own.position.y,
                                                         own.position.z)) {
            own.position = {hit->x, hit->y, hit->z};
            own.nav_cell = hit->cell;
        }
        return;
    }
    if (state.map.static_mesh)
        if (const auto y = land::land_mesh_height(*state.map.static_mesh, own.position.x, own.position.z))
            own.position.y = *y;
}

void fill_offline_character(GameState& state) {
    stage_entry_detail::learn_offline_skills(state);
    stage_entry_detail::fill_offline_bag(state);
}

std::unique_ptr<GameState> build_game_entry(StageEntry& entry, std::unique_ptr<net::JoinRecord> join) {
    // 1. The game data: the lobby's, or read here.
    std::shared_ptr<const rules::GameLogicData> logic = std::move(entry.logic);
    skin::ModelLibrary skin_index = entry.skin_index ? std::move(*entry.skin_index)
                                                     : skin::index_skin_folders(entry.resources.root,
                                                                                entry.resources.keys);
    if (!logic)
        logic = std::make_shared<const rules::GameLogicData>(
            rules::load_game_logic_data(entry.resources.root, entry.resources.keys));
    // 2. The build.
    auto state = build_game_stage(entry.resources, std::move(join), std::move(skin_index), logic, entry.hooks);
    // 3. Named sounds.
    register_game_sounds(state->logic.get(), entry.texts);
    return state;
}

void finish_game_entry(GameState& game, StageEntry& entry) {
    GameState* state = &game;
    // 3. (continued) What the build read, for the features attached by now.
    hand_built_settings(*state);
    // 4. The events that came before the stage, in arrival order, with the
    // stage's table (its features attached by now, so none is lost).
    (void)stage_events(*state);
    std::vector<net::Event> deferred = std::exchange(entry.deferred, {});
    if (entry.take_deferred)
        for (net::Event& e : entry.take_deferred()) deferred.push_back(std::move(e));
    for (net::Event& e : deferred) dispatch_game_event(*state, std::move(e));
    // 5. On the ground.
    snap_own_to_ground(*state);
    // 6. The offline test character.
    if (entry.offline) fill_offline_character(*state);
}

std::unique_ptr<GameState> enter_game_stage(StageEntry& entry, std::unique_ptr<net::JoinRecord> join) {
    auto state = build_game_entry(entry, std::move(join));
    finish_game_entry(*state, entry);
    return state;
}

}  // namespace vanto::game
