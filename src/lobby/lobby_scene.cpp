#include "lobby/lobby_scene.hpp"

#include <algorithm>

#include "effect/effect_update.hpp"
#include "lobby/assembly.hpp"
#include "platform/log.hpp"
#include "skin/anim.hpp"
#include "ui/edit_state.hpp"
#include "ui/frame_input.hpp"

namespace vanto::lobby {

namespace {

bool pressed(const OuterStage& stage, std::uint8_t key) { return stage.tree.input.keys[key] == ui::kKeyPressed; }

void load_world(LobbyWorld& world, const LobbyWorldSources& sources) {
    static const data::DataKeys kNoKeys{};
    const data::DataKeys& keys = sources.keys ? *sources.keys : kNoKeys;
    world.library = skin::index_skin_folders(sources.root, keys);
    world.logic = sources.logic ? sources.logic
                                : std::make_shared<const rules::GameLogicData>(rules::load_game_logic_data(sources.root, keys));
    world.effects = effect::index_effect_objects(sources.root, sources.keys);
    world.state = kWorldLoaded;
    world.characters.clear();
    world.slots.clear();
}

// Kept while the list holds the same characters in the same order with the
// same grades; any other change rebuilds them all.
bool characters_match(const LobbyWorld& world, const std::vector<net::CharacterRecord>& records) {
    if (records.size() != world.characters.size()) return false;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].character_id != world.characters[i].number ||
            records[i].look.grades != world.characters[i].look.grades)
            return false;
    }
    return true;
}

void build_characters(LobbyWorld& world, const std::vector<net::CharacterRecord>& records) {
    world.characters.clear();
    const float n = static_cast<float>(std::max<std::size_t>(records.size(), 1));
    for (std::size_t i = 0; i < records.size(); ++i) {
        LobbyCharacter c;
        c.look = records[i].look;
        c.number = records[i].character_id;
        c.level = records[i].level;
        c.model = build_lobby_character(*world.library, *world.logic, world.logic->items, c.look);
        c.stance = look_weapon_pair_value(world.logic->items, c.look.worn, false);
        c.position = {kLobbyRowSpacing * (static_cast<float>(i) - (n - 1) / 2), 0, 0};
        world.characters.push_back(std::move(c));
    }
}

void clear_choice(LobbyWorld& world) {
    world.state = kWorldLoaded;
    for (LobbyCharacter& c : world.characters) c.chosen = 0;
}

void choose(LobbyWorld& world, std::size_t i) {
    world.state = kWorldChosen;
    world.chosen_index = i;
    for (std::size_t j = 0; j < world.characters.size(); ++j)
        if (j != i) world.characters[j].chosen = 0;
    LobbyCharacter& c = world.characters[i];
    if (c.chosen == 0) c.chosen = 1;
    log::info(kAssemblyLogTarget, "selected character '{}' Lv.{}", c.look.name, c.level);
}

bool has_choice(const LobbyWorld& world) {
    return world.state == kWorldChosen && world.chosen_index < world.characters.size();
}

void follow_outer_choice(LobbyWorld& world, const OuterStage& stage) {
    if (world.state == kWorldChosen && world.chosen_index >= world.characters.size()) world.state = kWorldLoaded;
    const bool was_chosen = world.state == kWorldChosen;
    if (const auto& number = stage.select.selected_character) {
        const auto it = std::find_if(world.characters.begin(), world.characters.end(),
                                     [&](const LobbyCharacter& c) { return c.number == *number; });
        if (it != world.characters.end()) {
            const auto i = static_cast<std::size_t>(it - world.characters.begin());
            if (!(was_chosen && world.chosen_index == i)) choose(world, i);
        } else if (was_chosen) {
            clear_choice(world);
        }
    } else if (was_chosen) {
        clear_choice(world);
    }
}

void choose_by_keys(LobbyWorld& world, const OuterStage& stage) {
    const std::size_t n = world.characters.size();
    if (n == 0 || stage.select.join_pending || outer_page_visible(stage, kCreatePage) ||
        !outer_page_visible(stage, kSelectPage) || outer_message_box_visible(stage))
        return;
    const bool chosen = has_choice(world);
    std::optional<std::size_t> next;
    if (pressed(stage, ui::kKeyRight)) next = chosen ? (world.chosen_index + 1) % n : 0;
    else if (pressed(stage, ui::kKeyLeft)) next = chosen ? (n + world.chosen_index - 1) % n : n - 1;
    if (next && !(chosen && *next == world.chosen_index)) choose(world, *next);
}

void animate(LobbyWorld& world, float seconds) {
    for (LobbyCharacter& c : world.characters) {
        if (!c.model) continue;
        skin::SkinnedModel& m = *c.model;
        const skin::AnimationClip* clip = m.current_clip();
        const std::uint32_t kind = clip ? clip->kind : UINT32_MAX;
        if (c.chosen == 2) {
            m.battle_stance = 1;
            if (kind != 0) skin::start_animation_clip(m, *world.library, 0, c.stance);
        } else if (c.chosen == 1) {
            m.battle_stance = 1;
            if (kind != 0 && kind != 13 && !skin::start_animation_clip(m, *world.library, 13, 0)) c.chosen = 2;
        } else {
            m.battle_stance = 0;
            if (kind != 1) skin::start_animation_clip(m, *world.library, 1, 0);
        }
        skin::advance_character_animation(m, seconds);
    }
}

}  // namespace

bool in_character_stage(const OuterStage& stage) {
    return outer_page_visible(stage, kSelectPage) || outer_page_visible(stage, kCreatePage);
}

void update_lobby_world(LobbyWorld& world, OuterStage& stage, const LobbyWorldSources& sources, float seconds) {
    if (!in_character_stage(stage)) {
        if (world.state != kWorldNotLoaded) {
            world.characters.clear();
            world.creation = CreationPreview{};
            world.state = kWorldLoaded;
        }
        return;
    }
    if (world.state == kWorldNotLoaded) load_world(world, sources);
    if (!characters_match(world, stage.select.character_records)) {
        build_characters(world, stage.select.character_records);
        if (world.state == kWorldChosen) world.state = kWorldLoaded;
    }
    follow_outer_choice(world, stage);
    choose_by_keys(world, stage);
    if (has_choice(world)) stage.select.selected_character = world.characters[world.chosen_index].number;
    else stage.select.selected_character.reset();
    animate(world, seconds);
    if (world.effects) effect::update_effects(*world.effects, seconds);
    // The creation page's look, or none while the page is not up.
    static const NewCharacter kNoLook{};
    update_creation_preview(world.creation, *world.library, *world.logic,
                            outer_page_visible(stage, kCreatePage) ? stage.create.new_character : kNoLook);
}

}  // namespace vanto::lobby
