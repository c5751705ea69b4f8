#include "skin/effskin.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "data/text.hpp"
#include "platform/byte_order.hpp"
#include "platform/log.hpp"
#include "skin/files.hpp"

namespace vanto::skin {

namespace effskin_detail {

bool has_effskin_suffix(std::string_view lower) { return lower.ends_with(kEffectSkinSuffix); }

EffectSkinState make_state(std::string key, std::uint32_t timed) {
    EffectSkinState state;
    state.key = std::move(key);
    state.timed = timed;
    return state;
}

void apply_to_linked_attachments(SkinnedModel& model, ModelLibrary& library, std::string_view key,
                                 std::string_view name, std::uint32_t timed) {
    for (AttachmentSlot& slot : model.attachments)
        if (slot.model && slot.link) load_effskin_file(*slot.model, library, key, name, timed);
}

}  // namespace effskin_detail
using namespace effskin_detail;

std::optional<float> effect_f32(std::span<const std::uint8_t> payload, std::size_t at) {
    if (at > payload.size() || payload.size() - at < 4) return std::nullopt;
    const float v = platform::f32_le_at(payload, at);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<std::uint32_t> effect_u32(std::span<const std::uint8_t> payload, std::size_t at) {
    if (at > payload.size() || payload.size() - at < 4) return std::nullopt;
    return platform::u32_le_at(payload, at);
}

std::shared_ptr<const std::vector<EffectBundle>> fetch_effect_skin(ModelLibrary& library, std::string_view name) {
    const ModelKey key(name);
    if (auto it = library.effect_skins.find(key.view()); it != library.effect_skins.end() && it->second)
        return it->second;
    auto array = std::make_shared<std::vector<EffectBundle>>();
    if (auto bytes = read_model_file(library.effect_char_folder, name)) {
        auto parsed = read_effect_skin_array(std::move(*bytes), name, library.keys);
        if (parsed)
            *array = std::move(*parsed);
        else
            log::warn(kModelLogTarget, "character effect {}: {}", name, parsed.error().message);
    }
    std::shared_ptr<const std::vector<EffectBundle>> shared = std::move(array);
    library.effect_skins.insert_or_assign(key.str(), shared);
    return shared;
}

void load_effskin_set(SkinnedModel& model, ModelLibrary& library, std::string_view name) {
    const std::string lower = data::ascii_lower(name);
    load_effskin_file(model, library, "item/" + lower, name, 0);
}

void load_effskin_file(SkinnedModel& model, ModelLibrary& library, std::string_view key, std::string_view name,
                       std::uint32_t timed) {
    if (!has_effskin_suffix(data::ascii_lower(name))) return;
    if (auto it = model.effect_skins.find(key); it != model.effect_skins.end()) {
        it->second.timed = timed;
        it->second.lifetime = kEffectSkinLifetime;
        apply_to_linked_attachments(model, library, key, name, timed);
        return;
    }
    const auto array = fetch_effect_skin(library, name);
    EffectSkinState state = make_state(std::string(key), timed);
    for (const EffectBundle& bundle : *array) state.piece_records.emplace_back(bundle.bundle_kind, bundle.effects);
    model.effect_skins.insert_or_assign(std::string(key), std::move(state));
    reset_skin_effects(model);
    apply_to_linked_attachments(model, library, key, name, timed);
}

void load_effskin_list(SkinnedModel& model, ModelLibrary& library, std::string_view name, std::size_t slot) {
    const std::string lower = data::ascii_lower(name);
    if (!has_effskin_suffix(lower) || slot >= kPieceSlotCount) return;
    const auto array = fetch_effect_skin(library, name);
    std::vector<data::PieceEffect> flat;
    for (const EffectBundle& bundle : *array) flat.insert(flat.end(), bundle.effects.begin(), bundle.effects.end());
    if (flat.empty()) return;
    if (model.pieces[slot].filled) {
        std::string key = fmt::format("item/{}/{}", slot, lower);
        EffectSkinState state = make_state(key, 0);
        state.piece_records.emplace_back(slot, std::move(flat));
        model.effect_skins.insert_or_assign(std::move(key), std::move(state));
        reset_skin_effects(model);
        return;
    }
    AttachmentSlot& attachment = model.attachments[slot];
    if (attachment.model && attachment.link) {
        SkinnedModel& weapon = *attachment.model;
        for (std::size_t w = 0; w < kPieceSlotCount; ++w)
            if (weapon.pieces[w].filled) load_effskin_list(weapon, library, name, w);
        return;
    }
    load_effskin_set(model, library, name);
}

void reset_skin_effects(SkinnedModel& model) {
    for (auto& list : model.skin_records) list.clear();
    for (const auto& [key, state] : model.effect_skins) {
        for (const auto& [slot, records] : state.piece_records) {
            if (slot >= kPieceSlotCount) continue;
            for (std::size_t k = 0; k < records.size(); ++k)
                if (!state.disabled.contains({slot, k})) model.skin_records[slot].push_back(records[k]);
        }
    }
    ++model.skin_records_generation;
}

bool reset_effect_skin(SkinnedModel& model, std::string_view key, std::optional<std::array<float, 3>> parameters) {
    bool found = false;
    if (auto it = model.effect_skins.find(key); it != model.effect_skins.end()) {
        EffectSkinState& state = it->second;
        state.elapsed = 0;
        state.lifetime = kEffectSkinLifetime;
        state.disabled.clear();
        state.trails.clear();
        state.emitters.clear();
        if (parameters && std::ranges::all_of(*parameters, [](float v) { return std::isfinite(v); }))
            state.parameters = *parameters;
        reset_skin_effects(model);
        found = true;
    }
    for (AttachmentSlot& slot : model.attachments)
        if (slot.model && reset_effect_skin(*slot.model, key, parameters)) found = true;
    return found;
}

bool remove_effect_skin(SkinnedModel& model, std::string_view key) {
    bool found = false;
    if (auto it = model.effect_skins.find(key); it != model.effect_skins.end()) {
        model.effect_skins.erase(it);
        reset_skin_effects(model);
        found = true;
    }
    for (AttachmentSlot& slot : model.attachments)
        if (slot.model && remove_effect_skin(*slot.model, key)) found = true;
    return found;
}

std::uint32_t effect_frame_number(const SkinnedModel& model) {
    const AnimationClip* clip = model.current_clip();
    if (!clip) return 0;
    const float length = static_cast<float>(clip->frame_length == 0 ? 1 : clip->frame_length);
    const double f = std::floor(static_cast<double>(model.current_slot.time) / length);
    if (!(f > 0)) return 0;
    if (f >= static_cast<double>(std::numeric_limits<std::uint32_t>::max()))
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(f);
}

std::optional<float> fade_of_record(const data::PieceEffect& record, float elapsed) {
    if (record.kind != 10) return std::nullopt;
    const std::span<const std::uint8_t> p = record.data;
    if (record.version == 0x100) {
        const float t = std::min(elapsed, 3.0f);
        return t < 2.0f ? 1.0f : std::clamp(3.0f - t, 0.0f, 1.0f);
    }
    std::optional<std::uint32_t> flags = 0;
    std::optional<float> start, duration, floor = 0.0f;
    switch (record.version) {
    case 0x101:
        start = effect_f32(p, 0);
        duration = effect_f32(p, 4);
        break;
    case 0x102:
        if (p.size() < 20) return std::nullopt;
        flags = effect_u32(p, 0);
        start = effect_f32(p, 4);
        duration = effect_f32(p, 8);
        floor = effect_f32(p, 16);
        break;
    case 0x103:
        if (p.size() < 20) return std::nullopt;
        flags = effect_u32(p, 0);
        duration = effect_f32(p, 8);
        start = effect_f32(p, 12);
        floor = effect_f32(p, 16);
        break;
    default:
        return std::nullopt;
    }
    if (!flags || !start || !duration || !floor) return std::nullopt;
    if (record.version != 0x101 && (*flags & 1) != 0) return std::clamp(*floor, 0.0f, 1.0f);
    const float end = *start + *duration;
    const float t = std::isnan(end) ? elapsed : std::min(elapsed, end);
    if (*start > t) return 1.0f;
    const float x = *duration > 0 ? std::clamp((end - t) / *duration, 0.0f, 1.0f) : 0.0f;
    return std::clamp(*floor + (1.0f - *floor) * x, 0.0f, 1.0f);
}

std::optional<TrailDef> read_trail_record(const data::PieceEffect& record) {
    if (record.kind != 18) return std::nullopt;
    const std::span<const std::uint8_t> p = record.data;
    TrailDef d;
    std::optional<std::uint32_t> count = effect_u32(p, 4), alpha = effect_u32(p, 8), interval = effect_u32(p, 12);
    std::optional<std::uint32_t> colour, kind = 9u, sub = 0u;
    if (record.version == 0x100) {
        if (p.size() < 20) return std::nullopt;
        colour = effect_u32(p, 16);
    } else if (record.version == 0x101) {
        if (p.size() < 28) return std::nullopt;
        kind = effect_u32(p, 16);
        sub = effect_u32(p, 20);
        colour = effect_u32(p, 24);
    } else {
        return std::nullopt;
    }
    if (!count || !alpha || !interval || !colour || !kind || !sub) return std::nullopt;
    if (*count == 0 || *interval == 0) return std::nullopt;
    // The product is taken in 32 bits, as the records were written for.
    if (static_cast<std::uint32_t>(*count * *interval) > kMaxTrailSnapshots ||
        static_cast<std::uint64_t>(*count) * *interval > kMaxTrailSnapshots)
        return std::nullopt;
    d.count = *count;
    d.alpha = *alpha;
    d.interval = *interval;
    d.colour = *colour;
    d.clip_kind = *kind;
    d.clip_sub_kind = *sub;
    return d;
}

std::optional<TintDef> read_tint_record(const data::PieceEffect& record) {
    if (record.kind != 4) return std::nullopt;
    const std::span<const std::uint8_t> p = record.data;
    std::optional<float> r, g, b, end;
    if (record.version == 0x101) {
        if (p.size() < 20) return std::nullopt;
        end = effect_f32(p, 4);
        r = effect_f32(p, 8);
        g = effect_f32(p, 12);
        b = effect_f32(p, 16);
    } else if (record.version == 0x102) {
        if (p.size() < 24) return std::nullopt;
        r = effect_f32(p, 4);
        g = effect_f32(p, 8);
        b = effect_f32(p, 12);
        end = effect_f32(p, 20);
    } else {
        return std::nullopt;
    }
    if (!r || !g || !b || !end) return std::nullopt;
    return TintDef{{*r, *g, *b}, *end};
}

namespace effskin_detail {

void clear_effect_block(MeshDrawRecord& item) {
    item.fade_flag = 0;
    item.fade_alpha = 1;
    item.tint_flag = 0;
    item.overlay_mode = kOverlayNone;
}

void trail_step(AfterimageTrail& trail, const TrailDef& d, std::uint32_t frame, const MeshDrawRecord& item,
                const MeshRecordSink& out) {
    const std::uint32_t total = d.count * d.interval;
    const bool coloured = (d.colour & 0xFFFFFFu) != 0xFFFFFFu;
    const math::Vec3 colour = coloured ? math::Vec3{static_cast<float>((d.colour >> 16) & 0xFF) / 255.0f,
                                                    static_cast<float>((d.colour >> 8) & 0xFF) / 255.0f,
                                                    static_cast<float>(d.colour & 0xFF) / 255.0f}
                                       : math::Vec3{1, 1, 1};
    for (const TrailSnapshot& snap : trail.snapshots) {
        if (!snap.visible || snap.age >= total) continue;
        MeshDrawRecord& ghost = add_mesh_record_copy(out, snap.item);
        ghost.fade_flag = 0;
        ghost.tint_flag = 0;
        ghost.overlay_colour = colour;
        const float scaled = std::floor(static_cast<float>(d.alpha) * static_cast<float>(total - snap.age) /
                                        static_cast<float>(total));
        ghost.overlay_alpha = std::min(1.0f, scaled / 255.0f);
        ghost.overlay_mode = coloured ? kOverlayTinted : kOverlayWhole;
    }
    if (frame == trail.last_frame) return;
    for (TrailSnapshot& snap : trail.snapshots) ++snap.age;
    // Every snapshot ages together and new ones go last, so the expired ones are
    // the oldest, at the front. The first of them takes the new capture: its
    // vertex lists are assigned over, and a full trail captures without a heap call.
    auto& snaps = trail.snapshots;
    const auto expired = std::ranges::find_if(snaps, [&](const TrailSnapshot& s) { return s.age < total; });
    if (expired == snaps.begin()) {
        snaps.emplace_back();
    } else {
        const auto kept = expired - snaps.begin();
        std::rotate(snaps.begin(), snaps.begin() + 1, snaps.end());
        snaps.erase(snaps.begin(), snaps.begin() + (kept - 1));
    }
    TrailSnapshot& snap = snaps.back();
    snap.item = item;
    snap.age = 0;
    snap.frame = frame;
    clear_effect_block(snap.item);
    trail.last_frame = frame;
    for (TrailSnapshot& s : snaps) s.visible = (s.age + 1) % d.interval == 0 ? 1 : 0;
}

}  // namespace effskin_detail

void evaluate_effect_skins(SkinnedModel& model, std::size_t piece_slot, MeshDrawRecord& item,
                           const MeshRecordSink& afterimages) {
    if (model.effect_skins.empty()) return;
    const std::uint32_t frame = effect_frame_number(model);
    std::uint8_t fade_set = 0, tint_set = 0;
    float fade = 1;
    math::Vec3 tint;
    std::array<float, 3> params{};
    for (auto& [key, state] : model.effect_skins) {
        auto list = std::ranges::find_if(state.piece_records, [&](const auto& p) { return p.first == piece_slot; });
        if (list == state.piece_records.end()) continue;
        const std::vector<data::PieceEffect>& records = list->second;
        for (std::size_t k = 0; k < records.size(); ++k) {
            const EffectRecordId id{piece_slot, k};
            if (state.disabled.contains(id)) continue;
            const data::PieceEffect& r = records[k];
            if (r.kind == 10) {
                if (auto f = fade_of_record(r, state.elapsed)) {
                    fade_set = 1;
                    fade = *f;
                }
            } else if (r.kind == 4) {
                if (auto t = read_tint_record(r)) {
                    tint_set = 1;
                    tint = t->colour;
                    params = state.parameters;
                }
            } else if (r.kind == 18) {
                if (auto d = read_trail_record(r)) trail_step(state.trails[id], *d, frame, item, afterimages);
            }
        }
    }
    item.fade_flag = fade_set;
    if (fade_set) item.fade_alpha = fade;
    item.tint_flag = tint_set;
    if (tint_set) {
        item.tint_colour = tint;
        item.tint_params = params;
    }
}

}  // namespace vanto::skin
