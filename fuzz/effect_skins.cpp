// Arbitrary effect-skin bytes registered in the model library and applied to
// the sample character, then a few frames of animation, evaluation, particles
// and draw items on both skinning roads. The first byte picks the slot road.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/keys.hpp"
#include "fuzz_support.hpp"
#include "platform/log.hpp"
#include "sample/sample_client.hpp"
#include "sample/sample_model.hpp"
#include "skin/anim.hpp"
#include "skin/char.hpp"
#include "skin/effskin.hpp"
#include "skin/library.hpp"
#include "skin/particles.hpp"
#include "skin/update.hpp"

namespace vanto::fuzz_effect_skins {

namespace {

using namespace vanto;

skin::ModelLibrary& sample_library() {
    static skin::ModelLibrary* library = [] {
        log::install(log::Filter{log::Level::off, {}}, log::ColourStyle::never);
        static const fuzz::ScratchFolder folder("vanto-fuzz-effskin");
        const std::filesystem::path& root = folder.path();
        if (!sample::write_sample_client(root)) std::abort();
        auto keys = data::load_data_keys(root);
        if (!keys) std::abort();
        auto* lib = new skin::ModelLibrary(skin::index_skin_folders(root, *keys));
        std::error_code ec;
        std::filesystem::remove_all(root / "data" / "effect", ec);  // only the registered bytes count
        return lib;
    }();
    return *library;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    skin::ModelLibrary& library = sample_library();
    if (size == 0) return 0;
    const std::uint8_t road = bytes[0];
    const bool array = road & 0x80;
    const std::string name = array ? "fuzz.effskin_a" : "fuzz.effskin";
    auto parsed = skin::read_effect_skin_array(std::vector<std::uint8_t>(bytes + 1, bytes + size), name,
                                               fuzz::quiet_with_sample_keys());
    if (!parsed) return 0;
    library.effect_skins.insert_or_assign(name, std::make_shared<const std::vector<skin::EffectBundle>>(*parsed));
    auto model = skin::load_chf_character(library, sample::kSampleMaleChf);
    if (!model) std::abort();
    // Array files are refused by the loaders; their bundles go in under a skill key.
    if (array) {
        skin::load_effskin_file(*model, library, "skill/fuzz", name, road & 1);
        library.effect_skins.insert_or_assign("fuzz.effskin", library.effect_skins.at(name));
    }
    switch (road % 3) {
    case 0: skin::load_effskin_set(*model, library, "fuzz.effskin"); break;
    case 1: skin::load_effskin_list(*model, library, "fuzz.effskin", (road >> 2) % 27); break;
    default: skin::load_effskin_file(*model, library, "skill/fuzz", "fuzz.effskin", 1); break;
    }
    model->battle_stance = (road >> 4) & 1;
    volatile std::size_t sink = 0;
    for (int frame = 0; frame < 4; ++frame) {
        skin::advance_character_animation(*model, 0.3f);
        skin::take_fired_events(*model);
        const auto items = skin::update_character_model(*model, math::Mat4::identity(), frame % 2 == 0);
        const auto particles = skin::collect_particle_draw_items(*model, "fx");
        sink = sink + items.size() + particles.size();
    }
    skin::reset_effect_skin(*model, "skill/fuzz", std::array<float, 3>{0.5f, 0.5f, 0.5f});
    return 0;
}

}  // namespace vanto::fuzz_effect_skins
