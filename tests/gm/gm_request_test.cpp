#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gm/gm_request.hpp"

namespace vanto::gm {
namespace {

std::uint32_t u32_at(const GmBytes& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}

TEST(GmRequest, TheItemSummonAndAnEmptyRequestAreExactBytes) {
    GmBytes expected{0x54, 0, 0, 0, 0x83, 0x12, 0, 0, 0x19, 0, 0x03, 0, 0x05, 0, 0, 0, 0, 0, 0, 0, 'a', 'b', 'c'};
    expected.resize(84, 0);
    EXPECT_EQ(build_item_summon(0x00030019, 5, "abc"), expected);
    // The same bytes as the catalogue's record built field by field.
    EXPECT_EQ(build_gm(Gm::item_summon, {0x00030019u, 5, "abc"}), expected);
    GmRequest empty = gm_msg_new(992);
    EXPECT_EQ(gm_msg_finish(empty), (GmBytes{0x08, 0, 0, 0, 0x2C, 0x0F, 0, 0}));
}

TEST(GmRequest, FieldsKeepTheirWidthAndTextsEndOnACharacterBoundary) {
    const std::string forty(40, 'n');
    GmRequest r = gm_msg_new(0);
    gm_put_text(r, forty, 33);
    // "é" (C3 A9) at bytes 32 and 33: the cut at 32 would split it.
    std::string split(32, 'x');
    split[31] = '\xC3';
    split += "\xA9zz";
    gm_put_text(r, split, 33);
    gm_put_text(r, "", 21);
    gm_put_u16(r, 70000);
    gm_put_u16(r, -1);
    gm_put_u32(r, -1);
    gm_put_u8(r, 0x1FF);
    const GmBytes b = gm_msg_finish(r);
    ASSERT_EQ(b.size(), 8u + 33 + 33 + 21 + 2 + 2 + 4 + 1);
    EXPECT_EQ(u32_at(b, 0), b.size());
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 40), forty.substr(0, 32));
    EXPECT_EQ(b[40], 0);
    // 31 bytes kept: the two-byte character does not fit whole.
    EXPECT_EQ(std::string(b.begin() + 41, b.begin() + 72), split.substr(0, 31));
    EXPECT_EQ(b[72], 0);
    EXPECT_EQ(b[73], 0);
    for (std::size_t i = 74; i < 95; ++i) EXPECT_EQ(b[i], 0) << i;
    EXPECT_EQ(b[95] | b[96] << 8, 4464);
    EXPECT_EQ(b[97] | b[98] << 8, 0xFFFF);
    EXPECT_EQ(u32_at(b, 99), 0xFFFFFFFFu);
    EXPECT_EQ(b[103], 0xFF);
}

