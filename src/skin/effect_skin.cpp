#include "skin/effect_skin.hpp"

#include <string>
#include <utility>

#include "data/text.hpp"
#include "skin/subrec_model.hpp"

namespace vanto::skin {

namespace effect_skin_detail {

bool has_array_suffix(std::string_view name) {
    constexpr std::string_view kSuffix = ".effskin_a";
    const std::string lower = data::ascii_lower(name);
    return lower.size() >= 10 && lower.ends_with(kSuffix);
}

}  // namespace effect_skin_detail

Result<EffectBundle> read_effect_bundle(data::SerialFile& file) {
    VANTO_TRY(kind, file.read_u32());
    VANTO_TRY(count, file.read_u32());
    if (kind > kMaxEffectBundleKind || count > kMaxEffectBundleBlobs) return fail("invalid effect bundle");
    EffectBundle bundle;
    bundle.bundle_kind = kind;
    for (std::uint32_t i = 0; i < count; ++i) {
        VANTO_TRY(length, file.read_u32());
        VANTO_TRY(blob, file.read_bytes(length));
        // The blob is one effect block of a piece; a count of one in front of it
        // lets the piece reader take it as it stands.
        data::SerialFile inner;
        inner.name = "effect";
        inner.encode_type = data::EncodeType::None;
        inner.position = 0;
        inner.data.reserve(blob.size() + 4);
        inner.data = {1, 0, 0, 0};
        inner.data.insert(inner.data.end(), blob.begin(), blob.end());
        PieceFile piece;
        VANTO_CHECK(read_cps_body(inner, piece));
        for (auto& e : piece.records) bundle.effects.push_back(std::move(e));
    }
    return bundle;
}

Result<std::vector<EffectBundle>> read_effect_skin_array(std::vector<std::uint8_t> bytes, std::string_view name, const data::DataKeys& keys) {
    VANTO_TRY(file, data::open_serial_file(std::move(bytes), name, keys));
    std::vector<EffectBundle> bundles;
    if (!effect_skin_detail::has_array_suffix(name)) {
        VANTO_TRY(bundle, read_effect_bundle(file));
        bundles.push_back(std::move(bundle));
        return bundles;
    }
    VANTO_TRY(slots, file.read_u32());
    if (slots > kMaxEffectArraySlots) return fail("invalid effect array");
    for (std::uint32_t i = 0; i < slots; ++i) {
        VANTO_TRY(present, file.read_u32());
        if (present == 0) continue;
        VANTO_TRY(bundle, read_effect_bundle(file));
        bundles.push_back(std::move(bundle));
    }
    return bundles;
}

}  // namespace vanto::skin
