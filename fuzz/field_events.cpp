// Drives the field-event dispatcher: the input is a run of whole messages
// (each with its own size field) of any type, handed to the network layer's
// registered decoders by type (with their least-size check), and every event
// they make dispatched in order into a game state built from a small join
// record without a map, with the skills feature's rows and state in place and
// the inventory answers' rows (with the items feature), and the social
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
// The stage is the game screen's own frame: the features above join it by
// hand (with the interface fonts, so their windows draw), every other feature
// of the game screen's list joins as the screen attaches it, and after the
// messages the frame runs once in the pointer layout and once in the touch
// layout, drawing the HUD and every window the messages opened through the
// frame's own draw pass (no GPU: the draw list is the end of it).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include <set>
#include <string_view>

#include "battle/battle_feature.hpp"
#include "client/stage_features.hpp"
#include "client/stage_frame.hpp"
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
#include "ui/edit_state.hpp"
#include "ui/font.hpp"
#include "ui/frame_input.hpp"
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

namespace vanto::fuzz_field_events {

namespace {

// The features this target attaches by hand; the game screen's list gives the rest.
const std::set<std::string_view>& hand_attached() {
    static const std::set<std::string_view> names{
        "skills", "social", "club", "codex", "codex_window", "battle", "workshop", "product",
        "battle pass", "battle pass window", "inspect window", "ranking", "pandora", "pets"};
    return names;
}

// One frame of the stage at 1280 x 720: the HUD and the windows drawn.
void run_frame(vanto::client::StageFrame& stage, float dt) {
    vanto::ui::FrameInput in;
    in.keys.fill(vanto::ui::kKeyUp);
    in.cursor = {400, 300};
    in.frame_time = dt;
    vanto::ui::UiDrawList list;
    (void)stage.run(in, 1280, 720, list);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace vanto;
    const data::DataKeys& keys = fuzz::quiet_with_sample_keys();
    static const platform::Clock clock;
    static net::NetSession session = [] {
        net::SessionOptions o;
        o.clock = &clock;
        return net::make_session(std::move(o));
    }();
    static ui::FontCell fonts{ui::load_ui_fonts(std::nullopt)};
    // The skills feature outlives the state that holds its services.
    skill::SkillFeature skills(&session);
    auto state = fuzz::fuzz_game_stage(keys, clock);
    skills.offer_services(state->services);
    skill::register_skill_result_rows(game::stage_events(*state));
    ui::EditState entry;
    client::StageFrameLoan loan;
    loan.entry = &entry;
    loan.fonts = &fonts;
    loan.root = fuzz::scratch_root();
    client::StageFrame host(*state, session, loan);
    const auto hud_view = [&host] { return host.hud_view(); };
    // The social feature outlives the state that holds its services.
    social::SocialFeature social(social::SocialLoan{.texts = nullptr, .entry = &entry, .outer = nullptr,
                                                    .fonts = &fonts, .config = nullptr, .finder_button = {}});
    social.attach(host);
    // The club feature outlives the state that holds its services too.
    club::ClubFeature club(club::ClubLoan{nullptr, &entry, &fonts});
    club.attach(host);
    // The codex book and its window, with the rows of the codex answers.
    game::CodexFeature codex;
    codex.attach(host);
    quest::CodexWindowFeature codex_window(quest::CodexLoan{&fonts, nullptr, nullptr, nullptr});
    codex_window.attach(host);
    battle::BattleFeature battle(battle::BattleLoan{nullptr, {}, &fonts, nullptr, hud_view});
    battle.attach(host);
    // The workshop, open at an NPC; each result finds the request it answers.
    workshop::WorkshopFeature workshop_feature(&fonts);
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
    product::ProductFeature crafting(product::ProductLoan{&fonts, nullptr, nullptr, nullptr});
    crafting.attach(host);
    // The battle pass's requests and its window over them.
    game::BattlePassFeature pass;
    pass.attach(host);
    battlepass::BattlePassWindowFeature pass_window(battlepass::BattlePassLoan{&fonts, nullptr, nullptr, hud_view});
    pass_window.attach(host);
    pass_window.link(host);
    // The inspect window on player 503 (nothing is sent: the session has no connection).
    character::InspectWindowFeature inspect_window(&fonts, nullptr, nullptr);
    inspect_window.attach(host);
    inspect_window.link(host);
    game::open_inspect(*state, session, 503);
    // The ranking window, open and asking: its answers' rows.
    ranking::RankingFeature ranks(ranking::RankingLoan{&fonts, nullptr, nullptr});
    ranks.attach(host);
    ranks.toggle();
    // Zavidid's Box open, an open waiting for its answer.
    pandora::PandoraFeature box(pandora::PandoraLoan{&fonts, nullptr, nullptr, nullptr});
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
    pet::PetFeature pets(pet::PetLoan{&fonts, nullptr, hud_view});
    pets.attach(host);
    // Every other feature of the game screen, attached and linked as the screen does it.
    {
        std::vector<std::unique_ptr<game::StageFeature>> rest;
        for (const client::FeatureMaker& make : client::stage_feature_list())
            if (std::unique_ptr<game::StageFeature> f = make(host); f && !hand_attached().contains(f->name()))
                rest.push_back(std::move(f));
        host.attach(std::move(rest));
        if (!host.error().empty()) std::abort();
    }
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
    // The frame over whatever the messages left: the HUD and every window
    // they opened drawn, in the pointer layout and then in the touch layout.
    {
        const bool touch = state->settings.touch_layout;
        state->settings.touch_layout = false;
        run_frame(host, 0.25f);
        state->settings.touch_layout = true;
        run_frame(host, 0.25f);
        state->settings.touch_layout = touch;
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
    // The frame once more with the windows this target opened by hand
    // closed: the HUD's panels that give way to an open window draw too.
    ranks.toggle();
    box.toggle();
    state->status.inspect.open = 0;
    run_frame(host, 0.25f);
    state->settings.touch_layout = !state->settings.touch_layout;
    run_frame(host, 0.25f);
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

}  // namespace vanto::fuzz_field_events
