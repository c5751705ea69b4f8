#include "hud/card_dialogs.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "hud/frame_fixture.hpp"
#include "ui/window_layouts.hpp"

namespace vanto::hud {
namespace {

struct Request {
    std::string what;
    bool pet = false;
    std::uint16_t x = 0, y = 0;
    std::string name;
    std::uint8_t school = 0;
};
struct RecordingRequests final : CardRequests {
    std::vector<Request> requests;
    std::vector<std::string> checked;
    bool name_passes = true;
    bool check_card_name(bool, std::uint16_t, std::uint16_t, const std::string& name) override {
        checked.push_back(name);
        return name_passes;
    }
    void submit_card_name(bool pet, std::uint16_t x, std::uint16_t y, const std::string& name) override {
        requests.push_back({"name", pet, x, y, name, 0});
    }
    void change_school_input(std::uint16_t x, std::uint16_t y, std::uint8_t school) override {
        requests.push_back({"school", false, x, y, {}, school});
    }
};

// The card dialogs in their slot of a frame over the recording world.
class CardFrame : public test::FrameFixture {
protected:
    data::GameTextTable texts;
    ui::EditState entry;
    RecordingRequests requests;
    bool dead = false;
    std::uint16_t school = 1;
    CardDialogs cards{CardDialogEnv{
        .texts = &texts,
        .notice = [this](std::string text, bool alert) { world.push_notice(text, alert); },
        .entry = &entry,
        .requests = &requests,
        .own_dead = [this] { return dead; },
        .own_school = [this] { return school; }}};

    void SetUp() override { frame.set_step(InFrameSlot::card_dialogs, &cards); }

