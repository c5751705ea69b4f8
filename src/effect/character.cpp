#include "effect/character.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <unordered_map>

#include <fmt/format.h>

#include "data/text.hpp"
#include "platform/byte_order.hpp"
#include "skin/char.hpp"
#include "skin/particles.hpp"
#include "skin/points.hpp"

namespace vanto::effect {
namespace character_detail {

using Bytes = std::span<const std::uint8_t>;

// -- Reading record bodies: a field past the end reads as 0 ------------------

std::uint32_t u32_at(Bytes b, std::size_t at) { return platform::u32_le_or_zero(b, at); }
float f32_at(Bytes b, std::size_t at) { return std::bit_cast<float>(u32_at(b, at)); }
std::uint8_t u8_at(Bytes b, std::size_t at) { return at < b.size() ? b[at] : 0; }

// A fixed text field: the part inside the body, cut at the first NUL.
std::string text_at(Bytes b, std::size_t at, std::size_t size) {
    if (at >= b.size()) return {};
    return data::latin1_to_string(b.subspan(at, std::min(size, b.size() - at)));
}

// The same, written over `out` (its storage kept), as UTF-8.
void text_into(std::string& out, Bytes b, std::size_t at, std::size_t size) {
    out.clear();
    if (at >= b.size()) return;
    data::append_latin1_to_nul(out, b.subspan(at, std::min(size, b.size() - at)));
}

// Scratch texts of the attaching thread: bone and group names read per record.
std::string& scratch_text(std::size_t which) {
    thread_local std::array<std::string, 3> texts;
    return texts[which];
}

math::Mat4 matrix_at(Bytes b, std::size_t at) {
    std::array<float, 16> e{};
    for (std::size_t i = 0; i < 16; ++i) e[i] = f32_at(b, at + 4 * i);
    return math::Mat4::from_rows(e);
}

// A reader of the counted lists: every read checks the bytes left, and a
// count is checked against them before anything is allocated.
struct ListReader {
    Bytes b;
    std::size_t at = 0;
    bool ok = true;

