// What the name plates collect of the world: colours, HP bars, labels, the
// plates that give way, and the drawing order.
#include "game/name_plates.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/game_state.hpp"
#include "game/hostility_facts.hpp"
#include "rules/logic.hpp"
#include "ui/number_format.hpp"

namespace vanto::game {
namespace name_plates_test {

constexpr std::uint32_t kAnn = 1, kBob = 2, kWolf = 30, kSeller = 3;

class NamePlateFixture : public ::testing::Test {
protected:
    std::unique_ptr<GameState> s = std::make_unique<GameState>();
    std::shared_ptr<rules::GameLogicData> logic = std::make_shared<rules::GameLogicData>();
    NamePlateSet collected;
    const std::vector<hud::PlateSource>& plates = collected.plates;
    std::vector<std::uint32_t> party;

    void SetUp() override {
        s->own_id = kAnn;
        s->own_actor.label = "Ann";
        s->player_state.level = 50;
        s->player_map[kBob].label = "Bob";
        FieldPlayer wolf;
        wolf.label = "Wolf";
        wolf.actor_kind = kKindMonster;
        wolf.level = 50;
        wolf.points = 40;
        wolf.max_points = 80;
        s->creature_map[kWolf] = std::move(wolf);
        logic->constants.exp_rate_table.assign(61, 1.0f);
        logic->constants.pk_normal_name_colour = 0xFFEEEEEE;
        s->logic = logic;
    }

