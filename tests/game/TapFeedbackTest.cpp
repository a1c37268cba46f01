// Every tap answers: a purchase or a continue the coins do not pay for says what is missing, a video control
// with no video loaded shows it waiting and says so when tapped, the fighter menu shows the challenge that
// is on, and on the challenge menu the keyboard's first Enter goes on without a challenge.

#include <string>

#include "GameHarness.h"
#include "match/Fight.h"
#include "match/Spawner.h"
#include "menus/level/LevelMenuManager.h"

namespace {

class TapFeedbackTest : public GameHarness {
protected:
    // A lost story fight's defeat menu, unlocked.
    void defeatMenu(const char* keys) {
        run(std::string(keys) + "\nset mode \"Story\"\nset level 1\nset zone 1\nscene Level100\nframes 2");
        find<match::Spawner>()->Pause();
        find<menus::LevelMenuManager>()->ActivateMenuLose();
        run("wait 1.4");
    }
};

TEST_F(TapFeedbackTest, ARefusedTapSaysWhatIsMissingAndTheNoticeGoesAgain) {
    struct Case {
        const char* name;
        const char* setUp;  // a script to the menu, or "fight: KEYS" for a defeat menu
        const char* tap;
        const char* says;
    };
    const Case cases[] = {
        // clang-format off
        {"a fighter the coins do not pay for", "set coins 30\nframes 1\npress StoryModeStart\nwait 0.9",
         "ChooseKungfuPlayer", "NEED 50 COINS"},
        {"the dearer fighter", "set coins 60\nframes 1\npress StoryModeStart\nwait 0.9", "ChooseKickboxPlayer",
         "NEED 100 COINS"},
        {"the main menu's +10 with no video loaded", "ads fill never\nframes 2", "ShowRewardedAd", "VIDEO STILL LOADING"},
        // The level-end menus say it on two lines, beside the coin total.
        {"a continue the coins do not pay for", "fight: set coins 4", "Continue", "NEED 10\\nCOINS"},
        {"the defeat menu's +10 with no video loaded", "fight: set coins 40", "ShowRewardedAd", "VIDEO STILL\\nLOADING"},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(1);
        const std::string setUp = c.setUp;
        if (setUp.starts_with("fight: ")) defeatMenu(setUp.substr(7).c_str());
        else run(setUp);
        EXPECT_EQ(value("active menuNotice"), "false");
        run(std::string("press ") + c.tap);
        EXPECT_EQ(value("active menuNotice"), "true");
        EXPECT_EQ(value("text menuNoticeText"), c.says);
        run("wait 2.5");
        EXPECT_EQ(value("active menuNotice"), "false") << "it fades away, and the screen stands still again";
    }
}

// A notice speaks for the panel it showed on: leaving that panel takes it away at once, so the next panel
// never says "NEED 50 COINS" with nothing on it at that price.
TEST_F(TapFeedbackTest, ANoticeGoesWithThePanelItSpokeFor) {
    const struct {
        const char* name;
        const char* setUp;
        const char* tap;
        const char* leave;
    } cases[] = {
        {"a refused fighter, then back", "set coins 30\nframes 1\npress StoryModeStart\nwait 0.9", "ChooseKungfuPlayer",
         "BackToMainMenu"},
        {"a refused fighter, then on", "set coins 30\nframes 1\npress StoryModeStart\nwait 0.9", "ChooseKungfuPlayer",
         "ChooseLevelMenuStart"},
        {"the +10 with no video, then a mode", "ads fill never\nframes 2", "ShowRewardedAd", "StoryModeStart"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start(1);
        run(c.setUp);
        run(std::string("press ") + c.tap);
        ASSERT_EQ(value("active menuNotice"), "true");
        run(std::string("press ") + c.leave + "\nframes 1");
        EXPECT_EQ(value("active menuNotice"), "false");
    }
}

// On the defeat menu the notice stands where survive's "NEW HIGHSCORE!" does: the line makes way while it
// shows and comes back after; a continue bought after a refused one takes the notice away with the menu.
TEST_F(TapFeedbackTest, ALevelEndNoticeGivesBackWhatItStoodOverAndGoesWithTheMenu) {
    start(1);
    run("set coins 4\nset highScore 0\nset mode \"Survive\"\nscene Level100\nframes 2\nbot on\nwait 12\nbot off\n"
        "until active defeatPanel true 120\nwait 4");
    ASSERT_EQ(value("active newHighscoreLose"), "true");
    run("press Continue\nframes 2");
    EXPECT_EQ(value("active menuNotice"), "true");
    EXPECT_EQ(value("active newHighscoreLose"), "false");
    run("wait 2.5");
    EXPECT_EQ(value("active menuNotice"), "false");
    EXPECT_EQ(value("active newHighscoreLose"), "true");

    run("press Continue\nframes 2");
    ASSERT_EQ(value("active menuNotice"), "true");
    find<match::Fight>()->earnCoins(10, false);
    run("press Continue\nframes 1");
    EXPECT_EQ(value("active menuNotice"), "false") << "no notice over the fight taken up again";
}

TEST_F(TapFeedbackTest, AVideoControlShowsItWaitsUntilTheVideoHasLoaded) {
    struct Case {
        const char* name;
        const char* script;
        const char* control;
    };
    const Case cases[] = {
        {"the main menu's +10", "ads fill 1\nframes 2", "ShowRewardedAd"},
        {"the defeat menu's +10",
         "ads fill 1\nset mode \"Story\"\nset level 1\nset zone 1\nscene Level100\nuntil active defeatPanel true 120",
         "ShowRewardedAd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(1);
        run(c.script);
        const std::string control = c.control;
        // The fight's video loaded long ago; the next one waits while a fresh one loads after a showing.
        if (value("scene") == "Level100") {
            run("until active adOverlay true 3\nuntil active AdClose true 3\npress AdClose\nframes 1");
            run("wait 0.3\npress " + control + "\nexpect active adOverlay true\npress AdClose\nframes 1");
        }
        EXPECT_EQ(value("active " + control + "/" + control + "Waiting"), "true") << "a spinner in the icon's place";
        EXPECT_EQ(value("active " + control + "/" + control + "Icon"), "false");
        run("wait 1.2");
        EXPECT_EQ(value("active " + control + "/" + control + "Waiting"), "false") << "loaded: bright again";
        EXPECT_EQ(value("active " + control + "/" + control + "Icon"), "true");
    }
}

TEST_F(TapFeedbackTest, TheFighterMenuShowsTheChallengeThatIsOn) {
    run("ads fill 0\nset coins 0\nframes 2\npress SurviveModeStart\nwait 0.9");
    ASSERT_EQ(value("active challengeMenu"), "true");
    run("press CloseChallengesMenu\nwait 0.9");
    EXPECT_EQ(value("active challengeBadge"), "false") << "a plain survive fight";
    run("press BackToMainMenu\nwait 0.9\npress SurviveModeStart\nwait 0.9\npress ChallengeOne\nwait 0.9");
    EXPECT_EQ(value("active choosePlyerMenu"), "true");
    EXPECT_EQ(value("active challengeBadge"), "true");
    EXPECT_EQ(value("text challengeBadgeText"), "CHALLENGE 1");
}

// Enter on the challenge menu, before any arrow: the choice stays as it was (no challenge) and the menu
// goes on to the panel it was offered over.
TEST_F(TapFeedbackTest, TheChallengeMenusFocusStartsOnTheWayOnWithoutAChallenge) {
    run("ads fill 0\nset coins 0\nframes 2\npress SurviveModeStart\nwait 0.9");
    ASSERT_EQ(value("active challengeMenu"), "true");
    run("key enter\nframes 1\nkey enter\nwait 0.9");
    EXPECT_EQ(value("store challenges"), "0");
    EXPECT_EQ(value("active challengeMenu"), "false");
    EXPECT_EQ(value("active choosePlyerMenu"), "true");
}

}  // namespace
