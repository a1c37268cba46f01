// The fight scene's advertisements and gifts, through the house advertisements: the gift after every few
// defeats, the rewarded coins of the level-end menus, the interstitial after every level-end menu and the
// release on the way out, and coins from advertisements kept when the game is closed.

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "match/Fight.h"
#include "match/ScoreManager.h"
#include "match/Spawner.h"
#include "menus/level/LevelMenuManager.h"
#include "platform/services/DebugLog.h"
#include "platform/services/SettingsStore.h"

using match::ScoreManager;
using match::Spawner;
using menus::LevelMenuManager;

namespace {

using Strings = std::vector<std::string>;

class FightAdsTest : public GameHarness {
protected:
    void freshStart(std::uint64_t seed = 1) {
        startAfresh(seed);
        out.str("");
    }
    // A story fight with advertisements that load at once, run to its first frames.
    void startFight(const char* fill = "0") {
        run(std::string("ads fill ") + fill +
            "\nset mode \"Story\"\nset level 1\nset zone 1\nscene Level100\nframes 2");
        ASSERT_NE(menu(), nullptr);
    }
    LevelMenuManager* menu() { return find<LevelMenuManager>(); }
    ScoreManager* sm() { return find<ScoreManager>(); }

    // The fight stopped as the menus' callers leave it, with no enemies left to act.
    void stopFight() {
        // Spawning is paused first; otherwise new enemies could appear after the clearing.
        find<Spawner>()->Pause();
        for (const char* tag : {"Enemy", "Weapon"})
            for (platform::GameObject* o : scene().findAllWithTag(tag)) scene().destroy(*o);
    }
    // A defeat menu, unlocked; the interstitial card it brings (if any) closed.
    void defeat() {
        // The wait of 1.35 s goes just past the moment the interstitial comes up, which lies
        // between 1.28 and 1.33 s after the menu opens. A shorter wait would leave the card to
        // open later, over the menu that the test is about to press.
        stopFight();
        menu()->ActivateMenuLose();
        run("wait 1.35");
        closeCardIfShown();
    }
    void closeCardIfShown() {
        // Without a card the value is "(no object)" rather than "false", so the test is for
        // anything but "true".
        if (value("active adOverlay") != "true") return;
        run("until active AdClose true 3\npress AdClose\nframes 1");
    }
    // Shows the rewarded advertisement from a menu control and watches it to its reward, or closes it early.
    void watchRewarded(const char* control, bool toTheEnd = true) {
        run(std::string("press ") + control + "\nexpect active adOverlay true");
        // The reward is earned once the countdown shows its text; closing after 2 s comes before
        // that, so nothing is paid.
        if (toTheEnd) run("until text AdCountdown \"Reward earned!\" 6");
        else run("wait 2");
        run("press AdClose\nframes 1");
    }

