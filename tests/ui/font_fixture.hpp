#pragma once
// Helpers shared by the text-engine tests: faces from hand-built fonts and a
// scoped interface-text table (the environment guard is support/env_guard.hpp).
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "data/ui_text.hpp"
#include "sfnt_builder.hpp"
#include "support/env_guard.hpp"
#include "ui/font.hpp"

namespace vanto::test {

inline ui::FacePtr make_face(const SfntSpec& spec) {
    auto face = ui::load_font_face(build_sfnt(spec));
    if (!face) return nullptr;
    return std::make_shared<const ui::FontFace>(std::move(*face));
}

// Installs exact translations for the life of the object; English afterwards.
class ScopedTranslations {
public:
    using Map = std::unordered_map<std::string, std::string>;
    explicit ScopedTranslations(std::initializer_list<Map::value_type> exact) : ScopedTranslations(Map(exact)) {}
    explicit ScopedTranslations(Map exact) {
        auto table = std::make_shared<data::UiTextTable>();
        table->exact = std::move(exact);
        data::set_ui_text_table(std::move(table));
    }
    ~ScopedTranslations() { data::set_ui_text_table(nullptr); }
    ScopedTranslations(const ScopedTranslations&) = delete;
    ScopedTranslations& operator=(const ScopedTranslations&) = delete;
};

}  // namespace vanto::test
