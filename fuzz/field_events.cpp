// Drives the field-event dispatcher: the input is a run of whole messages
// (each with its own size field) of any type, handed to the network layer's
// registered decoders by type (with their least-size check), and every event
// they make dispatched in order into a game state built from a small join
// record without a map, with the skills feature's rows and state in place and
// the inventory answers' rows (their feature's state absent), and the social
// feature attached as the stage attaches it (its friend replies' row, its
// lists and its window's name list), and the club feature attached the same
// way (its club messages' row, its record and the clubs of players in view),
// and the codex book with its window (the rows of the codex answers), the
// battle feature the same way (the battlefield rows, a tick after the
// messages, the ranking lists and player records within their bounds), and the
// workshop open on ITEM REBUILD, each of its results meeting the request it
// answers, its request driver run after every message, the battle pass
// with its window and the bonus-time gauge; the inspect window open on
// player 503, whose profile a reply may fill, clicked and drawn with a
// tooltip after the messages; and the ranking window open (its four
// answers' rows; a tick and a drawing-sized walk of its lists after the
// messages); and Zavidid's Box (the rows of its five replies) with an open
// running, its step run after every message; and the pets feature (the rows
// of the pet messages), the pet's step run after every message.
// Nothing may overrun, the gate keeps its bounds and the friend lists theirs.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "battle/battle_feature.hpp"
#include "battle/battle_tick.hpp"
#include "character/inspect.hpp"
#include "character/inspect_window.hpp"
#include "club/club_feature.hpp"
#include "product/product_feature.hpp"
#include "game/codex.hpp"
#include "fuzz_stage.hpp"
#include "fuzz_support.hpp"
#include "game/dispatch.hpp"
#include "game/game_state.hpp"
#include "game/previews.hpp"
#include "game/stage_build.hpp"
#include "hud/client.hpp"
#include "inven/inven.hpp"
#include "land/loaded_map.hpp"
#include "net/session.hpp"
#include "quest/codex_stage.hpp"
#include "ranking/ranking_feature.hpp"
#include "ranking/ranking_window.hpp"
#include "platform/clock.hpp"
#include "skill/skill.hpp"
#include "skill/skill_results.hpp"
#include "ui/font.hpp"
#include "social/social.hpp"
#include "net/workshop_wire.hpp"
#include "battlepass/battle_pass_window.hpp"
#include "pandora/pandora_feature.hpp"
#include "pandora/pandora_input.hpp"
#include "net/pet_wire.hpp"
#include "pet/pet_feature.hpp"
#include "net/pandora_wire.hpp"
#include "game/battle_pass.hpp"
#include "workshop/workshop_entry.hpp"
#include "workshop/workshop_requests.hpp"

