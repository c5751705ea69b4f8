// Every name the sample client's own files give — game texts the stage asks
// for, effect meshes, the textures those meshes name — is found when the
// program plays the sample: into the game and a few seconds of the field
// script, with no "not found" among the warnings.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <string_view>

#include "client/frame_road.hpp"
#include "platform/log.hpp"

namespace vanto::client {
namespace sample_names_road_test {

// The warnings the readers give for a name without its file or text.
constexpr std::array<std::string_view, 4> kMissing{"[GAME TEXT ERROR]", "not loaded", "not found", "missing"};

class SampleNamesRoad : public FrameRoad {};

TEST_F(SampleNamesRoad, PlayingTheSampleFindsEveryNameItsFilesGive) {
    log::Capture cap(log::Level::warn);
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    // The own sword's sparks and the wolf's slash play within these frames.
    for (int i = 0; i < 150; ++i) redraw();
    std::string found;
    for (const std::string& line : cap.lines())
        for (std::string_view m : kMissing)
            if (line.find(m) != std::string::npos) found += line + "\n";
    EXPECT_EQ(found, "");
}

// Each plain mesh of the model folder names textures the texture folder holds
// (under either of the names the texture reader tries).
TEST_F(SampleNamesRoad, EveryMeshTextureOfTheModelFolderIsThere) {
    namespace fs = std::filesystem;
    const std::regex texture_name("TextureFilename \\{ \"([^\"]+)\"");
    std::size_t named = 0;
    std::string absent;
    for (const auto& e : fs::directory_iterator(dir.path() / "data" / "object")) {
        if (e.path().extension() != ".x") continue;
        std::ifstream in(e.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        for (auto it = std::sregex_iterator(text.begin(), text.end(), texture_name); it != std::sregex_iterator(); ++it) {
            ++named;
            const std::string name = (*it)[1];
            if (!fs::exists(dir.path() / "textures" / name)) absent += e.path().filename().string() + ": " + name + "\n";
        }
    }
    EXPECT_GT(named, 0u);
    EXPECT_EQ(absent, "");
}

}  // namespace sample_names_road_test
}  // namespace vanto::client
