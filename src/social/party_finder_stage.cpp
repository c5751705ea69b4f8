// The party finder on the game stage: its frame step (the outgoing queue, the
// timers, the input), its exclusive path, its gate entry, its two draw rows
// and the rows of the server's three replies.
#include <utility>

#include "game/dispatch.hpp"
#include "game/feature.hpp"
#include "game/game_state.hpp"
#include "hud/client.hpp"
#include "net/session.hpp"
#include "social/party_finder.hpp"
#include "ui/input_gate.hpp"

namespace vanto::social {

class PartyFinderBook::Step final : public hud::FrameStep {
public:
    Step(PartyFinderBook& book, game::GameState& state, net::NetSession& session)
        : book_(book), state_(state), session_(session) {}
    void run(hud::FramePass& pass) override {
        PartyFinderState& f = book_.finder_;
        // A refusal the replies queued goes out first.
        for (const net::NetMessage& m : f.outgoing) net::send_agent(session_, m);
        f.outgoing.clear();
        const FinderOwn own = finder_own(state_);
        party_finder_upkeep(f, pass.main.frame_time, own.in_party);
        std::optional<ui::UiRect> button;
        if (book_.loan_.button) button = book_.loan_.button(pass.width, pass.height);
        // The HUD button lies under the windows: while one of them holds the
        // pointer (the settings window shades the whole screen), a press
        // there is the window's, not the finder's.
        if (!f.open && !f.pending_request && pass.window_blocks_world) button.reset();
        // On a touch screen the touch that went down or up acts as the pointer.
        const ui::FrameInput in = pass.touch_layout ? hud::select_active_pointer(pass.main) : pass.main;
        const FinderInputResult r =
            party_finder_input(f, in, pass.width, pass.height, pass.touch_layout, button, own,
                               [this](const net::NetMessage& m) { net::send_agent(session_, m); });
        // The exclusive path takes the frame with the input still there for
        // nobody. Otherwise the finder reads no key but Escape: a pointer
        // resting on its button or window hides the pointer from the later
        // steps and the world, the keys stay theirs (the bag's I with the
        // pointer left on the button where a closed window uncovered it).
        if (r.taken && !party_finder_exclusive(f, pass.touch_layout)) {
            if (r.keys) pass.consume(true);
            else pass.main = hud::keys_only_input(pass.main);
        }
    }

private:
    PartyFinderBook& book_;
    game::GameState& state_;
    net::NetSession& session_;
};

PartyFinderBook::PartyFinderBook() = default;
PartyFinderBook::~PartyFinderBook() = default;

void attach_party_finder(game::StageHost& host, PartyFinderBook& book, FinderLoan loan, std::string_view owner) {
    book.loan_ = std::move(loan);
    game::GameState& state = host.state();
    book.step_ = std::make_unique<PartyFinderBook::Step>(book, state, host.session());
    host.frame_step(hud::InFrameSlot::party_finder, book.step_.get());

    hud::ExclusiveWindow& path = host.frame().exclusive(hud::ExclusivePath::party_finder);
    PartyFinderBook* self = &book;
    path.guard = [self](const hud::FramePass& pass) { return party_finder_exclusive(self->finder_, pass.touch_layout); };
    path.draw = [self, &state](const hud::FramePass& pass, ui::UiDrawList& list) {
        draw_party_finder_window(list, self->finder_, state, self->loan_.look, pass.width, pass.height,
                                 pass.touch_layout);
    };
    path.companions = true;
    host.draw_slot(hud::DrawSlot::party_finder, [self, &state](const hud::FramePass& pass, ui::UiDrawList& list) {
        draw_party_finder_window(list, self->finder_, state, self->loan_.look, pass.width, pass.height,
                                 pass.touch_layout);
    });
    host.draw_slot(hud::DrawSlot::party_finder_button, [self](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (!self->loan_.button) return;
        if (const auto r = self->loan_.button(pass.width, pass.height)) draw_party_finder_button(list, self->finder_, *r);
    });
    host.frame().gate().register_entry(
        ui::GateEntry::party_finder,
        ui::GateHook{nullptr,
                     +[](const void* o, float x, float y, std::uint32_t w, std::uint32_t h, bool touch) {
                         return party_finder_window_contains(*static_cast<const PartyFinderState*>(o), x, y, w, h,
                                                             touch);
                     },
                     &book.finder_});

    host.events().rows.on<net::PartyListReply>(+[](game::GameState& s, net::PartyListReply& r) {
        if (PartyFinderBook* b = s.services.find<PartyFinderBook>()) apply_party_list_reply(s, b->state(), r);
    });
    host.events().rows.on<net::PartyJoinAsked>(+[](game::GameState& s, net::PartyJoinAsked& r) {
        if (PartyFinderBook* b = s.services.find<PartyFinderBook>())
            apply_party_join_asked(s, b->state(), b->loan_.look.texts, std::move(r));
    });
    host.events().rows.on<net::PartyJoinResult>(+[](game::GameState& s, net::PartyJoinResult& r) {
        if (PartyFinderBook* b = s.services.find<PartyFinderBook>()) apply_party_join_result(s, b->loan_.look.texts, r);
    });
    host.services().offer(&book, owner);
    host.services().offer<PartyFinderRequests>(&book, owner);
}

}  // namespace vanto::social
