#pragma once
// The GM requests: a small append-only builder of game messages (type =
// kGameMsgBase + code), the fixed-width text rule, the catalogue of every GM
// request as one table of field layouts, and the lenient parsers that turn
// typed arguments into numbers and flags (an unreadable number is 0, never an
// error). Sending is the caller's: a finished request is only bytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace vanto::gm {

using GmBytes = std::vector<std::uint8_t>;

// A request being built: the 8-byte header (size 0 until finished, type) and
// the packed little-endian body, with no alignment gaps.
class GmRequest {
public:
    explicit GmRequest(std::uint32_t type);
    void put_u8(std::uint64_t v);
    void put_u16(std::uint64_t v);
    void put_u32(std::uint64_t v);
    void put_u64(std::uint64_t v);
    void put_f32(float v);
    void put_zeros(std::size_t n);
    // W bytes, zero filled, holding at most W - 1 bytes of the text cut back
    // to a UTF-8 character boundary.
    void put_text(std::string_view text, std::size_t width);
    // Writes the length at offset 0; the request is left empty.
    GmBytes finish();
    std::size_t size() const { return bytes_.size(); }

private:
    GmBytes bytes_;
};

GmRequest gm_msg_new(std::uint32_t code);
// Integers keep their low bits: -1 as u16 is 0xFFFF, 70000 is 4464.
inline void gm_put_u8(GmRequest& r, std::int64_t v) { r.put_u8(static_cast<std::uint64_t>(v)); }
inline void gm_put_u16(GmRequest& r, std::int64_t v) { r.put_u16(static_cast<std::uint64_t>(v)); }
inline void gm_put_u32(GmRequest& r, std::int64_t v) { r.put_u32(static_cast<std::uint64_t>(v)); }
inline void gm_put_u64(GmRequest& r, std::int64_t v) { r.put_u64(static_cast<std::uint64_t>(v)); }
inline void gm_put_f32(GmRequest& r, float v) { r.put_f32(v); }
inline void gm_put_text(GmRequest& r, std::string_view text, std::size_t width) { r.put_text(text, width); }
inline GmBytes gm_msg_finish(GmRequest& r) { return r.finish(); }

// How many bytes of `text` a text field of `width` keeps.
std::size_t gm_text_length(std::string_view text, std::size_t width);

// ---- The catalogue ----

enum class GmField : std::uint8_t { u8, u16, u32, u64, f32, zero6, text21, text33, text64, text128 };
constexpr std::size_t gm_field_width(GmField f) {
    switch (f) {
        case GmField::u8: return 1;
        case GmField::u16: return 2;
        case GmField::u32: return 4;
        case GmField::u64: return 8;
        case GmField::f32: return 4;
        case GmField::zero6: return 6;
        case GmField::text21: return 21;
        case GmField::text33: return 33;
        case GmField::text64: return 64;
        case GmField::text128: return 128;
    }
    return 0;
}
constexpr bool gm_text_field(GmField f) {
    return f == GmField::text21 || f == GmField::text33 || f == GmField::text64 || f == GmField::text128;
}

inline constexpr std::size_t kGmMaxFields = 9;
// One record: its code (type = kGameMsgBase + code), its total size and its
// body fields in wire order.
struct GmRecord {
    std::string_view name;
    std::uint32_t code = 0;
    std::uint32_t size = 0;
    std::array<GmField, kGmMaxFields> fields{};
    std::size_t field_count = 0;
    constexpr std::uint32_t type() const { return 2892 + code; }
};

namespace gm_detail {
template <class... F>
constexpr GmRecord record(std::string_view name, std::uint32_t code, std::uint32_t size, F... fields) {
    GmRecord r{name, code, size, {fields...}, sizeof...(F)};
    return r;
}
}  // namespace gm_detail

// Indices into kGmCatalogue, in its order.
enum class Gm : std::uint8_t {
    action_state, stat_event, exp_begin, exp_end, item_begin, item_end, money_begin, money_end, weather, game_time,
    game_month, item_hold, pk_mode, move_to_gate, kick, move_to_pos, where_npc, move_to_char, big_head, big_hand,
    mob_gen, mob_del, lev_new, lev_del, chat_block_account, chat_block_name, chat_block_char_id, char_info_name,
    char_info_char_id, free_pk, warning_msg, list_all_players, summon_char, give_money, mob_gen_ex, mob_del_ex,
    msg_view, limit_event_begin, limit_event_end, crow_list, map_weather, list_events, shop_info, move_to_pos_event,
    set_vend, set_mega, item_summon, slot_event, count
};

