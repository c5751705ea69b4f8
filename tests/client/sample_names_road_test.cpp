// Every name the sample client's own files give — game texts the stage asks
// for, effect meshes, the textures those meshes name — is found when the
// program plays the sample: into the game and a few seconds of the field
// script, with no "not found" among the warnings. Play only reaches the
// names its frames happen to use, so the sample's names are also walked as
// a list: the texts that name sound files, every effect group of the effect
// folder with what it names, the effects and pictures the rule tables and
// game constants name, and every texture of the interface configuration;
// a name taken out of the sample's files fails the walk.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "client/frame_road.hpp"
#include "client/stage_frame.hpp"
#include "data/fsys.hpp"
#include "data/text.hpp"
#include "effect/effect_group.hpp"
#include "effect/play.hpp"
#include "game/game_state.hpp"
#include "rules/logic.hpp"
#include "platform/log.hpp"

namespace vanto::client {
namespace sample_names_road_test {

// The warnings the readers give for a name without its file or text.
constexpr std::array<std::string_view, 4> kMissing{"[GAME TEXT ERROR]", "not loaded", "not found", "missing"};

bool named_file(std::string_view name, std::string_view extension) {
    return name.size() > extension.size() &&
           data::ascii_iequals(name.substr(name.size() - extension.size()), extension);
}

class SampleNamesRoad : public FrameRoad {
protected:
    // One line ("where: name") for each name the sample's files give that is
    // not there, read from the client folder as it stands now.
    std::string absent_names() {
        namespace fs = std::filesystem;
        const fs::path root = dir.path();
        std::string absent;
        const auto note = [&](std::string_view where, std::string_view name) {
            absent += fmt::format("{}: {}\n", where, name);
        };
        const data::TextureIndex textures = data::index_texture_folder(root);
        const auto texture = [&](std::string_view where, std::string_view name) {
            // Built-in pictures ("@...") are the program's own.
            if (!name.empty() && !name.starts_with('@') && !data::find_texture_file(textures, name)) note(where, name);
        };
        // A fresh store: what the frames loaded before is read again from the folder.
        effect::EffectStore store = effect::index_effect_objects(root, &client->shell->keys);
        const auto group = [&](std::string_view where, std::string_view name) {
            if (name.empty()) return;
            const auto g = effect::load_effect_group(store, name);
            if (!g) return note(where, name);
            std::vector<std::string> pictures, meshes;
            for (const effect::EffectNode& n : g->nodes) effect::collect_effect_resources(n, pictures, meshes);
            for (const std::string& t : pictures) texture(name, t);
        };
        const auto named_group = [&](std::string_view where, std::string_view name) {
            if (named_file(name, ".egp")) group(where, name);
        };

        // The game texts that name sound files.
        for (const data::GameTextTable& table : client->shell->texts)
            for (const auto& [key, values] : table.entries)
                for (const std::string& v : values)
                    if (named_file(v, ".wav") && !data::resolve_path_ignore_case(root, {"sounds", "sfx", v})) note(key, v);
        // Every effect group of the effect folder, with its child groups,
        // meshes and pictures.
        std::vector<fs::path> files;
        data::walk_folder_tree(root / "data" / "effect", files);
        for (const fs::path& f : files)
            if (named_file(f.filename().string(), ".egp")) group("effect folder", f.filename().string());
        // The effects the game constants name.
        const rules::GameLogicData& logic = *state().logic;
        const rules::GameConstants& c = logic.constants;
        for (const std::string* name :
             {&c.pet_gen_effect, &c.pet_summon_effect, &c.complete_activity_effect, &c.ctf_flag_effect_red,
              &c.ctf_flag_effect_blue, &c.ctf_arrow_effect_red, &c.ctf_arrow_effect_blue, &c.revive_effect,
              &c.level_up_effect, &c.vehicle_effect, &c.target_marker_effect, &c.hit_effect})
            named_group("game constants", *name);
        for (const std::string& name : c.strike_effects) named_group("strike effects", name);
        for (const std::string& name : c.blow_effects) named_group("blow effects", name);
        for (const std::string& name : c.blow_body_effects) named_group("blow effects", name);
        // The skills' effects and icon sheets, the items' effects and icon sheets.
        for (const rules::SkillData& skill : logic.skills) {
            const std::string where = fmt::format("skill {}", skill.id);
            texture(where, skill.icon_sheet);
            for (const rules::SkillVisual& v : skill.effect_files) {
                named_group(where, v.base);
                for (const std::string& name : v.by_variant) named_group(where, name);
            }
            named_group(where, skill.projectile.base);
            for (const std::string& name : skill.projectile.by_variant) named_group(where, name);
        }
        for (const rules::ItemData& item : logic.items) {
            const std::string where = fmt::format("item {}", item.id);
            texture(where, item.icon_sheet);
            for (const std::string* name : {&item.strike_effect, &item.target_effect, &item.ground_effect})
                named_group(where, *name);
        }
        // What the groups' loads left unread: child groups and effect meshes.
        for (const auto& [name, g] : store.group_cache)
            if (!g) note("effect group", name);
        for (const auto& [name, m] : store.mesh_cache)
            if (!m) note("effect mesh", name);
        // The interface configuration's textures.
        for (const auto& [id, control] : *stage_frame()->loan().config) texture(id, control.texture);
        return absent;
    }
};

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

// The whole list is there.
TEST_F(SampleNamesRoad, EveryNameTheSampleFilesGiveIsThere) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    EXPECT_EQ(absent_names(), "");
}

// A name taken out of the sample's files is named by the walk: a sound file a
// text names, an effect group the game constants name, a picture an effect
// group names, a texture of the interface configuration.
TEST_F(SampleNamesRoad, ANameTakenOutOfTheSampleFailsTheWalk) {
    namespace fs = std::filesystem;
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    struct Case {
        std::vector<std::string_view> path;  // under the client folder
        std::string_view line;               // what the walk reports
    };
    const Case cases[] = {
        {{"sounds", "sfx", "duel_win.wav"}, "CONFT_WAV_END: duel_win.wav"},
        {{"data", "effect", "fire.egp"}, "game constants: fire.egp"},
        {{"textures", "fx_flame.tga"}, "fire.egp: fx_flame.tga"},
        {{"textures", "outer_panel.tga"}, ": outer_panel.tga"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto file = data::resolve_path_ignore_case(dir.path(), std::span<const std::string_view>(c.path));
        ASSERT_TRUE(file.has_value());
        const fs::path aside = file->string() + ".aside";
        fs::rename(*file, aside);
        const std::string absent = absent_names();
        fs::rename(aside, *file);
        EXPECT_NE(absent.find(c.line), std::string::npos) << absent;
    }
    EXPECT_EQ(absent_names(), "");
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