    std::size_t mark() const { return trace.lines().size(); }
    Strings since(std::size_t from, std::string_view kind) const {
        Strings found;
        const auto& lines = trace.lines();
        for (std::size_t i = from; i < lines.size(); ++i) {
            const auto first = lines[i].find(' ');
            const auto second = lines[i].find(' ', first + 1);
            if (second == std::string::npos) continue;
            if (lines[i].compare(first + 1, second - first - 1, kind) == 0)
                found.push_back(lines[i].substr(second + 1));
        }
        return found;
    }
    static bool has(const Strings& lines, std::string_view line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

// The rewarded card asks to be watched to the end only until its reward is earned.
TEST_F(FightAdsTest, TheRewardedCardStopsAskingToBeWatchedOnceTheRewardIsEarned) {
    freshStart();
    startFight();
    defeat();
    run("press ShowRewardedAd");
    ASSERT_EQ(value("active adOverlay"), "true");
    EXPECT_EQ(value("text adOffer"), "Watch to the end for your reward");
    EXPECT_EQ(value("active adOffer"), "true");
    run("until text AdCountdown \"Reward earned!\" 6");
    EXPECT_EQ(value("active adOffer"), "false");
}

TEST_F(FightAdsTest, SecondDefeatOffersTheGiftAndOpeningItPaysTwentyToThirty) {
    startFight();
    std::size_t before = mark();
    defeat();
    EXPECT_EQ(value("store defeats"), "1");
    EXPECT_EQ(value("active giftPanel"), "false");
    EXPECT_FALSE(has(since(before, "analytics"), "gift_show"));

    run("press RestartLevel\nframes 2");
    before = mark();
    defeat();
    EXPECT_EQ(since(before, "store"), (Strings{"defeats 2", "defeats 0"}));
    EXPECT_TRUE(has(since(before, "analytics"), "gift_show"));
    for (const char* on : {"menuBackdrop", "giftPanel"}) EXPECT_EQ(value(std::string("active ") + on), "true") << on;
    for (const char* off : {"resultPanel", "defeatPanel", "victoryPanel", "zoneProgressPanel"})
        EXPECT_EQ(value(std::string("active ") + off), "false") << off;
    EXPECT_TRUE(menu()->isGift);

    const int coinsBefore = fightState().coins;
    before = mark();
    watchRewarded("ShowRewardedAd");
    const int gained = fightState().coins - coinsBefore;
    EXPECT_GE(gained, 20);
    EXPECT_LE(gained, 30);
    EXPECT_EQ(value("text coinsGiftText"), "+" + std::to_string(gained));
    EXPECT_EQ(value("active coinsGiftText"), "true");
    EXPECT_FALSE(menu()->isGift);
    // The gift shows its coins for 2.3 s of game time, then the defeat menu is back.
    run("wait 2.2");
    EXPECT_EQ(value("active giftPanel"), "true");
    EXPECT_FALSE(has(since(before, "analytics"), "gift_open"));
    run("wait 0.15");
    EXPECT_EQ(value("active giftPanel"), "false");
    EXPECT_EQ(value("active defeatPanel"), "true");
    EXPECT_EQ(value("active coinsGiftText"), "false");
    EXPECT_EQ(value("text coinsTextLose"), std::to_string(fightState().coins));
    EXPECT_EQ(value("text coinsDisplay"), std::to_string(fightState().coins));
    EXPECT_TRUE(has(since(before, "analytics"), "gift_open"));
    EXPECT_EQ(value("store defeatsToGift"), "3");
    // The reward opened the gift and paid no ordinary 10 coins; a fresh advertisement is loading.
    const Strings ads = since(before, "ad");
    EXPECT_TRUE(has(ads, "rewarded 4 reward"));
    EXPECT_TRUE(has(ads, "rewarded 7 load")) << ::testing::PrintToString(ads);
}

// Every amount from 20 to 30 comes up over enough seeds (30 as well: the engine's integer range leaves out
// its upper bound), and each shows what it adds.
TEST_F(FightAdsTest, GiftAmountIsWhatItShowsOverManySeeds) {
    std::vector<int> seen(31, 0);
    const auto allSeen = [&] { return std::all_of(seen.begin() + 20, seen.end(), [](int n) { return n > 0; }); };
    for (std::uint64_t seed = 1; seed <= 150 && !allSeen(); ++seed) {
        freshStart(seed);
        run("set defeats 1");
        startFight();
        defeat();
        ASSERT_TRUE(menu()->isGift) << seed;
        const int coinsBefore = fightState().coins;
        watchRewarded("ShowRewardedAd");
        const int gained = fightState().coins - coinsBefore;
        EXPECT_GE(gained, 20) << seed;
        EXPECT_LE(gained, 30) << seed;
        EXPECT_EQ(value("text coinsGiftText"), "+" + std::to_string(gained)) << seed;
        if (gained >= 20 && gained <= 30) ++seen[static_cast<std::size_t>(gained)];
    }
    for (int amount = 20; amount <= 30; ++amount) EXPECT_GT(seen[static_cast<std::size_t>(amount)], 0) << amount;
}

TEST_F(FightAdsTest, GiftClosedUnopenedKeepsTheThreshold) {
    // With a threshold of 3 the first defeat makes 2 and the second makes 3, which brings the
    // offer.
    run("set defeats 1\nset defeatsToGift 3");
    startFight();
    defeat();
    EXPECT_EQ(value("store defeats"), "2");  // below 3: no offer
    run("press RestartLevel\nframes 2");
    defeat();
    ASSERT_TRUE(menu()->isGift);
    const std::size_t before = mark();
    run("press CloseGiftMenu");
    EXPECT_FALSE(menu()->isGift);
    EXPECT_TRUE(has(since(before, "analytics"), "gift_close"));
    // Turning the gift down leaves the threshold at 3; only the opened gift in the first test is
    // seen to raise it.
    EXPECT_EQ(value("store defeatsToGift"), "3");
    for (const char* on : {"menuBackdrop", "resultPanel", "defeatPanel", "zoneProgressPanel"})
        EXPECT_EQ(value(std::string("active ") + on), "true") << on;
    EXPECT_EQ(value("active giftPanel"), "false");
}

TEST_F(FightAdsTest, EscapeTurnsTheGiftDownThenLeavesTheDefeatMenuForTheMainMenu) {
    run("set defeats 1");
    startFight();
    defeat();
    ASSERT_TRUE(menu()->isGift);
    const std::size_t before = mark();
    // The first escape closes just the gift and uncovers the defeat menu; it takes a second one to
    // leave the fight.
    run("key escape\nframes 1");
    EXPECT_FALSE(menu()->isGift);
    EXPECT_TRUE(has(since(before, "analytics"), "gift_close"));
    EXPECT_EQ(value("active defeatPanel"), "true");
    run("key escape\nuntil scene MainMenu 3");
}

TEST_F(FightAdsTest, NoLoadedAdvertisementNoOfferAndTheCountGrows) {
    startFight("never");
    // Three defeats pass the threshold of 2, yet the count goes on to 3 because it returns to 0
    // only with an offer.
    for (int i = 1; i <= 3; ++i) {
        defeat();
        EXPECT_EQ(value("store defeats"), std::to_string(i));
        EXPECT_FALSE(menu()->isGift);
        EXPECT_EQ(value("active giftPanel"), "false");
        run("press RestartLevel\nframes 2");
    }
    // Shows that advertisements were requested at all, so that the missing "loaded" line below
    // means something.
    EXPECT_TRUE(since(0, "ad").size() >= 4);
    EXPECT_FALSE(has(since(0, "ad"), "rewarded 1 loaded"));
}

TEST_F(FightAdsTest, VictoriesNeverCountADefeat) {
    // One defeat short of the threshold, so a victory wrongly counted would show both in the count
    // and as a gift.
    run("set defeats 1");
    startFight();
    stopFight();
    menu()->ActivateMenuWin();
    run("wait 1.35");
    closeCardIfShown();
    EXPECT_EQ(value("store defeats"), "1");
    EXPECT_FALSE(menu()->isGift);
}

TEST_F(FightAdsTest, RewardedCoinsTwiceInOneDefeatMenuAndNothingForAnEarlyClose) {
    run("set coins 5");
    startFight();
    defeat();
    ASSERT_EQ(fightState().coins, 5);
    std::size_t before = mark();
    watchRewarded("ShowRewardedAd");
    EXPECT_EQ(fightState().coins, 15);
    EXPECT_EQ(value("text coinsTextLose"), "15");
    EXPECT_EQ(value("text coinsDisplay"), "15");
    // The close replaces the advertisement with a fresh one that starts loading.
    Strings ads = since(before, "ad");
    auto closed = std::find(ads.begin(), ads.end(), "rewarded 1 close");
    ASSERT_NE(closed, ads.end()) << ::testing::PrintToString(ads);
    EXPECT_EQ(Strings(closed, ads.end()),
              (Strings{"rewarded 1 close", "rewarded 1 unregister reward", "rewarded 1 unregister closed",
                       "rewarded 4 create sidekick-fight-rewarded", "rewarded 4 load"}));
    run("frames 1");
    watchRewarded("ShowRewardedAd");
    EXPECT_EQ(fightState().coins, 25);
    run("frames 1");
    before = mark();
    watchRewarded("ShowRewardedAd", false);
    EXPECT_EQ(fightState().coins, 25);
    ads = since(before, "ad");
    EXPECT_FALSE(has(ads, "rewarded 5 reward")) << ::testing::PrintToString(ads);
    EXPECT_TRUE(has(ads, "rewarded 5 close"));
    EXPECT_TRUE(std::any_of(ads.begin(), ads.end(), [](const std::string& l) { return l.ends_with(" load"); }));
}

TEST_F(FightAdsTest, RewardedCoinsInTheVictoryMenuShowInItsTotal) {
    startFight();
    stopFight();
    menu()->ActivateMenuWin();
    run("wait 1.35");
    closeCardIfShown();
    const int coins = fightState().coins;
    // While the card is up, the menu beneath cannot be reached.
    run("press ShowRewardedAd");
    EXPECT_EQ(runCode("press NextLevel"), 1);
    EXPECT_NE(lastError.find("advertisement card"), std::string::npos) << lastError;
    run("until text AdCountdown \"Reward earned!\" 6\npress AdClose\nframes 1");
    EXPECT_EQ(fightState().coins, coins + 10);
    EXPECT_EQ(value("text coinsTextWin"), std::to_string(coins + 10));
}

TEST_F(FightAdsTest, RewardedControlOnlyClicksWhileLockedOrNotLoaded) {
    startFight("never");
    stopFight();
    menu()->ActivateMenuLose();
    run("press ShowRewardedAd");  // locked
    run("wait 1.35\npress ShowRewardedAd");
    EXPECT_EQ(value("active adOverlay"), "(no object)");
    EXPECT_EQ(fightState().coins, 0);
}

TEST_F(FightAdsTest, InterstitialOnceAfterEveryLevelEndMenuAlsoAfterAContinue) {
    run("set coins 20\nset defeatsToGift 99");
    startFight();
    stopFight();
    std::size_t before = mark();
    menu()->ActivateMenuLose();
    run("wait 1.28");
    EXPECT_EQ(value("active adOverlay"), "(no object)");
    run("wait 0.05");
    EXPECT_EQ(value("active adOverlay"), "true");
    EXPECT_TRUE(has(since(before, "ad"), "interstitial 2 show"));
    closeCardIfShown();
    run("press Continue\nframes 2");

    // The repeated defeat after the continue tries the fresh interstitial once more.
    stopFight();
    before = mark();
    menu()->ActivateMenuLose();
    run("wait 1.35");
    Strings ads = since(before, "ad");
    EXPECT_EQ(std::count_if(ads.begin(), ads.end(), [](const std::string& l) { return l.ends_with(" show"); }), 1);
    EXPECT_TRUE(has(ads, "interstitial 3 show")) << ::testing::PrintToString(ads);
    closeCardIfShown();

    // The way out releases both advertisements first.
    before = mark();
    run("press RestartLevel");
    ads = since(before, "ad");
    ASSERT_GE(ads.size(), 4u);
    EXPECT_EQ(Strings(ads.begin(), ads.begin() + 4),
              (Strings{"rewarded 1 unregister reward", "rewarded 1 unregister closed",
                       "interstitial 4 unregister closed", "interstitial 4 destroy"}));
}

// A blow on the fallen fighter starts a second death behind the menus; when it ends while the gift offer
// has replaced the defeat menu, the defeat is not opened again: no second defeat sound, event or count, and
// no second round of the menu's advertisements, which came over the fight after a continue (seen in the soak).
TEST_F(FightAdsTest, ASecondFallBehindTheGiftOfferOpensNoSecondDefeat) {
    run("set coins 20\nset defeats 1\nset defeatsToGift 2");
    startFight();
    stopFight();
    const std::size_t before = mark();
    menu()->ActivateMenuLose();
    run("wait 1.35");
    closeCardIfShown();
    ASSERT_EQ(value("active giftPanel"), "true");

    find<match::Fight>()->declareDefeat();  // the second death's reaction has played
    run("frames 2");
    EXPECT_EQ(value("active giftPanel"), "true");
    EXPECT_EQ(value("active defeatPanel"), "false");
    const Strings events = since(before, "analytics");
    EXPECT_EQ(std::count(events.begin(), events.end(), "level_defeat"), 1) << ::testing::PrintToString(events);

    run("press CloseGiftMenu\nframes 2\npress Continue\nframes 2");
    const std::size_t fighting = mark();
    run("wait 2");
    EXPECT_EQ(value("active adOverlay"), "(no object)") << "an advertisement over the fight";
    EXPECT_FALSE(has(since(fighting, "sound"), "error"));
    EXPECT_EQ(value("store defeats"), "0");
}

TEST_F(FightAdsTest, StillLoadingInterstitialIsSkipped) {
    startFight("30");
    stopFight();
    const std::size_t before = mark();
    menu()->ActivateMenuLose();
    run("wait 1.5");
    EXPECT_FALSE(std::any_of(since(before, "ad").begin(), since(before, "ad").end(),
                             [](const std::string& l) { return l.ends_with(" show"); }));
    EXPECT_EQ(value("active adOverlay"), "(no object)");
    // The menu must unlock even though no card came up to be closed.
    EXPECT_TRUE(menu()->buttonsEnabled());
}

TEST_F(FightAdsTest, CoinsFromAdvertisementsAndGiftsSurviveClosingTheGame) {
    run("set coins 3\nset defeats 1");
    startFight();
    defeat();
    ASSERT_TRUE(menu()->isGift);
    watchRewarded("ShowRewardedAd");  // the gift opens: its coins are added at once
    const int withGift = fightState().coins;
    ASSERT_GE(withGift, 23);
    engine->notifyApplicationQuit();
    EXPECT_EQ(value("store coins"), std::to_string(withGift));

    freshStart();
    run("set coins 3");
    startFight();
    defeat();
    watchRewarded("ShowRewardedAd");
    engine->notifyApplicationQuit();
    EXPECT_EQ(value("store coins"), "13");
    start(1);  // the game starts again on the same store
    run("set mode \"Story\"\nscene Level100\nframes 2");
    EXPECT_EQ(fightState().coins, 13);
}

// A game killed (or a phone's app swept away) right after a watched advertisement keeps what it paid: the
// coins are on disk the moment they are the player's, on either level-end menu and from an opened gift.
TEST_F(FightAdsTest, CoinsAWatchedAdvertisementPaysAreOnDiskAtOnce) {
    enum class Menu { Defeat, Victory, Gift };
    const struct {
        const char* name;
        Menu menu;
        int least, most;  // coins on disk afterwards, from 3 before
    } cases[] = {
        {"defeat +10", Menu::Defeat, 13, 13},
        {"victory +10", Menu::Victory, 16, 16},  // 3, the zone's 3, then the 10
        {"gift", Menu::Gift, 23, 33},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshStart();
        run(c.menu == Menu::Gift ? "set coins 3\nset defeats 1" : "set coins 3\nset defeatsToGift 99");
        startFight();
        if (c.menu == Menu::Victory) {
            stopFight();
            menu()->ActivateMenuWin();
            run("wait 1.35");
            closeCardIfShown();
        } else {
            defeat();
        }
        ASSERT_EQ(menu()->isGift, c.menu == Menu::Gift);
        watchRewarded("ShowRewardedAd");
        if (c.menu == Menu::Gift) run("wait 3");  // the gift has opened
        platform::DebugLog log;
        const int onDisk = platform::SettingsStore(folder, log).getInt("coins");
        EXPECT_EQ(onDisk, fightState().coins);
        EXPECT_GE(onDisk, c.least);
        EXPECT_LE(onDisk, c.most);
    }
}

}  // namespace

namespace {

// Coins from a watched advertisement stop at the largest number the store keeps.
TEST_F(FightAdsTest, RewardedCoinsStopAtTheLargestStoredNumber) {
    startFight();
    defeat();
    fightState().coins = 2147483647 - 5;
    watchRewarded("ShowRewardedAd");
    EXPECT_EQ(fightState().coins, 2147483647);
}

}  // namespace

// The house advertisement shows the game's other modes: never the one the player is fighting in.
TEST_F(FightAdsTest, TheAdvertisementNeverOffersTheModeBeingPlayed) {
    struct Case {
        const char* keys;
        const char* ownTitle;
    };
    const Case cases[] = {
        {"set mode \"Story\"\nset level 1\nset zone 1", "STORY MODE"},
        {"set mode \"Survive\"\nset challenges 0", "TRY SURVIVE MODE"},
        {"set mode \"Survive\"\nset challenges 1", "TAKE A CHALLENGE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        freshStart();
        run(std::string("ads fill 0\n") + c.keys + "\nscene Level100\nframes 2");
        stopFight();
        menu()->ActivateMenuLose();
        run("wait 1.35");
        Strings titles;
        for (int showing = 0; showing < 4; ++showing) {
            if (showing > 0) run("frames 2\npress ShowRewardedAd");
            ASSERT_EQ(value("active adOverlay"), "true");
            titles.push_back(value("text adTitle"));
            run("until active AdClose true 3\npress AdClose\nframes 1");
        }
        EXPECT_FALSE(has(titles, c.ownTitle)) << ::testing::PrintToString(titles);
        EXPECT_EQ(std::set<std::string>(titles.begin(), titles.end()).size(), 2u) << "both other modes take turns";
    }
}
