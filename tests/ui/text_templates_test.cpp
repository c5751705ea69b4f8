#include "ui/text_templates.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/log.hpp"
#include "ui/frame_input.hpp"
#include "ui/key_names.hpp"
#include "ui/text_lookups.hpp"

namespace vanto::ui {
namespace text_templates_test {

TEST(KeyNames, Table) {
    struct Case {
        bool mouse;
        std::uint8_t code;
        const char* label;
    };
    const Case cases[] = {
        {false, 2, "1"},          {false, 10, "9"},        {false, 11, "0"},        {false, 42, "Shift"},
        {false, 54, "RShift"},    {false, 87, "F11"},      {false, 88, "F12"},      {false, 59, "F1"},
        {false, 68, "F10"},       {false, 0, "DIK 00"},    {false, 255, "DIK FF"},  {false, 55, "DIK 37"},
        {false, 157, "DIK 9D"},   {false, 184, "DIK B8"},  {false, 43, "\\"},       {false, 30, "A"},
        {false, 201, "Page Up"},  {false, 211, "Delete"},  {false, 202, "DIK CA"},  {false, 1, "Esc"},
        {true, 0, "Mouse Left"},  {true, 1, "Mouse Right"}, {true, 2, "Mouse Middle"}, {true, 3, "Mouse"},
    };
    for (const Case& c : cases) EXPECT_EQ(key_display_name(c.mouse, c.code), c.label) << int(c.code);
    // The numeric keypad has no names of its own.
    for (int code = 71; code <= 83; ++code) {
        EXPECT_EQ(key_display_name(false, static_cast<std::uint8_t>(code)), fmt::format("DIK {:02X}", code));
    }
}

rules::SkillTable skill_table() {
    rules::SkillTable t;
    rules::SkillData a;
    a.buff_icon_class = 0;
    t.insert(100, a);
    rules::SkillData b;
    b.buff_icon_class = 2;
    t.insert(200, b);
    rules::SkillData c;
    c.buff_icon_class = 4;
    t.insert(300, c);
    rules::SkillData neg;
    neg.buff_icon_class = 3;
    t.insert(0xFFFFFFFEu, neg);  // an i32 of -2 read as the u32 key
    return t;
}

TEST(BuffIconFlags, SlotsTimesAndClasses) {
    const rules::SkillTable skills = skill_table();
    using F = BuffIconFlags;
    struct Case {
        NamePlateEffects effects;
        F expected;
    };
    const Case cases[] = {
        {{{0, {100, 1.0f}}, {13, {200, 0.5f}}}, F{1, 0, 1, 0}},
        {{{14, {100, 9.0f}}}, F{0, 0, 0, 0}},          // slot 14 never counts
        {{{3, {100, 0.0f}}}, F{0, 0, 0, 0}},           // exactly 0 left: ended
        {{{3, {999, 5.0f}}}, F{0, 0, 0, 0}},           // unknown skill: skipped
        {{{3, {300, 5.0f}}}, F{0, 0, 0, 0}},           // class 4 shows nothing
        {{{1, {-2, 5.0f}}, {2, {100, 2.0f}}, {4, {100, 1.0f}}}, F{1, 0, 0, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(buff_icon_flags(skills, c.effects), c.expected);
    EXPECT_EQ(buff_icon_flags(rules::SkillTable{}, {{0, {100, 1.0f}}}), (F{0, 0, 0, 0}));
}

std::string fill(std::string_view tpl, std::vector<TemplateValue> values) {
    return fill_printf_template(tpl, values);
}

TEST(FillPrintfTemplate, Table) {
    using V = std::vector<TemplateValue>;
    struct Case {
        const char* tpl;
        V values;
        std::string expected;
    };
    const Case cases[] = {
        {"%d%%", V{std::int64_t{7}}, "7%"},
        {"%5s|", V{std::string_view("ab")}, "   ab|"},
        {"%-5d|", V{std::int64_t{42}}, "42   |"},
        {"%I64d", V{std::int64_t{10000000000}}, "10000000000"},
        {"%lld", V{std::int64_t{10000000000}}, "10000000000"},
        {"%I32d %hd", V{std::int64_t{1}, std::int64_t{2}}, "1 2"},
        {"%d and %d", V{std::int64_t{3}}, "3 and "},
        {"%X", V{std::int64_t{255}}, "FF"},
        {"%x", V{std::int64_t{-1}}, "ffffffffffffffff"},
        {"50%", V{}, "50%"},
        {"a%5", V{std::int64_t{1}}, "a%"},
        {"a%-05l", V{std::int64_t{1}}, "a%"},
        {"%4s", V{std::string_view("\xC3\xA9")}, "   \xC3\xA9"},
        {"%.2f", V{std::int64_t{5}}, "5.00"},
        {"%.0f", V{std::int64_t{5}}, "5"},
        {"%.3d", V{std::int64_t{-7}}, "-007"},
        {"%.2s|", V{std::string_view("h\xC3\xA9llo")}, "h\xC3\xA9|"},
        {"%05d", V{std::int64_t{-42}}, "00-42"},
        {"%-05d|", V{std::int64_t{7}}, "7    |"},
        {"%d", V{std::string_view("text")}, "text"},
        {"Match : %s vs %s", V{std::string_view("A"), std::string_view("B")}, "Match : A vs B"},
        {"%d", V{std::numeric_limits<std::int64_t>::min()}, "-9223372036854775808"},
        {"%\xC3\xA9!", V{std::int64_t{4}}, "4!"},  // any character ends a directive
    };
    for (const Case& c : cases) EXPECT_EQ(fill(c.tpl, c.values), c.expected) << c.tpl;
}

TEST(FillPrintfTemplate, HugeWidthsAreBounded) {
    const std::string out = fill("%999999999999999999999d|%.99999999999f", {std::int64_t{1}, std::int64_t{2}});
    EXPECT_EQ(out.size(), kMaxTemplateWidth + 1 + 2 + kMaxTemplateWidth);
    EXPECT_EQ(out.substr(kMaxTemplateWidth - 1, 2), "1|");
}

// The item texts' filler beside the windows' one: the same templates, the
// rules where the two part.
TEST(FormatTooltipText, TableBesideTheWindowFiller) {
    using A = std::vector<FormatArg>;
    const std::int64_t none = std::numeric_limits<std::int64_t>::min();  // no value for the other filler
    struct Case {
        const char* tpl;
        A args;
        std::string expected;
        std::string printf_expected{};  // fill_printf_template's (empty: not compared)
        std::int64_t printf_value = none;
    };
    const std::string ab = "\xCE\xB1\xCE\xB2";  // two Greek letters, four bytes
    const Case cases[] = {
        {"%x", A{std::int64_t{255}}, "255", "ff", 255},
        {"%-4d", A{std::int64_t{7}}, "   7", "7   ", 7},
        {"%+05d", A{std::int64_t{42}}, "  +42", "00042", 42},
        {"%I64d", A{std::int64_t{5}}, "5"},
        {"%d", A{}, "0"},
        {"%.2f", A{std::int64_t{3}}, "3.00"},
        {"%+.1f", A{std::int64_t{3}}, "3.0"},
        {"%+.1f", A{3.0}, "+3.0"},
        {"%+d", A{std::int64_t{0}}, "+0"},
        {"%+d", A{std::int64_t{-3}}, "-3"},
        {"%05s", A{std::string_view("ab")}, "   ab"},
        {"%05.1f", A{-2.5}, "-02.5"},
        {"%4s", A{std::string_view(ab)}, "  " + ab},
        {"%s", A{0.1}, "0.1"},
        {"%d", A{-2.7}, "-2"},
        {"%d", A{std::numeric_limits<double>::quiet_NaN()}, "0"},
        {"%d", A{1e300}, "9223372036854775807"},
        {"%%", A{}, "%"},
        {"50%", A{}, "50"},
        {"a%5.2", A{std::int64_t{1}}, "a"},
        {"%5ld|", A{std::int64_t{1}}, "    1|"},
        {"%.2lf", A{1.0}, "1.00"},
        {"%s %s", A{std::string_view("%d"), std::string_view("x")}, "%d x"},  // inserted text is not read again
        {"%d %d", A{std::int64_t{1}, std::int64_t{2}, std::int64_t{3}}, "1 2"},
        {"%.99999f", A{1.0}, "1.000000"},  // a precision above 65535 counts as 6
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format_tooltip_text(c.tpl, c.args), c.expected) << c.tpl;
        if (c.printf_value != none) EXPECT_EQ(fill(c.tpl, {c.printf_value}), c.printf_expected) << c.tpl;
    }
    EXPECT_EQ(fill("%d", {}), "");
    EXPECT_EQ(fill("50%", {}), "50%");
}

TEST(FormatTooltipText, HugeWidthsAreBounded) {
    const std::string out = format_tooltip_text("%999999999d|", std::vector<FormatArg>{std::int64_t{5}});
    EXPECT_EQ(out.size(), kMaxTemplateWidth + 1);
    EXPECT_EQ(out.substr(kMaxTemplateWidth - 1), "5|");
}

TEST(TextUtilities, TrimDecimalZeros) {
    const std::pair<const char*, const char*> cases[] = {
        {"1.50", "1.5"}, {"2.0", "2"}, {".0", ""}, {"100", "100"}, {"10.000", "10"}, {"0.0", "0"}, {"5.", "5"}};
    for (const auto& [in, out] : cases) EXPECT_EQ(trim_decimal_zeros(in), out) << in;
}

TEST(TextUtilities, MaskEmail) {
    const std::pair<const char*, const char*> cases[] = {
        {" ab@x.y ", "ab\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2@x.y"},
        {"abcdef@host.org", "ab\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2@host.org"},
        {"a@b", "a\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2@b"},
        {"\xC3\xA9\xC3\xA9\xC3\xA9@b", "\xC3\xA9\xC3\xA9\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2@b"},
        // Not an address: nothing of it shows (it may be a password).
        {"  @host ", "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2"},
        {" plain ", "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2"},
        {"hunter2secret", "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2"},
        {" \t\n ", "No e-mail on file"},
        {"", "No e-mail on file"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(mask_email(in), out) << in;
}

// Raw key and mouse events, as the window side records them, turned into one
// frame's input by the frame-input builder.
struct RawEvents {
    RawInput raw;
    void key(std::uint8_t code) {
        raw.held[code] = true;
        raw.pressed_edge[code] = true;
    }
    void release_keys() { raw.held.fill(false); }
    void move(int x, int y) { raw.cursor = {x, y}; }
    void press() {
        raw.down[0] = true;
        raw.events[0] |= kButtonEventPress;
    }
    void release() {
        raw.down[0] = false;
        raw.events[0] |= kButtonEventRelease;
    }
    FrameInput frame() {
        FrameInput in = build_frame_input(raw, 1.0f / 60.0f);
        release_keys();
        return in;
    }
};

constexpr std::uint32_t kW = 800, kH = 600;

TEST(DigitField, KeysThroughTheFrameInput) {
    RawEvents ev;
    std::string digits;
    ev.key(6);   // "5" on the number row
    ev.key(71);  // keypad "7"
    EXPECT_EQ(edit_digit_field(digits, ev.frame(), kW, kH), DigitFieldResult::editing);
    EXPECT_EQ(digits, "57");
    ev.frame();  // keys up

    digits = "12345678";
    ev.key(2);
    EXPECT_EQ(edit_digit_field(digits, ev.frame(), kW, kH), DigitFieldResult::editing);
    ev.frame();
    ev.key(3);  // a tenth digit
    EXPECT_EQ(edit_digit_field(digits, ev.frame(), kW, kH), DigitFieldResult::editing);
    EXPECT_EQ(digits, "123456781");
    ev.frame();

    ev.key(14);  // Backspace
    EXPECT_EQ(edit_digit_field(digits, ev.frame(), kW, kH), DigitFieldResult::editing);
    EXPECT_EQ(digits, "12345678");
    ev.frame();

    ev.key(1);   // Esc
    ev.key(28);  // Enter in the same frame: Esc wins
    EXPECT_EQ(edit_digit_field(digits, ev.frame(), kW, kH), DigitFieldResult::cancel);
    ev.frame();
    ev.key(156);  // keypad Enter
    EXPECT_EQ(edit_digit_field(digits, ev.frame(), kW, kH), DigitFieldResult::confirm);
    // A held key does not repeat.
    EXPECT_EQ(edit_digit_field(digits, ev.frame(), kW, kH), DigitFieldResult::editing);
}

TEST(DigitField, KeypadClicksThroughTheFrameInput) {
    const DigitKeypadLayout k = digit_keypad_layout(kW, kH);
    RawEvents ev;
    std::string digits = "12";
    auto click = [&](float x, float y) {
        ev.move(static_cast<int>(x), static_cast<int>(y));
        ev.press();
        ev.frame();
        ev.release();
        return edit_digit_field(digits, ev.frame(), kW, kH);
    };
    auto key_centre = [&](int i) {
        return std::pair{k.keys_left + static_cast<float>(i % 3) * k.inner_width / 3.0f + k.key_width / 2.0f,
                         k.keys_top + static_cast<float>(i / 3) * k.row_pitch + k.key_height / 2.0f};
    };
    auto [x9, y9] = key_centre(8);
    EXPECT_EQ(click(x9, y9), DigitFieldResult::editing);
    EXPECT_EQ(digits, "129");
    auto [xb, yb] = key_centre(11);
    EXPECT_EQ(click(xb, yb), DigitFieldResult::editing);
    EXPECT_EQ(digits, "12");
    auto [xc, yc] = key_centre(9);
    EXPECT_EQ(click(xc, yc), DigitFieldResult::editing);
    EXPECT_EQ(digits, "");
    auto [x0, y0] = key_centre(10);
    EXPECT_EQ(click(x0, y0), DigitFieldResult::editing);
    EXPECT_EQ(digits, "0");
    // The press alone does nothing; the release does.
    ev.move(static_cast<int>(x9), static_cast<int>(y9));
    ev.press();
    EXPECT_EQ(edit_digit_field(digits, ev.frame(), kW, kH), DigitFieldResult::editing);
    EXPECT_EQ(digits, "0");
    ev.release();
    ev.frame();
    const float by = (k.buttons_top + k.buttons_bottom) / 2.0f;
    EXPECT_EQ(click(k.cancel_left + 5.0f, by), DigitFieldResult::cancel);
    EXPECT_EQ(click(k.confirm_left + 5.0f, by), DigitFieldResult::confirm);
    EXPECT_EQ(click(2.0f, 2.0f), DigitFieldResult::editing);
    EXPECT_EQ(digits, "0");
}

data::GameTextTable texts(std::initializer_list<std::pair<std::string, std::vector<std::string>>> e) {
    data::GameTextTable t;
    for (const auto& [k, v] : e) t.entries[k] = v;
    return t;
}

TEST(TextLookups, GameTextOrDefault) {
    const data::GameTextTable t = texts({{"BF_TEXT", {"%d Players/School", ""}}});
    EXPECT_EQ(game_text_or_default(t, "BF_TEXT", 0, "x"), "%d Players/School");
    EXPECT_EQ(game_text_or_default(t, "BF_TEXT", 1, "fallback"), "fallback");
    EXPECT_EQ(game_text_or_default(t, "MISSING", 0, "fallback"), "fallback");
}

// Window texts trim the word table's text and take the fallback for a blank
// one; the older lookup keeps a blank text.
TEST(TextLookups, GameTextOrTrimsAndFallsBackOnBlank) {
    const data::GameTextTable t = texts({{"CLUB_TAB", {"  Members  ", "   ", "\xE3\x80\x80Rank\xC2\xA0"}}});
    struct Case {
        const char* key;
        std::size_t index;
        const char* fallback;
        const char* out;
        bool warns;
    } cases[] = {
        {"CLUB_TAB", 0, "x", "Members", false},
        {"CLUB_TAB", 1, "fallback", "fallback", false},
        {"CLUB_TAB", 2, "x", "Rank", false},  // Unicode white space trimmed too
        {"CLUB_TAB", 3, " x ", " x ", true},  // index past the list; fallback untrimmed
        {"MISSING", 0, "fallback", "fallback", true},
    };
    // The in-game table's lookup reads its table by the same rule.
    for (const bool ingame : {false, true}) {
        for (const Case& c : cases) {
            log::Capture cap(log::Level::warn);
            EXPECT_EQ(ingame ? ui_text_or(&t, c.key, c.index, c.fallback) : game_text_or(t, c.key, c.index, c.fallback),
                      c.out)
                << ingame << c.key << c.index;
            std::size_t warnings = 0;
            for (const std::string& line : cap.lines()) warnings += line.find("[GAME TEXT ERROR]") != std::string::npos;
            EXPECT_EQ(warnings, c.warns ? 1u : 0u) << ingame << c.key << c.index;
        }
    }
    EXPECT_EQ(game_text_or_default(t, "CLUB_TAB", 1, "fallback"), "   ");
}

// A text of only ideographic spaces is blank; without a table the built-in
// text comes back with no warning.
TEST(TextLookups, UiTextOrTakesTheBuiltInTextForUnicodeBlanksAndNoTable) {
    const data::GameTextTable t = texts({{"CLUB_BREAKUP", {"\xE3\x80\x80\xE3\x80\x80"}}});
    EXPECT_EQ(ui_text_or(&t, "CLUB_BREAKUP", 0, "Disband?"), "Disband?");
    log::Capture cap(log::Level::warn);
    EXPECT_EQ(ui_text_or(nullptr, "CLUB_BREAKUP", 0, "Disband?"), "Disband?");
    EXPECT_TRUE(cap.lines().empty());
}

TEST(TextTemplates, PrintfTextTakesWholeArgumentTexts) {
    using Args = std::vector<std::string>;
    struct Case {
        const char* tpl;
        Args args;
        std::string out;
    } cases[] = {
        {"%s", {"a", "b"}, "a"},
        {"%s %s", {"a"}, "a "},
        {"%3s", {}, "   "},
        {"%05d", {"42"}, "00042"},
        {"%05d", {"-42"}, "00-42"},
        {"%-05d", {"42"}, "00042"},
        {"%00d", {"7"}, "7"},
        {"%5d", {"42"}, "   42"},
        {"%-5d", {"42"}, "   42"},
        {"%2s", {"\xC3\xA9"}, " \xC3\xA9"},
        {"%02d:%02d", {"5", "7"}, "05:07"},
        {"100%", {}, "100%"},
        {"100%%", {}, "100%"},
        {"%5%", {}, "%%"},
        {"%.2f %d", {"1.5"}, "%.2f 1.5"},
        {"%5.2f", {"1"}, "%.2f"},
        {"%I64d", {"1"}, "%64d"},
        {"%hd(%hd)", {"3", "1"}, "3(1)"},
        {"%lld%x%c%i%u%f", {"1", "ab", "c", "d", "e", "f"}, "1abcdef"},
        {"abc%12", {"x"}, "abc%"},
        {"abc%hl", {"x"}, "abc%"},
        {"%X%p", {"x"}, "%X%p"},
        {"%d", {"%d%s"}, "%d%s"},
        {"\xC3\xA9%\xC3\xA9", {}, "\xC3\xA9%\xC3\xA9"},
        {"", {"a"}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(format_printf_text(c.tpl, c.args), c.out) << c.tpl;
    // A width from the data cannot make the filler grow without bound.
    EXPECT_EQ(format_printf_text("%999999999s", Args{"ab"}), std::string(kMaxTemplateWidth - 2, ' ') + "ab");
    EXPECT_EQ(format_printf_text("%99999999999999999999999s", Args{}).size(), kMaxTemplateWidth);
}

std::size_t text_error_count(const log::Capture& cap) {
    std::size_t n = 0;
    for (const std::string& line : cap.lines()) n += line.find("[GAME TEXT ERROR]") != std::string::npos;
    return n;
}

TEST(TextTemplates, GameTextReferences) {
    const data::GameTextTable t = texts({
        {"CLUB_JOIN_ASK", {"Join %s of %s?"}},
        {"PAIR", {"%s-%s"}},
        {"BATTLE_ASK", {"  From %s  ", "", "%s vs %s"}},
        {"SALE", {"50%% off %s", "%s left"}},
        {"WHOLE\x02KEY", {"whole"}},
    });
    struct Case {
        std::string text;
        std::string out;
        std::size_t warnings;
    } cases[] = {
        {"\x01" "CLUB_JOIN_ASK\x01Wolves\x01" "Ann", "Join Wolves of Ann?", 0},
        {"\x01" "CLUB_JOIN_ASK", "Join  of ?", 0},  // no fields: empty arguments
        {"\x01" "WHOLE\x02KEY", "whole", 0},        // no further 0x01: the whole rest is the key
        {"\x01" "PAIR\x01" "a\x01", "a-", 0},       // the trailing separator gives an empty field
        {"\x01" "MISSING\x01" "a", "", 1},
        {"\x02" "BATTLE_ASK\x01" "A\x01" "B\x01" "C\x01" "D", "From A\nB vs C", 0},
        {"\x02" "SALE\x01" "hats\x01" "3", "50% off hats\n3 left", 1},  // index 2 missing
        {"\x02" "MISSING", "", 3},
        {"hello", "hello", 0},
        {"", "", 0},
        {"\x03" "PAIR", "\x03" "PAIR", 0},
    };
    for (const Case& c : cases) {
        log::Capture cap(log::Level::warn);
        EXPECT_EQ(format_game_text(t, c.text), c.out) << c.text;
        EXPECT_EQ(text_error_count(cap), c.warnings) << c.text;
    }
    // A field is inserted, never read for directives.
    EXPECT_EQ(format_game_text(t, "\x01" "PAIR\x01%s\x01%d"), "%s-%d");
}

// The three-line form with its middle line missing: two lines joined by one
// line feed, one warning, and the fields shared out by each line's directives.
TEST(TextTemplates, GameTextReferenceWithMissingMiddleLine) {
    data::GameTextTable t;
    t.entries["ASK"] = {"First %s"};
    t.entries["ASK"].resize(3);
    t.entries["ASK"][2] = "%s and %s";
    log::Capture cap(log::Level::warn);
    EXPECT_EQ(format_game_text(t, "\x02" "ASK\x01" "a\x01" "b\x01" "c"), "First a\nb and c");
    EXPECT_EQ(text_error_count(cap), 0u);  // a present but empty line logs nothing
    t.entries["ASK"].erase(t.entries["ASK"].begin() + 1, t.entries["ASK"].end());
    log::Capture cap2(log::Level::warn);
    EXPECT_EQ(format_game_text(t, "\x02" "ASK\x01" "a\x01" "b"), "First a");
    EXPECT_EQ(text_error_count(cap2), 2u);
}

TEST(TextLookups, PartyTexts) {
    const data::GameTextTable t =
        texts({{std::string(kPartyItemOptionKey), {"  ", " Free for all "}},
               {std::string(kPartyRenewalKey), {"   ", " Money "}}});
    EXPECT_EQ(party_option_text(t, kPartyItemOptionKey, 7, kPartyItemOptionDefaults), "Alternate");
    EXPECT_EQ(party_option_text(t, kPartyMoneyOptionKey, 7, kPartyMoneyOptionDefaults), "Even Share");
    EXPECT_EQ(party_option_text(t, kPartyItemOptionKey, 0, kPartyItemOptionDefaults), "Killer");
    EXPECT_EQ(party_option_text(t, kPartyItemOptionKey, 1, kPartyItemOptionDefaults), " Free for all ");
    EXPECT_EQ(party_renewal_text(t, 0, "Item"), "Item");
    EXPECT_EQ(party_renewal_text(t, 1, "Gold"), " Money ");
    EXPECT_EQ(objective_text_or_default("  Slay five wolves ", "Defeat the monsters"), "Slay five wolves");
    EXPECT_EQ(objective_text_or_default(" \t", " Talk to the NPC "), "Talk to the NPC");
}

TEST(TextLookups, ExpireDate) {
    const data::GameTextTable plain = texts({{std::string(kExpireDateKey), {"until"}}});
    const std::pair<std::int64_t, const char*> cases[] = {
        {1767225600, "26/01/01 00:00"},
        {1767229199, "26/01/01 00:59"},
        {0, "1970/01/01 00:00"},
        {-1, "1969/12/31 23:59"},
        {951782400, "00/02/29 00:00"},  // 2000-02-29
    };
    for (const auto& [s, out] : cases) EXPECT_EQ(format_expire_date(plain, s), out) << s;
    const data::GameTextTable tpl = texts({{std::string(kExpireDateKey), {"20%02d-%02d-%02d %02d:%02d until"}}});
    EXPECT_EQ(format_expire_date(tpl, 1767229199), "2026-01-01 00:59 until");
    EXPECT_EQ(civil_time(-86400 * 365), (CivilTime{1969, 1, 1, 0, 0}));
}

TEST(TextLookups, SpecialAddLine) {
    TooltipTextContext ctx;
    ctx.colour = 0xFF112233u;
    ctx.text = [](std::string_view key, std::size_t index) {
        return key == kSpecialAddKey ? fmt::format("Bonus{}", index) : std::string();
    };
    const std::pair<float, const char*> cases[] = {{1.5f, "1.5"}, {2.0f, "2"}, {0.25f, "0.25"}, {0.05f, "0.05"}};
    for (const auto& [v, shown] : cases) {
        RichText lines;
        add_special_add_line(ctx, lines, 3, v);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], (RichLine{{"Bonus3 :", 0xFF112233u}, {shown, 0xFF112233u}}));
    }
    RichText lines;
    add_special_add_line(ctx, lines, 3, -0.0f);
    add_special_add_line(ctx, lines, 3, 0.0f);
    EXPECT_TRUE(lines.empty());
}

}  // namespace text_templates_test
}  // namespace vanto::ui
