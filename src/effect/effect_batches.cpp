#include "effect/effect_batches.hpp"

namespace vanto::effect {

namespace effect_batches_detail {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = lower(c);
    return out;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // Names mostly come as they were stored (lower case): one compare of the bytes.
    if (a == b) return true;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

}  // namespace effect_batches_detail

void push_effect_batch(EffectBatchList& list, std::string_view texture, std::optional<std::string_view> alternate,
                       std::uint8_t blend_mode, float colour_factor, std::uint8_t alpha_reference,
                       std::int8_t border_flag, std::uint8_t two_sided_flag, std::uint8_t extra_flag) {
    using namespace effect_batches_detail;
    const auto count = static_cast<std::uint32_t>(list.vertices.size());
    if (!list.batches.empty()) {
        const EffectBatch& last = list.batches.back();
        // The numbers first: the names are compared only when they all agree.
        if (last.first_vertex + last.vertex_count == count && last.blend_mode == blend_mode &&
            last.colour_factor == colour_factor && last.border_flag == border_flag &&
            last.two_sided_flag == two_sided_flag && last.extra_flag == extra_flag &&
            last.alpha_reference == alpha_reference && equal_ignoring_case(last.texture, texture) &&
            last.alternate_texture.has_value() == alternate.has_value() &&
            (!alternate || equal_ignoring_case(*last.alternate_texture, *alternate)))
            return;
    }
    EffectBatch b;
    b.texture = lowered(texture);
    if (alternate) b.alternate_texture = lowered(*alternate);
    b.first_vertex = count;
    b.colour_factor = colour_factor;
    b.border_flag = border_flag;
    b.two_sided_flag = two_sided_flag;
    b.blend_mode = blend_mode;
    b.alpha_reference = alpha_reference;
    b.extra_flag = extra_flag;
    list.batches.push_back(std::move(b));
}

void push_effect_quad_tested(EffectBatchList& list, std::string_view texture, std::uint8_t blend_mode,
                             float colour_factor, const math::Vec3 (&corners)[4], const math::Vec2 (&uvs)[4],
                             PackedColour colour, std::int8_t border_flag) {
    push_effect_batch(list, texture, std::nullopt, blend_mode, colour_factor, 1, border_flag, 1, 0);
    const std::uint8_t rgba[4] = {static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
                                  static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(colour >> 24)};
    append_effect_quad(list, corners, uvs, rgba);
}

}  // namespace vanto::effect
