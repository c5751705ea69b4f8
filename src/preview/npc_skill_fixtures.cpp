#include "preview/npc_skill_fixtures.hpp"

#include <limits>

#include "commerce/npc_shop.hpp"
#include "commerce/npc_shop/npc_shop_open.hpp"
#include "game/game_state.hpp"
#include "game/world_input.hpp"
#include "net/session.hpp"
#include "net/skill_wire.hpp"
#include "net/world_wire.hpp"
#include "platform/log.hpp"
#include "preview/fixtures.hpp"
#include "preview/preview_input.hpp"
#include "preview/server_feed.hpp"
#include "skill/skill.hpp"

namespace vanto::preview {

namespace {

constexpr std::string_view kNpcLog = "VantoClient::preview";

bool npc_present(const game::GameState& state) { return state.creature_map.contains(kPreviewNpcId); }

}  // namespace

std::optional<std::uint32_t> npc_class_from(std::string_view value) {
    const std::size_t slash = value.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const auto main = parse_u64(value.substr(0, slash)), sub = parse_u64(value.substr(slash + 1));
    if (!main || !sub || *main > 0xFFFF || *sub > 0xFFFF) return std::nullopt;
    return static_cast<std::uint32_t>(*main) | static_cast<std::uint32_t>(*sub) << 16;
}

float preview_buff_seconds(std::size_t i) {
    return i < kTimedBuffs ? kFirstBuffSeconds + kBuffStepSeconds * static_cast<float>(i)
                           : std::numeric_limits<float>::max();
}

SkillWindowFlags skill_window_flags(std::string_view value) {
    if (value.size() < 6) return {};
    return {value.starts_with("picker"), value == "picker_clear"};
}

Result<void> npc_shop_fixture(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    const auto value = preview_variable(kShopVariable);
    if (!state || !value) return {};
    const auto class_id = npc_class_from(*value);
    if (!class_id) return {};
    net::CreatureAppearEvent e = creature_at_own_position(*state, kPreviewNpcId, *class_id, kPreviewNpcPoints);
    e.facing = {0.0f, 0.0f, -1.0f};
    feed_server_message(ctx.session, *state, net::creature_appear_message(e));
    if (preview_variable(kNpcMenuVariable)) return {};  // its slot talks instead
    auto* shop = state->services.find<commerce::NpcShop>();
    if (!shop) {
        log::warn(kNpcLog, "{}: the commerce feature is not on the stage", kShopVariable);
        return {};
    }
    commerce::open_npc_shop(*state, shop->shop(), ctx.session, kPreviewNpcId, game::kKindNpc);
    return {};
}

Result<void> npc_menu_fixture(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    if (!state || !npc_present(*state)) return {};
    // As a click on the NPC: the walk up to it and its talk menu.
    game::talk_to_actor(*state, ctx.session, kPreviewNpcId, game::kKindNpc);
    return {};
}

Result<void> buff_fixture(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    if (!state) return {};
    const std::vector<std::uint32_t> ids = state->player_state.skills.ids();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        net::StatusEffectSetEvent e;
        e.actor_kind = game::kKindPlayer;
        e.actor_id = state->own_id;
        e.skill_id = ids[i];
        e.level = 1;
        e.slot = static_cast<std::uint16_t>(i);
        e.duration = preview_buff_seconds(i);
        feed_server_message(ctx.session, *state, net::status_effect_set_message(e));
    }
    return {};
}

Result<void> skill_window_fixture(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    if (!state) return {};
    auto* skills = state->services.find<skill::SkillFeature>();
    if (!skills) {
        log::warn(kNpcLog, "{}: the skills feature is not on the stage", kSkillWindowVariable);
        return {};
    }
    const auto value = preview_variable(kSkillWindowVariable);
    skill::SkillUiState& ui = skills->state().ui;
    ui.skill_window_open = value ? 1 : 0;
    const SkillWindowFlags flags = skill_window_flags(value.value_or(std::string()));
    ui.assign_mode = flags.picker ? 1 : 0;
    ui.remove_mode = flags.clear ? 1 : 0;
    return {};
}

Result<void> locked_skills_fixture(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    if (!state) return {};
    auto& learned = state->player_state.learned;
    if (learned.size() <= kUnlockedSkills) return {};
    learned.erase(std::next(learned.begin(), kUnlockedSkills), learned.end());
    return {};
}

Result<void> skill_points_fixture(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    const auto value = preview_variable(kSkillPointsVariable);
    if (!state || !value) return {};
    const auto n = parse_u64(*value);
    if (!n || *n > std::numeric_limits<std::uint32_t>::max()) return {};
    state->skill_points = static_cast<std::int32_t>(std::min<std::uint64_t>(*n, std::numeric_limits<std::int32_t>::max()));
    return {};
}

}  // namespace vanto::preview
