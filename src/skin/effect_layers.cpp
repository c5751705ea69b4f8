#include "skin/effect_layers.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "data/text.hpp"
#include "platform/byte_order.hpp"

namespace vanto::skin {

namespace {

// Fields beyond the body read as 0.
struct Body {
    std::span<const std::uint8_t> b;
    std::uint32_t u32(std::size_t at) const { return platform::u32_le_or_zero(b, at); }
    float f32(std::size_t at) const { return std::bit_cast<float>(u32(at)); }
    bool finite(std::size_t at) const { return std::isfinite(f32(at)); }
    bool all_finite(std::size_t from, int count) const {
        for (int i = 0; i < count; ++i)
            if (!finite(from + 4 * static_cast<std::size_t>(i))) return false;
        return true;
    }
    std::span<const std::uint8_t> name_bytes(std::size_t at) const {
        if (at >= b.size()) return {};
        return b.subspan(at, std::min(kEffectNameBytes, b.size() - at));
    }
    std::string name(std::size_t at) const { return data::latin1_to_string(name_bytes(at)); }
};

struct Table {
    std::size_t count_at, first, stride;
};

std::optional<Table> table_of(std::uint32_t type, std::uint32_t v) {
    switch (type) {
        case 11:
            if (v < 0x102) return std::nullopt;
            return Table{272, 276, v == 0x102 ? 528u : v <= 0x104 ? 532u : 596u};
        case 14:
            if (v < 0x102) return std::nullopt;
            return Table{288, 292, v == 0x102 ? 528u : v == 0x103 ? 532u : 596u};
        case 17:
            if (v < 0x103) return std::nullopt;
            return Table{860, 864, v == 0x103 ? 528u : v == 0x104 ? 532u : 596u};
        case 19:
            if (v < 0x105) return std::nullopt;
            return v <= 0x1FF ? Table{28, 32, 596} : Table{292, 296, 596};
        case 21:
            if (v <= 0x100) return Table{40, 44, 596};
            return v <= 0x1FF ? Table{44, 48, 596} : Table{276, 280, 596};
        default: return std::nullopt;
    }
}

// The entry offset when the entry lies inside its table; `enabled` also asks
// for a non-zero enable word.
std::optional<std::size_t> entry_of(const Body& body, std::optional<Table> t, std::uint32_t i, bool enabled) {
    if (!t) return std::nullopt;
    const std::uint32_t count = body.u32(t->count_at);
    if (count > kMaxEffectEntries || i >= count) return std::nullopt;
    const std::size_t e = t->first + std::size_t{i} * t->stride;
    if (e + t->stride > body.b.size()) return std::nullopt;
    if (enabled && body.u32(e) == 0) return std::nullopt;
    return e;
}

float positive_power(float p) { return std::isfinite(p) && p > 0.0f ? p : 14.0f; }
float unit(float v) { return std::clamp(v, 0.0f, 1.0f); }

std::array<float, 3> triple_or(const Body& b, std::size_t at, float fallback) {
    if (!b.all_finite(at, 4)) return {fallback, fallback, fallback};
    return {b.f32(at), b.f32(at + 4), b.f32(at + 8)};
}

void set_rgb(EffectLayer& l, std::array<float, 3> g, std::array<float, 3> e) {
    l.colour = {g[0] * e[0], g[1] * e[1], g[2] * e[2], 1.0f};
}

std::vector<EffectLayer> type11(const Body& b, std::uint32_t v, std::uint32_t i) {
    if (v < 0x102) return {};
    const std::uint32_t flags = b.u32(0);
    const bool entry = entry_of(b, table_of(11, v), i, true).has_value();
    if (!(v == 0x102 ? entry : ((flags & 0x1000) != 0 || entry))) return {};
    EffectLayer l = default_effect_layer();
    if (v == 0x102 || (flags & 0x20000) || !(flags & 0x10000)) l.texture_a = b.name(v < 0x106 ? 12 : 8);
    const std::uint32_t argb = b.u32(v < 0x106 ? 8 : 268);
    l.colour = {static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
                static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>(argb >> 24) / 255.0f};
    l.blend = 3;
    l.ambient_pass = 1;
    return {l};
}

std::vector<EffectLayer> type14(const Body& b, std::uint32_t v, std::uint32_t i) {
    EffectLayer l = default_effect_layer();
    if (v == 0x101) {
        if (i > 3 || !(b.u32(0) & (0x10u << i))) return {};
        l.texture_a = b.name(24);
        const std::string a = b.name(284 + 260 * std::size_t{i});
        const std::string second = b.name(1324 + 260 * std::size_t{i});
        l.texture_b = second == "1d_Lighting.bmp" ? a : second;
        const bool ok = b.all_finite(8, 4);
        l.colour = {ok ? b.f32(8) : 0.8f, ok ? b.f32(12) : 0.8f, ok ? b.f32(16) : 0.8f, 1.0f};
    } else if (v >= 0x102) {
        const auto e = entry_of(b, table_of(14, v), i, true);
        if (!e) return {};
        l.texture_a = b.name(28);
        l.texture_b = b.name(*e + table_of(14, v)->stride - 260);
        if (v <= 0x103) {
            set_rgb(l, triple_or(b, 12, 1.0f), {1, 1, 1});
        } else {
            set_rgb(l, v == 0x104 ? triple_or(b, 12, 1.0f) : triple_or(b, 4, 1.0f), triple_or(b, *e + 36, 1.0f));
        }
        l.specular_power = v == 0x102 ? 14.0f : positive_power(b.f32(*e + (v == 0x103 ? 4 : 68)));
    } else {
        return {};
    }
    l.colour[3] = 1.0f;
    l.layer_type = 3;
    l.blend = 2;
    l.specular_mode = 6;
    return {l};
}

std::vector<EffectLayer> type17(const Body& b, std::uint32_t v, std::uint32_t i) {
    if (v < 0x100) return {};
    const std::uint32_t flags = b.u32(0);
    bool present = (flags & 0x1000) != 0;
    if (v <= 0x102) {
        present = present || (i <= 2 && (flags & (0x10u << i)));
    } else {
        present = present || entry_of(b, table_of(17, v), i, true).has_value();
    }
    if (!present) return {};
    std::string texture2;
    if (v >= 0x103) {
        const auto t = table_of(17, v);
        if (const auto e = entry_of(b, t, i, false)) texture2 = b.name(*e + t->stride - 260);
    }
    const std::uint32_t count = b.u32(v <= 0x102 ? 8 : v <= 0x105 ? 12 : 792);
    std::vector<SurfaceFields> s;
    if (v <= 0x101) {
        s = {{60, {12, 16, 20}, std::nullopt, {44, 48}, std::nullopt, 4},
             {320, {12, 16, 20}, std::nullopt, {52, 56}, std::nullopt, 4}};
    } else if (v == 0x102) {
        s = {{76, {12, 16, 20}, std::nullopt, {44, 48}, std::array<std::size_t, 2>{60, 64}, 4},
             {336, {12, 16, 20}, std::nullopt, {52, 56}, std::array<std::size_t, 2>{68, 72}, 4}};
    } else if (v <= 0x105) {
        s = {{80, {16, 20, 24}, 28, {48, 52}, std::array<std::size_t, 2>{64, 68}, 8},
             {340, {32, 36, 40}, 44, {56, 60}, std::array<std::size_t, 2>{72, 76}, 8}};
    } else {
        s = {{8, {796, 800, 804}, 808, {828, 832}, std::array<std::size_t, 2>{844, 848}, 788},
             {268, {812, 816, 820}, 824, {836, 840}, std::array<std::size_t, 2>{852, 856}, 788}};
    }
    if (count < 2) s.pop_back();
    return read_effect_surface(b.b, v, s, texture2);
}

std::vector<EffectLayer> type19(const Body& b, std::uint32_t v, std::uint32_t i) {
    if (v < 0x105) return {};
    const auto e = entry_of(b, table_of(19, v), i, true);
    if (!e) return {};
    const std::uint32_t flags = b.u32(0);
    EffectLayer l = default_effect_layer();
    l.texture_a = l.texture_b = b.name(*e + 596 - 260);
    if (v >= 0x200 && (flags & 1)) l.texture_a = b.name(32);
    const std::size_t g = v == 0x105 ? 12 : 4;
    if (flags & 1) {
        l.colour = {b.f32(g), b.f32(g + 4), b.f32(g + 8), b.f32(g + 12)};
        l.layer_type = 1;
    } else {
        set_rgb(l, triple_or(b, g, 0.8f), triple_or(b, *e + 36, 1.0f));
        l.layer_type = 3;
        l.specular_power = positive_power(b.f32(*e + 68));
        const std::uint32_t mode = b.u32(v == 0x105 ? 4 : 24);
        l.specular_mode = mode >= 2 && mode <= 5 ? mode : 4;
    }
    l.blend = 2;
    return {l};
}

std::vector<EffectLayer> type21(const Body& b, std::uint32_t v, std::uint32_t i) {
    const auto e = entry_of(b, table_of(21, v), i, true);
    if (!e) return {};
    const std::uint32_t flags = b.u32(0);
    EffectLayer l = default_effect_layer();
    l.texture_a = l.texture_b = b.name(*e + 596 - 260);
    const float c68 = b.f32(*e + 68);
    const float c = std::isfinite(c68) ? unit(c68) : 1.0f;
    l.colour = {c, c, c, 1.0f};
    if (b.all_finite(*e + 4, 4)) {
        l.alternate_colour_flag = 1;
        l.alternate_colour = {unit(b.f32(*e + 4)), unit(b.f32(*e + 8)), unit(b.f32(*e + 12)), 1.0f};
    }
    if (flags & 0x100) {
        const float w = b.f32(v <= 0x100 ? 8 : v == 0x101 ? 12 : v <= 0x1FF ? 32 : 4);
        l.pulse_speed = std::max(w, 0.001f);
    }
    const std::uint32_t h = v <= 0x100 ? 0 : b.u32(v == 0x101 ? 8 : v <= 0x1FF ? 40 : 12);
    l.intensity = static_cast<float>(1u << std::min<std::uint32_t>(h, 2));
    l.blend = 3;
    return {l};
}

}  // namespace

EffectLayer default_effect_layer() {
    EffectLayer l;
    l.colour = {0, 0, 0, 1};
    l.scroll_speed = {0, 0};
    l.uv_scale = {1, 1};
    l.alternate_colour_flag = 0;
    l.layer_type = 0;
    l.pulse_speed = 0;
    l.intensity = 1;
    l.blend = 0;
    l.specular_power = 14.0f;
    l.specular_mode = 4;
    l.ambient_pass = 0;
    return l;
}

std::vector<EffectLayer> read_effect_surface(std::span<const std::uint8_t> body, std::uint32_t version,
                                             std::span<const SurfaceFields> surfaces, const std::string& texture2) {
    const Body b{body};
    std::vector<EffectLayer> out;
    for (const SurfaceFields& s : surfaces) {
        if (s.name >= body.size()) continue;
        std::string name = b.name(s.name);
        if (name.empty()) continue;
        EffectLayer l = default_effect_layer();
        l.texture_a = std::move(name);
        l.texture_b = texture2;
        l.colour = {b.f32(s.colour[0]), b.f32(s.colour[1]), b.f32(s.colour[2]),
                    version > 0x102 && s.alpha ? b.f32(*s.alpha) : 1.0f};
        l.scroll_speed = {b.f32(s.scroll[0]), b.f32(s.scroll[1])};
        if (s.scale) l.uv_scale = {b.f32((*s.scale)[0]), b.f32((*s.scale)[1])};
        l.blend = b.u32(s.blend);
        out.push_back(std::move(l));
    }
    return out;
}

std::vector<EffectLayer> effect_record_layers(const data::PieceEffect& record, std::uint32_t material) {
    const Body b{record.data};
    switch (record.kind) {
        case 11: return type11(b, record.version, material);
        case 14: return type14(b, record.version, material);
        case 17: return type17(b, record.version, material);
        case 19: return type19(b, record.version, material);
        case 21: return type21(b, record.version, material);
        default: return {};
    }
}

std::vector<EffectLayer> effect_skin_layers(std::span<const data::PieceEffect> records, std::uint32_t material) {
    std::vector<EffectLayer> out;
    for (const auto& r : records) {
        auto layers = effect_record_layers(r, material);
        for (auto& l : layers) out.push_back(std::move(l));
    }
    return out;
}

std::optional<EmitterFields> decode_emitter_fields(std::span<const std::uint8_t> body, std::array<float, 3> start,
                                                   std::array<float, 3> end, std::size_t word_d_at,
                                                   std::size_t name1_at) {
    const Body b{body};
    if (body.size() < word_d_at + 4) return std::nullopt;
    if (!b.all_finite(16, 5)) return std::nullopt;
    EmitterFields r;
    r.word_a = b.u32(0);
    r.word_b = b.u32(8);
    r.word_c = b.u32(12);
    for (int i = 0; i < 5; ++i) r.f[static_cast<std::size_t>(i)] = b.f32(16 + 4 * static_cast<std::size_t>(i));
    r.start = start;
    r.end = end;
    r.word_d = b.u32(word_d_at);
    r.name1 = b.name_bytes(name1_at);
    return r;
}

std::optional<EmitterFields> read_type6_fields(const data::PieceEffect& record) {
    if (record.kind != 6) return std::nullopt;
    const Body b{record.data};
    if (record.version == 0x100) {
        if (record.data.size() < 40) return std::nullopt;
        return decode_emitter_fields(record.data, {0, 0, 0}, {0, -5, 0}, 36, 40);
    }
    if (record.version != 0x101 || record.data.size() < 64) return std::nullopt;
    if (!b.all_finite(36, 6)) return std::nullopt;
    auto r = decode_emitter_fields(record.data, {b.f32(36), b.f32(40), b.f32(44)}, {b.f32(48), b.f32(52), b.f32(56)},
                                   60, 64);
    if (r) {
        r->name2 = b.name_bytes(324);
        r->name3 = b.name_bytes(584);
    }
    return r;
}

namespace {

std::optional<EmitterRecord> emitter_with_names(const std::optional<EmitterFields>& f) {
    if (!f) return std::nullopt;
    EmitterRecord r;
    r.word_a = f->word_a;
    r.word_b = f->word_b;
    r.word_c = f->word_c;
    r.f = f->f;
    r.start = f->start;
    r.end = f->end;
    r.word_d = f->word_d;
    r.name1 = data::latin1_to_string(f->name1);
    r.name2 = data::latin1_to_string(f->name2);
    r.name3 = data::latin1_to_string(f->name3);
    return r;
}

}  // namespace

std::optional<EmitterRecord> decode_emitter_body(std::span<const std::uint8_t> body, std::array<float, 3> start,
                                                 std::array<float, 3> end, std::size_t word_d_at, std::size_t name1_at) {
    return emitter_with_names(decode_emitter_fields(body, start, end, word_d_at, name1_at));
}

std::optional<EmitterRecord> read_type6_record(const data::PieceEffect& record) {
    return emitter_with_names(read_type6_fields(record));
}

}  // namespace vanto::skin
