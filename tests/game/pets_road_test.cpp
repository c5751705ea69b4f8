// The pets over the loopback peer: the pet card used through its quick-slot
// key summons the pet (3924) and the peer's answer puts it beside the
// character; its card used again returns it; other players' pets come, walk
// and go; the answers to feeding, upgrades and loot targets; the model's
// settings file and colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "automation_stage.hpp"
#include "client/stage_frame.hpp"
#include "data/fsys.hpp"
#include "game/actors.hpp"
#include "game/own_status.hpp"
#include "game/step.hpp"
#include "game/world_input.hpp"
#include "inven/inven.hpp"
#include "net/combat_wire.hpp"
#include "net/item_record.hpp"
#include "pet/actions.hpp"
#include "pet/pet_feature.hpp"
#include "pet/pet_window.hpp"
#include "pet/pets.hpp"
#include "platform/log.hpp"
#include "render/camera.hpp"
#include "sample/sample_game.hpp"
#include "sample/sample_quick.hpp"
#include "skin/char.hpp"
#include "skin/skeleton.hpp"
#include "support/item_messages.hpp"
#include "support/pet_messages.hpp"
#include "support/store_messages.hpp"
#include "support/temp_dir.hpp"
#include "ui/font.hpp"

namespace vanto::game {
namespace pets_road_test {

using namespace automation_stage;
namespace pm = test::pet;

constexpr std::uint32_t kCard = sample::kSampleWolfCard;
constexpr std::uint32_t kDual = sample::kSampleDualSkillCard;
constexpr std::uint32_t kPetId = 0x4242;
constexpr std::uint32_t kMira = 503;

class PetsRoad : public AutomationStage {
protected:
    void enter_with_card(std::uint32_t card = kCard) {
        ASSERT_NO_FATAL_FAILURE(enter_stage());
        st->current_map.pets_allowed = true;
        fill_bag({{card, 3, 2}, {kDual, 4, 0}});
        st->inventory.bag[0].count = 1;
        st->inventory.bag[0].serial = 9001;
        st->quick_item_slots[0] = {1, card};
        new_field();
    }
    // The Q key: quick slot 0, where the card sits.
    void press_card() {
        ui::FrameInput in = idle_input(0.016f);
        in.keys[0x10] = ui::kKeyTapped;
        step(in);
        steps(1, 0.016f);
    }
    pm::PetSpec own_spec() const {
        pm::PetSpec s;
        s.owner_id = kOwn;
        s.position = {st->own_actor.position.x + 12, st->own_actor.position.y, st->own_actor.position.z + 6};
        return s;
    }
    void summoned() {
        press_card();
        ASSERT_EQ(new_field_of(pet::kSummonRequestType).size(), 1u);
        deliver({pm::summon_reply(own_spec())});
        ASSERT_TRUE(st->own_pet.has_value());
        new_field();
    }
    std::uint32_t card_pet_id() const { return net::item_pet_id(st->inventory.bag[0]); }
    const std::string& last_notice() const { return st->player_state.notices.history.back().text; }
};

TEST(PetFiles, TheSettingsFileIsNamedByThePetType) {
    struct Case {
        std::uint32_t type;
        std::string_view file;
    };
    for (const Case c : {Case{0, "pet_01.charset"}, Case{13, "pet_14.charset"}, Case{14, "pet_AA.charset"},
                         Case{40, "pet_BA.charset"}, Case{79, "pet_CN.charset"}})
        EXPECT_EQ(pet::pet_charset_file_name(c.type), c.file) << c.type;
}

// The card's key sends one 12-byte 3924 with its cell; the answer puts the
// pet beside the character, stores its card id in the card and makes it
// the card in use; the card's key again returns the pet (3926).
TEST_F(PetsRoad, TheCardSummonsThePetAndReturnsIt) {
    ASSERT_NO_FATAL_FAILURE(enter_with_card());
    press_card();
    const auto asked = new_field_of(pet::kSummonRequestType);
    ASSERT_EQ(asked.size(), 1u);
    ASSERT_EQ(asked[0].size(), pet::kSummonRequestSize);
    EXPECT_EQ(cell_of(asked[0]), (std::array<std::uint16_t, 2>{3, 2}));
    EXPECT_EQ(card_pet_id(), 0u);
    deliver({pm::summon_reply(own_spec())});
    ASSERT_TRUE(st->own_pet.has_value());
    EXPECT_EQ(st->own_pet->name, "Biscuit");
    EXPECT_EQ(st->own_pet->actor.actor_kind, kKindPet);
    EXPECT_TRUE(st->own_pet->actor.model.has_value());
    EXPECT_EQ(notices("Biscuit summoned"), 1u);
    EXPECT_FALSE(st->player_state.notices.history.back().alert);
    EXPECT_EQ(card_pet_id(), 77u);
    ASSERT_TRUE(st->pet.card_in_use.has_value());
    EXPECT_EQ(st->pet.card_in_use->handle, 9001u);
    EXPECT_FALSE(st->pet.summon_clock.has_value());
    EXPECT_EQ(st->own_pet->icon_item_id, kCard);

    clock.advance(std::chrono::seconds(4));
    press_card();
    const auto back = new_field_of(pet::kReturnRequestType);
    ASSERT_EQ(back.size(), 1u);
    ASSERT_EQ(back[0].size(), pet::kReturnRequestSize);
    EXPECT_EQ(net::get_u32(back[0], 8), kPetId);
    EXPECT_EQ(net::get_u32(back[0], 12), 77u);
    EXPECT_TRUE(new_field_of(pet::kSummonRequestType).empty());
    deliver({pm::removed(kPetId, 0)});
    EXPECT_FALSE(st->own_pet.has_value());
    EXPECT_FALSE(st->pet.return_clock.has_value());
}

// A card whose pet card id is 0 still returns the pet when it is the card
// in use: by its handle, or by its cell when the handle is 0.
TEST_F(PetsRoad, TheCardInUseReturnsThePetByHandleOrByCell) {
    for (const std::uint64_t handle : {std::uint64_t{9001}, std::uint64_t{0}}) {
        SCOPED_TRACE(handle);
        ASSERT_NO_FATAL_FAILURE(enter_with_card());
        st->inventory.bag[0].serial = handle;
        ASSERT_NO_FATAL_FAILURE(summoned());
        net::set_item_pet_id(st->inventory.bag[0], 0);
        clock.advance(std::chrono::seconds(4));
        press_card();
        EXPECT_EQ(new_field_of(pet::kReturnRequestType).size(), 1u);
        EXPECT_TRUE(new_field_of(pet::kSummonRequestType).empty());
    }
}

// Failure codes: their notices, code 6 resets the card's pet card id, and
// a second summon within 3 s is ignored also after a failure.
TEST_F(PetsRoad, FailedSummonsShowTheirNoticeAndKeepTheirSpacing) {
    struct Case {
        std::uint32_t code;
        std::string_view text;
        std::uint32_t card_id_after;
    };
    for (const Case c : {Case{4, "Your pet is starving (0%). Use Pet Food to feed its card, then summon it", 5},
                         Case{6, "Pet data could not be loaded", 0}, Case{9, "Pet summon failed", 5}}) {
        SCOPED_TRACE(c.code);
        ASSERT_NO_FATAL_FAILURE(enter_with_card());
        net::set_item_pet_id(st->inventory.bag[0], 5);
        press_card();
        ASSERT_EQ(new_field_of(pet::kSummonRequestType).size(), 1u);
        deliver({pm::summon_reply(own_spec(), c.code)});
        EXPECT_FALSE(st->own_pet.has_value());
        EXPECT_EQ(last_notice(), c.text);
        EXPECT_TRUE(st->player_state.notices.history.back().alert);
        EXPECT_EQ(card_pet_id(), c.card_id_after);
        // 2 s and 2.5 s after the first summon: nothing; 3 s: the card is
        // asked again.
        clock.advance(std::chrono::seconds(2));
        press_card();
        EXPECT_TRUE(new_field_of(pet::kSummonRequestType).empty());
        clock.advance(std::chrono::milliseconds(500));
        press_card();
        EXPECT_TRUE(new_field_of(pet::kSummonRequestType).empty());
        clock.advance(std::chrono::milliseconds(500));
        press_card();
        EXPECT_EQ(new_field_of(pet::kSummonRequestType).size(), 1u);
    }
}

// The stage with an interface font system, as the program lends it: the
// bag window takes its clicks only then.
class PetsBagRoad : public PetsRoad {
protected:
    ui::FontCell fonts{ui::FontSystem{}};
    void enter_with_fonts() {
        auto record = join(kOwn, test_fixture::kListedMap, "Ann", {});
        ASSERT_NE(record, nullptr);
        auto state = test_fixture::build_stage(std::move(record));
        st = state.get();
        client::StageFrameLoan loan;
        loan.fonts = &fonts;
        screen = std::make_unique<client::StageScreen>(std::move(state), &s, loan);
        screen->set_view_size(1024, 768);
        test::pump(s, peer, 5);
        for (int i = 0; i < 12; ++i) frame();  // past the landing handshake
        st->current_map.pets_allowed = true;
        new_field();
    }
};

// Two cards of one item without handles (49/0 at (3,2) and (5,2)): the one
// right-clicked in the bag is the one the summon names, and its pet's.
TEST_F(PetsBagRoad, TheCardUsedIsTheCellUsedWhenCardsHaveNoHandle) {
    ASSERT_NO_FATAL_FAILURE(enter_with_fonts());
    fill_bag({{kCard, 3, 2}, {kCard, 5, 2}});
    for (net::ItemRecord& r : st->inventory.bag) {
        r.count = 1;
        r.serial = 0;
    }
    press_key(0x17);  // I: the bag
    const BagWindow* bag = st->services.find<BagWindow>();
    ASSERT_TRUE(bag && bag->bag_window_open(*st));
    const inven::InventoryLayout l = inven::compute_inventory_layout(1024, 768, st->settings.touch_layout);
    const float c = 286.0f * l.scale / 6.0f;
    const float x = l.inventory_rect.left + 12.0f * l.scale + 5.5f * c;
    const float y = l.inventory_rect.top + 82.0f * l.scale + 2.5f * c;
    mouse(x, y, ui::kButtonUp);
    const std::optional<BagCell> hovered = bag->hovered_bag_cell(*st);
    ASSERT_TRUE(hovered.has_value());
    ASSERT_EQ(*hovered, (BagCell{5, 2}));
    mouse(x, y, ui::kButtonUp, ui::kButtonPressed | ui::kButtonHeld);
    mouse(x, y, ui::kButtonUp, ui::kButtonReleased);
    const auto asked = new_field_of(pet::kSummonRequestType);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(cell_of(asked[0]), (std::array<std::uint16_t, 2>{5, 2}));
    deliver({pm::summon_reply(own_spec())});
    ASSERT_TRUE(st->own_pet.has_value());
    EXPECT_EQ(net::item_pet_id(st->inventory.bag[0]), 0u);
    EXPECT_EQ(net::item_pet_id(st->inventory.bag[1]), 77u);
    ASSERT_TRUE(st->pet.card_in_use.has_value());
    EXPECT_EQ(st->pet.card_in_use->cell_x, 5u);
    EXPECT_EQ(st->pet.card_in_use->cell_y, 2u);
}

// While the owner keeps a store open (busy with another action) the pet
// does not follow from 61 units away, fetch or drink for 3 s; once the
// store is closed each goes out: the run (3945), the loot ask (4045), the
// potion (3292).
TEST_F(PetsRoad, ThePetWaitsWhileItsOwnerIsBusy) {
    enum class What { follow, loot, potion };
    struct Case {
        What what;
        std::uint32_t type;
    };
    const std::vector<std::uint32_t> pet_sends{pet::kPetMoveType, pet::kPetStandType, pet::kPetPickUpType,
                                               pet::kPickupCandidatesAType, kPotionUseType};
    for (const Case c : {Case{What::follow, pet::kPetMoveType}, Case{What::loot, pet::kPickupCandidatesAType},
                         Case{What::potion, kPotionUseType}}) {
        SCOPED_TRACE(static_cast<int>(c.what));
        ASSERT_NO_FATAL_FAILURE(enter_with_card());
        const math::Vec3 own = st->own_actor.position;
        pm::PetSpec spec = own_spec();
        if (c.what == What::follow) spec.position = {own.x, own.y, own.z + 61.0f};
        if (c.what == What::loot) spec.skill_a = static_cast<std::int32_t>(sample::kSamplePetLootSkill);
        if (c.what == What::potion) {
            spec.skill_a = static_cast<std::int32_t>(sample::kSamplePetPotionSkill);
            fill_bag({{kCard, 3, 2}, {kHealing, 0, 0}});
            st->inventory.bag[0].serial = 9001;
            st->quick_item_slots[1] = {1, kHealing};
        }
        press_card();
        ASSERT_EQ(new_field_of(pet::kSummonRequestType).size(), 1u);
        deliver({pm::summon_reply(spec)});
        ASSERT_TRUE(st->own_pet.has_value());
        deliver({test::store::open_result(1)});
        ASSERT_TRUE(own_character_busy(*st));
        new_field();
        if (c.what == What::potion) own_points(10, 1000, 1000, 1000);  // low: any potion would do
        if (c.what == What::loot) {
            constexpr std::uint32_t kDrop = 0x7103;
            deliver({test::item::ground_item(kHealing, kDrop, own.x + 30, own.y, own.z, 0),
                     pm::loot_targets(0, {{3, kDrop, {own.x + 30, own.y, own.z}}})});
        }
        std::size_t sent = 0;
        for (int i = 0; i < 60; ++i) {
            steps(1, 0.05f);
            for (const auto& m : new_field())
                sent += std::ranges::find(pet_sends, net::get_u32(m, 4)) != pet_sends.end();
        }
        EXPECT_EQ(sent, 0u);
        EXPECT_TRUE(st->pet.pickup_lists[0].empty());
        EXPECT_FALSE(st->pet.pickup.active);
        deliver({test::store::store_closed(kOwn)});
        ASSERT_FALSE(own_character_busy(*st));
        std::vector<PeerBytes> out;
        for (int i = 0; i < 20 && out.empty(); ++i) {
            steps(1, 0.05f);
            out = new_field_of(c.type);
        }
        EXPECT_EQ(out.size(), 1u);
        if (out.size() != 1) continue;
        if (c.what == What::follow) EXPECT_EQ(net::get_u32(out[0], 36), pet::kPetRun);
        if (c.what == What::potion) EXPECT_EQ(cell_of(out[0]), (std::array<std::uint16_t, 2>{0, 0}));
    }
}

// The fed card moved in the bag while the food went into the hand: the
// feeding's second step (3950) names the cell where the card, found by its
// pet card id, lies now.
TEST_F(PetsRoad, TheFeedingFindsTheFedCardWhereItLiesNow) {
    ASSERT_NO_FATAL_FAILURE(enter_with_card());
    fill_bag({{kCard, 3, 2}, {sample::kSamplePetFood, 5, 0}});
    st->inventory.bag[0].count = 1;
    st->inventory.bag[0].serial = 9001;
    st->quick_item_slots[2] = {1, sample::kSamplePetFood};
    ASSERT_NO_FATAL_FAILURE(summoned());
    ASSERT_EQ(card_pet_id(), 77u);
    ui::FrameInput in = idle_input(0.016f);
    in.keys[kShortcutKeys[2]] = ui::kKeyTapped;
    step(in);
    const auto hold = new_field_of(3195);
    ASSERT_EQ(hold.size(), 1u);
    EXPECT_EQ(cell_of(hold[0]), (std::array<std::uint16_t, 2>{5, 0}));
    deliver({test::item::bag_move(3, 2, 1, 1, {.id = kCard, .serial = 9001, .pet_id = 77}),
             test::item::bag_remove(5, 0),
             test::item::equip_move(0xFFFFFFFFu, kHoldSlot, {.id = sample::kSamplePetFood})});
    ASSERT_EQ(st->inventory.equip_slots[kHoldSlot].item_id, sample::kSamplePetFood);
    steps(2, 0.016f);
    const auto fed = new_field_of(pet::kPetFeedType);
    ASSERT_EQ(fed.size(), 1u);
    EXPECT_EQ(cell_of(fed[0]), (std::array<std::uint16_t, 2>{1, 1}));
    EXPECT_EQ(net::get_u32(fed[0], 12), 0u);  // the wolf card's pet type
}

// A reply for another map is dropped; 10 s later the summon gives up. A
// reply whose record cannot be built (a NaN position) ends the wait quietly.
TEST_F(PetsRoad, RepliesForAnotherMapOrWithoutARecordEndTheWaitDifferently) {
    ASSERT_NO_FATAL_FAILURE(enter_with_card());
    press_card();
    ASSERT_EQ(new_field_of(pet::kSummonRequestType).size(), 1u);
    pm::PetSpec other = own_spec();
    other.map_id = st->map_id + 1;
    deliver({pm::summon_reply(other)});
    EXPECT_FALSE(st->own_pet.has_value());
    EXPECT_TRUE(st->pet.summon_clock.has_value());
    clock.advance(std::chrono::seconds(10) + std::chrono::milliseconds(1));
    steps(1, 0.016f);
    EXPECT_EQ(notices(pet::kSummonTimeoutText), 1u);

    clock.advance(std::chrono::seconds(4));
    press_card();
    ASSERT_EQ(new_field_of(pet::kSummonRequestType).size(), 1u);
    const std::size_t before = st->player_state.notices.history.size();
    pm::PetSpec bad = own_spec();
    bad.position[1] = std::numeric_limits<float>::quiet_NaN();
    deliver({pm::summon_reply(bad)});
    EXPECT_FALSE(st->own_pet.has_value());
    EXPECT_FALSE(st->pet.summon_clock.has_value());
    EXPECT_EQ(st->player_state.notices.history.size(), before);
}

// On a map whose pets-allowed byte is 0 nothing is sent.
TEST_F(PetsRoad, MapsWithoutPetsRefuseTheSummon) {
    ASSERT_NO_FATAL_FAILURE(enter_with_card());
    st->current_map_listed = true;
    st->current_map.pets_allowed = false;
    press_card();
    EXPECT_TRUE(new_field_of(pet::kSummonRequestType).empty());
    EXPECT_EQ(notices(pet::kNoPetsText), 1u);
}

// Offline, a summon followed by a return leaves no pet and nothing pending.
TEST_F(PetsRoad, OfflineASummonAndAReturnLeaveNothing) {
    ASSERT_NO_FATAL_FAILURE(enter_with_card());
    st->offline = true;
    press_card();
    ASSERT_TRUE(st->own_pet.has_value());
    EXPECT_EQ(st->own_pet->name, "Grey Pup");
    EXPECT_EQ(st->own_pet->satiety, 800);  // nFull of pet_01.charset
    EXPECT_FLOAT_EQ(st->own_pet->actor.speeds[0], 1.0f);  // fWalkSpeed 0
    clock.advance(std::chrono::seconds(4));
    press_card();
    EXPECT_FALSE(st->own_pet.has_value());
    EXPECT_FALSE(st->pet.summon_clock || st->pet.return_clock);
    EXPECT_TRUE(new_field().empty());
}

// The colour tints piece slot 7 unless the settings file says the colour
// is the model's own (pet_AA.charset: TRUE).
TEST_F(PetsRoad, TheColourTintsSlotSevenUnlessTheSettingsSayOtherwise) {
    ASSERT_NO_FATAL_FAILURE(enter_with_card());
    pm::PetSpec s = own_spec();
    s.colour = 0x7FFF;
    deliver({pm::summon_reply(s)});
    ASSERT_TRUE(st->own_pet && st->own_pet->actor.model);
    EXPECT_EQ(st->own_pet->actor.model->pieces[pet::kPetTintSlot].colours[0], 0xFFFEFEFEu);
    s.pet_type = 14;
    s.pet_kind = 2;
    deliver({pm::summon_reply(s)});
    ASSERT_TRUE(st->own_pet && st->own_pet->actor.model);
    EXPECT_FALSE(st->own_pet->actor.model->pieces[pet::kPetTintSlot].colours[0].has_value());
}

// A costume's model replaces the kind's at the costume's scale; a costume
// whose model does not load (kind 9: none in the kind table) falls back to
// the pet's kind with the costume flag cleared.
TEST_F(PetsRoad, ACostumeWithoutAModelFallsBackToThePetsKind) {
    struct Case {
        std::uint32_t costume_kind;
        bool costume;
        float scale;
    };
    for (const Case c : {Case{sample::kSamplePetCostumeKind, true, 2.0f}, Case{9, false, 1.0f}}) {
        SCOPED_TRACE(c.costume_kind);
        ASSERT_NO_FATAL_FAILURE(enter_with_card());
        pm::PetSpec s = own_spec();
        s.costume = 1;
        s.costume_kind = c.costume_kind;
        s.costume_scale = 2.0f;
        deliver({pm::summon_reply(s)});
        ASSERT_TRUE(st->own_pet && st->own_pet->actor.model);
        EXPECT_EQ(st->own_pet->costume, c.costume);
        EXPECT_FLOAT_EQ(st->own_pet->actor.model_scale, c.scale);
    }
}

// Mira's pet comes into view walking (bit 4: running), a second 3922 for its
// id replaces it, one of the own character or of type 80 builds nothing, and
// Mira leaving view takes it along.
TEST_F(PetsRoad, OtherPlayersPetsComeWalkAndGo) {
    ASSERT_NO_FATAL_FAILURE(enter_stage());
    deliver({test::world::player_appear({.id = kMira, .map_id = test_fixture::kListedMap})});
    pm::PetSpec mira;
    mira.pet_id = 900;
    mira.owner_id = kMira;
    mira.position = {30, 0, 30};
    mira.target = {80, 0, 30};
    mira.flags = 0x11;
    deliver({pm::shown(mira)});
    ASSERT_TRUE(st->pets.contains(900));
    EXPECT_EQ(st->pets.at(900).actor.running, 1);
    EXPECT_FALSE(st->pets.at(900).actor.path.empty());
    mira.name = "Second";
    mira.flags = 0;
    deliver({pm::shown(mira, 3923)});
    ASSERT_EQ(st->pets.size(), 1u);
    EXPECT_EQ(st->pets.at(900).name, "Second");
    deliver({pm::moves(900, {30, 0, 30}, {30, 0, 90}, 0x01)});
    EXPECT_EQ(st->pets.at(900).actor.running, 0);
    EXPECT_FALSE(st->pets.at(900).actor.path.empty());
    pm::PetSpec own = mira;
    own.pet_id = 901;
    own.owner_id = kOwn;
    pm::PetSpec far = mira;
    far.pet_id = 902;
    far.pet_type = 80;
    deliver({pm::shown(own), pm::shown(far)});
    EXPECT_EQ(st->pets.size(), 1u);
    deliver({pm::shown(mira, 3922, 319)});
    EXPECT_EQ(st->pets.at(900).name, "Second");
    deliver({test::world::leave_view({{kKindPlayer, static_cast<std::uint16_t>(kMira)}})});
    EXPECT_TRUE(st->pets.empty());
}

// A 3922 that names the own pet's id, whoever it says owns it, is dropped:
// the own pet stays the own record and no nearby pet is made of it.
TEST_F(PetsRoad, AShownPetWithTheOwnPetsIdIsDropped) {
    ASSERT_NO_FATAL_FAILURE(enter_with_card());
    ASSERT_NO_FATAL_FAILURE(summoned());
    deliver({test::world::player_appear({.id = kMira, .map_id = test_fixture::kListedMap})});
    pm::PetSpec twin = own_spec();
    twin.owner_id = kMira;
    twin.name = "Twin";
    deliver({pm::shown(twin)});
    EXPECT_TRUE(st->pets.empty());
    ASSERT_TRUE(st->own_pet.has_value());
    EXPECT_EQ(st->own_pet->name, "Biscuit");
    EXPECT_EQ(st->own_pet->owner_id, kOwn);
}

// Food result 4 is a success; 1 is not.
TEST_F(PetsRoad, FoodResultsReadTheirSatiety) {
    ASSERT_NO_FATAL_FAILURE(enter_with_card());
    ASSERT_NO_FATAL_FAILURE(summoned());
    deliver({pm::food_result(77, 550, 4)});
    EXPECT_EQ(last_notice(), "Your pet ate the food · 55.0% full");
    EXPECT_EQ(st->own_pet->satiety, 550);
    deliver({pm::food_result(77, 100, 1)});
    EXPECT_EQ(last_notice(), "The pet could not eat this food");
    EXPECT_EQ(st->own_pet->satiety, 550);
}

// Loot target lists: a count past 30 or an error word empties the list;
// other kinds and infinite places are left out.
TEST_F(PetsRoad, LootTargetListsKeepOnlyItemsAndMoneyAtFinitePlaces) {
    ASSERT_NO_FATAL_FAILURE(enter_with_card());
    ASSERT_NO_FATAL_FAILURE(summoned());
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<pm::LootEntry> entries{{3, 1, {1, 0, 1}}, {2, 2, {1, 0, 1}}, {4, 3, {inf, 0, 1}}, {4, 4, {2, 0, 2}}};
    deliver({pm::loot_targets(1, entries)});
    ASSERT_EQ(st->pet.pickup_lists[1].size(), 2u);
    EXPECT_EQ(st->pet.pickup_lists[1][0].ground_id, 1u);
    EXPECT_EQ(st->pet.pickup_lists[1][1].ground_id, 4u);
    deliver({pm::loot_targets(1, entries, 31)});
    EXPECT_TRUE(st->pet.pickup_lists[1].empty());
    deliver({pm::loot_targets(1, entries), pm::loot_targets(1, entries, 0xFFFF, 1)});
    EXPECT_TRUE(st->pet.pickup_lists[1].empty());
}

// The Dual Skill Card from its quick-slot key: its refusals, then 3195 with
// its cell; the hand holding it sends one 3953 (the pet card's cell and the
// pet type); the peer's 3954 unlocks slot B.
TEST_F(PetsRoad, TheDualSkillCardUnlocksSlotB) {
    ASSERT_NO_FATAL_FAILURE(enter_with_card());
    st->quick_item_slots[1] = {1, kDual};
    const auto press_dual = [&] {
        ui::FrameInput in = idle_input(0.016f);
        in.keys[0x11] = ui::kKeyTapped;
        step(in);
        steps(1, 0.016f);
    };
    press_dual();
    EXPECT_EQ(last_notice(), "Summon the pet you want to unlock first");
    ASSERT_NO_FATAL_FAILURE(summoned());
    st->inventory.equip_slots[kHoldSlot].item_id = kCard;
    press_dual();
    EXPECT_EQ(last_notice(), "Put the held item back before using the Dual Skill Card");
    st->inventory.equip_slots[kHoldSlot] = net::empty_item_record();
    press_dual();
    const auto hold = new_field_of(3195);
    ASSERT_EQ(hold.size(), 1u);
    EXPECT_EQ(cell_of(hold[0]), (std::array<std::uint16_t, 2>{4, 0}));
    EXPECT_EQ(last_notice(), "Unlocking the summoned pet's second skill slot\u2026");
    st->inventory.equip_slots[kHoldSlot] = st->inventory.bag[1];  // the server took it into the hand
    steps(3, 0.016f);
    const auto up = new_field_of(pet::kPetUpgradeType);
    ASSERT_EQ(up.size(), 1u);
    ASSERT_EQ(up[0].size(), pet::kPetCardRequestSize);
    EXPECT_EQ(cell_of(up[0]), (std::array<std::uint16_t, 2>{3, 2}));
    EXPECT_EQ(net::get_u32(up[0], 12), 0u);
    deliver({pm::upgrade_result(77, 1, 0)});
    EXPECT_EQ(st->own_pet->slot_b_unlocked & 1u, 1u);
    EXPECT_EQ(last_notice(), pet::kSlotBUnlockedText);
    press_dual();
    EXPECT_EQ(last_notice(), "This pet already has both skill slots unlocked");
}

// A 3927 with the re-summon flag summons the pet again with the same card
// once the next map has landed, at once even within 3 s of the last summon
// (the player's spacing does not hold the pet back), and only once.
TEST_F(PetsRoad, TheResummonFlagSummonsAgainRightAfterTheNextMapChange) {
    ASSERT_NO_FATAL_FAILURE(enter_with_card());
    ASSERT_NO_FATAL_FAILURE(summoned());
    deliver({pm::removed(kPetId, 1)});
    EXPECT_FALSE(st->own_pet.has_value());
    steps(5, 0.05f);
    EXPECT_TRUE(new_field_of(pet::kSummonRequestType).empty());  // not before the map changes
    ++st->tick.ride.map_loads;  // the next map has loaded (the map change's count)
    clear_landing(*st);         // and the character lands on it
    for (int i = 0; i < 40 && st->pet.resummon.wanted; ++i) steps(1, 0.05f);
    const auto asked = new_field_of(pet::kSummonRequestType);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(cell_of(asked[0]), (std::array<std::uint16_t, 2>{3, 2}));
    deliver({pm::summon_reply(own_spec())});
    EXPECT_TRUE(st->own_pet.has_value());
    steps(10, 0.05f);
    EXPECT_TRUE(new_field_of(pet::kSummonRequestType).empty());
}

// The sample's fetch skill in slot A (effect kind 19 in the skill table):
// the pet asks for what lies around (4045 with pick-up code 0), walks to the
// wolf's drop of the answer and picks it up (3193 with its mark).
TEST_F(PetsRoad, TheSamplesFetchSkillFetchesTheDrop) {
    ASSERT_NO_FATAL_FAILURE(enter_with_card());
    const math::Vec3 own = st->own_actor.position;
    constexpr std::uint32_t kDrop = 0x7101;
    deliver({test::item::ground_item(kHealing, kDrop, own.x + 30, own.y, own.z, 0)});
    ASSERT_TRUE(st->inventory.ground_items.contains(kDrop));
    press_card();
    ASSERT_EQ(new_field_of(pet::kSummonRequestType).size(), 1u);
    pm::PetSpec spec = own_spec();
    spec.skill_a = static_cast<std::int32_t>(sample::kSamplePetLootSkill);
    spec.learned = {{spec.skill_a, 0}};
    deliver({pm::summon_reply(spec)});
    ASSERT_TRUE(st->own_pet.has_value());
    steps(2, 0.05f);
    const auto asks = new_field_of(pet::kPickupCandidatesAType);
    ASSERT_EQ(asks.size(), 1u);
    ASSERT_EQ(asks[0].size(), pet::kPickupCandidatesSize);
    EXPECT_EQ(net::get_u32(asks[0], 8), kPetId);
    EXPECT_EQ(net::get_u32(asks[0], 12), 0u);
    deliver({pm::loot_targets(0, {{3, kDrop, {own.x + 30, own.y, own.z}}})});
    std::vector<PeerBytes> picks;
    for (int i = 0; i < 200 && picks.empty(); ++i) {
        steps(1, 0.05f);
        picks = new_field_of(pet::kPetPickUpType);
    }
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(net::get_u32(picks[0], 12), kDrop);
    EXPECT_EQ(picks[0][16], 1u);
}

// A skill book's result 1 for a skill the pet knows says it was learned and
// adds no second entry; the bag's book names the skill.
TEST_F(PetsRoad, ALearnedSkillBookAddsNoSecondEntry) {
    ASSERT_NO_FATAL_FAILURE(enter_with_card());
    fill_bag({{kCard, 3, 2}, {sample::kSampleLootSkillBook, 5, 0}});
    st->inventory.bag[0].serial = 9001;
    press_card();
    pm::PetSpec spec = own_spec();
    deliver({pm::summon_reply(spec)});
    ASSERT_TRUE(st->own_pet.has_value());
    deliver({pm::skill_book_result(1, 5, 0)});
    EXPECT_EQ(st->own_pet->learned_skills, (std::vector<std::uint32_t>{sample::kSamplePetLootSkill}));
    EXPECT_EQ(last_notice(), "Pet skill learned");
    deliver({pm::skill_book_result(1, 5, 0)});
    EXPECT_EQ(st->own_pet->learned_skills, (std::vector<std::uint32_t>{sample::kSamplePetLootSkill}));
    EXPECT_EQ(notices("Pet skill learned"), 2u);
}

// The Dual Skill Card's key while the character swings at a wolf it was
// clicked on (its attack motion plays): refused with its notice and nothing
// asked; once the wolf is gone and the motion over, the same key takes the
// card into the hand (3195 with its cell).
TEST_F(PetsRoad, TheDualSkillCardWaitsWhileTheCharacterIsBusy) {
    ASSERT_NO_FATAL_FAILURE(enter_with_card());
    st->quick_item_slots[1] = {1, kDual};
    ASSERT_NO_FATAL_FAILURE(summoned());
    const math::Vec3 own = st->own_actor.position;
    constexpr std::uint32_t kWolf = 0x55;
    FieldPlayer& wolf = wolf_at(kWolf, {own.x + 6, own.y, own.z});
    ASSERT_TRUE(wolf.model.has_value());
    const math::Mat4 view = render::camera_view_projection(game_camera_inputs(*st), 1024, 768);
    const auto& box = *wolf.model->character;
    const float sc = wolf.model->scale;
    const math::Vec4 c = math::transform({wolf.position.x + (box.box_min[0] + box.box_max[0]) * 0.5f * sc,
                                          wolf.position.y + (box.box_min[1] + box.box_max[1]) * 0.5f * sc,
                                          wolf.position.z + (box.box_min[2] + box.box_max[2]) * 0.5f * sc, 1.0f},
                                         view);
    ASSERT_GT(c.w, 0.0f);
    click(1024.0f * (0.5f + 0.5f * c.x / c.w), 768.0f * (0.5f - 0.5f * c.y / c.w));
    for (int i = 0; i < 100 && st->own_actor.motion_time <= 0.0f; ++i) steps(1, 0.01f);
    ASSERT_GT(st->own_actor.motion_time, 0.0f);
    ASSERT_FALSE(new_field_of(net::combat_msg::kAttackRequest).empty());
    ui::FrameInput in = idle_input(0.001f);
    in.keys[kShortcutKeys[1]] = ui::kKeyTapped;
    step(in);
    EXPECT_EQ(last_notice(), "Finish your current action before upgrading a pet");
    EXPECT_TRUE(st->player_state.notices.history.back().alert);
    EXPECT_TRUE(new_field_of(3195).empty());

    deliver({test::world::leave_view({{kKindMonster, static_cast<std::uint16_t>(kWolf)}})});
    for (int i = 0; i < 400 && game::own_character_busy(*st); ++i) steps(1, 0.05f);
    ASSERT_FALSE(game::own_character_busy(*st));
    new_field();
    in = idle_input(0.016f);
    in.keys[kShortcutKeys[1]] = ui::kKeyTapped;
    step(in);
    const auto hold = new_field_of(3195);
    ASSERT_EQ(hold.size(), 1u);
    EXPECT_EQ(cell_of(hold[0]), (std::array<std::uint16_t, 2>{4, 0}));
    EXPECT_EQ(last_notice(), "Unlocking the summoned pet's second skill slot\u2026");
}

// The Dual Skill Card's other answers: code 5 asks for the pet first; a
// silent peer gives the upgrade up after 10 s and the held card goes back to
// its cell (a 16-byte 3200 with the card's cell).
TEST_F(PetsRoad, TheDualSkillCardsRefusalAndItsTimeOut) {
    ASSERT_NO_FATAL_FAILURE(enter_with_card());
    st->quick_item_slots[1] = {1, kDual};
    ASSERT_NO_FATAL_FAILURE(summoned());
    const auto press_dual = [&] {
        ui::FrameInput in = idle_input(0.016f);
        in.keys[0x11] = ui::kKeyTapped;
        step(in);
        steps(1, 0.016f);
    };
    press_dual();
    ASSERT_EQ(new_field_of(3195).size(), 1u);
    deliver({pm::upgrade_result(77, 0, 5)});
    EXPECT_EQ(last_notice(), "Summon this pet before unlocking its second skill slot");
    EXPECT_EQ(st->own_pet->slot_b_unlocked & 1u, 0u);
    clock.advance(std::chrono::seconds(1));
    press_dual();
    ASSERT_EQ(new_field_of(3195).size(), 1u);
    // The server takes the card from its cell into the hand; the upgrade
    // goes out, and then the server is silent.
    deliver({test::item::bag_remove(4, 0), test::item::equip_move(0xFFFFFFFFu, kHoldSlot, {.id = kDual})});
    ASSERT_EQ(st->inventory.equip_slots[kHoldSlot].item_id, kDual);
    steps(2, 0.016f);
    EXPECT_EQ(new_field_of(pet::kPetUpgradeType).size(), 1u);
    clock.advance(std::chrono::seconds(10) + std::chrono::milliseconds(1));
    steps(2, 0.016f);
    EXPECT_EQ(notices(pet::kUpgradeTimeoutText), 1u);
    steps(1, 0.016f);
    const auto back = new_field_of(pet::kItemQueryType);
    ASSERT_EQ(back.size(), 1u);
    ASSERT_EQ(back[0].size(), pet::kItemQuerySize);
    EXPECT_EQ(cell_of(back[0]), (std::array<std::uint16_t, 2>{4, 0}));
}

// The figure reset the pets feature offers (for a new character-window
// figure) walks the bone tree from the root: every bone reached is back at
// scale 1 with no sampled flags; a bone outside the tree is left alone.
TEST_F(PetsRoad, TheFigureResetClearsTheBoneTreeFromTheRoot) {
    ASSERT_NO_FATAL_FAILURE(enter_stage());
    FigureNodeReset* reset = st->services.find<FigureNodeReset>();
    ASSERT_NE(reset, nullptr);
    skin::SkinnedModel m;
    m.skeleton = skin::make_root_skeleton("pet");
    auto& bones = m.skeleton.bones;
    bones.resize(4);
    bones[0].children = {1, 2};
    bones[1].children = {3};
    bones[1].parent = bones[2].parent = 0;
    bones[3].parent = 1;
    bones.push_back(skin::SkinBone{});  // 4: in no children list
    for (skin::SkinBone& b : bones) {
        b.pose.scale = {2, 2, 2};
        b.flags = skin::kBoneBlendSampled | skin::kBoneOverlaySampled;
    }
    reset->reset_node_tree(m);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(bones[i].pose.scale.x, 1.0f) << i;
        EXPECT_EQ(bones[i].pose.scale.z, 1.0f) << i;
        EXPECT_EQ(bones[i].flags, 0u) << i;
    }
    EXPECT_EQ(bones[4].pose.scale.y, 2.0f);
    EXPECT_NE(bones[4].flags, 0u);
}

// The settings file's bCHANGEABLECOLOR: "TRUE" or "1" keeps the model's own
// colour; "0", "false", no key or no file at all tints piece slot 7. The
// settings files are read from a client folder of their own (pet types 1 to
// 5: pet_02 to pet_06.charset; type 5 has none).
TEST_F(PetsRoad, TheSettingsFlagDecidesWhetherTheColourTints) {
    ASSERT_NO_FATAL_FAILURE(enter_with_card());
    const test::TempDir root;
    std::filesystem::create_directories(root.path() / "data" / "glogic");
    struct Case {
        std::uint32_t pet_type;
        std::optional<std::string_view> flag;  // none: the file has no such key
        bool file = true;
        bool tinted = false;
    };
    const Case cases[] = {
        {1, "TRUE", true, false}, {2, "1", true, false}, {3, "0", true, true},
        {4, "false", true, true}, {5, std::nullopt, true, true}, {6, std::nullopt, false, true},
    };
    for (const Case& c : cases) {
        if (!c.file) continue;
        std::ofstream out(root.path() / "data" / "glogic" / pet::pet_charset_file_name(c.pet_type), std::ios::binary);
        out << "wStyle 0\r\nnFull 900\r\n";
        if (c.flag) out << "bCHANGEABLECOLOR " << *c.flag << "\r\n";
    }
    data::TextureIndex index;
    index.root = root.path();
    const data::TextureIndex* sample_index = st->status.marks_source.textures;
    st->status.marks_source.textures = &index;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pet_type);
        pm::PetSpec s = own_spec();
        s.pet_type = c.pet_type;
        s.colour = 0x7FFF;
        deliver({pm::summon_reply(s)});
        ASSERT_TRUE(st->own_pet && st->own_pet->actor.model);
        ASSERT_EQ(st->own_pet->pet_type, c.pet_type);
        const auto& tint = st->own_pet->actor.model->pieces[pet::kPetTintSlot].colours[0];
        EXPECT_EQ(tint.has_value(), c.tinted);
        if (c.tinted && tint) EXPECT_EQ(*tint, 0xFFFEFEFEu);
    }
    st->status.marks_source.textures = sample_index;
}