    std::vector<std::string> notice_texts() const {
        std::vector<std::string> out;
        for (const auto& n : world.notices) out.push_back(n.text);
        return out;
    }
    static ui::FrameInput key(std::uint8_t code) {
        ui::FrameInput in;
        in.keys[code] = ui::kKeyPressed;
        return in;
    }
    // A press and a release at the centre of a rectangle, two frames.
    void click(const ui::UiRect& r) {
        ui::FrameInput in;
        in.cursor = {static_cast<std::int32_t>(r.left + r.width / 2), static_cast<std::int32_t>(r.top + r.height / 2)};
        in.left = ui::kButtonPressed;
        run(in);
        in.left = ui::kButtonReleased;
        run(in);
    }
};

TEST_F(CardFrame, NoticesQueuedInOneFrameShowInOrderOnTheNext) {
    texts.entries["FIRST"] = {"First", "notice"};
    texts.entries["MULTI"] = {"Two\r\nlines"};
    push_pending_text(cards.pending(), "FIRST", "one");
    push_pending_text(cards.pending(), "MULTI", "two", {}, true, true);
    run();
    EXPECT_EQ(notice_texts(), (std::vector<std::string>{"First notice", "Two lines"}));
    EXPECT_FALSE(world.notices[0].alert);
    EXPECT_TRUE(world.notices[1].alert);
    run();
    EXPECT_EQ(world.notices.size(), 2u);  // shown once
}

TEST_F(CardFrame, PendingTextsResolveTheirFallbacksAndArguments) {
    texts.entries["BLANK"] = {"  "};
    texts.entries["QUESTION"] = {"?missing"};
    texts.entries["COUNT"] = {"%s has %d items"};
    struct Case {
        std::string key;
        std::string fallback;
        std::vector<std::string> arguments;
        std::string want;
    };
    const Case cases[] = {
        {"BLANK", "fallback a", {}, "fallback a"},
        {"QUESTION", "fallback b", {}, "fallback b"},
        {"ABSENT", "fallback c %s", {"x"}, "fallback c x"},
        {"COUNT", "", {"%d%s", "3"}, "%d%s has 3 items"},  // an argument is never read as a template
        {"COUNT", "", {"only one"}, "only one has  items"},  // a missing argument is empty
    };
    for (const Case& c : cases) push_pending_text(cards.pending(), c.key, c.fallback, c.arguments);
    run();
    ASSERT_EQ(world.notices.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(world.notices[i].text, cases[i].want) << i;
}

// A name the items subsystem refuses keeps the dialog up with the typed text
// in the entry and sends nothing, whether OK, Enter or the entry's own submit
// asked for it; the same name once it passes closes the dialog and goes out.
TEST_F(CardFrame, ARefusedNameKeepsTheDialogAndTheTypedText) {
    cards.open_rename(5, 6, false);
    run();
    entry.characters = ui::to_chars("Bo Bo");
    run();
    requests.name_passes = false;
    const ui::ModalDialogLayout l = ui::compute_modal_dialog_rect(1024, 768, false, kRenameDialogWidth,
                                                                  kRenameDialogHeight, false);
    struct Case {
        const char* how;
        std::function<void()> confirm;
    };
    const Case cases[] = {{"enter", [&] { run(key(platform::kKeyReturn)); }},
                          {"ok", [&] { click(l.left_button); }},
                          {"submit", [&] {
                               entry.submitted = true;
                               run();
                           }}};
    for (const Case& c : cases) {
        const std::size_t asked = requests.checked.size();
        c.confirm();
        EXPECT_EQ(requests.checked.size(), asked + 1) << c.how;
        EXPECT_EQ(requests.checked.back(), "Bo Bo") << c.how;
        EXPECT_TRUE(cards.dialog().has_value()) << c.how;
        EXPECT_TRUE(entry.active) << c.how;
        EXPECT_FALSE(entry.submitted) << c.how;
        EXPECT_EQ(ui::to_utf8(entry.characters, 0, entry.characters.size()), "Bo Bo") << c.how;
        EXPECT_TRUE(requests.requests.empty()) << c.how;
    }
    requests.name_passes = true;
    run(key(platform::kKeyReturn));
    EXPECT_FALSE(cards.dialog().has_value());
    ASSERT_EQ(requests.requests.size(), 1u);
    EXPECT_EQ(requests.requests[0].name, "Bo Bo");
}

// A name is cut at a character boundary: 32 bytes for a character, 12 for a pet.
TEST_F(CardFrame, ATypedNameIsCutAtACharacterBoundaryAndSentWithEnter) {
    struct Case {
        bool pet;
        std::uint8_t enter;
        std::string want;
    };
    // 40 bytes: 13 three-byte characters and a final "x".
    std::string typed;
    for (int i = 0; i < 13; ++i) typed += "\xE5\x90\x8D";
    typed += "x";
    ASSERT_EQ(typed.size(), 40u);
    const Case cases[] = {{false, platform::kKeyReturn, typed.substr(0, 30)}, {true, platform::kKeyPadEnter, typed.substr(0, 12)}};
    for (const Case& c : cases) {
        requests.requests.clear();
        cards.open_rename(3, 4, c.pet);
        run();  // no press under way: the entry starts at once
        ASSERT_TRUE(cards.name_entry_started());
        EXPECT_TRUE(entry.active);
        entry.characters = ui::to_chars(typed);
        run();
        EXPECT_EQ(cards.name(), c.want);
        run(key(c.enter));
        EXPECT_FALSE(cards.dialog().has_value());
        EXPECT_FALSE(entry.active);
        EXPECT_TRUE(entry.characters.empty());
        ASSERT_EQ(requests.requests.size(), 1u);
        EXPECT_EQ(requests.requests[0].name, c.want);
        EXPECT_EQ(requests.requests[0].pet, c.pet);
        EXPECT_EQ(requests.requests[0].x, 3);
    }
}

TEST_F(CardFrame, ARenameOpenedDuringAPressWaitsForAClickOnTheInputBox) {
    ui::FrameInput press;
    press.left = ui::kButtonHeld;
    press.cursor = {1, 1};
    ui::FrameInput down = press;
    down.left = ui::kButtonPressed;
    cards.open_rename(0, 0, false);
    run(down);
    EXPECT_FALSE(cards.name_entry_started());
    const ui::ModalDialogLayout l = ui::compute_modal_dialog_rect(width, height, false, 280, 130, false);
    click(l.input);
    EXPECT_TRUE(cards.name_entry_started());
}

// OK without a school: the refusal shows on the next frame and the dialog
// stays; choosing takes its own frame; OK with a new school sends it.
TEST_F(CardFrame, TheSchoolDialogRefusesUntilANewSchoolIsChosen) {
    const ui::DialogLayout l = ui::compute_dialog_layout(width, height, false);
    cards.open_school_change(5, 6);
    click(l.left_button);
    EXPECT_TRUE(world.notices.empty());
    run();
    EXPECT_EQ(notice_texts(), (std::vector<std::string>{"Select a school first."}));
    EXPECT_TRUE(world.notices[0].alert);
    ASSERT_TRUE(cards.dialog().has_value());
    click(l.cards[1]);  // the own school
    run(key(platform::kKeyPadEnter));
    run();
    EXPECT_EQ(world.notices.back().text, "That is already your school.");
    click(l.cards[2]);
    EXPECT_EQ(std::get<SchoolChangeCard>(*cards.dialog()).school, 2);
    run(key(platform::kKeyReturn));
    EXPECT_FALSE(cards.dialog().has_value());
    ASSERT_EQ(requests.requests.size(), 1u);
    EXPECT_EQ(requests.requests[0].what, "school");
    EXPECT_EQ(requests.requests[0].school, 2);
    EXPECT_EQ(requests.requests[0].y, 6);
}

// The message dialog survives the character's death; closing it sends the
// player back to the character list through the frame's log-out exit.
TEST_F(CardFrame, ClosingTheMessageDialogLogsOutToTheCharacterList) {
    cards.open_message();
    dead = true;
    run();
    ASSERT_TRUE(cards.dialog().has_value());
    const std::size_t updates = world.updates.size();
    const FrameResult r = run(key(platform::kKeyEscape));
    EXPECT_EQ(r.end, FrameEnd::logout);
    EXPECT_EQ(r.logout_request, 0u);
    EXPECT_EQ(world.updates.size(), updates);  // no world update on the way out
    EXPECT_FALSE(cards.dialog().has_value());
    // A card dialog closes when the character dies.
    cards.open_rename(0, 0, false);
    run();
    EXPECT_FALSE(cards.dialog().has_value());
}

// Lent the game stage's feedback record, the step shows what the stage
// queued there, queues its own refusals there, stamps the card request in it
// (cleared after 15 s) and turns the stage's modal box 4 into the message
// dialog, which takes the place of a card dialog that was up.
class LentCardFrame : public CardFrame {
protected:
    FrameFeedback lent;
    CardDialogs lent_cards{CardDialogEnv{
        .texts = &texts,
        .feedback = &lent,
        .notice = [this](std::string text, bool alert) { world.push_notice(text, alert); },
        .entry = &entry,
        .requests = &requests,
        .own_dead = [this] { return dead; },
        .own_school = [this] { return school; }}};
    void SetUp() override { frame.set_step(InFrameSlot::card_dialogs, &lent_cards); }
};

TEST_F(LentCardFrame, TheStagesRecordIsTheOneQueueAndItsModalBoxOpensTheMessage) {
    clock.set(platform::SteadyClock::time_point(std::chrono::hours(1)));
    push_pending_text(lent.pending_texts, "FROM_STAGE", "From the stage", {}, false, true);
    run();
    EXPECT_EQ(notice_texts(), (std::vector<std::string>{"From the stage"}));
    EXPECT_TRUE(lent.pending_texts.empty());
    // The school dialog's refusal waits in the lent record for the next frame.
    lent_cards.open_school_change(1, 1);
    run(key(platform::kKeyReturn));
    ASSERT_EQ(lent.pending_texts.size(), 1u);
    EXPECT_EQ(lent.pending_texts[0].fallback, "Select a school first.");
    // A sent rename stamps the lent record; 15 s later the stamp is gone.
    lent_cards.open_rename(2, 3, false);
    run();
    run(key(platform::kKeyReturn));
    ASSERT_TRUE(lent.card_request_since.has_value());
    EXPECT_EQ(lent_cards.request_time(), lent.card_request_since);
    clock.advance(std::chrono::milliseconds(14999));
    run();
    EXPECT_TRUE(lent.card_request_since.has_value());
    clock.advance(std::chrono::milliseconds(1));
    run();
    EXPECT_FALSE(lent.card_request_since.has_value());
    // The modal box: the rename dialog up gives way to the message.
    lent_cards.open_rename(2, 3, false);
    run();
    lent.modal_box = kSchoolChangedBox;
    run();
    EXPECT_EQ(lent.modal_box, kNoModalBox);
    ASSERT_TRUE(lent_cards.dialog().has_value());
    EXPECT_TRUE(std::holds_alternative<MessageCard>(*lent_cards.dialog()));
    EXPECT_FALSE(lent_cards.name_entry_started());
    const FrameResult r = run(key(platform::kKeyReturn));
    EXPECT_EQ(r.end, FrameEnd::logout);
    EXPECT_EQ(r.logout_request, 0u);
}

// An open dialog takes the frame's input, even a click far outside it.
TEST_F(CardFrame, AnOpenDialogSwallowsAClickOutsideIt) {
    cards.open_school_change(0, 0);
    ui::FrameInput in;
    in.cursor = {2, 2};
    in.left = ui::kButtonPressed;
    in.keys[0x11] = ui::kKeyPressed;
    test::RecordingStep later;
    frame.set_step(InFrameSlot::gm_window, &later);
    run(in);
    ASSERT_TRUE(cards.dialog().has_value());
    EXPECT_EQ(later.seen[0].left, ui::kButtonUp);
    EXPECT_EQ(later.seen[0].keys[0x11], ui::kKeyUp);
    ASSERT_EQ(world.updates.size(), 1u);
    EXPECT_EQ(world.updates[0].input.left, ui::kButtonUp);
}

}  // namespace
}  // namespace vanto::hud
