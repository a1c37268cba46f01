// The arrows between the layers point one way. The engine (src/platform/) includes nothing of the game;
// the build compiles it with only src/platform/ in sight, and this also catches a relative path that
// climbs out of it, and a header no engine source includes. The behaviours include no scene building,
// art or entry point: they know the scenes by name only (progress/SceneNames.h).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kSource = fs::path(SIDEKICK_SOURCE_DIR) / "src";

// Calls `check(path, line, where)` with every include of the files in `folder` (and in its subfolders unless
// `withSubfolders` is false): the path included, the whole line, and the file and line number. Returns the
// number of files read.
template <class Check>
int forEachInclude(const fs::path& folder, bool withSubfolders, Check&& check) {
    const std::regex include(R"re(^\s*#\s*include\s*["<]([^">]*)[">])re");
    int files = 0;
    for (auto entry = fs::recursive_directory_iterator(folder); entry != fs::recursive_directory_iterator(); ++entry) {
        if (!withSubfolders && entry->is_directory()) entry.disable_recursion_pending();
        if (!entry->is_regular_file()) continue;
        ++files;
        std::ifstream in(entry->path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch found;
            if (std::regex_search(line, found, include))
                check(found[1].str(), line, entry->path().string() + ":" + std::to_string(number) + ": " + line);
        }
    }
    return files;
}

// Fails every include, in the files under `folder`, of a path that starts with one of `forbidden`, that
// climbs up with "..", or (when `allowedOnly` is given) a quoted one that starts with none of
// `allowedOnly`. Returns the number of files read.
int expectOnlyIncludes(const fs::path& folder, const std::vector<std::string>& forbidden,
                       const std::vector<std::string>& allowedOnly = {}) {
    const auto check = [&](const std::string& path, const std::string& line, const std::string& where) {
        EXPECT_EQ(path.find(".."), std::string::npos) << where;
        for (const std::string& prefix : forbidden) EXPECT_NE(path.rfind(prefix, 0), 0u) << where;
        if (!allowedOnly.empty() && line.find('"') != std::string::npos) {
            bool allowed = false;
            for (const std::string& prefix : allowedOnly) allowed = allowed || path.rfind(prefix, 0) == 0;
            EXPECT_TRUE(allowed) << where;
        }
    };
    return forEachInclude(folder, true, check);
}

// The game's folders: everything under src/ but platform/.
std::vector<std::string> gameFolders() {
    std::vector<std::string> folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(kSource))
        if (entry.is_directory() && entry.path().filename() != "platform")
            folders.push_back(entry.path().filename().string() + "/");
    return folders;
}

}  // namespace

TEST(LayerTest, TheEngineIncludesNoGameHeader) {
    ASSERT_FALSE(gameFolders().empty());
    EXPECT_GT(expectOnlyIncludes(kSource / "platform", gameFolders(), {"platform/"}), 20);
}

// The engine's own folders are layered: each includes only itself and the folders before it here. The store,
// the sound and the drawing libraries know no scene; the scene engine sits on them; the window and the web
// page's front end sit on top.
TEST(LayerTest, TheEnginesFoldersIncludeOnlyTheLayersBelowThem) {
    const std::vector<std::string> layers = {"services", "sound", "drawing", "core", "desktop", "web"};
    std::vector<std::string> listed;
    for (const fs::directory_entry& entry : fs::directory_iterator(kSource / "platform")) {
        EXPECT_TRUE(entry.is_directory()) << entry.path() << ": an engine file belongs in one of the layers";
        if (entry.is_directory()) listed.push_back(entry.path().filename().string());
    }
    std::sort(listed.begin(), listed.end());
    std::vector<std::string> expected = layers;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
    for (std::size_t i = 0; i < layers.size(); ++i) {
        SCOPED_TRACE(layers[i]);
        std::vector<std::string> above;
        for (std::size_t j = i + 1; j < layers.size(); ++j) above.push_back("platform/" + layers[j] + "/");
        EXPECT_GT(expectOnlyIncludes(kSource / "platform" / layers[i], above), 0);
    }
}

TEST(LayerTest, BehavioursKnowScenesOnlyByName) {
    for (const char* folder : {"progress", "match", "fighters", "menus", "presentation"}) {
        SCOPED_TRACE(folder);
        expectOnlyIncludes(kSource / folder, {"scenes/", "content/", "app/"});
    }
}

// The game's folders are layered too, so that no two of them include each other, directly or round a loop:
// each includes only itself and the folders before it here. The fight's model and its contracts (match/)
// know no fighter: the enemies, the fighter and the thrown weapons reach each other through them, and the
// enemies know nothing of the player's fighter. The builders both scenes use (scenes/shared/) know neither
// scene; the scene list (scenes/) and the entry points sit on top.
TEST(LayerTest, TheGamesFoldersIncludeOnlyTheFoldersBelowThem) {
    const std::vector<std::string> layers = {
        "progress",        "match",          "content",    "presentation", "fighters/opponents", "fighters/player",
        "menus",           "menus/settings", "menus/main", "menus/level",  "scenes/shared",      "scenes/level100",
        "scenes/mainmenu", "scenes",         "app",        "app/web"};
    std::vector<std::string> listed;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kSource)) {
        const std::string folder = fs::relative(entry.path(), kSource).generic_string();
        if (entry.is_directory() && folder.rfind("platform", 0) != 0 && folder != "fighters") listed.push_back(folder);
    }
    std::sort(listed.begin(), listed.end());
    std::vector<std::string> expected = layers;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected) << "a new folder of the game takes its place in the layers";

    for (std::size_t i = 0; i < layers.size(); ++i) {
        const auto above = layers.begin() + static_cast<std::ptrdiff_t>(i) + 1;
        // A quoted include from a folder above this one fails.
        const auto check = [&](const std::string& path, const std::string& line, const std::string& where) {
            const std::size_t slash = path.rfind('/');
            if (line.find('"') == std::string::npos || slash == std::string::npos) return;
            const std::string folder = path.substr(0, slash);
            EXPECT_TRUE(std::find(above, layers.end(), folder) == layers.end())
                << where << " (" << layers[i] << " is below " << folder << ")";
        };
        const int files = forEachInclude(kSource / layers[i], false, check);
        EXPECT_GT(files, 0) << layers[i];
    }
}
