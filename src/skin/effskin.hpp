#pragma once
// Effect skins applied to models: the library-wide registry of effect-skin
// files, their application under a key (whole model, one piece slot, or a
// caller's key, timed or lasting), and their evaluation for one drawn piece
// each frame (fade, tint and afterimage trails).
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "skin/char.hpp"
#include "skin/effskin_state.hpp"
#include "skin/library.hpp"
#include "skin/mesh_draw.hpp"

namespace vanto::skin {

inline constexpr std::string_view kEffectSkinSuffix = ".effskin";
// A trail keeps at most this many snapshots (count x interval).
inline constexpr std::uint32_t kMaxTrailSnapshots = 256;

// The registered array of the named file, read from the library's effect
// folder on first use; a missing or malformed file registers an empty array.
std::shared_ptr<const std::vector<EffectBundle>> fetch_effect_skin(ModelLibrary& library, std::string_view name);

// The whole model, with the file's piece assignment, under "item/<lower name>".
void load_effskin_set(SkinnedModel& model, ModelLibrary& library, std::string_view name);
// Every record of the file on piece slot `slot` under "item/<slot>/<lower name>";
// an empty slot hands on to the weapon model attached there, else to the
// whole-model road.
void load_effskin_list(SkinnedModel& model, ModelLibrary& library, std::string_view name, std::size_t slot);
// The file under the caller's key; timed 1 makes it expire 2 s after its last
// application. A known key is only refreshed.
void load_effskin_file(SkinnedModel& model, ModelLibrary& library, std::string_view key, std::string_view name,
                       std::uint32_t timed);

// Rebuilds the model's per-slot record lists from every state, in key order,
// leaving out disabled records.
void reset_skin_effects(SkinnedModel& model);
// Restarts the state of that key in the model and its attached models; three
// finite parameters replace the state's. False when no state has the key.
bool reset_effect_skin(SkinnedModel& model, std::string_view key,
                       std::optional<std::array<float, 3>> parameters = std::nullopt);

// Removes the state of that key from the model and its attached models; the
// record lists are rebuilt for each model that had it. False when none had it.
bool remove_effect_skin(SkinnedModel& model, std::string_view key);
// The animation frame number the trails capture by.
std::uint32_t effect_frame_number(const SkinnedModel& model);

// Sets the effect block of `item` (the piece's fresh draw item; the effect
// fields must be cleared) from the model's effect skins and appends the
// afterimage items of its trails to `afterimages`, oldest first.
void evaluate_effect_skins(SkinnedModel& model, std::size_t piece_slot, MeshDrawRecord& item,
                           const MeshRecordSink& afterimages);

// Record helpers shared by the evaluation, the animation pass and the tests.
std::optional<float> effect_f32(std::span<const std::uint8_t> payload, std::size_t at);
std::optional<std::uint32_t> effect_u32(std::span<const std::uint8_t> payload, std::size_t at);

// A type-10 fade of the given version at `elapsed`; none when the record is
// not one this reads.
std::optional<float> fade_of_record(const data::PieceEffect& record, float elapsed);

struct TrailDef {
    std::uint32_t count = 0, alpha = 0, interval = 0, colour = 0;
    std::uint32_t clip_kind = 9, clip_sub_kind = 0;
};
// A valid type-18 trail record.
std::optional<TrailDef> read_trail_record(const data::PieceEffect& record);

struct TintDef {
    math::Vec3 colour;
    float end_time = 0;
};
// A valid type-4 tint record.
std::optional<TintDef> read_tint_record(const data::PieceEffect& record);

}  // namespace vanto::skin
