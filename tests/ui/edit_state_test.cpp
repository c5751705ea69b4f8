#include <gtest/gtest.h>

#include "ui/edit_state.hpp"

namespace vanto::ui {
namespace edit_state_test {

struct Typing {
    EditState edit;
    PendingBackspaces pending;

    Typing() { edit.active = true; }
    std::string text() const { return to_utf8(edit.characters); }
    void key(std::uint8_t code, std::string_view text = {}) { on_edit_key_event(edit, pending, code, text); }
    void type(std::string_view text) { key(30, text); }
};

TEST(EditState, HomeThenTypingInsertsAtTheCaret) {
    Typing t;
    t.type("a");
    t.key(kKeyHome);
    t.type("b");
    EXPECT_EQ(t.text(), "ba");
    EXPECT_EQ(t.edit.caret, 1u);
}

// Typing stops at the owner's limit, in the middle of a typed text too; the
// storage reserved for the limit never moves; clearing the buffer lifts it.
TEST(EditState, TypingStopsAtTheLimit) {
    Typing t;
    t.edit.characters.reserve(4);
    t.edit.limit = 4;
    const char32_t* storage = t.edit.characters.data();
    t.type("abc");
    t.type("def");
    t.key(kKeyHome);
    t.type("x");
    EXPECT_EQ(t.text(), "abcd");
    EXPECT_EQ(t.edit.characters.data(), storage);
    on_composition_commit(t.edit, t.pending, "yz");
    EXPECT_EQ(t.text(), "abcd");
    // Room again once a character goes.
    t.key(kKeyEnd);
    t.key(kKeyBackspace);
    t.type("ef");
    EXPECT_EQ(t.text(), "abce");
    EXPECT_EQ(t.edit.characters.data(), storage);
    edit_state_clear(t.edit);
    t.edit.active = true;
    t.type("123456");
    EXPECT_EQ(t.text(), "123456");
}

TEST(EditState, EditingKeys) {
    struct Case {
        const char* name;
        std::size_t caret;
        std::uint8_t key;
        std::string text;
        std::size_t caret_after;
    } cases[] = {
        {"backspace at 0", 0, kKeyBackspace, "abc", 0},
        {"backspace in the middle", 2, kKeyBackspace, "ac", 1},
        {"delete at the end", 3, kKeyDelete, "abc", 3},
        {"delete in the middle", 1, kKeyDelete, "ac", 1},
        {"left at 0", 0, kKeyLeft, "abc", 0},
        {"left", 2, kKeyLeft, "abc", 1},
        {"right at the end", 3, kKeyRight, "abc", 3},
        {"right", 1, kKeyRight, "abc", 2},
        {"home", 2, kKeyHome, "abc", 0},
        {"end", 1, kKeyEnd, "abc", 3},
        {"other key", 1, 30, "abc", 1},
    };
    for (const auto& c : cases) {
        Typing t;
        edit_state_set_text(t.edit, "abc");
        t.edit.caret = c.caret;
        t.key(c.key);
        EXPECT_EQ(t.text(), c.text) << c.name;
        EXPECT_EQ(t.edit.caret, c.caret_after) << c.name;
    }
}

TEST(EditState, OnlyPrintableCharactersAreTyped) {
    struct Case {
        const char* name;
        std::string text;
        std::string typed;
    } cases[] = {
        {"tab", "\t", ""},
        {"carriage return", "\r", ""},
        {"line feed", "\n", ""},
        {"DEL", "\x7F", ""},
        {"C1 control U+0085", "\xC2\x85", ""},
        {"U+009F", "\xC2\x9F", ""},
        {"no-break space U+00A0", "\xC2\xA0", "\xC2\xA0"},
        {"space", " ", " "},
        {"Hangul", "\xED\x95\x9C", "\xED\x95\x9C"},
        {"mixed", "a\tb\xC2\x85" "c", "abc"},
    };
    for (const auto& c : cases) {
        Typing t;
        t.type(c.text);
        EXPECT_EQ(t.text(), c.typed) << c.name;
        EXPECT_EQ(t.pending.count, char_count(c.typed)) << c.name;
    }
}

TEST(EditState, CompositionTakesOverWhatTheKeyPressTyped) {
    Typing t;
    t.type("x");
    t.type("g");  // the input method's first key also reached the text
    on_composition_event(t.edit, t.pending, "\xE3\x84\xB1");
    EXPECT_EQ(t.text(), "x");
    EXPECT_EQ(t.edit.composition, "\xE3\x84\xB1");
    EXPECT_EQ(t.edit.caret, 1u);
    EXPECT_EQ(edit_box_display_text(t.edit), "x\xE3\x84\xB1");

    // While composing, key presses type nothing.
    t.type("h");
    EXPECT_EQ(t.text(), "x");
    on_composition_event(t.edit, t.pending, "\xEA\xB0\x80");
    EXPECT_EQ(t.text(), "x");

    on_composition_commit(t.edit, t.pending, "\xEA\xB0\x80");
    EXPECT_EQ(t.text(), "x\xEA\xB0\x80");
    EXPECT_TRUE(t.edit.composition.empty());
    EXPECT_EQ(t.edit.caret, 2u);
    EXPECT_EQ(t.pending.count, 0u);
}

TEST(EditState, CommitWithoutCompositionReplacesTheKeysCharacters) {
    Typing t;
    t.type("q");
    on_composition_commit(t.edit, t.pending, "\xE4\xB8\xAD");
    EXPECT_EQ(t.text(), "\xE4\xB8\xAD");
    // Line ends of a commit are never typed.
    on_composition_commit(t.edit, t.pending, "a\r\nb");
    EXPECT_EQ(t.text(), "\xE4\xB8\xAD" "ab");
}

TEST(EditState, EmptyCompositionOnlyResetsThePendingCount) {
    Typing t;
    t.type("ab");
    on_composition_event(t.edit, t.pending, "");
    EXPECT_EQ(t.text(), "ab");
    EXPECT_EQ(t.pending.count, 0u);
    on_composition_event(t.edit, t.pending, "z");  // nothing pending any more
    EXPECT_EQ(t.text(), "ab");
}

TEST(EditState, DisplayTextSplicesTheCompositionAtTheCaret) {
    Typing t;
    t.type("ab");
    t.key(kKeyLeft);
    EXPECT_EQ(edit_box_display_text(t.edit), "ab");
    t.edit.composition = "x";
    EXPECT_EQ(edit_box_display_text(t.edit), "axb");
    EXPECT_EQ(t.edit.caret, 1u);
    t.edit.caret = 99;  // beyond the text: the composition goes last
    EXPECT_EQ(edit_box_display_text(t.edit), "abx");
}

TEST(EditState, AnInactiveBufferOnlyLosesItsComposition) {
    Typing t;
    t.type("ab");
    t.edit.composition = "k";
    t.edit.active = false;
    t.key(kKeyBackspace, "c");
    t.key(kKeyHome);
    EXPECT_EQ(t.edit.composition, "k");
    on_composition_event(t.edit, t.pending, "m");  // an inactive buffer takes no composition
    EXPECT_EQ(t.text(), "ab");
    EXPECT_EQ(t.edit.caret, 2u);
    EXPECT_TRUE(t.edit.composition.empty());
    t.edit.composition = "k";
    on_composition_commit(t.edit, t.pending, "zz");
    EXPECT_EQ(t.text(), "ab");
    EXPECT_TRUE(t.edit.composition.empty());
    t.edit.composition = "k";
    on_composition_disabled(t.edit);
    EXPECT_TRUE(t.edit.composition.empty());
}

// A window library that sends a key's characters after the key: each text
// is pending on its own, and none is typed while a composition is in progress.
TEST(EditState, KeyTextArrivingApartFromItsKey) {
    Typing t;
    on_key_text(t.edit, t.pending, "ab");
    EXPECT_EQ(t.pending.count, 2u);
    on_key_text(t.edit, t.pending, "c\t");
    EXPECT_EQ(t.text(), "abc");
    EXPECT_EQ(t.pending.count, 1u);
    on_composition_event(t.edit, t.pending, "k");  // takes back only the last key's "c"
    EXPECT_EQ(t.text(), "ab");
    on_key_text(t.edit, t.pending, "x");
    EXPECT_EQ(t.text(), "ab");
    EXPECT_EQ(t.pending.count, 0u);
    on_composition_commit(t.edit, t.pending, "\xE3\x81\x8B");
    EXPECT_EQ(t.text(), "ab\xE3\x81\x8B");
}

TEST(EditState, PendingBackspacesStopAtTheStart) {
    Typing t;
    t.type("ab");
    t.pending.count = 5;
    apply_pending_backspaces(t.edit, t.pending);
    EXPECT_EQ(t.text(), "");
    EXPECT_EQ(t.pending.count, 0u);
}

TEST(EditState, GameTextEntryHandsTheOpenEntryOver) {
    EditState edit;
    bool open = false;
    std::string entered;
    std::uint8_t field = 0;
    begin_game_text_entry({open, entered, field}, edit, 3, "hello");
    EXPECT_TRUE(edit.active);
    EXPECT_EQ(to_utf8(edit.characters), "hello");
    EXPECT_EQ(edit.caret, 5u);
    EXPECT_EQ(field, 3);
    EXPECT_TRUE(entered.empty());

    open = true;
    edit_state_set_text(edit, "typed");
    edit.composition = "c";
    begin_game_text_entry({open, entered, field}, edit, 4, "");
    EXPECT_EQ(entered, "typed");
    EXPECT_FALSE(open);
    EXPECT_TRUE(edit.composition.empty());
    EXPECT_TRUE(edit.active);
    EXPECT_TRUE(edit.characters.empty());
    EXPECT_EQ(field, 4);
}

}  // namespace edit_state_test
}  // namespace vanto::ui
