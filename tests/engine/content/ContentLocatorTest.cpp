/*
 * Builds a throwaway install tree on disk and checks which content directory is chosen from it.
 * The fixture's path helpers name the possible places, AddContent makes one of them valid by
 * creating its marker file, and Options describes the tree to the locator. The tests then compare
 * the chosen path, or the full error text, with those same helpers. Every fixture test starts with
 * just the fake executable in place, so it has to add the content it wants found.
 */
#include "engine/content/ContentLocator.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using engine::ContentLocator;
namespace fs = std::filesystem;

// A fake install tree:
//   <root>/prefix/bin/gearstorm                  the executable
//   <root>/prefix/share/gearstorm/content        installed content
//   <root>/prefix/bin/content                    content copied beside the binary
//   <root>/src/content                           the source tree
//   <root>/mine                                  a --content directory
class ContentLocatorTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the pattern must be a writable string and
        // holds the real path afterwards.
        std::string pattern = (fs::temp_directory_path() / "gs-locator-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // Expected paths are compared as text, so symbolic links in the temporary path are
        // resolved once here and every helper builds on the result.
        root = fs::canonical(pattern);
        fs::create_directories(root / "prefix" / "bin");
        std::ofstream(root / "prefix" / "bin" / "gearstorm") << "";
    }
    void TearDown() override {
        // The overload with an error code does not throw on a file system error during clean-up.
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    fs::path Installed() const { return root / "prefix" / "share" / "gearstorm" / "content"; }
    fs::path BesideExe() const { return root / "prefix" / "bin" / "content"; }
    fs::path SourceTree() const { return root / "src" / "content"; }
    fs::path Override() const { return root / "mine"; }

    // Creates the folders above the marker too. For "levels/levels.json" that is dir/levels, while
    // for "sounds.json" it is dir itself.
    static void AddContent(const fs::path& dir, const std::string& marker = "levels/levels.json") {
        fs::create_directories((dir / marker).parent_path());
        std::ofstream(dir / marker) << "{}";
    }

    ContentLocator::Options Options(bool withOverride = false) const {
        ContentLocator::Options options;
        options.overrideDir = withOverride ? Override().string() : "";
        options.executablePath = (root / "prefix" / "bin" / "gearstorm").string();
        options.sourceTreeDir = SourceTree().string();
        return options;
    }

    fs::path root;
};

// An override replaces the whole list instead of heading it. Places whose option is left unset
// yield no candidate, so with only a source tree given the list has one entry.
TEST_F(ContentLocatorTest, CandidatesComeInPreferenceOrder) {
    EXPECT_EQ(ContentLocator::Candidates(Options()),
              (std::vector<std::string>{Installed().string(), BesideExe().string(), SourceTree().string()}));
    EXPECT_EQ(ContentLocator::Candidates(Options(true)), (std::vector<std::string>{Override().string()}));

    ContentLocator::Options sourceOnly;
    sourceOnly.sourceTreeDir = SourceTree().string();
    EXPECT_EQ(ContentLocator::Candidates(sourceOnly), (std::vector<std::string>{SourceTree().string()}));
}

TEST_F(ContentLocatorTest, PicksTheFirstPlaceHoldingTheMarker) {
    // The values index the dirs array below, so both must keep the same order.
    enum Place { kInstalled, kBesideExe, kSourceTree, kOverride };
    struct Case {
        const char* name;
        std::vector<Place> withContent;
        std::vector<Place> emptyDirs;  // exist but lack the marker
        bool useOverride;
        Place expected;
    };
    const Case cases[] = {
        {"all present", {kInstalled, kBesideExe, kSourceTree}, {}, false, kInstalled},
        {"no install", {kBesideExe, kSourceTree}, {}, false, kBesideExe},
        {"source tree only", {kSourceTree}, {}, false, kSourceTree},
        {"empty dirs are skipped", {kSourceTree}, {kInstalled, kBesideExe}, false, kSourceTree},
        {"override wins", {kInstalled, kBesideExe, kSourceTree, kOverride}, {}, true, kOverride},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Content left from the previous case would change the choice. Under bin only the content
        // folder is removed, because the executable beside it has to stay.
        fs::remove_all(root / "prefix" / "share");
        fs::remove_all(BesideExe());
        fs::remove_all(SourceTree());
        fs::remove_all(Override());
        const fs::path dirs[] = {Installed(), BesideExe(), SourceTree(), Override()};
        for (const Place place : c.withContent) {
            AddContent(dirs[place]);
        }
        // Creates the levels folder without levels.json, so the place exists right down to the
        // marker's parent and must still be skipped.
        for (const Place place : c.emptyDirs) {
            fs::create_directories(dirs[place] / "levels");
        }
        const auto found = ContentLocator::Locate(Options(c.useOverride));
        // ASSERT ends the whole test at the first case that finds nothing, since there would be no
        // value to compare; the trace names that case.
        ASSERT_TRUE(found.ok()) << found.error().ToString();
        EXPECT_EQ(found.value(), dirs[c.expected].string());
    }
}

