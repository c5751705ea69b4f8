#include "data/fsys.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/log.hpp"
#include "support/client_root.hpp"

namespace vanto::data {
namespace {
namespace fs = std::filesystem;

std::string fsys_text_of(const std::optional<std::vector<std::uint8_t>>& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
}

TEST(ReadClientFile, FindsFileWhateverTheCaseOfEachComponent) {
    test::ClientRoot root;
    root.write("data/glogic/skill.ssf", "skills");
    EXPECT_EQ(fsys_text_of(read_client_file(root.path(), {"data", "GLOGIC", "Skill.SSF"})), "skills");
    auto resolved = resolve_path_ignore_case(root.path(), {"DATA", "glogic", "SKILL.ssf"});
    ASSERT_TRUE(resolved);
    EXPECT_EQ(*resolved, root.path() / "data" / "glogic" / "skill.ssf");  // on-disk case
}

TEST(ReadClientFile, AcceptsOwnedComponentLists) {
    test::ClientRoot root;
    root.write("Data/GUI/QuestStrTable.xml", "<x/>");
    std::vector<std::string> owned = {"data", "gui", "queststrtable.xml"};
    std::vector<std::string_view> views = {"DATA", "Gui", "QUESTSTRTABLE.XML"};
    EXPECT_EQ(fsys_text_of(read_client_file(root.path(), owned)), "<x/>");
    EXPECT_EQ(fsys_text_of(read_client_file(root.path(), views)), "<x/>");
}

TEST(ResolvePathIgnoreCase, ZeroComponentsGiveTheRootEvenWhenMissing) {
    fs::path missing = "/nonexistent/vanto/root";
    auto resolved = resolve_path_ignore_case(missing, {});
    ASSERT_TRUE(resolved);
    EXPECT_EQ(*resolved, missing);
    EXPECT_FALSE(read_client_file(missing, {}));
}

TEST(ResolvePathIgnoreCase, NonAsciiLettersMustMatchExactly) {
    test::ClientRoot root;
    root.write("\xC3\xA4pfel.txt", "a");  // small a with diaeresis
    EXPECT_FALSE(resolve_path_ignore_case(root.path(), {"\xC3\x84pfel.txt"}));  // capital
    EXPECT_TRUE(resolve_path_ignore_case(root.path(), {"\xC3\xA4PFEL.TXT"}));
}

TEST(ResolvePathIgnoreCase, FirstListedOfSeveralMatchesWins) {
    test::ClientRoot root;
    root.write("Foo", "upper first letter");
    root.write("FOO", "all upper");
    fs::path first_listed;
    for (const auto& e : fs::directory_iterator(root.path())) {
        first_listed = e.path();
        break;
    }
    auto resolved = resolve_path_ignore_case(root.path(), {"foo"});
    ASSERT_TRUE(resolved);
    EXPECT_EQ(*resolved, first_listed);
}

TEST(ResolvePathIgnoreCase, ComponentsThatAreNotOnePlainNameGiveNone) {
    test::ClientRoot root;
    root.write("data/secret.txt", "s");
    root.write("data/glogic/a.txt", "a");
    const std::vector<std::vector<std::string_view>> cases = {
        {"data", "..", "data", "secret.txt"},
        {"data/secret.txt"},
        {"data", "glogic", "..", "secret.txt"},
        {"."},
        {"data", ""},
        {"data", "/etc"},
        {"data", "glogic\\..\\secret.txt"},
        {"data", std::string_view("a.txt\0x", 7)},
        {"C:", "data"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(resolve_path_ignore_case(root.path(), c)) << (c.empty() ? "" : c.back());
        EXPECT_FALSE(read_client_file(root.path(), c));
    }
}

TEST(ReadClientFile, NoneForMissingOrFolder) {
    test::ClientRoot root;
    root.write("data/glogic/skill.ssf", "x");
    EXPECT_FALSE(read_client_file(root.path(), {"data", "glogic"}));
    EXPECT_FALSE(read_client_file(root.path(), {"data", "GLOGIC"}));
    EXPECT_FALSE(read_client_file(root.path(), {"data", "glogic", "missing.ssf"}));
    EXPECT_FALSE(read_client_file(root.path(), {"data", "glogic", "skill.ssf", "deeper"}));
    EXPECT_FALSE(read_client_file(root.path() / "no-such-root", {"data"}));
}

TEST(ReadClientFile, EmptyFileGivesEmptyBuffer) {
    test::ClientRoot root;
    root.write("Param.ini", "");
    auto bytes = read_client_file(root.path(), {"param.ini"});
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(bytes->empty());
}

TEST(WalkFolderTree, AppendsFilesDepthFirstAndKeepsWhatWasThere) {
    test::ClientRoot root;
    root.write("t/a.dds", "1");
    root.write("t/sub/b.dds", "2");
    root.write("t/sub/deeper/c.dds", "3");
    root.make_folder("t/empty");
    std::vector<fs::path> files = {"/kept"};
    walk_folder_tree(root.path() / "t", files);
    ASSERT_EQ(files.size(), 4u);
    EXPECT_EQ(files[0], "/kept");
    std::vector<fs::path> rest(files.begin() + 1, files.end());
    std::sort(rest.begin(), rest.end());
    EXPECT_EQ(rest, (std::vector<fs::path>{root.path() / "t/a.dds", root.path() / "t/sub/b.dds",
                                           root.path() / "t/sub/deeper/c.dds"}));
    // Depth first: c.dds directly follows b.dds or precedes it, never split by a.dds.
    auto pos = [&](const char* rel) { return std::find(files.begin(), files.end(), root.path() / rel) - files.begin(); };
    EXPECT_EQ(std::abs(pos("t/sub/b.dds") - pos("t/sub/deeper/c.dds")), 1);

    std::vector<fs::path> none;
    walk_folder_tree(root.path() / "missing", none);
    EXPECT_TRUE(none.empty());
}

TEST(WalkFolderTree, FolderLinkCycleEndsAndListsEachFileOnce) {
    test::ClientRoot root;
    root.write("textures/a/x.dds", "x");
    root.link("textures/a/back", "..");               // points at textures
    root.link("textures/a/self", ".");                // points at its own folder
    root.link("textures/loop1", "loop2");              // dangling two-link loop
    root.link("textures/loop2", "loop1");
    std::vector<fs::path> files;
    walk_folder_tree(root.path() / "textures", files);
    // The broken links cannot be read and are taken as files, as the walk promises.
    std::vector<fs::path> dds;
    for (const auto& f : files) {
        if (f.extension() == ".dds") dds.push_back(f);
    }
    EXPECT_EQ(dds, std::vector<fs::path>{root.path() / "textures/a/x.dds"});
    EXPECT_EQ(files.size(), 3u);
}

TEST(WalkFolderTree, FollowsLinksToFoldersOutsideTheTree) {
    test::ClientRoot root;
    root.write("shared/s.dds", "s");
    root.link("textures/linked", root.path() / "shared");
    std::vector<fs::path> files;
    walk_folder_tree(root.path() / "textures", files);
    EXPECT_EQ(files, std::vector<fs::path>{root.path() / "textures/linked/s.dds"});
}

TEST(WalkFolderTree, DeepTreeDoesNotOverflow) {
    test::ClientRoot root;
    std::string rel = "t";
    for (int i = 0; i < 200; ++i) rel += "/d";
    root.write(rel + "/leaf.dds", "x");
    std::vector<fs::path> files;
    walk_folder_tree(root.path() / "t", files);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filename(), "leaf.dds");
}

TEST(IndexTextureFolder, FirstPathInSortedOrderKeepsEachKey) {
    test::ClientRoot root;
    root.write("Textures/b/foo.png", "b");
    root.write("Textures/a/Foo.DDS", "a");
    root.write("Textures/b/tree.dds", "b");
    root.write("Textures/a/tree.dds", "a");
    root.write("Textures/a/mesh.X", "m");
    root.write("Textures/a/.hidden", "h");
    root.write("Textures/a/noext", "n");
    root.write("Textures/a/bad\xE9.dds", "latin-1 name");
    vanto::log::Capture cap(vanto::log::Level::info);
    auto index = index_texture_folder(root.path());
    EXPECT_EQ(index.root, root.path());
    const fs::path t = root.path() / "Textures";
    EXPECT_EQ(index.by_name.at("foo.dds"), t / "a/Foo.DDS");
    EXPECT_EQ(index.by_name.at("foo.png"), t / "b/foo.png");
    EXPECT_EQ(index.by_stem.at("foo"), t / "a/Foo.DDS");
    EXPECT_EQ(index.by_name.at("tree.dds"), t / "a/tree.dds");
    EXPECT_FALSE(index.by_name.contains("mesh.x"));
    EXPECT_FALSE(index.by_stem.contains("mesh"));
    EXPECT_EQ(index.by_name.at(".hidden"), t / "a/.hidden");
    EXPECT_EQ(index.by_stem.at(""), t / "a/.hidden");
    EXPECT_EQ(index.by_stem.at("noext"), t / "a/noext");
    EXPECT_EQ(index.by_name.size(), 5u);  // foo.dds foo.png tree.dds .hidden noext
    auto lines = cap.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("texture tree: 5 files") != std::string::npos; }),
              1);
    EXPECT_TRUE(cap.contains("VantoClient::fsys"));
}