// Every record of the catalogue, built with sample values, has the type and
// the total size the protocol gives it, and each text field ends in a zero.
TEST(GmRequest, EveryCatalogueRecordHasItsTypeAndSize) {
    struct Expected {
        std::uint32_t type, size;
    };
    constexpr std::array<Expected, 48> kTable{{
        {3031, 12}, {3791, 14}, {3793, 16}, {3795, 12}, {3797, 16}, {3799, 12}, {3801, 16}, {3803, 12},
        {3823, 13}, {3824, 12}, {3825, 12}, {3826, 9},  {3827, 12}, {3828, 12}, {3832, 53}, {3836, 20},
        {3840, 12}, {3847, 45}, {3853, 9},  {3855, 9},  {3857, 16}, {3859, 13}, {3861, 140}, {3862, 12},
        {3863, 33}, {3864, 45}, {3865, 16}, {3873, 41}, {3874, 12}, {3878, 12}, {3881, 13}, {3884, 8},
        {3887, 49}, {3913, 16}, {4102, 28}, {4104, 20}, {4294, 41}, {4296, 36}, {4297, 8},  {4306, 9},
        {4309, 20}, {4387, 8},  {4455, 13}, {4514, 16}, {4592, 12}, {4594, 12}, {4739, 84}, {4810, 27},
    }};
    ASSERT_EQ(kGmCatalogue.size(), kTable.size());
    const std::string long_name(200, 'q');
    for (std::size_t i = 0; i < kTable.size(); ++i) {
        const GmRecord& r = kGmCatalogue[i];
        SCOPED_TRACE(r.name);
        // Every field given a value: texts far too long, numbers all ones.
        std::vector<GmValue> values;
        for (std::size_t f = 0; f < r.field_count; ++f) {
            if (r.fields[f] == GmField::zero6) continue;
            if (gm_text_field(r.fields[f]))
                values.emplace_back(std::string_view(long_name));
            else if (r.fields[f] == GmField::f32)
                values.emplace_back(1.5f);
            else
                values.emplace_back(std::int64_t{-1});
        }
        GmRequest q = gm_msg_new(r.code);
        std::size_t at = 8;
        std::vector<std::size_t> text_ends;
        std::size_t next = 0;
        for (std::size_t f = 0; f < r.field_count; ++f) {
            if (r.fields[f] == GmField::zero6) {
                q.put_zeros(6);
                at += 6;
                continue;
            }
            const GmValue& v = values[next++];
            switch (r.fields[f]) {
                case GmField::u8: gm_put_u8(q, v.integer); break;
                case GmField::u16: gm_put_u16(q, v.integer); break;
                case GmField::u32: gm_put_u32(q, v.integer); break;
                case GmField::u64: gm_put_u64(q, v.integer); break;
                case GmField::f32: gm_put_f32(q, v.real); break;
                default: gm_put_text(q, v.text, gm_field_width(r.fields[f])); break;
            }
            at += gm_field_width(r.fields[f]);
            if (gm_text_field(r.fields[f])) text_ends.push_back(at - 1);
        }
        const GmBytes b = gm_msg_finish(q);
        EXPECT_EQ(u32_at(b, 4), kTable[i].type);
        EXPECT_EQ(b.size(), kTable[i].size);
        EXPECT_EQ(u32_at(b, 0), kTable[i].size);
        for (std::size_t end : text_ends) EXPECT_EQ(b[end], 0) << end;
        EXPECT_EQ(build_gm(static_cast<Gm>(i), values), b);
    }
}

TEST(GmRequest, TheLenientParsersNeverFail) {
    struct IntCase {
        const char* text;
        std::int64_t value;
    };
    const IntCase ints[] = {{"12abc", 12}, {"abc", 0}, {"-7", -7}, {"  42  ", 42}, {"4 2", 4},
                            {"1234567890123456789012345", 0}, {"-0", 0}, {"+5", 0}, {"-", 0}, {"", 0},
                            {"9223372036854775807", 9223372036854775807}, {"9223372036854775808", 0}};
    for (const IntCase& c : ints) EXPECT_EQ(parse_gm_int(c.text), c.value) << c.text;
    struct FloatCase {
        const char* text;
        float value;
    };
    const FloatCase floats[] = {{"1.5x", 1.5f}, {"-2", -2.0f}, {".5", 0.5f}, {"1e5", 1.0f},
                                {"1.2.3", 0.0f}, {"abc", 0.0f}, {"+3", 3.0f}, {"1-2", 0.0f}};
    for (const FloatCase& c : floats) EXPECT_EQ(parse_gm_float(c.text), c.value) << c.text;
    EXPECT_EQ(parse_gm_id("5", "-1"), 0xFFFF0005u);
    EXPECT_EQ(parse_gm_id("25", "3"), 0x00030019u);
    EXPECT_EQ(parse_gm_id("65561", "3"), 0x00030019u);  // each number keeps its low 16 bits
    EXPECT_EQ(parse_on_off("on"), OnOff::on);
    EXPECT_EQ(parse_on_off("off"), OnOff::off);
    EXPECT_FALSE(parse_on_off("On").has_value());
    EXPECT_FALSE(parse_on_off("").has_value());
    EXPECT_EQ(parse_weather_word("rain"), 1u);
    EXPECT_EQ(parse_weather_word("snow"), 2u);
    EXPECT_EQ(parse_weather_word("leave"), 4u);
    EXPECT_EQ(parse_weather_word("spore"), 8u);
    EXPECT_FALSE(parse_weather_word("clear").has_value());
    EXPECT_FALSE(parse_weather_word("Rain").has_value());
}

}  // namespace
}  // namespace vanto::gm