namespace {

// The stage's side of attaching a feature: the state's services and
// dispatcher table, and a frame of its own for the slots.
class FuzzHost final : public vanto::game::StageHost {
public:
    FuzzHost(vanto::game::GameState& state, vanto::net::NetSession& session) : state_(state), session_(session) {}
    vanto::game::GameState& state() override { return state_; }
    vanto::net::NetSession& session() override { return session_; }
    vanto::game::GameEvents& events() override { return vanto::game::stage_events(state_); }
    void input_slot(vanto::hud::InputSlot slot, vanto::hud::InputHandler handler) override {
        frame_.set_input_handler(slot, std::move(handler));
    }
    void draw_slot(vanto::hud::DrawSlot slot, vanto::hud::DrawRow row) override {
        frame_.set_draw_row(slot, std::move(row));
    }
    void frame_step(vanto::hud::InFrameSlot slot, vanto::hud::FrameStep* step) override { frame_.set_step(slot, step); }
    vanto::hud::HudProviders& hud_providers() override { return providers_; }
    void hit_shapes(vanto::hud::HitShapes) override {}
    vanto::hud::GameFrame& frame() override { return frame_; }

private:
    vanto::game::GameState& state_;
    vanto::net::NetSession& session_;
    vanto::hud::GameFrame frame_;
    vanto::hud::HudProviders providers_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace vanto;
    const data::DataKeys& keys = fuzz::quiet_with_sample_keys();
    static const platform::Clock clock;
    static net::NetSession session = net::make_session({});
    // The skills feature outlives the state that holds its services.
    skill::SkillFeature skills(&session);
    auto state = fuzz::fuzz_game_stage(keys, clock);
    skills.offer_services(state->services);
    skill::register_skill_result_rows(game::stage_events(*state));
    inven::register_inventory_result_rows(game::stage_events(*state));
    // The social feature outlives the state that holds its services.
    social::SocialFeature social;
    FuzzHost host(*state, session);
    social.attach(host);
    // The club feature outlives the state that holds its services too.
    club::ClubFeature club;
    club.attach(host);
    // The codex book and its window, with the rows of the codex answers.
    game::CodexFeature codex;
    codex.attach(host);
    quest::CodexWindowFeature codex_window;
    codex_window.attach(host);
    battle::BattleFeature battle;
    battle.attach(host);
    // The workshop, open at an NPC; each result finds the request it answers.
    workshop::WorkshopFeature workshop_feature;
    workshop_feature.attach(host);
    workshop::Workshop& shop = workshop_feature.workshop();
    shop.reset_workshop_state(*state, session, 1);
    const auto awaited = [](net::WorkshopResultKind k) {
        using K = net::WorkshopResultKind;
        using S = workshop::WorkshopActionState;
        switch (k) {
            case K::rando_card_answer: return S::RandoCardSent;
            case K::gear_answer:
            case K::rebuild_fee: return S::GearSent;
            case K::seal_card_answer: return S::SealCardSent;
            case K::gold_answer: return S::GoldSent;
            case K::rebuild_result: return S::RebuildSent;
            default: return S::ActionSent;
        }
    };
    // The product window's task, with the rows of the crafting answers.
    product::ProductFeature crafting;
    crafting.attach(host);
    // The battle pass's requests and its window over them.
    game::BattlePassFeature pass;
    pass.attach(host);
    battlepass::BattlePassWindowFeature pass_window;
    pass_window.attach(host);
    pass_window.link(host);
    // The inspect window on player 503 (nothing is sent: the session has no connection).
    static ui::FontCell fonts{ui::FontSystem{}};
    character::InspectWindowFeature inspect_window(&fonts, nullptr, nullptr);
    inspect_window.attach(host);
    inspect_window.link(host);
    game::open_inspect(*state, session, 503);
    // The ranking window, open and asking: its answers' rows.
    ranking::RankingFeature ranks;
    ranks.attach(host);
    ranks.toggle();
    // Zavidid's Box open, an open waiting for its answer.
    pandora::PandoraFeature box;
    box.attach(host);
    box.toggle();
    pandora::start_pandora_open(box.state(), session);
    const pandora::PandoraNotices box_notices{state->player_state.notices, nullptr};
    const auto box_step = [&] {
        const pandora::PandoraInputEnv env{session, box_notices, false};
        (void)pandora::update_pandora_window(box.state(), env, ui::FrameInput{}, 1280, 720, 0.25f);
        const pandora::PandoraState& s = box.state();
        if (s.results.size() > net::pandora_msg::kResultEntries) std::abort();
        for (std::size_t i = 1; i < s.results.size(); ++i)
            if (s.results[i - 1].slot >= s.results[i].slot) std::abort();
        if (!std::isfinite(s.cooldown) || !std::isfinite(s.reply_time) || !std::isfinite(s.settings.request_delay))
            std::abort();
    };
    // The pets: their messages' rows and the pet's step.
    pet::PetFeature pets;
    pets.attach(host);
    const auto pet_step = [&] {
        pets.run_pet_step(*state, session, 0.25f);
        for (const auto& list : state->pet.pickup_lists)
            if (list.size() > net::pet_msg::kLootEntries) std::abort();
        const auto finite = [](const math::Vec3& v) {
            return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
        };
        if (state->own_pet && !finite(state->own_pet->actor.position)) std::abort();
        for (const auto& [id, p] : state->pets)
            if (!finite(p.actor.position) || p.pet_type > net::kLastPetType) std::abort();
    };
    std::span<const std::uint8_t> rest(bytes, size);
    while (rest.size() >= net::kHeaderSize) {
        const std::uint32_t length = net::get_u32(rest, 0);
        if (length < net::kHeaderSize || length > rest.size() || length > net::kMaxMessageSize) break;
        session.decoders.decode(session, rest.first(length));
        rest = rest.subspan(length);
        for (net::Event& e : net::take_events(session)) {
            if (const auto* r = e.get_if<net::WorkshopResultEvent>(); r && shop.state().mode != workshop::WorkshopMode::Closed)
                shop.start_request(awaited(r->kind), clock.now());
            game::dispatch_game_event(*state, std::move(e));
        }
        workshop::request_workshop_action(shop, *state, session);
        box_step();
        pet_step();
    }
    // The window's input over whatever the statuses left (a status may open it).
    {
        battlepass::BattlePassInputEnv env{*state, session, pass.pass(), nullptr};
        battlepass::handle_battle_pass_input(pass_window.view(), env, ui::FrameInput{}, 1280, 720);
        if (pass.pass().stored && pass.pass().stored->unlocked_days > 15) std::abort();
    }
    // The bonus-time gauge the messages left: a phase time the step can count on.
    if (!std::isfinite(state->tick.bonus_gauge.elapsed) || state->tick.bonus_gauge.elapsed < 0) std::abort();
    if (shop.state().goals && shop.state().goals->goals.size() > net::workshop_msg::kMaxGoals) std::abort();
    // A click in the inspect window, then its frame with the tooltip of the first held slot.
    {
        ui::FrameInput in;
        in.cursor = {400, 300};
        in.left = ui::kButtonReleased;
        character::SlotPlaces places;
        character::handle_inspect_window_input(*state, inspect_window.view(), in, 1280, 720, places);
        if (const net::CharacterInfoRecord* p = character::shown_profile(state->status.inspect))
            for (std::uint64_t slot = 0; slot < 21; ++slot)
                if (character::inspect_item(*p, slot)) {
                    inspect_window.view().selected_slot = slot;
                    break;
                }
        state->status.inspect.open = 1;
        ui::UiDrawList list;
        character::InspectScratch scratch;
        const inven::TooltipUi tip{nullptr, nullptr, nullptr, &fonts};
        character::draw_inspect_window(list, *state, inspect_window.view(), {fonts, tip}, scratch, 1280, 720);
        if (list.empty()) std::abort();
    }
    state->services.withdraw_owner(inspect_window.name());
    // A frame of the skills: the strikes queued by the messages advance and land.
    skill::advance_pending_strikes(skills.state(), *state, 0.5f);
    if (skills.state().strikes.pending.size() > skill::kMaxPendingStrikes) std::abort();
    if (state->deferred_actor_events.size() > game::kMaxDeferredIds) std::abort();
    for (const auto& [id, held] : state->deferred_actor_events)
        if (held.size() > game::kMaxDeferredPerId || state->player_map.contains(id)) std::abort();
    // The friend lists as the window reads them: both tabs, every second line.
    social::FriendsState& friends = social.friends();
    if (friends.friends.size() > social::kMaxFriendEntries) std::abort();
    if (friends.incoming_requests.size() > social::kMaxFriendRequests) std::abort();
    std::size_t listed = 0;
    for (std::uint64_t tab : {0u, 1u}) {
        friends.tab = tab;
        for (const std::string& name : social::cached_names_for_tab(friends)) {
            const auto it = friends.friends.find(name);
            if (it == friends.friends.end() || name.empty()) std::abort();
            (void)social::friend_second_line(*state, friends, name, it->second);
            ++listed;
        }
    }
    if (listed != friends.friends.size()) std::abort();
    // A frame of the battlefields, then their bounds.
    battle::tick_battlefields(*state, battle.state(), session, battle::BattleTickInput{0.5f, clock.now(), 0, nullptr});
    const battle::BattleState& b = battle.state();
    for (const battle::RankRowList* l : {&b.zurodiv.top_ranking_rows, &b.zurodiv.result_rows, &b.schoolwars.ranking_rows,
                                         &b.schoolwars.result_rows, &b.ctf.ranking_rows, &b.ctf.result_rows})
        if (l->rows.size() > battle::kMaxBattleRankRows) std::abort();
    if (b.zurodiv.zurodiv_players.size() > battle::kMaxZurodivPlayers) std::abort();
    for (const battle::RankRowList* l : {&b.zurodiv.result_rows, &b.schoolwars.result_rows, &b.ctf.result_rows})
        if (l->rows.size() > net::battle_msg::kMaxResultRows) std::abort();
    // The ranking's bounds: nine lists of at most 50 rows, a finite wait,
    // and an input step over whatever the answers left.
    {
        ranking::RankingState& r = ranks.state();
        ranking::tick_ranking(r, 0.5f, session);
        if (r.categories.size() != ranking::kRankingCategories) std::abort();
        for (const ranking::RankingCategory& c : r.categories)
            if (c.size() > ranking::kRankingPositions) std::abort();
        if (!std::isfinite(r.wait_time)) std::abort();
        std::vector<ranking::RankingEntry> rows;
        ui::FrameInput in;
        in.cursor = {400, 300};
        in.wheel = -120;
        ranking::update_ranking_window(r, in, 1280, 720, false, rows);
        for (const float scroll : r.scroll)
            if (!(scroll >= 0.0f) || scroll > ranking::kRankingPositions * 33.0f * 2.0f) std::abort();
    }
    state->services.withdraw_owner(ranks.name());
    state->services.withdraw_owner(social.name());
    state->services.withdraw_owner(club.name());
    state->services.withdraw_owner(codex.name());
    state->services.withdraw_owner(codex_window.name());
    state->services.withdraw_owner(battle.name());
    state->services.withdraw_owner(workshop_feature.name());
    state->services.withdraw_owner(box.name());
    state->services.withdraw_owner(pets.name());
    // The tick's timer over the task the answers stored.
    crafting.run_crafting_timer(*state, 0.5f);
    if (!std::isfinite(crafting.window().task_duration) || !std::isfinite(crafting.window().task_elapsed)) std::abort();
    state->services.withdraw_owner(crafting.name());
    state->services.withdraw_owner(pass_window.name());
    state->services.withdraw_owner(pass.name());
    return 0;
}