    void collect() { collect_name_plates(*s, nullptr, 1024, 768, collected); }
    const hud::PlateSource* plate(std::uint16_t kind, std::uint32_t id) {
        const auto it = std::find_if(plates.begin(), plates.end(),
                                     [&](const hud::PlateSource& p) { return p.kind == kind && p.id == id; });
        return it == plates.end() ? nullptr : &*it;
    }
};

// The experience-rate table picks grey monsters: its index is the level gap
// plus 30, kept within 0..60.
TEST_F(NamePlateFixture, MonsterColoursFollowTheExperienceTableAtTheClampedGap) {
    struct Case {
        const char* name;
        std::uint16_t level;
        std::size_t zero_entry;  // the table entry set to 0
        std::uint32_t colour;
    };
    const Case cases[] = {
        {"40 below uses entry 0 (0: grey)", 10, 0, hud::kPlateGreyMonsterColour},
        {"40 below with entry 0 not 0", 10, 5, hud::kPlateEnemyColour},
        {"40 above uses entry 60", 90, 60, hud::kPlateGreyMonsterColour},
        {"40 above with entry 60 not 0", 90, 59, hud::kPlateEnemyColour},
        {"equal levels use entry 30", 50, 30, hud::kPlateGreyMonsterColour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logic->constants.exp_rate_table.assign(61, 1.0f);
        logic->constants.exp_rate_table[c.zero_entry] = 0.0f;
        EXPECT_EQ(monster_name_colour(*s, c.level), c.colour);
    }
    logic->constants.exp_rate_table.clear();  // no table: red
    EXPECT_EQ(monster_name_colour(*s, 10), hud::kPlateEnemyColour);
}

// A monster hit within the last 6 s shows its HP bar; after that only while
// it is the target.
TEST_F(NamePlateFixture, AMonstersHpBarShowsForSixSecondsAfterAHitOrAsTarget) {
    s->combat.clock = 100.0;
    struct Case {
        const char* name;
        std::optional<double> hit;
        bool targeted;
        bool shown;
    };
    const Case cases[] = {
        {"never hit", std::nullopt, false, false},
        {"hit 5.9 s ago", 94.1, false, true},
        {"hit 6.0 s ago", 94.0, false, false},
        {"hit 6.0 s ago, targeted", 94.0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s->creature_map[kWolf].last_hit = c.hit;
        s->input.selected_target = {c.targeted ? 1u : 0u, kWolf, kKindMonster};
        collect();
        const hud::PlateSource* p = plate(kKindMonster, kWolf);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->hp_shown, c.shown);
        EXPECT_EQ(p->hp_max, 80u);
    }
}

TEST_F(NamePlateFixture, MoneyIsGroupedInGold) {
    s->inventory.ground_money[7] = GroundMoney{1234567, {}};
    collect();
    const hud::PlateSource* p = plate(hud::kPlateMoney, 7);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->name, "1,234,567");
    EXPECT_EQ(p->colour, 0xFFFFD700u);
    EXPECT_TRUE(p->drop);
    EXPECT_EQ(p->pickup_key, 7u | hud::kMoneyPickupBit);
}

// The colour follows the party, the HP bar the enemy test.
TEST_F(NamePlateFixture, APartyMemberWhoIsAnEnemyIsGreenWithAnHpBar) {
    party = {kAnn, kBob};
    struct Party final : PartyMembers {
        std::span<const std::uint32_t> members;
        PartyFacts party_facts(const GameState&) const override {
            PartyFacts f;
            f.party_id = 9;
            f.master_id = kAnn;
            f.members = members;
            return f;
        }
    } owner;
    owner.members = party;
    s->services.offer<PartyMembers>(&owner, "party");
    // The duel step comes before the party step: the opponent of a fight
    // that has begun is an enemy though the party lists him.
    s->in_duel = true;
    s->duel_opponent = kBob;
    DuelRecord d;
    d.fight_running = true;
    s->tick.duel = d;
    collect();
    const hud::PlateSource* bob = plate(kKindPlayer, kBob);
    ASSERT_NE(bob, nullptr);
    EXPECT_EQ(bob->colour, hud::kPlatePartyColour);
    EXPECT_TRUE(bob->hp_shown);
    EXPECT_EQ(bob->party_icon, "NAME_DISPLAY_PARTY_MEMBER");
    const hud::PlateSource* own = plate(kKindPlayer, kAnn);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->colour, hud::kPlatePartyColour);
    EXPECT_EQ(own->party_icon, "NAME_DISPLAY_PARTY_MASTER");
}

// Players give way to their open stores; the own pet keeps its plate.
TEST_F(NamePlateFixture, OpenStoresHideTheirOwnersPlatesButNotThePets) {
    s->player_map[kSeller].label = "Seller";
    GameState::PetRecord pet;
    pet.name = "Rex";
    pet.actor.model.emplace();
    s->own_pet = std::move(pet);
    struct Stores final : PersonalStores {
        bool store_open(const GameState&, std::uint32_t id) const override { return id == kSeller; }
        bool own_store_open(const GameState&) const override { return true; }
        void visit_store(GameState&, net::NetSession&, std::uint32_t) override {}
    } stores;
    s->services.offer<PersonalStores>(&stores, "personal stores");
    collect();
    EXPECT_EQ(plate(kKindPlayer, kAnn), nullptr);
    EXPECT_EQ(plate(kKindPlayer, kSeller), nullptr);
    EXPECT_NE(plate(kKindPlayer, kBob), nullptr);
    const hud::PlateSource* rex = plate(hud::kPlatePet, kAnn);
    ASSERT_NE(rex, nullptr);
    EXPECT_EQ(rex->club_line, "Ann");  // the owner line
}

// A plate holds views of its texts: a label changed between frames shows the
// new one, and the texts the collection makes itself (money amounts, badge
// names) stay readable while more of them are made than the last frame held.
TEST_F(NamePlateFixture, PlateTextsFollowTheirHoldersFromFrameToFrame) {
    struct Clubs final : PlayerStandings, ClubNames {
        std::optional<PlayerStanding> player_standing(const GameState&, std::uint32_t id) const override {
            PlayerStanding standing;
            standing.club_id = 40 + id;
            return standing;
        }
        std::string_view club_name(const GameState&, std::uint32_t id) const override {
            return id == kBob ? "Wolves" : "Bears";
        }
    } clubs;
    s->services.offer<PlayerStandings>(&clubs, "players");
    s->services.offer<ClubNames>(&clubs, "clubs");
    s->player_map[kSeller].label = "Seller";
    s->club.club_id = 7;
    s->club.name = "Keep";
    struct Round {
        std::size_t drops;
        const char* bob;
    };
    // The middle round makes more texts than the first held, the last fewer.
    for (const Round& r : {Round{1, "Bob"}, Round{40, "Bobby of the Far Northern Marches"}, Round{2, "B"}}) {
        SCOPED_TRACE(r.bob);
        s->inventory.ground_money.clear();
        for (std::size_t i = 0; i < r.drops; ++i)
            s->inventory.ground_money[static_cast<std::uint32_t>(100 + i)] = GroundMoney{1'000'000'007ull * (i + 1), {}};
        s->player_map[kBob].label = r.bob;
        collect();
        for (std::size_t i = 0; i < r.drops; ++i) {
            const hud::PlateSource* money = plate(hud::kPlateMoney, static_cast<std::uint32_t>(100 + i));
            ASSERT_NE(money, nullptr);
            EXPECT_EQ(money->name, ui::format_grouped_number(static_cast<std::int64_t>(1'000'000'007ull * (i + 1))));
        }
        const hud::PlateSource* bob = plate(kKindPlayer, kBob);
        const hud::PlateSource* seller = plate(kKindPlayer, kSeller);
        const hud::PlateSource* own = plate(kKindPlayer, kAnn);
        ASSERT_TRUE(bob && seller && own);
        EXPECT_EQ(bob->name, r.bob);
        EXPECT_EQ(bob->club_line, "Wolves");
        EXPECT_EQ(bob->badge, "@dyn/clubmark/42/0");
        EXPECT_EQ(seller->club_line, "Bears");
        EXPECT_EQ(seller->badge, "@dyn/clubmark/43/0");
        EXPECT_EQ(own->club_line, "Keep");
        EXPECT_EQ(own->badge, "@dyn/clubmark/7/0");
    }
}

// Nearer plates come later; at equal distance the collection order holds:
// own, players, creatures, pets, items, money.
TEST_F(NamePlateFixture, EqualDistancesKeepTheCollectionOrder) {
    GameState::PetRecord pet;
    pet.name = "Rex";
    pet.actor.model.emplace();
    s->own_pet = std::move(pet);
    rules::ItemData item;
    item.id = 900;
    item.name = "Stone";
    item.rank = 2;
    logic->items.insert(900, item);
    logic->tooltip_colors.colours["dwItemRank2"] = 0xFF112233;
    s->inventory.ground_items[5] = GroundItem{900, {}};
    s->inventory.ground_money[6] = GroundMoney{10, {}};
    s->player_map[kBob].position = {0, 0, 0};
    collect();
    std::vector<std::uint16_t> kinds;
    for (const auto& p : plates) kinds.push_back(p.kind);
    EXPECT_EQ(kinds, (std::vector<std::uint16_t>{kKindPlayer, kKindPlayer, kKindMonster, hud::kPlatePet,
                                                 hud::kPlateItem, hud::kPlateMoney}));
    EXPECT_EQ(plates[0].id, kAnn);
    EXPECT_EQ(plate(hud::kPlateItem, 5)->colour, 0xFF112233u);
    // Bob steps away: he is drawn first, under the rest.
    s->player_map[kBob].position = {50, 0, 50};
    collect();
    EXPECT_EQ(plates[0].id, kBob);
}

}  // namespace name_plates_test
}  // namespace vanto::game