// The installed content would be a good match, yet the error names the override alone: a directory
// asked for by name is not quietly swapped for another.
TEST_F(ContentLocatorTest, BrokenOverrideDoesNotFallBack) {
    AddContent(Installed());
    fs::create_directories(Override());
    const auto found = ContentLocator::Locate(Options(true));
    ASSERT_FALSE(found.ok());
    EXPECT_EQ(found.error().ToString(),
              "content directory not found: no levels/levels.json in " + Override().string());
}

// SetUp creates none of the three places, so all are tried and then listed in preference order,
// separated by commas.
TEST_F(ContentLocatorTest, ErrorListsEveryPlaceLooked) {
    const auto found = ContentLocator::Locate(Options());
    ASSERT_FALSE(found.ok());
    EXPECT_EQ(found.error().ToString(), "content directory not found: no levels/levels.json in " +
                                            Installed().string() + ", " + BesideExe().string() + ", " +
                                            SourceTree().string());
}

TEST_F(ContentLocatorTest, MarkerIsAParameter) {
    AddContent(Installed());  // has levels/levels.json but not the custom marker
    // The installed place ranks higher but lacks sounds.json, so the search must pass over it and
    // reach the source tree.
    AddContent(SourceTree(), "sounds.json");
    ContentLocator::Options options = Options();
    options.marker = "sounds.json";
    const auto found = ContentLocator::Locate(options);
    ASSERT_TRUE(found.ok()) << found.error().ToString();
    EXPECT_EQ(found.value(), SourceTree().string());
}

TEST_F(ContentLocatorTest, MarkerMustBeAFile) {
    // A directory that bears the marker's name must not count, so a bare existence test would pick
    // the wrong place here.
    fs::create_directories(Installed() / "levels" / "levels.json");
    AddContent(SourceTree());
    const auto found = ContentLocator::Locate(Options());
    ASSERT_TRUE(found.ok()) << found.error().ToString();
    EXPECT_EQ(found.value(), SourceTree().string());
}

TEST_F(ContentLocatorTest, RelativeOverrideComesBackAbsolute) {
    AddContent(Override());
    const fs::path previous = fs::current_path();
    // A relative path is resolved against the working directory, which belongs to the whole
    // process.
    fs::current_path(root);
    ContentLocator::Options options;
    options.overrideDir = "mine";
    const auto found = ContentLocator::Locate(options);
    // Restored before the assertions, because a failing ASSERT returns at once and would leave the
    // process inside a folder that TearDown deletes.
    fs::current_path(previous);
    ASSERT_TRUE(found.ok()) << found.error().ToString();
    EXPECT_EQ(found.value(), Override().string());
}

TEST(ContentLocatorExeTest, CurrentExecutableIsThisProcess) {
    const std::string exe = ContentLocator::CurrentExecutablePath();
    ASSERT_FALSE(exe.empty());
    EXPECT_TRUE(fs::path(exe).is_absolute()) << exe;
    // Compares the identity of the files, not the text of the paths. The /proc link is the Linux
    // name for the running program.
    EXPECT_TRUE(fs::equivalent(exe, "/proc/self/exe")) << exe;
}

}  // namespace