    std::uint32_t u32() {
        if (!ok || at > b.size() || b.size() - at < 4) {
            ok = false;
            return 0;
        }
        const std::uint32_t v = u32_at(b, at);
        at += 4;
        return v;
    }
    float f32() { return std::bit_cast<float>(u32()); }
    void skip(std::size_t n) {
        if (!ok || at > b.size() || b.size() - at < n) {
            ok = false;
            return;
        }
        at += n;
    }
    // A count of entries of at least `least` bytes each, at most `most`.
    std::uint32_t count(std::uint32_t most, std::size_t least) {
        const std::uint32_t n = u32();
        if (!ok || n > most || (b.size() - at) / least < n) {
            ok = false;
            return 0;
        }
        return n;
    }
    std::string text() {
        const std::uint32_t n = u32();
        if (!ok || n > kMostRecordText || b.size() - at < n) {
            ok = false;
            return {};
        }
        std::string s = data::latin1_to_string(b.subspan(at, n));
        at += n;
        return s;
    }
};

bool ends_with_egp(std::string_view name) {
    return name.size() >= 4 && data::ascii_lower(name.substr(name.size() - 4)) == ".egp";
}


// The quarter turn effects on a character are laid in.
constexpr float kQuarterCos = -4.371139e-08f;
constexpr math::Mat4 quarter_turn() {
    math::Mat4 q;
    q.m[0] = {kQuarterCos, 0, -1, 0};
    q.m[1] = {0, 1, 0, 0};
    q.m[2] = {1, 0, kQuarterCos, 0};
    q.m[3] = {0, 0, 0, 1};
    return q;
}

const skin::SkinBone* find_bone(const skin::SkinnedModel& model, std::string_view name) {
    const auto& index = model.skeleton.index;
    if (index.empty()) return nullptr;
    const auto it = index.find(name);
    if (it == index.end() || it->second >= model.skeleton.bones.size()) return nullptr;
    return &model.skeleton.bones[it->second];
}

// The named point of the slot's piece, else its "IMAGE01", else where the
// piece hangs: always a matrix.
math::Mat4 resolve_point(const skin::SkinnedModel& model, std::size_t slot, std::string_view name) {
    if (auto p = skin::find_bone_matrix(model, slot, name); p.found) return p.matrix;
    if (auto p = skin::find_bone_matrix(model, slot, "IMAGE01"); p.found) return p.matrix;
    return piece_attach_matrix(model, slot);
}

std::array<float, 4> colour_of(std::uint32_t c) {
    return {static_cast<float>((c >> 16) & 0xFF) / 255.0f, static_cast<float>((c >> 8) & 0xFF) / 255.0f,
            static_cast<float>(c & 0xFF) / 255.0f, static_cast<float>(c >> 24) / 255.0f};
}

bool clip_kind_is(const skin::SkinnedModel& m, std::uint32_t kind) {
    const skin::AnimationClip* c = m.current_clip();
    return c && c->kind == kind;
}

// -- Group on bone -------------------------------------------------------------

struct GroupLayout {
    std::size_t least = 0;
    std::optional<std::size_t> flags, life, scale, ratio, local, order;
    std::uint32_t fixed_flags = 0;
    float fixed_life = 0, fixed_ratio = 0;
    std::size_t show = 0, name = 0, bone_a = 0, bone_b = 0;
};

std::optional<GroupLayout> group_layout(std::uint32_t v) {
    GroupLayout l;
    switch (v) {
    case 0x101:
    case 0x102:
    case 0x103:
        l = {4, {}, {}, {}, {}, {}, {}, 0x10, 10.0f, 0.5f, 332, 4, 264, 296};
        if (v != 0x101) l.scale = 340;
        if (v == 0x103) l.ratio = 344;
        return l;
    case 0x104: return GroupLayout{12, 4, 8, 348, 352, {}, {}, 0, 0, 0, 340, 12, 272, 304};
    case 0x105: return GroupLayout{8, 0, 4, 344, 348, {}, {}, 0, 0, 0, 336, 8, 268, 300};
    case 0x106:
    case 0x107:
    case 0x108:
    case 0x200:
        l = {24, 0, 16, 20, 24, {}, {}, 0, 0, 0, 12, 36, 296, 328};
        if (v != 0x106) l.local = 360;
        if (v == 0x108 || v == 0x200) l.order = 424;
        return l;
    default: return std::nullopt;
    }
}

constexpr std::uint32_t kFlagTimedRestart = 0x1;
constexpr std::uint32_t kFlagTarget = 0x20;
constexpr std::uint32_t kFlagTurned = 0x40;
constexpr std::uint32_t kFlagLocal = 0x8000;
constexpr float kLeastGroupLife = 0.01f;

void group_on_bone(const skin::SkinnedModel& m, std::size_t slot, const CharEffectRecord& r, std::string_view key,
                   CharEffectList& list) {
    const auto layout = group_layout(r.version);
    const Bytes b = r.data;
    if (!layout || b.size() < layout->least) return;
    const GroupLayout& l = *layout;
    std::string& group = scratch_text(0);
    text_into(group, b, l.name, 260);
    if (group.empty() || !ends_with_egp(group)) return;

    const std::uint32_t show = u32_at(b, l.show);
    const bool clip4 = clip_kind_is(m, 4);
    if (show == 1 && !clip4) return;
    if (show == 2 && clip4) return;

    std::uint32_t f = l.flags ? u32_at(b, *l.flags) : l.fixed_flags;
    if ((r.version == 0x107 || r.version == 0x108) && (f & kFlagTurned)) f = (f & ~kFlagTurned) | kFlagLocal;
    const float life = l.life ? f32_at(b, *l.life) : l.fixed_life;
    const float read_scale = l.scale ? f32_at(b, *l.scale) : 1.0f;
    const float ratio = l.ratio ? f32_at(b, *l.ratio) : l.fixed_ratio;
    std::string& bone_a = scratch_text(1);
    text_into(bone_a, b, l.bone_a, 32);

    math::Mat4 b1 = resolve_point(m, slot, bone_a);
    const auto dir = skin::find_point_direction(m, slot, bone_a);
    const math::Vec3 p = dir.found ? dir.direction : math::Vec3{};
    const math::Vec3 t = math::translation_of(b1);
    math::set_translation(b1, {});
    if ((f & (kFlagLocal | kFlagTurned)) == 0) b1 = math::Mat4::identity();

    const float scale = std::isfinite(read_scale) && read_scale > 0 ? read_scale : 1.0f;
    const math::Mat4 local = (f & kFlagLocal) && l.local ? matrix_at(b, *l.local) : math::Mat4::identity();
    const bool order = l.order && u32_at(b, *l.order) != 0;
    math::Mat4 w = (f & kFlagLocal) && !order ? math::mul_mat4(quarter_turn(), math::mul_mat4(local, b1))
                                             : math::mul_mat4(local, math::mul_mat4(quarter_turn(), b1));
    math::set_translation(w, math::translation_of(w) + t - ratio * p);

    CharEffectDesc& d = list.add();
    if (f & kFlagTarget) {
        std::string& bone_b = scratch_text(2);
        text_into(bone_b, b, l.bone_b, 32);
        d.target = math::translation_of(resolve_point(m, slot, bone_b));
    }
    d.key.append(key).append("/").append(group);
    d.group.assign(group);
    d.world = w;
    d.scale = scale;
    d.life = life >= kLeastGroupLife ? life : kLeastGroupLife;  // NaN too
    d.timed_restart = f & kFlagTimedRestart;
}

// -- Bone trail ----------------------------------------------------------------

constexpr float kLeastTrail = 0.02f;
constexpr float kMostTrail = 3.0f;

void bone_trail(const skin::SkinnedModel& m, std::size_t slot, const CharEffectRecord& r, std::string_view key,
                CharEffectList& list) {
    const std::uint32_t v = r.version;
    if (v < 0x103) return;
    const Bytes b = r.data;
    struct At {
        std::size_t bone_a, bone_b, colour_a, colour_b, kind, sub_kind, texture, texture_size;
    };
    const At at = v == 0x103   ? At{8, 40, 76, 80, 116, 120, 124, 260}
                  : v == 0x104 ? At{8, 40, 76, 80, 112, 116, 120, 260}
                  : v == 0x105 ? At{12, 44, 76, 80, 84, 88, 92, 128}
                               : At{156, 188, 12, 16, 20, 24, 28, 128};
    bool always = false;
    float duration = 0;
    if (v <= 0x104) {
        always = u32_at(b, v == 0x103 ? 96 : 92) != 0;
        const bool has_frames = b.size() >= 76;
        const std::uint32_t frames = has_frames ? u32_at(b, 72) : 1;
        duration = static_cast<float>(frames == 0 ? 1 : frames) / 30.0f;
    } else {
        always = (u32_at(b, 0) & 0x10) != 0;
        duration = f32_at(b, 8);
    }
    if (!always) {
        const skin::AnimationClip* c = m.current_clip();
        const std::uint32_t sub = u32_at(b, at.sub_kind);
        if (!c || c->kind != u32_at(b, at.kind) || (sub != 0 && sub != c->sub_kind)) return;
    }
    CharEffectDesc& d = list.add();
    d.key.assign(key);
    BoneTrailParams& t = d.trail.fill();
    text_into(t.texture, b, at.texture, at.texture_size);
    t.colour_a = colour_of(u32_at(b, at.colour_a));
    t.colour_b = colour_of(u32_at(b, at.colour_b));
    std::string& bone = scratch_text(1);
    text_into(bone, b, at.bone_a, 32);
    t.bone_a = math::translation_of(resolve_point(m, slot, bone));
    text_into(bone, b, at.bone_b, 32);
    t.bone_b = math::translation_of(resolve_point(m, slot, bone));
    // A duration that is not a number lasts the shortest time.
    t.duration = duration >= kLeastTrail ? std::min(duration, kMostTrail) : kLeastTrail;
    t.extra = u32_at(b, 4);
}

// -- Per-thread caches of decoded records --------------------------------------

// FNV-style over 8-byte little-endian words (the last one padded with
// zeros): every frame hashes every cached record, so a word per step.
std::uint64_t record_hash(const CharEffectRecord& r) {
    std::uint64_t h = 0xcbf29ce484222325ull ^ static_cast<std::uint64_t>(r.version);
    const std::uint8_t* p = r.data.data();
    std::size_t left = r.data.size();
    for (; left >= 8; left -= 8, p += 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        if constexpr (std::endian::native == std::endian::big) w = std::byteswap(w);
        h = (h ^ w) * 0x100000001b3ull;
        h ^= h >> 29;
    }
    if (left > 0) {
        std::uint64_t w = 0;
        for (std::size_t i = 0; i < left; ++i) w |= std::uint64_t{p[i]} << (8 * i);
        h = (h ^ w) * 0x100000001b3ull;
        h ^= h >> 29;
    }
    return h;
}

struct CacheKey {
    std::uint64_t hash = 0;
    std::size_t length = 0;
    bool operator==(const CacheKey&) const = default;
};
struct CacheKeyHash {
    std::size_t operator()(const CacheKey& k) const { return static_cast<std::size_t>(k.hash ^ (k.length * 0x9E3779B97F4A7C15ull)); }
};

// Entries keep the body they were made from: two bodies whose keys collide
// never share a result.
template <class T>
struct CacheEntry {
    std::uint32_t kind = 0;
    std::uint32_t version = 0;
    std::vector<std::uint8_t> body;
    std::shared_ptr<const T> value;  // null: the record failed
};

template <class T, class Decode>
std::shared_ptr<const T> cached(std::unordered_map<CacheKey, CacheEntry<T>, CacheKeyHash>& cache,
                                const CharEffectRecord& r, Decode&& decode) {
    if (cache.size() > kRecordCacheEntries) cache.clear();
    const CacheKey key{record_hash(r), r.data.size()};
    auto it = cache.find(key);
    if (it != cache.end() && it->second.kind == r.kind && it->second.version == r.version && it->second.body == r.data)
        return it->second.value;
    CacheEntry<T> e{r.kind, r.version, r.data, decode()};
    auto value = e.value;
    cache.insert_or_assign(key, std::move(e));
    return value;
}

thread_local std::unordered_map<CacheKey, CacheEntry<BoneLineSet>, CacheKeyHash> t_bone_lines;
thread_local std::uint64_t t_bone_line_decodes = 0;

// -- Bone lines ----------------------------------------------------------------

std::shared_ptr<const BoneLineSet> decode_bone_lines(const CharEffectRecord& r) {
    ++t_bone_line_decodes;
    const std::uint32_t v = r.version;
    if (v < 0x100 || v > 0x103) return nullptr;
    const Bytes b = r.data;
    const bool late = v >= 0x102;
    auto set = std::make_shared<BoneLineSet>();
    BoneLineParams& p = set->values;
    p.flags = u32_at(b, 0);
    p.colour_mode = u32_at(b, 4);
    p.emission_rate = u32_at(b, 8);
    p.start_colour = u32_at(b, 12);
    p.end_colour = u32_at(b, 16);
    p.sheet_columns = u32_at(b, late ? 20 : 64);
    p.sheet_rows = u32_at(b, late ? 24 : 68);
    const std::size_t f = late ? 40 : 20;  // the ten values 40 to 76
    p.particle_life = f32_at(b, f);
    p.value_44 = f32_at(b, f + 4);
    p.size_value = f32_at(b, f + 8);
    p.value_52 = f32_at(b, f + 12);
    p.value_56 = f32_at(b, f + 16);
    p.width_birth = f32_at(b, f + 20);
    p.width_death = f32_at(b, f + 24);
    p.offset_a = f32_at(b, f + 28);
    p.offset_b = f32_at(b, f + 32);
    p.offset_c = f32_at(b, f + 36);
    std::size_t lists = 232;
    if (late) {
        p.random_low = f32_at(b, 84), p.random_high = f32_at(b, 88);
        p.spin_low = f32_at(b, 96), p.spin_high = f32_at(b, 100);
        p.fixed_spin = u32_at(b, 36) != 0;
        p.texture_a = text_at(b, 104, 64);
        p.texture_b = text_at(b, 168, 64);
    } else if (v == 0x101) {
        p.random_low = f32_at(b, 80), p.random_high = f32_at(b, 84);
        p.spin_low = f32_at(b, 92), p.spin_high = f32_at(b, 96);
        p.fixed_spin = u8_at(b, 100) != 0;
        p.texture_a = text_at(b, 101, 64);
        p.texture_b = text_at(b, 165, 64);
    } else {
        p.random_low = p.random_high = 4.0f;
        p.fixed_spin = true;
        p.texture_a = text_at(b, 76, 64);
        p.texture_b = text_at(b, 140, 64);
        lists = 204;
    }
    for (float x : {p.particle_life, p.value_44, p.size_value, p.value_52, p.value_56, p.width_birth, p.width_death,
                    p.offset_a, p.offset_b, p.offset_c, p.random_low, p.random_high, p.spin_low, p.spin_high})
        if (!std::isfinite(x)) return nullptr;

    ListReader in{b, lists};
    auto read_pairs = [&] {
        const std::uint32_t n = in.count(kMostBoneLineEntries, 8);
        set->pairs.reserve(n);
        for (std::uint32_t i = 0; i < n && in.ok; ++i) {
            const std::uint32_t first = in.u32();
            set->pairs.push_back({first, in.u32()});
        }
    };
    auto read_names = [&] {
        const std::uint32_t n = in.count(kMostBoneLineEntries, 4);
        set->bone_names.reserve(n);
        for (std::uint32_t i = 0; i < n && in.ok; ++i) set->bone_names.push_back(in.text());
    };
    if (late) {
        read_pairs();
        read_names();
    } else {
        read_names();
        read_pairs();
    }
    if (!in.ok) return nullptr;
    return set;
}

// -- Particles -----------------------------------------------------------------

struct BoneAnchor {
    std::string bone;
    bool offset_on = false;
    math::Vec3 offset{};
};

// A particle record's fields and lists; the bones are looked up per frame.
struct ParticleRecord {
    CharParticleParams payload;  // spawn points: the record's own (Particles, SingleBoneParticles)
    std::string bone;            // SingleBoneParticles
    std::vector<BoneAnchor> anchors;  // BoneParticles
};

thread_local std::unordered_map<CacheKey, CacheEntry<ParticleRecord>, CacheKeyHash> t_particles;
thread_local std::uint64_t t_particle_parses = 0;

constexpr std::uint32_t kMostEmission = 500;
constexpr std::size_t kLeastListBody = 128;

struct ParticleFields {
    std::uint32_t colour = 0, columns = 0, rows = 0;
    float l1 = 0, l2 = 0, s1 = 0, s2 = 0, box = 0;
    std::array<float, 3> size{};
    std::string texture;
};

std::int32_t sheet_count(std::uint32_t v) {
    return static_cast<std::int32_t>(std::clamp<std::uint32_t>(v, 1, std::numeric_limits<std::int32_t>::max()));
}

bool fill_payload(CharParticleParams& q, std::uint32_t record_flags, std::uint32_t rate, const ParticleFields& f) {
    if (rate == 0 || f.texture.empty() || !std::isfinite(f.l1) || !std::isfinite(f.l2)) return false;
    for (float s : f.size)
        if (!std::isfinite(s)) return false;
    q.texture = f.texture;
    q.flags = 0x100000u | ((record_flags & 0x4) ? 1u : 0u) | ((record_flags & 0x1) ? 0u : 0x2000u);
    q.box_size = {f.box, f.box, f.box};
    q.emission_rate = std::min(rate, kMostEmission);
    q.size = f.size;
    q.speed = {(f.s1 + f.s2) / 2, std::abs(f.s2 - f.s1) / 2};
    q.particle_life = std::max((f.l1 + f.l2) / 2, 0.01f);
    q.particle_life_variation = std::abs(f.l2 - f.l1) / 2;
    q.cone_angle = 180.0f;
    const bool sheet = (record_flags & 0x8) != 0;
    q.columns = sheet ? sheet_count(f.columns) : 1;
    q.rows = sheet ? sheet_count(f.rows) : 1;
    const std::uint64_t frames = static_cast<std::uint64_t>(q.columns) * static_cast<std::uint64_t>(q.rows);
    q.frame_interval = q.particle_life / (frames < 2 ? 1.0f : static_cast<float>(frames));
    const auto c = colour_of(f.colour);
    const float alpha = (f.colour >> 24) == 0 ? 1.0f : c[3];
    q.alpha_curve = LifeCurve{{0.0f, alpha, alpha, 0.0f}, 15.0f, 75.0f};
    q.colour_birth = {c[0], c[1], c[2], alpha};
    q.colour_death = q.colour_birth;
    q.blend = 0;
    q.modulation = 1;
    q.keeps_state = false;
    return true;
}

std::shared_ptr<const ParticleRecord> parse_particles(const CharEffectRecord& r) {
    ++t_particle_parses;
    const Bytes b = r.data;
    auto out = std::make_shared<ParticleRecord>();
    ParticleFields f;
    const std::uint32_t flags = u32_at(b, 0), rate = u32_at(b, 4);
    if (r.kind == kParticles) {
        if (b.size() < kLeastListBody) return nullptr;
        f.box = f32_at(b, 8);
        f.colour = u32_at(b, 12);
        f.size = {f32_at(b, 16), f32_at(b, 20), f32_at(b, 24)};
        f.l1 = f32_at(b, 28), f.l2 = f32_at(b, 32);
        f.s1 = f32_at(b, 44), f.s2 = f32_at(b, 48);
        f.columns = u32_at(b, 52), f.rows = u32_at(b, 56);
        f.texture = text_at(b, 60, 64);
        ListReader in{b, 124};
        if (r.version == 0x101) {
            const std::uint32_t skipped = in.count(kMostParticlePoints, 12);
            in.skip(static_cast<std::size_t>(skipped) * 12);
        }
        const std::uint32_t n = in.count(kMostParticlePoints, 16);
        auto& points = out->payload.spawn_points;
        points.reserve(n);
        for (std::uint32_t i = 0; i < n && in.ok; ++i) {
            const float x = in.f32(), y = in.f32(), z = in.f32();
            in.skip(4);
            points.push_back({x, y, z});
        }
        if (!in.ok) return nullptr;
    } else if (r.kind == kSingleBoneParticles) {
        f.colour = u32_at(b, 8);
        f.l1 = f32_at(b, 12), f.l2 = f32_at(b, 16);
        f.size = {f32_at(b, 28), f32_at(b, 32), f32_at(b, 36)};
        f.s1 = f32_at(b, 40), f.s2 = f32_at(b, 44);
        out->payload.spawn_points = {{f32_at(b, 52), f32_at(b, 56), f32_at(b, 60)}};
        f.columns = u32_at(b, 64), f.rows = u32_at(b, 68);
        out->bone = text_at(b, 76, 32);
        f.texture = text_at(b, 108, 32);
    } else {
        if (b.size() < kLeastListBody) return nullptr;
        const bool old = r.version == 0x100;
        f.colour = u32_at(b, 8);
        f.columns = u32_at(b, old ? 48 : 12), f.rows = u32_at(b, old ? 52 : 16);
        f.l1 = f32_at(b, old ? 12 : 24), f.l2 = f32_at(b, old ? 16 : 28);
        f.s1 = f32_at(b, old ? 28 : 40), f.s2 = f32_at(b, old ? 32 : 44);
        const std::size_t s = old ? 36 : 48;
        f.size = {f32_at(b, s), f32_at(b, s + 4), f32_at(b, s + 8)};
        f.texture = text_at(b, 60, 64);
        ListReader in{b, 124};
        auto read_list = [&](bool anchors) {
            const std::uint32_t n = in.count(kMostParticlePoints, anchors ? 24 : 20);
            if (anchors) out->anchors.reserve(n);
            for (std::uint32_t i = 0; i < n && in.ok; ++i) {
                std::string name = in.text();
                if (!anchors) {
                    in.skip(16);
                    continue;
                }
                BoneAnchor a;
                a.bone = std::move(name);
                a.offset_on = in.u32() != 0;
                a.offset.x = in.f32(), a.offset.y = in.f32(), a.offset.z = in.f32();
                in.skip(4);
                out->anchors.push_back(std::move(a));
            }
        };
        read_list(!old);
        read_list(old);
        if (!in.ok) return nullptr;
    }
    if (!fill_payload(out->payload, flags, rate, f)) return nullptr;
    return out;
}

}  // namespace character_detail

using namespace character_detail;

math::Mat4 piece_attach_matrix(const skin::SkinnedModel& model, std::size_t slot) {
    if (slot >= skin::kPieceSlotCount) return math::Mat4::identity();
    const skin::PieceSlot& piece = model.pieces[slot];
    const skin::MeshContainer* mesh = piece.mesh();
    if (!mesh) return math::Mat4::identity();
    const auto& bones = model.skeleton.bones;
    if (mesh->skinned) return bones.empty() ? math::Mat4::identity() : bones[0].world;
    // The primary-bone switch is the battle stance: out of it a weapon hangs on its own bone.
    const std::optional<std::size_t> bone =
        model.battle_stance == 0 && piece.weapon_bone ? piece.weapon_bone : piece.attach_bone;
    const math::Mat4 at = bone && *bone < bones.size() ? bones[*bone].world : math::Mat4::identity();
    return math::mul_mat4(mesh->mesh_matrix, math::mul_mat4(mesh->parent_matrix, at));
}

std::shared_ptr<const BoneLineSet> decode_bone_line_set(const CharEffectRecord& record) {
    return cached(t_bone_lines, record, [&] { return decode_bone_lines(record); });
}

std::uint64_t bone_line_decodes() { return t_bone_line_decodes; }
std::uint64_t char_particle_parses() { return t_particle_parses; }

BoneLineParams make_bone_line_params(const BoneLineSet& set, const skin::SkinnedModel& model) {
    BoneLineParams p;
    fill_bone_line_params(set, model, p);
    return p;
}

void fill_bone_line_params(const BoneLineSet& set, const skin::SkinnedModel& model, BoneLineParams& p) {
    // The set's values carry no segments: copying them empties the list and keeps its storage.
    p = set.values;
    const std::size_t names = set.bone_names.size();
    for (const BonePair& pair : set.pairs) {
        if (pair.first >= names || pair.second >= names) continue;
        const skin::SkinBone* a = find_bone(model, set.bone_names[pair.first]);
        const skin::SkinBone* b = find_bone(model, set.bone_names[pair.second]);
        if (!a || !b) continue;
        p.segments.push_back({math::translation_of(a->world), math::translation_of(b->world)});
    }
    const auto& bones = model.skeleton.bones;
    p.root = bones.empty() ? math::Vec3{} : math::translation_of(bones[0].world);
    const float s = math::length({model.world.m[0][0], model.world.m[0][1], model.world.m[0][2]});
    p.model_scale = std::isfinite(s) && s > 0 ? s : 1.0f;
}

std::optional<std::pair<CharParticleParams, math::Mat4>> decode_char_particles(std::span<const std::uint8_t> body,
                                                                               std::uint32_t kind,
                                                                               std::uint32_t version,
                                                                               const skin::SkinnedModel& model,
                                                                               std::size_t slot) {
    std::pair<CharParticleParams, math::Mat4> out;
    if (!fill_char_particles(body, kind, version, model, slot, out.first, out.second)) return std::nullopt;
    return out;
}

bool fill_char_particles(std::span<const std::uint8_t> body, std::uint32_t kind, std::uint32_t version,
                         const skin::SkinnedModel& model, std::size_t slot, CharParticleParams& payload,
                         math::Mat4& world) {
    if (kind != kParticles && kind != kSingleBoneParticles && kind != kBoneParticles) return false;
    // The cache compares whole records; a view is copied only on a miss.
    thread_local CharEffectRecord probe;
    probe.kind = kind;
    probe.version = version;
    probe.data.assign(body.begin(), body.end());
    const auto parsed = cached(t_particles, probe, [&] { return parse_particles(probe); });
    if (!parsed) return false;
    payload = parsed->payload;
    world = piece_attach_matrix(model, slot);
    if (kind == kSingleBoneParticles) {
        if (const skin::SkinBone* bone = find_bone(model, parsed->bone)) world = bone->world;
    } else if (kind == kBoneParticles) {
        auto& points = payload.spawn_points;
        points.clear();
        for (const BoneAnchor& a : parsed->anchors) {
            const skin::SkinBone* bone = find_bone(model, a.bone);
            const math::Mat4 m = bone ? bone->world : world;
            math::Vec3 p = math::translation_of(m);
            if (a.offset_on) p = p + math::transform_direction(a.offset, m);
            points.push_back(p);
        }
        world = math::Mat4::identity();
    }
    return true;
}

CharEffectDesc& CharEffectList::add() {
    if (size_ == entries_.size()) {
        ++size_;
        return entries_.emplace_back();
    }
    CharEffectDesc& d = entries_[size_++];
    d.key.clear();
    d.group.clear();
    d.particles.reset();
    d.trail.reset();
    d.line.reset();
    d.arrow.reset();
    d.target.reset();
    d.timed_restart = 0;
    d.life = 0;
    d.world = math::Mat4::identity();
    d.restart_token = 0;
    d.scale = 1;
    d.follow = true;
    return d;
}

// -- Attaching ------------------------------------------------------------------

namespace character_detail {

void append_decimal(std::string& out, std::size_t v) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    out.append(digits, end);
}

void attach_records(const skin::SkinnedModel& m, std::size_t slot, std::span<const CharEffectRecord> records,
                    std::string_view piece_name, std::size_t& number, std::string_view owner,
                    CharEffectList& list) {
    // The record's key is built in one buffer; a descriptor copies what it keeps.
    thread_local std::string key;
    for (const CharEffectRecord& r : records) {
        key.clear();
        // "{owner}/{slot}/{piece}/{n}", built by hand: every record of every model, every frame.
        key.append(owner).push_back('/');
        append_decimal(key, slot);
        key.append("/").append(piece_name).push_back('/');
        append_decimal(key, number++);
        switch (r.kind) {
        case kGroupOnBone: group_on_bone(m, slot, r, key, list); break;
        case kBoneTrail: bone_trail(m, slot, r, key, list); break;
        case kBoneLines:
            if (auto set = decode_bone_line_set(r)) {
                CharEffectDesc& d = list.add();
                d.key.assign(key);
                fill_bone_line_params(*set, m, d.line.fill());
            }
            break;
        default: {
            CharEffectDesc& d = list.add();
            if (!fill_char_particles(r.data, r.kind, r.version, m, slot, d.particles.fill(), d.world)) {
                list.drop_last();
                break;
            }
            d.key.assign(key);
            break;
        }
        }
    }
}

constexpr std::uint32_t kAnimBlend = 0x2;
constexpr std::uint32_t kAnimTarget = 0x4;
constexpr std::uint32_t kAnimLocal = 0x8;
constexpr std::uint32_t kAnimFollow = 0x1000;

void attach_clip_effects(const skin::SkinnedModel& m, std::string_view owner, CharEffectList& list) {
    const skin::AnimationClip* clip = m.current_clip();
    if (!clip) return;
    const float now = m.current_slot.time;
    for (std::size_t e = 0; e < clip->effects.size(); ++e) {
        const skin::ClipEffect& fx = clip->effects[e];
        const std::uint32_t flags = fx.values[0];
        if (static_cast<float>(fx.values[1]) > now) continue;
        if (!ends_with_egp(fx.names[0])) continue;
        const skin::SkinBone* a = find_bone(m, fx.names[1]);
        if (!a) continue;
        const math::Vec3 pa = math::translation_of(a->world);
        const skin::SkinBone* bb = find_bone(m, fx.names[2]);
        const math::Vec3 pb = bb ? math::translation_of(bb->world) : pa;
        math::Mat4 w = m.world;
        math::set_translation(w, {});
        w = math::mul_mat4(quarter_turn(), w);
        if (flags & kAnimBlend) {
            const float t = std::clamp(std::bit_cast<float>(fx.values[2]), 0.0f, 1.0f);
            math::set_translation(w, pb + t * (pa - pb));
        } else {
            math::set_translation(w, pa);
        }
        if (flags & kAnimLocal) w = math::mul_mat4(fx.transform, a->world);
        CharEffectDesc& d = list.add();
        d.key.append(owner).append("/animation/").append(clip->name).push_back('/');
        append_decimal(d.key, e);
        d.group.assign(fx.names[0]);
        d.world = w;
        d.scale = std::bit_cast<float>(fx.values[3]);
        if (flags & kAnimTarget) d.target = pb;
        d.restart_token = m.clip_start_count;
        d.follow = (flags & kAnimFollow) != 0;
    }
}

void attach_arrows(const skin::SkinnedModel& m, std::string_view owner, CharEffectList& list) {
    // The items of the attached models come with this model's, under "{owner}/abl{i}".
    // Every text goes into the kept descriptor's storage: a steady frame makes no heap call.
    skin::visit_particle_draw_items(m, owner, [&](const skin::ParticleDrawView& item) {
        CharEffectDesc& d = list.add();
        d.key.assign(item.name);
        ArrowParams& a = d.arrow.fill();
        a.mesh.clear();
        data::append_latin1_to_nul(a.mesh, item.texture);
        a.segments.clear();
        for (const skin::Particle& p : item.particles) {
            const skin::ParticleInstance i = item.instance(p);
            a.segments.push_back({i.transform, i.alpha, i.point_a, i.point_b});
        }
        if (item.has_extra_names) {
            if (!a.effects) a.effects.emplace();
            auto& names = *a.effects;
            names[0].clear();
            data::append_latin1_to_nul(names[0], item.extra_name1);
            names[1].clear();
            data::append_latin1_to_nul(names[1], item.extra_name2);
        } else {
            a.effects.reset();
        }
        a.blend = static_cast<std::int32_t>(item.value2);
    });
}

void attach_model(const skin::SkinnedModel& m, std::string_view owner, CharEffectList& list) {
    for (std::size_t s = 0; s < skin::kPieceSlotCount; ++s) {
        const skin::PieceSlot& piece = m.pieces[s];
        if (!piece.filled || piece.visible == 0) continue;
        std::size_t number = 0;
        const std::string_view name = piece.piece ? std::string_view(piece.piece->file_name) : std::string_view();
        if (piece.piece) attach_records(m, s, piece.piece->records, name, number, owner, list);
        attach_records(m, s, m.skin_records[s], name, number, owner, list);
    }
    attach_clip_effects(m, owner, list);
    for (std::size_t i = 0; i < m.attachments.size(); ++i)
        if (m.attachments[i].model) attach_model(*m.attachments[i].model, fmt::format("{}/abl{}", owner, i), list);
}

}  // namespace character_detail

void attach_character_effects(const skin::SkinnedModel& model, std::string_view owner, CharEffectList& list) {
    attach_model(model, owner, list);
    if (owner.find("/abl") == std::string_view::npos) attach_arrows(model, owner, list);
}

}  // namespace vanto::effect