inline constexpr std::array<GmRecord, static_cast<std::size_t>(Gm::count)> kGmCatalogue = [] {
    using F = GmField;
    using gm_detail::record;
    return std::array<GmRecord, static_cast<std::size_t>(Gm::count)>{
        record("ActionStateRequest", 139, 12, F::u32),
        record("GmStatEvent", 899, 14, F::u32, F::u16),
        record("GmExpEventBegin", 901, 16, F::f32, F::u32),
        record("GmExpEventEnd", 903, 12, F::u32),
        record("GmItemEventBegin", 905, 16, F::f32, F::u32),
        record("GmItemEventEnd", 907, 12, F::u32),
        record("GmMoneyEventBegin", 909, 16, F::f32, F::u32),
        record("GmMoneyEventEnd", 911, 12, F::u32),
        record("GmWeather", 931, 13, F::u8, F::u32),
        record("GmGameTime", 932, 12, F::u32),
        record("GmGameMonth", 933, 12, F::u32),
        record("GmItemHold", 934, 9, F::u8),
        record("GmPkMode", 935, 12, F::u32),
        record("GmMoveToGate", 936, 12, F::u32),
        record("GmKick", 940, 53, F::u32, F::u32, F::u32, F::text33),
        record("GmMoveToPos", 944, 20, F::u32, F::u32, F::u32),
        record("GmWhereNpc", 948, 12, F::u32),
        record("GmMoveToChar", 955, 45, F::text33, F::u32),
        record("GmBigHead", 961, 9, F::u8),
        record("GmBigHand", 963, 9, F::u8),
        record("GmMobGen", 965, 16, F::u16, F::u16, F::u16, F::u16),
        record("GmMobDel", 967, 13, F::u8, F::u16, F::u16),
        record("GmLevNew", 969, 140, F::u16, F::u16, F::text128),
        record("GmLevDel", 970, 12, F::u16, F::u16),
        record("GmChatBlockAccount", 971, 33, F::text21, F::u32),
        record("GmChatBlockName", 972, 45, F::text33, F::u32),
        record("GmChatBlockCharId", 973, 16, F::u32, F::u32),
        record("GmCharInfoName", 981, 41, F::text33),
        record("GmCharInfoCharId", 982, 12, F::u32),
        record("GmFreePk", 986, 12, F::u32),
        record("GmWarningMsg", 989, 13, F::u32, F::u8),
        record("GmListAllPlayers", 992, 8),
        record("GmSummonChar", 995, 49, F::text33, F::u32, F::u32),
        record("GmGiveMoney", 1021, 16, F::u64),
        record("GmMobGenEx", 1210, 28, F::u16, F::u16, F::u16, F::u16, F::u16, F::u16, F::u16, F::u16, F::u32),
        record("GmMobDelEx", 1212, 20, F::u16, F::u16, F::u16, F::u16, F::u32),
        record("GmMsgView", 1402, 41, F::text33),
        record("GmLimitEventBegin", 1404, 36, F::u32, F::u32, F::u32, F::u32, F::f32, F::f32, F::u32),
        record("GmLimitEventEnd", 1405, 8),
        record("GmCrowList", 1414, 9, F::u8),
        record("GmMapWeather", 1417, 20, F::u32, F::u16, F::u16, F::u32),
        record("GmListEvents", 1495, 8),
        record("GmShopInfo", 1563, 13, F::u8, F::u32),
        record("GmMoveToPosEvent", 1622, 16, F::u32, F::u16, F::u16),
        record("GmSetVend", 1700, 12, F::u32),
        record("GmSetMega", 1702, 12, F::u32),
        record("GmItemSummon", 1847, 84, F::u32, F::u16, F::zero6, F::text64),
        record("GmSlotEvent", 1918, 27, F::u32, F::u16, F::u16, F::u16, F::u32, F::u32, F::u8),
    };
}();

// Each record's size is its header and its fields.
constexpr bool gm_catalogue_sizes_hold() {
    for (const GmRecord& r : kGmCatalogue) {
        std::size_t n = 8;
        for (std::size_t i = 0; i < r.field_count; ++i) n += gm_field_width(r.fields[i]);
        if (n != r.size) return false;
    }
    return true;
}
static_assert(gm_catalogue_sizes_hold());

constexpr const GmRecord& gm_record(Gm which) { return kGmCatalogue[static_cast<std::size_t>(which)]; }

// One value for a field: an integer, a float or a text (a text field given a
// number, or a number field given a text, writes zeros).
struct GmValue {
    enum class Kind : std::uint8_t { integer, real, text } kind = Kind::integer;
    std::int64_t integer = 0;
    float real = 0;
    std::string_view text;
    constexpr GmValue(std::int64_t v) : kind(Kind::integer), integer(v) {}
    constexpr GmValue(int v) : kind(Kind::integer), integer(v) {}
    constexpr GmValue(std::uint32_t v) : kind(Kind::integer), integer(v) {}
    constexpr GmValue(std::uint16_t v) : kind(Kind::integer), integer(v) {}
    constexpr GmValue(float v) : kind(Kind::real), real(v) {}
    constexpr GmValue(std::string_view v) : kind(Kind::text), text(v) {}
    constexpr GmValue(const char* v) : kind(Kind::text), text(v) {}
};

// The finished request of a catalogue record with its fields' values in
// order (the six zero bytes take none); missing values write zeros, extra
// ones are ignored.
GmBytes build_gm(Gm which, std::span<const GmValue> values);
inline GmBytes build_gm(Gm which, std::initializer_list<GmValue> values) {
    return build_gm(which, std::span<const GmValue>(values.begin(), values.size()));
}

// The item summon, written by its own layout (the same bytes as
// build_gm(Gm::item_summon, ...)).
GmBytes build_item_summon(std::uint32_t item_id, std::uint16_t amount, std::string_view password);

// ---- Lenient parsers ----

std::int64_t parse_gm_int(std::string_view text);
float parse_gm_float(std::string_view text);
// second << 16 | (first & 0xFFFF), each number cut to 16 bits.
std::uint32_t parse_gm_id(std::string_view first, std::string_view second);
enum class OnOff : std::uint8_t { on, off };
std::optional<OnOff> parse_on_off(std::string_view word);
// rain 1, snow 2, leave 4, spore 8; "clear" is not a weather word.
std::optional<std::uint32_t> parse_weather_word(std::string_view word);

}  // namespace vanto::gm
