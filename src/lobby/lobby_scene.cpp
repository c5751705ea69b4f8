#include "lobby/lobby_scene.hpp"

#include <algorithm>

#include "effect/effect_update.hpp"
#include "land/map_load.hpp"
#include "look/assembly.hpp"
#include "lobby/scene_driver.hpp"
#include "net/lobby_wire.hpp"
#include "platform/log.hpp"
#include "skin/anim.hpp"
#include "ui/edit_state.hpp"
#include "ui/frame_input.hpp"

namespace vanto::lobby {

bool in_character_stage(const OuterStage& stage) {
    return outer_page_visible(stage, kSelectPage) || outer_page_visible(stage, kCreatePage);
}

namespace {

// Pressed this frame and still down: unlike ui::key_pressed, a tap that came up
// again before the frame does not turn the scene.
bool pressed_and_down(const OuterStage& stage, std::uint8_t key) { return stage.tree.input.keys[key] == ui::kKeyPressed; }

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
        c.model = look::build_lobby_character(*world.library, *world.logic, world.logic->items, c.look);
        c.stance = look::look_weapon_pair_value(world.logic->items, c.look.worn, false);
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
    log::info(look::kAssemblyLogTarget, "selected character '{}' Lv.{}", c.look.name, c.level);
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

// The markers of the select world, when all three are there; the camera the
// characters face is the world's camera of this moment.
void take_slots(LobbyWorld& world, const LobbyBackground& select) {
    std::array<std::array<float, 3>, kLobbyMarkers> found{};
    for (std::uint32_t i = 0; i < kLobbyMarkers; ++i) {
        const CharacterSpot spot = find_character_spot(select.boxes, i + 1);
        if (!spot.found) return;
        found[i] = spot.point;
    }
    world.slots.assign(found.begin(), found.end());
    world.camera_set = true;
    world.camera_eye = select.scene.camera.eye;
    world.camera_target = select.scene.camera.target;
}

// The first shown character whose projected box holds the cursor (edges
// included); a character seen from behind the eye is never hit.
std::optional<std::size_t> character_under_cursor(const LobbyWorld& world, const OuterStage& stage,
                                                  const LobbyWorldSources& sources) {
    const auto cursor = stage.tree.input.cursor;
    if (cursor[0] < 0 || cursor[1] < 0) return std::nullopt;
    const float w = stage.tree.screen_width, h = stage.tree.screen_height;
    const math::Mat4 m = lobby_camera_view_projection(world, sources.camera_setting, stage.tree.screen_width,
                                                      stage.tree.screen_height);
    const float cx = static_cast<float>(cursor[0]), cy = static_cast<float>(cursor[1]);
    for (const ShownCharacter& shown : shown_lobby_characters(world)) {
        const LobbyCharacter& c = world.characters[shown.index];
        if (!c.model || !c.model->character) continue;
        const auto& record = *c.model->character;
        const float s = c.model->scale;
        const math::Vec3 lo{record.box_min[0] * s, record.box_min[1] * s, record.box_min[2] * s};
        const math::Vec3 hi{record.box_max[0] * s, record.box_max[1] * s, record.box_max[2] * s};
        float left = 0, right = 0, top = 0, bottom = 0;
        bool behind = false;
        for (int k = 0; k < 8 && !behind; ++k) {
            const math::Vec3 corner{(k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z};
            const math::Vec4 p = math::transform(
                {corner.x + shown.position.x, corner.y + shown.position.y, corner.z + shown.position.z, 1.0f}, m);
            if (p.w <= 0.001f) {
                behind = true;
                break;
            }
            const float x = (p.x / p.w * 0.5f + 0.5f) * w;
            const float y = (0.5f - p.y / p.w * 0.5f) * h;
            if (k == 0) {
                left = right = x;
                top = bottom = y;
            } else {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
        if (behind) continue;
        if (cx >= left && cx <= right && cy >= top && cy <= bottom) return shown.index;
    }
    return std::nullopt;
}

void choose_by_input(LobbyWorld& world, OuterStage& stage, const LobbyWorldSources& sources) {
    const std::size_t n = world.characters.size();
    if (n == 0 || stage.select.join_pending || outer_page_visible(stage, kCreatePage) ||
        !outer_page_visible(stage, kSelectPage) || outer_message_box_visible(stage))
        return;
    const bool chosen = has_choice(world);
    std::optional<std::size_t> next;
    if (pressed_and_down(stage, ui::kKeyRight)) next = chosen ? (world.chosen_index + 1) % n : 0;
    else if (pressed_and_down(stage, ui::kKeyLeft)) next = chosen ? (n + world.chosen_index - 1) % n : n - 1;
    if (next && !(chosen && *next == world.chosen_index)) choose(world, *next);

    // A click the pages took (a button, a list row) is theirs alone.
    const std::uint8_t left = stage.tree.input.left;
    if ((left & ui::kButtonReleased) == 0 || stage.layers.pointer_on_pages) return;
    const auto hit = character_under_cursor(world, stage, sources);
    if (!hit) return;
    if (!(has_choice(world) && world.chosen_index == *hit)) choose(world, *hit);
    if ((left & ui::kButtonDouble) != 0)
        net::send_game_join(stage.net, stage.select.join_pending, world.characters[*hit].number);
}

std::vector<SceneBox> scene_boxes(const land::BackgroundScene& scene) {
    std::vector<SceneBox> boxes;
    boxes.reserve(scene.world.named_boxes.size());
    for (const land::NamedBox& b : scene.world.named_boxes)
        boxes.push_back({b.name, {b.min.x, b.min.y, b.min.z}, {b.max.x, b.max.y, b.max.z}});
    return boxes;
}

LobbyBackground load_background(const OuterStage& stage, const LobbyWorldSources& sources, std::string_view file,
                                std::string_view camera) {
    static const data::DataKeys kNoKeys{};
    static const platform::Clock kOwnClock{};
    const land::MapLoadEnv env{sources.root, sources.keys ? *sources.keys : kNoKeys,
                               stage.clock ? *stage.clock : kOwnClock};
    LobbyBackground bg;
    bg.scene = land::create_background_scene(env, file, camera);
    bg.boxes = scene_boxes(bg.scene);
    return bg;
}

void run_backgrounds(LobbyScenes& scenes, const OuterStage& stage, const LobbyWorldSources& sources, float seconds) {
    if (in_character_stage(stage)) {
        if (!scenes.select) scenes.select = load_background(stage, sources, kSelectWorld, kSelectCamera);
        land::BackgroundScene& scene = scenes.select->scene;
        if (outer_page_visible(stage, kCreatePage)) land::set_scene_camera(scene, kCreateCamera, kCreateCameraOffset);
        else land::set_scene_camera(scene, kSelectCamera, {0, 0, 0});
        land::step_scene_camera(scene, seconds);
    } else {
        if (!scenes.login) scenes.login = load_background(stage, sources, kLoginWorld, kLoginCamera);
        land::step_scene_camera(scenes.login->scene, seconds);
    }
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
            // The choose clip played out: the character settles into its stance.
            else if (kind == 13 && m.current_slot.finished != 0) c.chosen = 2;
        } else {
            m.battle_stance = 0;
            if (kind != 1) skin::start_animation_clip(m, *world.library, 1, 0);
        }
        skin::advance_character_animation(m, seconds);
        skin::take_fired_events(m);  // the lobby plays nothing on its clips' events
    }
}

void run_world(LobbyWorld& world, OuterStage& stage, const LobbyWorldSources& sources, float seconds,
               const LobbyBackground* select) {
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
    if (select) take_slots(world, *select);
    choose_by_input(world, stage, sources);
    if (has_choice(world)) stage.select.selected_character = world.characters[world.chosen_index].number;
    else stage.select.selected_character.reset();
    animate(world, seconds);
    if (world.effects) effect::update_effects(*world.effects, seconds);
    // The creation page's look, or none while the page is not up; a drag on
    // the scene turns it.
    static const NewCharacter kNoLook{};
    const bool creating = outer_page_visible(stage, kCreatePage);
    update_creation_preview(world.creation, *world.library, *world.logic,
                            creating ? stage.create.new_character : kNoLook);
    if (creating) {
        drag_creation_preview(world.creation, stage.create.new_character, stage.tree.input,
                              stage.layers.pointer_on_pages || outer_message_box_visible(stage));
        animate_creation_preview(world.creation, *world.library, seconds);
    } else {
        world.creation.dragging = false;
    }
}

}  // namespace

void update_lobby_world(LobbyWorld& world, OuterStage& stage, const LobbyWorldSources& sources, float seconds) {
    run_world(world, stage, sources, seconds, nullptr);
}

void update_lobby_scenes(LobbyScenes& scenes, LobbyWorld& world, OuterStage& stage, const LobbyWorldSources& sources,
                         float seconds) {
    if (!sources.no_backgrounds) run_backgrounds(scenes, stage, sources, seconds);
    run_world(world, stage, sources, seconds, scenes.select ? &*scenes.select : nullptr);
}

}  // namespace vanto::lobby