// Walk and run speeds of 0 in the summon reply become 1.0; others stay.
TEST_F(PetsRoad, SpeedsOfZeroBecomeOne) {
    ASSERT_NO_FATAL_FAILURE(enter_with_card());
    struct Case {
        float walk, run;
        std::array<float, 2> want;
    };
    for (const Case c : {Case{0, 0, {1, 1}}, Case{0, 40, {1, 40}}, Case{20, 0, {20, 1}}}) {
        pm::PetSpec s = own_spec();
        s.walk = c.walk;
        s.run = c.run;
        deliver({pm::summon_reply(s)});
        ASSERT_TRUE(st->own_pet.has_value());
        EXPECT_FLOAT_EQ(st->own_pet->actor.speeds[0], c.want[0]) << c.walk << " " << c.run;
        EXPECT_FLOAT_EQ(st->own_pet->actor.speeds[1], c.want[1]) << c.walk << " " << c.run;
    }
}

// A pet kind whose .chf does not load: the warning "Pet model <file>:
// <error>" under VantoClient::pet, no pet, and the wait for the summon ends
// without a notice (no record could be built).
TEST_F(PetsRoad, AModelThatDoesNotLoadIsWarnedAndBuildsNoPet) {
    constexpr std::uint32_t kBrokenKind = 7;
    auto logic = std::make_shared<rules::GameLogicData>(test::shared_sample_client_root().logic());
    logic->pet_kinds.insert(kBrokenKind, rules::PetKind{"no_such_pet.chf", "Broken"});
    ASSERT_NO_FATAL_FAILURE(enter_stage(logic));
    st->current_map.pets_allowed = true;
    fill_bag({{kCard, 3, 2}});
    st->quick_item_slots[0] = {1, kCard};
    new_field();
    press_card();
    ASSERT_EQ(new_field_of(pet::kSummonRequestType).size(), 1u);
    const std::size_t before = st->player_state.notices.history.size();
    std::vector<std::pair<log::Level, std::string>> lines;
    std::mutex mutex;
    const log::Filter saved = log::current_filter();
    log::install(log::parse_filter("info", log::Level::info), log::ColourStyle::never);
    log::set_sink([&](log::Level level, std::string_view line) {
        std::lock_guard lock(mutex);
        lines.emplace_back(level, std::string(line));
    });
    pm::PetSpec s = own_spec();
    s.pet_kind = kBrokenKind;
    deliver({pm::summon_reply(s)});
    log::set_sink({});
    log::install(saved, log::ColourStyle::never);
    EXPECT_FALSE(st->own_pet.has_value());
    EXPECT_FALSE(st->pet.summon_clock.has_value());
    EXPECT_EQ(st->player_state.notices.history.size(), before);
    std::size_t warned = 0;
    for (const auto& [level, line] : lines) {
        if (line.find("Pet model no_such_pet.chf: ") == std::string::npos) continue;
        ++warned;
        EXPECT_EQ(level, log::Level::warn) << line;
        EXPECT_NE(line.find(pet::kPetLog), std::string::npos) << line;
        // The error follows the file's name.
        EXPECT_GT(line.size(), line.find("no_such_pet.chf: ") + std::string_view("no_such_pet.chf: ").size()) << line;
    }
    EXPECT_EQ(warned, 1u);
}

