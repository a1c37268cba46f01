// The menus in the window's software drawing: while a menu comes up, each frame is drawn only where it
// changed (the breathing controls, falling snow, the breathing fighters) and shows exactly what drawing it
// whole shows; once its controls, a winner behind them, the main menu's fighters, the advertisement's
// fighter and the street's snow have come to rest, a menu left alone draws nothing at all.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "GameHarness.h"
#include "KeptFrame.h"
#include "platform/desktop/OffscreenFrame.h"

namespace {

struct Case {
    const char* name;  ///< the test's name in the list
    const char* menu;
    const char* script;
};

// clang-format off
const Case kCases[] = {
    {"SurviveDefeatInTheSnow", "a lost survive fight's defeat menu in the snow",
     "set mode \"Survive\"\nscene Level100\nuntil active defeatPanel true 120"},
    {"StoryVictoryOnAStillStreet", "a won story zone's victory menu on a still street",
     "set mode \"Story\"\nset level 1\nset zone 1\nscene Level100\nbot on\nuntil active victoryPanel true 120\nbot off"},
    {"MainMenuOpening", "the main menu, its fighters breathing as it opens", "set coins 20\nframes 2"},
    {"StoryDefeatUnderTheSurviveCard",
     "a lost story fight's defeat menu under the advertisement's snowy street (the survive card)",
     "ads fill 0\nset mode \"Story\"\nset level 1\nset zone 1\nscene Level100\nuntil active defeatPanel true 120\n"
     "until active adOverlay true 5\nexpect text adTitle \"TRY SURVIVE MODE\""},
    {"SurviveDefeatUnderTheKickingFighter", "a lost survive fight's defeat menu under the advertisement's kicking fighter",
     "ads fill 0\nset mode \"Survive\"\nscene Level100\nuntil active defeatPanel true 120\nuntil active adOverlay true 5"},
    {"StoryDefeatOnAStillStreet", "a lost story fight's defeat menu on a still street",
     "set mode \"Story\"\nset level 1\nset zone 1\nscene Level100\nuntil active defeatPanel true 120"},
};
// clang-format on

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// One menu a test, so the runs go side by side.
class MenuRedrawTest : public GameHarness, public ::testing::WithParamInterface<Case> {};

TEST_P(MenuRedrawTest, AMenuAtRestIsDrawnOnlyWhereItMovesAndLooksAsDrawnWhole) {
    if (!std::filesystem::exists(platform::TextCache::resolveFontPath({})))
        GTEST_SKIP() << "no font at " << platform::TextCache::resolveFontPath({});
    const Case& c = GetParam();
    SCOPED_TRACE(c.menu);
    start(1, 1280, 720);
    platform::OffscreenFrame whole;  // opens the text library too
    std::string error;
    ASSERT_TRUE(whole.open(engine->screenWidth(), engine->screenHeight(), {}, error)) << error;
    sidekick_test::KeptFrame kept(engine->screenWidth(), engine->screenHeight(), true);
    ASSERT_TRUE(kept.loadFont(error)) << error;
    run(c.script);
    auto drawAndCompare = [&](int frames, int compareEvery) {
        for (int frame = 0; frame < frames; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            harness->step();
            kept.draw(*engine);
            if (frame % compareEvery != 0) continue;
            whole.render(*engine);
            ASSERT_EQ(kept.differingFrom(whole), 0);
        }
    };
    // The menu opening: much of it moves.
    drawAndCompare(90, 6);
    // At rest, some seconds on (the frames between are not drawn: the window skips none, but what it
    // draws is measured against the last frame drawn, whatever came between).
    harness->wait(6.0);
    drawAndCompare(1, 1);  // all that changed over the wait
    long long largest = 0;
    for (int frame = 0; frame < 40; ++frame) {
        drawAndCompare(1, 1);
        largest = std::max(largest, kept.drawnPixels());
    }
    // Once the buttons, a winner, the advertisement's fighter and the snow have come to rest.
    EXPECT_EQ(largest, 0) << "a menu at rest draws nothing";
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuRedrawTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
