#include "skin/library.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/log.hpp"
#include "skin/files.hpp"
#include "support/client_root.hpp"
#include "model_files_fixture.hpp"

namespace vanto::skin {
namespace model_library_test {

using test::ClientRoot;

std::vector<std::uint8_t> bytes_of(std::string_view s) { return {s.begin(), s.end()}; }

TEST(ModelLibrary, IndexesTheSkinTreeByNameAndStemFirstInPathOrder) {
    ClientRoot root;
    const auto men_body = root.write("Data/SKIN/Men/Body.X", "men");
    root.write("Data/SKIN/body.x", "top");
    const auto legs_x = root.write("Data/SKIN/legs.x", "x");
    const auto legs_mxf = root.write("Data/SKIN/legs.mxf", "mxf");
    const auto readme = root.write("Data/SKIN/readme", "r");
    const auto hidden = root.write("Data/SKIN/.hidden", "h");
    root.write("Data/SKIN/bad\xff.x", "not utf-8");
    root.make_folder("Data/SkinObject");

    log::Capture capture(log::Level::info);
    const ModelLibrary library = index_skin_folders(root.path(), test::model_test_keys());
    const auto& skin = library.skin_index;
    EXPECT_EQ(skin.by_name.at("body.x"), men_body);
    EXPECT_EQ(skin.by_stem.at("body"), men_body);
    EXPECT_EQ(skin.by_name.at("legs.x"), legs_x);
    EXPECT_EQ(skin.by_name.at("legs.mxf"), legs_mxf);
    EXPECT_EQ(skin.by_stem.at("legs"), legs_mxf);  // "legs.mxf" sorts before "legs.x"
    EXPECT_EQ(skin.by_stem.at("readme"), readme);
    EXPECT_EQ(skin.by_stem.at(""), hidden);
    EXPECT_EQ(skin.by_name.size(), 5u);
    for (const auto& [key, path] : skin.by_stem) EXPECT_EQ(path.filename().native().find('\xff'), std::string::npos);
    for (const auto& [key, path] : skin.by_name) EXPECT_EQ(key.find('\xff'), std::string::npos);
    EXPECT_TRUE(library.skeleton_index.by_name.empty());
    EXPECT_TRUE(library.skin_object_folder.has_value());
    EXPECT_FALSE(library.animation_folder.has_value());
    EXPECT_TRUE(capture.contains("skin tree 5 files, skeleton tree 0 files"));
}

TEST(ModelLibrary, LibraryCarriesNoCipherKeys) {
    ClientRoot root;
    const ModelLibrary library = index_skin_folders(root.path(), test::model_test_keys());
    for (const auto& key : library.keys.aes_keys) EXPECT_FALSE(key.has_value());
    EXPECT_TRUE(library.keys.encode_tables[14].has_value());
    EXPECT_TRUE(mxf_keys_from(library.keys).has_value());
    EXPECT_TRUE(library.skin_index.by_name.empty());
}

struct MxfCase {
    std::string label;
    std::vector<std::uint8_t> file;
    std::optional<std::vector<std::uint8_t>> expected;
    std::string logged;  // after "<path>: "
};

TEST(ModelLibrary, MeshContainersOpenOrAreRefusedWithTheirPath) {
    const auto keys = test::model_test_keys();
    const MxfKeys mxf = *mxf_keys_from(keys);
    const auto mesh = bytes_of("xof 0303txt 0032\nMesh {}\n");
    std::vector<std::uint8_t> one_short = scramble_mxf(mesh, mxf);
    one_short[4] = static_cast<std::uint8_t>(one_short[4] - 1);
    std::vector<std::uint8_t> plain_256 = {0, 1, 0, 0, 5, 0, 0, 0, 9, 9, 9, 9, 1, 2};
    const std::vector<MxfCase> cases = {
        {"empty", scramble_mxf({}, mxf), std::vector<std::uint8_t>{}, ""},
        {"short", std::vector<std::uint8_t>(11, 0), std::nullopt, "mxf: short"},
        {"oneshort", one_short, std::nullopt, "mxf: bad header"},
        {"reserved", scramble_mxf(mesh, mxf, 0xDEADBEEF), mesh, ""},
    };
    ClientRoot root;
    for (const auto& c : cases) root.write("data/skin/" + c.label + ".MXF", c.file);
    root.write("data/skin/plain.x", plain_256);
    const ModelLibrary library = index_skin_folders(root.path(), keys);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        log::Capture capture(log::Level::warn);
        // The mesh is asked for by its .x name; the container of that stem is found.
        auto got = read_mesh_file(library.skin_index, "Meshes\\" + c.label + ".x", library.keys);
        EXPECT_EQ(got, c.expected);
        if (!c.logged.empty()) {
            const std::string path = library.skin_index.by_name.at(c.label + ".mxf").string();
            EXPECT_TRUE(capture.contains(path + ": " + c.logged)) << testing::PrintToString(capture.lines());
        } else {
            EXPECT_TRUE(capture.lines().empty());
        }
    }
    // A plain mesh that happens to begin with the container's version comes back as stored.
    EXPECT_EQ(read_mesh_file(library.skin_index, "PLAIN.X", library.keys), plain_256);
    EXPECT_EQ(read_mesh_file(library.skin_index, "missing.x", library.keys), std::nullopt);
}

TEST(ModelLibrary, MeshNamesFallBackToAnyFileOfTheirStem) {
    const auto keys = test::model_test_keys();
    const MxfKeys mxf = *mxf_keys_from(keys);
    const auto mesh = bytes_of("xof 0303txt 0032\nMesh {}\n");
    ClientRoot root;
    root.write("data/skin/blade.msh", mesh);
    root.write("data/skin/Shield.MXF", scramble_mxf(mesh, mxf));
    const ModelLibrary library = index_skin_folders(root.path(), keys);
    struct Case {
        std::string name;
        bool found;
    };
    const std::vector<Case> cases = {
        {"blade.x", true},          // neither blade.mxf nor blade.x: the stem finds blade.msh, read as stored
        {"fx/BLADE.X", true},       // folders and case do not matter
        {"shield.y", true},         // the stem finds the container, which is opened
        {"blad.x", false},          // a stem must match whole
        {"blade.x.bak", false},     // the stem of this name is "blade.x"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto got = read_mesh_file(library.skin_index, c.name, library.keys);
        EXPECT_EQ(got.has_value(), c.found);
        if (got) {
            EXPECT_EQ(*got, mesh);
        }
    }
}

TEST(ModelLibrary, ContainerWithoutConfiguredConstantsSaysWhatIsMissing) {
    auto keys = test::model_test_keys();
    const MxfKeys mxf = *mxf_keys_from(keys);
    keys.extra.erase("mxf.xor");
    ClientRoot root;
    root.write("data/skin/sword.mxf", scramble_mxf(bytes_of("mesh"), mxf));
    const ModelLibrary library = index_skin_folders(root.path(), keys);
    log::Capture capture(log::Level::warn);
    EXPECT_EQ(read_mesh_file(library.skin_index, "sword.x", library.keys), std::nullopt);
    EXPECT_TRUE(capture.contains("sword.mxf: mesh container constant [mxf] xor is not configured (vanto_keys.ini)"))
        << testing::PrintToString(capture.lines());
}

TEST(ModelLibrary, ModelFileNamesAreOnePlainComponentInsideTheirFolder) {
    ClientRoot root;
    root.write("data/skinobject/Warrior.CHF", "inside");
    root.write("data/secret.chf", "outside");
    const ModelLibrary library = index_skin_folders(root.path(), test::model_test_keys());
    EXPECT_EQ(read_model_file(library.skin_object_folder, "warrior.chf"), bytes_of("inside"));
    for (std::string_view name : {"../secret.chf", "sub/warrior.chf", "/etc/passwd", "..\\secret.chf"}) {
        log::Capture capture(log::Level::warn);
        EXPECT_EQ(read_model_file(library.skin_object_folder, name), std::nullopt) << name;
        EXPECT_EQ(capture.lines().size(), 1u) << name;
        EXPECT_TRUE(capture.contains(std::string("model file name refused: ") + std::string(name)));
    }
    EXPECT_EQ(read_model_file(library.animation_folder, "warrior.chf"), std::nullopt);
}

}  // namespace model_library_test
}  // namespace vanto::skin
