#pragma once
// The sample client's battlefield texts of the in-game text table: the
// refusals and results of the register and rejoin requests, the captures,
// the winners, School Wars' double points and the competition window's and
// its popups' words. ZURODIV_REGISTER_FB_QUEUED_NUM and ZURODIV_TOWER_TEXT
// are left out on purpose: the key stands in the chat line, and the towers
// take their built-in names.
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sample/sample_touch.hpp"
#include "platform/error.hpp"

namespace vanto::sample {

// Rows of gameintext.xml.
std::vector<std::pair<std::string_view, std::vector<std::string_view>>> battle_in_texts();
// The school names of default.charclass (the battlefield pages name the schools).
std::string sample_school_constants();
// The competition window's few controls, as CONTROL elements of an interface
// file: the Zurodiv Wars map, the School Wars battle group moved down, the
// School Wars ranking button and its _FLIP image, the emblems of schools 0
// and 1 and the red team's icon; the rest take their built-in places.
std::string sample_battle_controls();

// The ranking popups' controls: the class pictures of four classes and the
// Capture the Flag TOP 10's WIN picture (not LOSE, so "LOSE" shows as text);
// every other control of the popups is left out and takes its fallback.
std::vector<TouchControl> battle_popup_controls();
// Their pictures in the texture folder.
Result<void> write_sample_battle_textures(const std::filesystem::path& root);

}  // namespace vanto::sample