// The loopback peer plays the field server's pets as the sample server
// does: the card's summon, the Dual Skill Card's hold and upgrade, the
// feeding, the skill book, the fetch skill's candidates and the return.
TEST_F(PetsRoad, ThePeerAnswersThePetsRequests) {
    ASSERT_NO_FATAL_FAILURE(enter_with_card());
    const math::Vec3 own = st->own_actor.position;
    fill_bag({{kCard, 3, 2}, {kDual, 4, 0}, {sample::kSamplePetFood, 5, 0}, {sample::kSampleLootSkillBook, 5, 1}});
    st->inventory.bag[0].count = 1;
    st->inventory.bag[0].serial = 9001;
    st->quick_item_slots[1] = {1, kDual};
    st->quick_item_slots[2] = {1, sample::kSamplePetFood};
    st->quick_item_slots[3] = {1, sample::kSampleLootSkillBook};
    constexpr std::uint32_t kDrop = 0x7102;
    deliver({test::item::ground_item(kHealing, kDrop, own.x + 30, own.y, own.z, 0)});
    test::LoopbackPeer::PetAnswer answer;
    answer.owner_id = kOwn;
    answer.beside = {own.x + 12, own.y, own.z + 6};
    answer.skill_a = static_cast<std::int32_t>(sample::kSamplePetLootSkill);
    // It has not learned the skill its slot holds: the sample's book teaches it.
    answer.bag = {{4u, kDual}, {5u, sample::kSamplePetFood}};
    answer.drops = {{3, kDrop, {own.x + 30, own.y, own.z}}};
    peer.pet_answer = answer;
    const auto press = [&](std::size_t scan) {
        ui::FrameInput in = idle_input(0.016f);
        in.keys[scan] = ui::kKeyTapped;
        step(in);
        steps(1, 0.016f);
    };
    const auto until = [&](const auto& done) {
        for (int i = 0; i < 400 && !done(); ++i) steps(1, 0.05f);
        return done();
    };

    // The summon: the pet beside the character, its card id in the card.
    press_card();
    ASSERT_TRUE(until([&] { return st->own_pet.has_value(); }));
    EXPECT_EQ(notices("Biscuit summoned"), 1u);
    EXPECT_EQ(card_pet_id(), 77u);
    // The fetch skill asks for the candidates and picks up the drop.
    ASSERT_TRUE(until([&] { return !peer.received_of(PeerRole::field, pet::kPetPickUpType).empty(); }));
    const auto picks = peer.received_of(PeerRole::field, pet::kPetPickUpType);
    EXPECT_EQ(net::get_u32(picks[0], 12), kDrop);
    EXPECT_FALSE(peer.received_of(PeerRole::field, pet::kPickupCandidatesAType).empty());

    // The Dual Skill Card: held (3195), the upgrade (3953), slot B open and
    // the hand empty again.
    press(kShortcutKeys[1]);
    ASSERT_TRUE(until([&] { return (st->own_pet->slot_b_unlocked & 1u) != 0; }));
    EXPECT_EQ(notices(pet::kSlotBUnlockedText), 1u);
    EXPECT_EQ(peer.received_of(PeerRole::field, pet::kPetUpgradeType).size(), 1u);
    ASSERT_TRUE(until([&] { return st->inventory.equip_slots[kHoldSlot].empty(); }));

    // The food: held, fed (3950) and the satiety of the answer.
    press(kShortcutKeys[2]);
    ASSERT_TRUE(until([&] { return st->own_pet->satiety == 550; }));
    EXPECT_EQ(notices("Biscuit ate the food \u00b7 55.0% full"), 1u);
    EXPECT_EQ(peer.received_of(PeerRole::field, pet::kPetFeedType).size(), 1u);
    ASSERT_TRUE(until([&] { return st->inventory.equip_slots[kHoldSlot].empty(); }));

    // The skill book (4002): learned.
    press(kShortcutKeys[3]);
    ASSERT_TRUE(until([&] { return notices("Pet skill learned") == 1; }));
    EXPECT_EQ(st->own_pet->learned_skills, (std::vector<std::uint32_t>{sample::kSamplePetLootSkill}));
    const auto books = peer.received_of(PeerRole::field, 4002);
    ASSERT_EQ(books.size(), 1u);
    EXPECT_EQ(cell_of(books[0]), (std::array<std::uint16_t, 2>{5, 1}));

    // The card again, past the summons' spacing: returned (3926, 3927).
    clock.advance(std::chrono::seconds(4));
    press_card();
    ASSERT_TRUE(until([&] { return !st->own_pet.has_value(); }));
    EXPECT_EQ(peer.received_of(PeerRole::field, pet::kReturnRequestType).size(), 1u);
    EXPECT_FALSE(peer.pet_answer->out);
}

