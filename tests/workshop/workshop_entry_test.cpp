#include "workshop/workshop_entry.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "game/game_state.hpp"
#include "game/hostility_facts.hpp"
#include "net/session.hpp"

namespace vanto::workshop {
namespace {

// The own standing as its owner reports it (the trade's session marker in
// the program), set by a case.
struct Standing final : game::OwnStandingFacts {
    game::OwnStanding own;
    game::OwnStanding own_standing(const game::GameState&) const override { return own; }
};

class WorkshopEntry : public ::testing::Test {
public:
    Standing standing;
    game::GameState st;
    net::NetSession session;
    Workshop shop;

    void SetUp() override {
        net::ItemRecord card;
        card.item_id = 0x00000063;
        card.cell_x = 2;
        card.cell_y = 1;
        st.inventory.bag.push_back(card);
    }
};

TEST_F(WorkshopEntry, CardsOpenTheirModeWithTheCardInPlace) {
    struct Case {
        std::uint32_t type;
        WorkshopMode mode;
        std::uint8_t eraser;
        bool in_first;
    };
    const Case cases[] = {
        {kEnchantCardType, WorkshopMode::ItemEnchant, 0, true},
        {kCostumeRemoverType, WorkshopMode::RemoveCostume, 0, true},
        {kCostumeEraserType, WorkshopMode::RemoveCostume, 1, true},
        {kRebuildSlotCardType, WorkshopMode::ItemRebuild, 0, false},
    };
    for (const Case& c : cases) {
        shop.state() = {};
        st.queued_skill_cast = 0;
        shop.begin_workshop_card(st, session, 2, 1, c.type);
        const WorkshopState& w = shop.state();
        EXPECT_EQ(w.mode, c.mode) << c.type;
        EXPECT_EQ(w.eraser_variant, c.eraser) << c.type;
        EXPECT_EQ(w.first.present, c.in_first) << c.type;
        EXPECT_EQ(w.rebuild_card.present, !c.in_first) << c.type;
        EXPECT_EQ(w.npc_id, 0u);
        EXPECT_EQ(st.queued_skill_cast, 2u) << c.type;  // the pending action was reset
        if (c.in_first) {
            EXPECT_EQ(w.first.x, 2u);
            EXPECT_EQ(w.first.item_id, 0x00000063u);
        }
    }
}

TEST_F(WorkshopEntry, RefusedCardsChangeNothing) {
    struct Case {
        const char* what;
        std::function<void(WorkshopEntry&)> setup;
        std::uint16_t x;
    };
    const Case cases[] = {
        {"the workshop is open", [](WorkshopEntry& t) { t.shop.state().mode = WorkshopMode::ItemEnchant; }, 2},
        {"another use is under way", [](WorkshopEntry& t) { t.st.pending_action.state = 1; }, 2},
        {"the character is dead", [](WorkshopEntry& t) { t.st.own_actor.dead = 1; }, 2},
        {"an empty cell", [](WorkshopEntry&) {}, 3},
        // No trade dialog is open here: the busy marker alone holds the card.
        {"a busy marker holds the character", [](WorkshopEntry& t) { t.standing.own.busy = 1; }, 2},
        {"an exclusive session holds the character", [](WorkshopEntry& t) { t.standing.own.activity_a = 0x501; }, 2},
    };
    st.services.offer<game::OwnStandingFacts>(&standing, "test");
    for (const Case& c : cases) {
        shop.state() = {};
        st.pending_action.state = 2;
        st.own_actor.dead = 0;
        standing.own = {};
        c.setup(*this);
        const WorkshopMode before = shop.state().mode;
        shop.begin_workshop_card(st, session, c.x, 1, kCostumeEraserType);
        EXPECT_EQ(shop.state().mode, before) << c.what;
        EXPECT_FALSE(shop.state().first.present) << c.what;
    }
}

TEST_F(WorkshopEntry, ARebuildCardAsksTheServerOnceAtATime) {
    shop.begin_workshop_card(st, session, 2, 1, kRebuildCardType);
    EXPECT_EQ(shop.state().mode, WorkshopMode::ItemRebuild);
    EXPECT_EQ(shop.state().opened_by_card, 0xFF);
    EXPECT_TRUE(shop.state().first.present);
    EXPECT_TRUE(shop.answers().request_at.has_value());
    EXPECT_EQ(shop.action_state(), WorkshopActionState::RandoCardSent);
    EXPECT_TRUE(st.status.workshop_item_request.pending);
    // Shut while that request waits (not through its closed values): a second
    // card only resets the workshop.
    shop.state().mode = WorkshopMode::Closed;
    shop.begin_workshop_card(st, session, 2, 1, kRebuildCardType);
    EXPECT_EQ(shop.state().mode, WorkshopMode::ItemRebuild);
    EXPECT_FALSE(shop.state().first.present);
    EXPECT_EQ(shop.state().opened_by_card, 0);
    // The closed values end the mark: the next card asks again.
    shop.close(st);
    EXPECT_FALSE(st.status.workshop_item_request.pending);
    shop.begin_workshop_card(st, session, 2, 1, kRebuildCardType);
    EXPECT_TRUE(st.status.workshop_item_request.pending);
    EXPECT_TRUE(shop.state().first.present);

    // Without a server the card counts as accepted at once and the gear list shows.
    st.status.workshop_item_request = {};
    shop.close(st);
    session.demo = true;
    shop.begin_workshop_card(st, session, 2, 1, kRebuildCardType);
    EXPECT_TRUE(shop.state().rando_card_accepted);
    EXPECT_EQ(shop.state().picker_slot, 1);
    EXPECT_FALSE(shop.in_flight());
    EXPECT_EQ(shop.state().opened_by_card, 1);
    EXPECT_FALSE(st.status.workshop_item_request.pending);
    EXPECT_EQ(workshop_title(shop.state().mode), "ITEM REBUILD");
}

TEST_F(WorkshopEntry, ResetStepsOfLaterPartsRunWithEveryReset) {
    int steps = 0;
    shop.add_reset_step([&steps](WorkshopState&) { ++steps; });
    shop.reset_workshop_state(st, session, 0x701);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(shop.state().npc_id, 0x701u);
    EXPECT_EQ(shop.state().opened_by_card, 0);
}

}  // namespace
}  // namespace vanto::workshop
