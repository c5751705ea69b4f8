#pragma once
// A small interface configuration and word table for the outer pages, and a
// stage built from them in demo mode (nothing goes on the wire).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lobby/outer_stage.hpp"
#include "support/lent_stage.hpp"
#include "ui/cfg.hpp"

namespace vanto::test {

struct CfgRow {
    std::string_view id;
    float x, y, w, h;
    std::uint16_t flags = ui::ALIGN_TOP;
    std::string_view texture = {};
};

// The layouts of the test configuration.
ui::UiConfig outer_test_config();
// The word and in-game tables of the test texts.
data::GameTextTable outer_test_words();

struct StageOptions {
    bool with_config = true;
    bool register_enabled = true;
    bool save_id = false;
    std::uint16_t width = 800, height = 600;
};

// A fresh stage with an empty tree, the fonts, the configuration, the texts and
// a demo-mode session; not yet built.
test::StagePtr make_outer_stage(const StageOptions& options = {});
// The same, built.
test::StagePtr built_outer_stage(const StageOptions& options = {});

// The ids of a drawing list, in order.
std::vector<std::uint32_t> page_ids(const std::vector<lobby::OuterPage>& list);
// The first node of the tree configured from `id`, or none.
std::optional<std::size_t> node_by_id(const lobby::OuterStage& stage, std::string_view id);
// The first child of `parent` with that numeric id.
std::optional<std::size_t> child_by_number(const lobby::OuterStage& stage, std::size_t parent, std::uint32_t number);
// The whole text of a text box.
std::string box_text(const lobby::OuterStage& stage, std::size_t node);

}  // namespace vanto::test