// Three stages built and destroyed one after another in this process: each
// holds the pets feature's services once, offered by its own feature, and
// its pet rows once (one summon answer, one pet and one notice).
TEST_F(PetsRoad, EachStageHoldsOnlyItsOwnPetRowsAndServices) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_NO_FATAL_FAILURE(enter_with_card());
        EXPECT_EQ(st->services.owner_of<pet::PetSummoner>(), "pets");
        EXPECT_EQ(st->services.owner_of<pet::PetPreview>(), "pets");
        EXPECT_EQ(st->services.owner_of<game::FigureNodeReset>(), "pets");
        EXPECT_EQ(st->services.owner_of<game::PetStep>(), "pets");
        std::size_t windows = 0;
        st->services.each<GameWindows>([&](GameWindows& g) { windows += dynamic_cast<pet::PetFeature*>(&g) != nullptr; });
        EXPECT_EQ(windows, 1u);
        const std::size_t before = st->player_state.notices.history.size();
        ASSERT_NO_FATAL_FAILURE(summoned());
        EXPECT_EQ(st->player_state.notices.history.size(), before + 1);
        EXPECT_EQ(notices("Biscuit summoned"), 1u);
        EXPECT_TRUE(st->pets.empty());
    }
}

// The tick's rebuild of the own model (a worn item moved by the server)
// hands the new model to the figure reset the stage offers.
class OwnFigureReset : public PetsRoad {
protected:
    struct Recorder : FigureNodeReset {
        std::vector<const skin::SkinnedModel*> reset;
        void reset_node_tree(skin::SkinnedModel& model) override { reset.push_back(&model); }
    } recorder;
    void offer_fakes(GameState& state) override { state.services.offer<FigureNodeReset>(&recorder, "test"); }
};