TEST(IndexTextureFolder, MissingFolderGivesEmptyIndexAndLogsZero) {
    test::ClientRoot root;
    root.write("textures", "a file, not a folder");
    vanto::log::Capture cap(vanto::log::Level::info);
    auto index = index_texture_folder(root.path());
    EXPECT_TRUE(index.by_name.empty());
    EXPECT_TRUE(index.by_stem.empty());
    EXPECT_TRUE(cap.contains("texture tree: 0 files"));
    EXPECT_FALSE(find_texture_file(index, "anything.dds"));
}

struct TextureLookupCase {
    const char* what;
    std::vector<const char*> files;  // under textures/
    const char* name;
    const char* expected;  // relative to textures/, or nullptr for none
    bool is_mtf;
};

TEST(FindTextureFile, PrefersMtfTwinThenExactNameThenStem) {
    const std::vector<TextureLookupCase> cases = {
        {"mtf twin wins", {"Foo.dds", "foo.mtf"}, "FOO.DDS", "foo.mtf", true},
        {"exact name", {"foo.dds", "foo.png"}, "Foo.PNG", "foo.png", false},
        {"folder part ignored, stem fallback", {"sword.png"}, "ui/Icons/Sword.tga", "sword.png", false},
        {"backslash folder part", {"sword.png"}, "ui\\Icons\\Sword.tga", "sword.png", false},
        {"upper-case mtf through the twin", {"sword.MTF"}, "ui/Icons/Sword.tga", "sword.MTF", true},
        {"mtf asked by name", {"sky.mtf"}, "SKY.MTF", "sky.mtf", true},
        {"stem fallback finds mtf", {"a/Rock.Mtf"}, "rock", "a/Rock.Mtf", true},
        {"trailing separator: empty stem only", {".hidden", "x.dds"}, "ui/", ".hidden", false},
        {"trailing separator without empty stem", {"x.dds"}, "ui\\", nullptr, false},
        {"nothing matches", {"x.dds"}, "y.dds", nullptr, false},
        {".x files are not indexed", {"mesh.x"}, "mesh.x", nullptr, false},
    };
    for (const auto& c : cases) {
        test::ClientRoot root;
        for (const char* f : c.files) root.write(std::string("textures/") + f, "t");
        auto index = index_texture_folder(root.path());
        auto found = find_texture_file(index, c.name);
        if (!c.expected) {
            EXPECT_FALSE(found) << c.what;
            continue;
        }
        ASSERT_TRUE(found) << c.what;
        EXPECT_EQ(found->path, root.path() / "textures" / c.expected) << c.what;
        EXPECT_EQ(found->is_mtf, c.is_mtf) << c.what;
    }
}

TEST(TextureStem, CutsAtLastDot) {
    EXPECT_EQ(texture_stem("a.b.dds"), "a.b");
    EXPECT_EQ(texture_stem("noext"), "noext");
    EXPECT_EQ(texture_stem(".hidden"), "");
    EXPECT_EQ(texture_stem(""), "");
}

}  // namespace
}  // namespace vanto::data
