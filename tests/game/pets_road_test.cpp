// The pets over the loopback peer: the pet card used through its quick-slot
// key summons the pet (3924) and the peer's answer puts it beside the
// character; its card used again returns it; other players' pets come, walk
// and go; the answers to feeding, upgrades and loot targets; the model's
// settings file and colour.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "automation_stage.hpp"
#include "net/item_record.hpp"
#include "pet/actions.hpp"
#include "pet/pet_feature.hpp"
#include "pet/pet_window.hpp"
#include "pet/pets.hpp"
#include "sample/sample_quick.hpp"
#include "support/pet_messages.hpp"

namespace vanto::game {
namespace pets_road_test {

using namespace automation_stage;
namespace pm = test::pet;

constexpr std::uint32_t kCard = sample::kSampleWolfCard;
constexpr std::uint32_t kFox = sample::kSampleFoxCard;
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
        clock.advance(std::chrono::seconds(2));
        press_card();
        EXPECT_TRUE(new_field_of(pet::kSummonRequestType).empty());
        clock.advance(std::chrono::seconds(1));
        press_card();
        EXPECT_EQ(new_field_of(pet::kSummonRequestType).size(), 1u);
    }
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
    click(layout().left_arrow);
    EXPECT_FLOAT_EQ(window().yaw, -0.45f);
    click(layout().right_arrow);
    click(layout().right_arrow);
    EXPECT_FLOAT_EQ(window().yaw, 0.45f);
    key(pet::kPetWindowKey);
    EXPECT_FALSE(window().open);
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

}  // namespace pets_window_test
}  // namespace vanto::game