TEST_F(OwnFigureReset, TheTicksRebuildResetsTheOwnModelsBoneTree) {
    ASSERT_NO_FATAL_FAILURE(enter_stage());
    recorder.reset.clear();
    deliver({test::item::equip_move(0xFFFFFFFFu, 5, {.id = sample::kSampleTwinBlade})});
    ASSERT_EQ(st->model_dirty, 0);
    ASSERT_TRUE(st->own_actor.model.has_value());
    EXPECT_EQ(std::ranges::count(recorder.reset, &*st->own_actor.model), 1);
}

}  // namespace pets_road_test
}  // namespace vanto::game

namespace vanto::game {
namespace pets_window_test {

using namespace automation_stage;
namespace pm = test::pet;

TEST(PetWindowLayout, WideAndStackedScreens) {
    const pet::PetWindowLayout wide = pet::pet_window_layout(1280, 720);
    EXPECT_FLOAT_EQ(wide.frame.width, 630.0f);
    EXPECT_FLOAT_EQ(wide.frame.height, 335.0f);
    EXPECT_FLOAT_EQ(wide.frame.left, 325.0f);
    EXPECT_FLOAT_EQ(wide.frame.top, 192.5f);
    EXPECT_FLOAT_EQ(wide.preview.left, 331.0f);
    EXPECT_NEAR(wide.preview.right, 663.2f, 1e-3f);
    EXPECT_NEAR(wide.info.left, 666.2f, 1e-3f);
    struct Case {
        std::uint32_t w;
        bool stacked;
        float height;
    };
    for (const Case c : {Case{659, true, 580.0f}, Case{660, false, 335.0f}}) {
        const pet::PetWindowLayout l = pet::pet_window_layout(c.w, 900);
        EXPECT_EQ(l.stacked, c.stacked) << c.w;
        EXPECT_FLOAT_EQ(l.frame.height, c.height) << c.w;
    }
}

class PetWindowRoad : public AutomationStage {
protected:
    static constexpr std::uint32_t kW = 1024, kH = 768;
    void enter_with_pet(std::vector<std::pair<std::int32_t, std::uint16_t>> learned = {}) {
        ASSERT_NO_FATAL_FAILURE(enter_stage());
        pm::PetSpec s;
        s.owner_id = kOwn;
        s.learned = std::move(learned);
        s.position = {st->own_actor.position.x + 12, st->own_actor.position.y, st->own_actor.position.z + 6};
        deliver({pm::summon_reply(s)});
        ASSERT_TRUE(st->own_pet.has_value());
        new_field();
    }
    const pet::PetWindowState& window() {
        const pet::PetWindowState* w = nullptr;
        st->services.each<GameWindows>([&](GameWindows& g) {
            if (auto* f = dynamic_cast<pet::PetFeature*>(&g)) w = &f->window();
        });
        return *w;
    }
    void key(std::size_t code) {
        ui::FrameInput in = idle_input(0.016f);
        in.keys[code] = ui::kKeyTapped;
        step(in);
        steps(1, 0.016f);
    }
    void click(const ui::UiRect& r) {
        ui::FrameInput in = idle_input(0.016f);
        in.cursor = {static_cast<std::int32_t>(r.left + r.width / 2), static_cast<std::int32_t>(r.top + r.height / 2)};
        in.left = ui::kButtonReleased;
        step(in);
        steps(1, 0.016f);
    }
    pet::PetWindowLayout layout() const { return pet::pet_window_layout(kW, kH); }
};

// L opens the window while a pet is out and closes it again; the arrows turn
// the preview by 0.45 rad.
TEST_F(PetWindowRoad, TheLKeyOpensAndClosesAndTheArrowsTurn) {
    ASSERT_NO_FATAL_FAILURE(enter_with_pet());
    key(pet::kPetWindowKey);
    ASSERT_TRUE(window().open);
    EXPECT_TRUE(window().preview.model.has_value());
    click(layout().left_arrow);
    EXPECT_FLOAT_EQ(window().yaw, -0.45f);
    click(layout().right_arrow);
    click(layout().right_arrow);
    EXPECT_FLOAT_EQ(window().yaw, 0.45f);
    key(pet::kPetWindowKey);
    EXPECT_FALSE(window().open);
    EXPECT_FALSE(window().preview.model.has_value());
    key(pet::kPetWindowKey);
    ASSERT_TRUE(window().open);
    deliver({pm::removed(0x4242, 0)});
    steps(1, 0.016f);
    EXPECT_FALSE(window().open);
}

// The chooser: 0 learned skills give the single row; "More skills" on the
// last page returns to row 0; slot B ignores presses while locked; picks are
// refused or sent (4035) and the peer's 4036 fills slot A.
TEST_F(PetWindowRoad, TheSkillChooserRefusesOrSendsItsPick) {
    ASSERT_NO_FATAL_FAILURE(enter_with_pet({{501, 0}, {502, 0}}));
    EXPECT_EQ(pet::ids_with_sentinel({}), (std::vector<std::int32_t>{-1}));
    key(pet::kPetWindowKey);
    click(layout().slots[1]);
    EXPECT_FALSE(window().chooser_open);
    click(layout().slots[0]);
    ASSERT_TRUE(window().chooser_open);
    const std::size_t rows = pet::chooser_rows(layout().info.height);
    ASSERT_GE(rows, 3u);
    click(layout().ret);  // "More skills": one page holds all three rows
    EXPECT_EQ(window().first_row, 0u);
    const auto row = [&](std::size_t i) {
        const pet::PetWindowLayout l = layout();
        return ui::xywh(l.info.left + 8.0f, l.info.top + 7.0f + static_cast<float>(i) * 30.0f, l.info.width - 16.0f,
                        27.0f);
    };
    click(row(1));  // skill 501
    EXPECT_FALSE(window().chooser_open);
    const auto sent = new_field_of(pet::kPetSkillChangeA);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), pet::kPetSkillChangeSize);
    EXPECT_EQ(net::get_u32(sent[0], 8), 501u);
    EXPECT_EQ(net::get_u32(sent[0], 12), 1u);
    deliver({pm::skill_change(0, 501, 1)});
    EXPECT_EQ(st->own_pet->skill_a, 501u);
    // Slot B unlocked: 501 is already in slot A; 600 is not learned.
    st->own_pet->slot_b_unlocked = 1;
    net::NetSession& session = s;
    pet::request_pet_skill_change(*st, session, 1, 501);
    EXPECT_EQ(st->player_state.notices.history.back().text, "That skill is already active in the other slot");
    pet::request_pet_skill_change(*st, session, 1, 600);
    EXPECT_EQ(st->player_state.notices.history.back().text, "Your pet must learn this skill first");
    EXPECT_TRUE(new_field_of(pet::kPetSkillChangeB).empty());
}

