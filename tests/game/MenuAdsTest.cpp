// The main menu's challenges and rewarded coins, and the start-up of the advertising and analytics
// services, through the real scene and the house advertisements.

#include <algorithm>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "match/Spawner.h"
#include "menus/main/MenuManager.h"

using match::Spawner;
using menus::MenuManager;

namespace {

using Strings = std::vector<std::string>;

// Each test drives the real menu with harness script lines, then reads panel states, stored values
// and the trace. To judge one step alone, a test takes mark() before it and passes that to since()
// afterwards.
class MenuAdsTest : public GameHarness {
protected:
    // The game opens on the main menu; advertisements load at once unless `fill` says otherwise.
    void open(const char* fill = "0") {
        // The fill is set before the first frame is stepped. The function returns void because the
        // ASSERT_ macros leave it with a bare return.
        run(std::string("ads fill ") + fill + "\nframes 1");
        ASSERT_EQ(value("scene"), "MainMenu");
        ASSERT_NE(menu(), nullptr);
        run("frames 1");
    }
    // Looked up at each call, not kept, so a test that leaves the menu and comes back holds no old
    // pointer.
    MenuManager* menu() { return find<MenuManager>(); }
    std::string is(std::string_view name) { return value("active " + std::string(name)); }
    // The count of lines so far is also the index of the next one, so since(mark(), ...) sees only
    // what is traced later.
    std::size_t mark() const { return trace.lines().size(); }
    // "KIND DETAIL" of every trace line from `from` on whose kind is one of `kinds`.
    Strings since(std::size_t from, std::initializer_list<std::string_view> kinds) const {
        Strings found;
        const auto& lines = trace.lines();
        for (std::size_t i = from; i < lines.size(); ++i) {
            // A trace line starts with its frame number, which is dropped so that expectations do
            // not depend on timing: "12 ad rewarded 1 load" becomes "ad rewarded 1 load", of kind
            // "ad".
            const std::string rest = lines[i].substr(lines[i].find(' ') + 1);
            const std::string kind = rest.substr(0, rest.find(' '));
            // The whole word must match, so asking for "analytics" does not bring in
            // "analytics-check" lines.
            if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end()) found.push_back(rest);
        }
        return found;
    }
    static bool has(const Strings& lines, std::string_view line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Closing before the countdown shows its reward text earns nothing, so the close is pressed
    // only after that text appears.
    void watchToTheEnd() { run("until text AdCountdown \"Reward earned!\" 6\npress AdClose\nframes 2"); }
};

TEST_F(MenuAdsTest, StartUpOrderOfEveryVisit) {
    open();
    const Strings expected{"ad initialize",
                           "ad rewarded 1 create sidekick-menu-rewarded",
                           "ad rewarded 1 load",
                           "analytics-check start",
                           "analytics-check Available",
                           "ad initialize complete",
                           "ad rewarded 1 loaded"};
    // The lists are compared whole, so an extra, missing or swapped line fails too. The first load
    // is asked for before the advertising service reports that it is complete.
    EXPECT_EQ(since(0, {"ad", "analytics-check"}), expected);
    EXPECT_NE(menu()->app, nullptr);
    EXPECT_TRUE(since(0, {"log"}).empty());

    // Back from a fight: the services start again.
    run("press SurviveModeStart\nwait 0.9\npress ChooseLevelMenuStart\nwait 0.9\npress PlayGame\nuntil scene Level100 "
        "1");
    // Taken once the fight is on, so the first visit's start-up lines cannot pass for the
    // second's.
    const std::size_t before = mark();
    run("scene MainMenu\nframes 2");
    const Strings again = since(before, {"ad", "analytics-check"});
    // Guards the indexing below, which reads up to position 3. As on the first visit, the
    // analytics check comes fourth, after initialize, create and load.
    ASSERT_GE(again.size(), 5u);
    EXPECT_EQ(again[0], "ad initialize");
    EXPECT_EQ(again[3], "analytics-check start");
}

TEST_F(MenuAdsTest, AnUnwritableAnalyticsFileLogsTheErrorAndTheGameGoesOn) {
    // A folder in the file's place stops anyone, root included, from appending to it.
    std::filesystem::create_directories(folder / "analytics.jsonl");
    // The folder has to be there before the menu opens, since the analytics check runs in the
    // opening frames.
    open();
    EXPECT_EQ(since(0, {"log"}), (Strings{"log Could not resolve all analytics dependencies: UnavailableInvalid"}));
    EXPECT_EQ(menu()->app, nullptr);
    run("press SurviveModeStart\nwait 0.9\npress ChooseLevelMenuStart\nwait 0.9\npress PlayGame\nuntil scene Level100 "
        "1");
    EXPECT_EQ(value("scene"), "Level100");
}

TEST_F(MenuAdsTest, NoCoinRecordNoChallengeOffer) {
    open();
    // The offer needs a coin record to exist, whatever its amount: a missing one gives no offer
    // here, while a stored 0 is enough in the tests below.
    ASSERT_EQ(value("store coins"), "(none)");
    run("press SurviveModeStart\nwait 0.9");
    EXPECT_EQ(is("choosePlyerMenu"), "true");
    EXPECT_EQ(is("challengeMenu"), "false");
    EXPECT_FALSE(has(since(0, {"analytics"}), "analytics challenges_show"));
}

TEST_F(MenuAdsTest, NoLoadedAdvertisementNoChallengeOffer) {
    // With the coin record in place, the advertisement that never loads is the only thing left to
    // hold the offer back.
    engine->store().setInt("coins", 0);
    open("never");
    run("press StoryModeStart\nwait 0.9\npress ChooseLevelMenuStart\nwait 0.9");
    EXPECT_EQ(is("chooseLevel"), "true");
    EXPECT_EQ(is("challengeMenu"), "false");
}

TEST_F(MenuAdsTest, OfferedOverTheFighterMenuAndTheLevelChooserAndClosedBackThere) {
    struct Case {
        const char* path;
        const char* over;
    };
    for (const Case& c :
         {Case{"press SurviveModeStart\nwait 0.9", "choosePlyerMenu"},
          Case{"press StoryModeStart\nwait 0.9\npress ChooseLevelMenuStart\nwait 0.9", "chooseLevel"}}) {
        // Each pass starts the game afresh, so the second case does not inherit the first one's
        // open panels; the coins are therefore set after it.
        start(1);
        engine->store().setInt("coins", 0);
        open();
        std::size_t before = mark();
        run(c.path);
        EXPECT_EQ(is("challengeMenu"), "true") << c.over;
        // The offer replaces the panel instead of lying on top of it, so exactly one of the two is
        // active before and after the close.
        EXPECT_EQ(is(c.over), "false") << c.over;
        EXPECT_TRUE(has(since(before, {"analytics"}), "analytics challenges_show")) << c.over;
        before = mark();
        run("press CloseChallengesMenu\nwait 0.9");
        EXPECT_EQ(is("challengeMenu"), "false") << c.over;
        EXPECT_EQ(is(c.over), "true") << c.over;
        EXPECT_TRUE(has(since(before, {"analytics"}), "analytics challenges_close")) << c.over;
    }
}

TEST_F(MenuAdsTest, ChallengeOneFromTheStoryPathIsPlayedAsSurvive) {
    engine->store().setInt("coins", 0);
    open();
    run("press StoryModeStart\nwait 0.9\npress ChooseLevelMenuStart\nwait 0.9");
    ASSERT_EQ(is("challengeMenu"), "true");
    run("press ChallengeOne\nwait 0.9");
    // Challenge one is stored by the press itself, with no advertisement to watch.
    EXPECT_EQ(value("store challenges"), "1");
    EXPECT_EQ(is("choosePlyerMenu"), "true");
    EXPECT_EQ(value("text actionLabel"), "PLAY");
    const std::size_t before = mark();
    run("press ChooseLevelMenuStart\nwait 0.9");
    EXPECT_EQ(is("tutorialMenu"), "true");
    run("press PlayGame");
    // Read before the wait for Level100, so both reward handlers must already be dropped when play
    // is pressed, not at some point after the fight has loaded.
    const Strings ads = since(before, {"ad"});
    EXPECT_TRUE(has(ads, "ad rewarded 1 unregister reward"));
    EXPECT_TRUE(has(ads, "ad rewarded 1 unregister closed"));
    run("until scene Level100 1\nframes 1");
    // The path began with the story button, yet the stored mode must be Survive.
    EXPECT_EQ(value("store mode"), "Survive");
    EXPECT_EQ(find<Spawner>()->challenge, 1);
    EXPECT_TRUE(has(since(before, {"analytics"}), "analytics challenges_start_1"));
}

TEST_F(MenuAdsTest, ChallengeTwoIsGrantedOnlyByTheReward) {
    engine->store().setInt("coins", 0);
    open();
    run("press SurviveModeStart\nwait 0.9\npress ChallengeTwo");
    ASSERT_EQ(is("adOverlay"), "true");
    // Closed before the reward: still on the challenge menu, still asking for challenge two.
    run("wait 2\npress AdClose\nframes 2\nwait 0.9");
    EXPECT_EQ(is("challengeMenu"), "true");
    EXPECT_EQ(value("store challenges"), "0");
    // The flag outlives an early close, so a reward from the next advertisement still counts
    // towards the challenge. Only the reward, or another choice, ends it.
    EXPECT_TRUE(menu()->isChallengeChoose);
    EXPECT_EQ(value("text coinsDisplay"), "0");

    run("press ChallengeTwo");
    ASSERT_EQ(is("adOverlay"), "true");
    watchToTheEnd();
    run("wait 0.9");
    EXPECT_EQ(value("store challenges"), "2");
    EXPECT_FALSE(menu()->isChallengeChoose);
    EXPECT_EQ(is("choosePlyerMenu"), "true");
    EXPECT_EQ(is("challengeMenu"), "false");
    EXPECT_EQ(value("text actionLabel"), "PLAY");
    EXPECT_EQ(value("store coins"), "0");  // the reward was the challenge, not coins
    run("press ChooseLevelMenuStart\nwait 0.9\npress PlayGame\nuntil scene Level100 1\nframes 1");
    EXPECT_EQ(find<Spawner>()->challenge, 2);
}

TEST_F(MenuAdsTest, ARewardOutsideAChallengePaysTenCoinsSavedAtOnce) {
    open();
    const std::size_t before = mark();
    run("press ShowRewardedAd");
    watchToTheEnd();
    // No coin record was set beforehand, so the first payment also creates it: nothing stored,
    // then 10, then 20 after the second advertisement.
    EXPECT_EQ(value("store coins"), "10");
    EXPECT_EQ(value("text coinsDisplay"), "10");
    EXPECT_TRUE(has(since(before, {"sound"}), "sound coins"));
    // Each close brings a fresh advertisement; closing early pays nothing.
    run("press ShowRewardedAd");
    watchToTheEnd();
    EXPECT_EQ(value("store coins"), "20");
    run("press ShowRewardedAd\nwait 1\npress AdClose\nframes 2");
    EXPECT_EQ(value("store coins"), "20");
    const Strings ads = since(before, {"ad"});
    // Advertisement 1 is loaded at opening and each close loads the next: the two watched ones
    // bring 2 and 3, and the one closed early brings 4.
    EXPECT_TRUE(has(ads, "ad rewarded 3 load")) << ::testing::PrintToString(ads);
    EXPECT_TRUE(has(ads, "ad rewarded 4 load"));
}

TEST_F(MenuAdsTest, AWatchedPlusTenPaysTenOnceTheChallengeChoiceIsOver) {
    // Challenge two asked for and its card closed before the reward; then challenge one chosen instead, and
    // back to the main menu: the "+10" there is a plain reward.
    engine->store().setInt("coins", 0);
    open();
    run("press SurviveModeStart\nwait 0.9\npress ChallengeTwo\nwait 1\npress AdClose\nframes 2\nwait 0.9");
    ASSERT_EQ(is("challengeMenu"), "true");
    // Choosing challenge one ends the pending request for challenge two, and going back then
    // clears the stored challenge.
    run("press ChallengeOne\nwait 0.9\npress BackToMainMenu\nwait 0.9");
    ASSERT_EQ(is("mainMenu"), "true");
    run("press ShowRewardedAd");
    watchToTheEnd();
    // Gives a menu change time to finish, so a reward wrongly taken for challenge two would show
    // up in the panel checks below.
    run("wait 0.9");
    EXPECT_EQ(value("store coins"), "10");
    EXPECT_EQ(value("text coinsDisplay"), "10");
    EXPECT_EQ(value("store challenges"), "0");
    EXPECT_EQ(is("mainMenu"), "true");
    EXPECT_EQ(is("choosePlyerMenu"), "false");
    EXPECT_EQ(is("challengeMenu"), "false");
}

TEST_F(MenuAdsTest, BackingOutOfAChallengeGivesItUp) {
    engine->store().setInt("coins", 0);
    open();
    run("press SurviveModeStart\nwait 0.9\npress ChallengeOne\nwait 0.9");
    ASSERT_EQ(value("store challenges"), "1");
    run("press BackToMainMenu\nwait 0.9");
    // The choice is undone in the store as well, so it cannot reach the next fight: the spawner
    // there must read 0.
    EXPECT_EQ(value("store challenges"), "0");
    // A plain survive fight now: the offer comes again, the player turns it down and plays.
    run("press SurviveModeStart\nwait 0.9\npress CloseChallengesMenu\nwait 0.9\npress ChooseLevelMenuStart\nwait 0.9");
    run("press PlayGame\nuntil scene Level100 1\nframes 1");
    EXPECT_EQ(find<Spawner>()->challenge, 0);
}

}  // namespace