// Slot B's chooser, its slot open from the summon: the skill slot A holds is
// refused with its notice and nothing sent; another learned skill goes out
// as one 16-byte 4040 and the peer's 4041 puts it in slot B.
TEST_F(PetWindowRoad, SlotBsChooserRefusesTheSkillOfSlotA) {
    ASSERT_NO_FATAL_FAILURE(enter_stage());
    pm::PetSpec s;
    s.owner_id = kOwn;
    s.learned = {{501, 0}, {502, 0}};
    s.skill_a = 501;
    s.slot_b = 1;
    s.position = {st->own_actor.position.x + 12, st->own_actor.position.y, st->own_actor.position.z + 6};
    deliver({pm::summon_reply(s)});
    ASSERT_TRUE(st->own_pet.has_value());
    new_field();
    const auto row = [&](std::size_t i) {
        const pet::PetWindowLayout l = layout();
        return ui::xywh(l.info.left + 8.0f, l.info.top + 7.0f + static_cast<float>(i) * 30.0f, l.info.width - 16.0f,
                        27.0f);
    };
    key(pet::kPetWindowKey);
    ASSERT_TRUE(window().open);
    click(layout().slots[1]);
    ASSERT_TRUE(window().chooser_open);
    click(row(1));  // 501, slot A's
    EXPECT_EQ(st->player_state.notices.history.back().text, "That skill is already active in the other slot");
    EXPECT_TRUE(new_field_of(pet::kPetSkillChangeB).empty());
    if (!window().chooser_open) click(layout().slots[1]);
    ASSERT_TRUE(window().chooser_open);
    click(row(2));  // 502
    const auto sent = new_field_of(pet::kPetSkillChangeB);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), pet::kPetSkillChangeSize);
    EXPECT_EQ(net::get_u32(sent[0], 8), 502u);
    EXPECT_EQ(net::get_u32(sent[0], 12), 1u);
    deliver({pm::skill_change(1, 502, 1)});
    EXPECT_EQ(st->own_pet->skill_b, 502u);
    EXPECT_EQ(st->own_pet->skill_a, 501u);
}

// A successful summon reply while the window is open drops the window's
// figure of the pet that was out and the slots' skills read for it: a
// hungry new pet (its skills are not read) keeps none of the old fetch skill.
TEST_F(PetWindowRoad, ASummonReplyDropsTheFigureAndTheSkillSlots) {
    ASSERT_NO_FATAL_FAILURE(enter_stage());
    pm::PetSpec s;
    s.owner_id = kOwn;
    s.skill_a = static_cast<std::int32_t>(sample::kSamplePetLootSkill);
    s.position = {st->own_actor.position.x + 12, st->own_actor.position.y, st->own_actor.position.z + 6};
    deliver({pm::summon_reply(s)});
    ASSERT_TRUE(st->own_pet.has_value());
    steps(1, 0.05f);
    ASSERT_TRUE(st->pet.skill_slots[0].found);
    key(pet::kPetWindowKey);
    ASSERT_TRUE(window().open);
    ASSERT_TRUE(window().preview.model.has_value());
    pm::PetSpec next = s;
    next.name = "Second";
    next.satiety = 0;
    next.skill_a = -1;
    deliver({pm::summon_reply(next)});
    ASSERT_EQ(st->own_pet->name, "Second");
    EXPECT_FALSE(window().preview.model.has_value());
    EXPECT_FALSE(st->pet.skill_slots[0].found);
    EXPECT_FALSE(st->pet.skill_slots[1].found);
}

}  // namespace pets_window_test
}  // namespace vanto::game
