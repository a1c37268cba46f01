// The fight scene's set-up and enemy spawning: hand-over keys, first-frame events, the story zone and
// survive round tables, the spawn countdown and its limits, round ends and the challenge's end.

#include <set>
#include <string>
#include <vector>

#include "FightFixture.h"
#include "app/Game.h"
#include "platform/services/SettingsStore.h"

using match::Spawner;

namespace {

// Starts the fight scene from saved keys and checks what the spawner makes of them, then steps the
// game clock through spawns, round ends and a won challenge. Many tests write the spawner's public
// fields to jump to a moment: with maxEnemiesInlevel and timeBtwSpawn both at 0, the next frame
// ends the survive round. maxEnemiesInlevel counts down the enemies still to spawn, while
// maxEnemiesInlevelStart keeps the full quota. The helper here joins the names of the active
// emblems with commas, so a second visible emblem fails the comparison as surely as a missing one.
std::string emblemShown(platform::Scene& scene) {
    std::string shown;
    for (const char* name : {"counterTokyo", "counterMoscow", "counterWashington", "counterSurvive"})
        if (scene.find(name)->activeSelf()) shown += (shown.empty() ? "" : ",") + std::string(name);
    return shown;
}

}  // namespace

TEST_F(FightTest, FirstFrameSendsTheModeAndTheStartEvent) {
    struct Case {
        const char* keys;
        std::vector<std::string> events;
    };
    // A start event goes out only for a story zone or a challenge; plain survive sends the mode
    // alone.
    const Case cases[] = {
        {"", {"Survive"}},
        {"set mode \"Story\"\nset level 2\nset zone 7\n", {"Story", "level2_zone7_start"}},
        {"set mode \"Survive\"\nset challenges 2\n", {"Survive", "challenges_start_2"}},
    };
    for (const Case& c : cases) {
        // Keys set by one case must not reach the next, because the first case relies on an empty
        // store.
        restartWithEmptyStore();
        run(std::string(c.keys) + "scene Level100\nframes 2");
        // The whole list is compared, so an extra event or a different order fails too.
        EXPECT_EQ(tracedDetails("analytics"), c.events) << c.keys;
    }
}

TEST_F(FightTest, AnEmptyStorePlaysSurviveWithTheKarateFighter) {
    run("scene Level100\nframes 1");
    EXPECT_EQ(spawner().mode, "Survive");
    EXPECT_EQ(spawner().challenge, 0);
    EXPECT_EQ(value("active Karate"), "true");
    // The fighters that were not chosen are removed from the scene, not just hidden, so a lookup
    // by name finds nothing.
    EXPECT_EQ(scene().find("Kungfu"), nullptr);
    EXPECT_EQ(scene().find("Kickbox"), nullptr);
}

TEST_F(FightTest, OnlyTheChosenFighterRemains) {
    const char* names[] = {"Karate", "Kungfu", "Kickbox"};
    for (int player = 1; player <= 3; ++player) {
        start(1);
        run("set player " + std::to_string(player) + "\nscene Level100\nframes 1");
        for (int i = 0; i < 3; ++i) {
            platform::GameObject* fighter = scene().find(names[i]);
            // The saved player number counts from 1 and the array from 0: player 2 is names[1],
            // Kungfu.
            if (i == player - 1) {
                ASSERT_NE(fighter, nullptr) << names[i];
                EXPECT_TRUE(fighter->activeInHierarchy());
                EXPECT_EQ(scene().findWithTag("Player"), fighter);
            } else {
                EXPECT_EQ(fighter, nullptr) << names[i] << " should be gone when fighter " << player << " is chosen";
            }
        }
    }
}

// A hand-over value the scene does not hold falls back to the key's default; the store keeps it.
TEST_F(FightTest, OutOfRangeHandOverValuesFallBackToTheirDefaults) {
    struct Case {
        const char* key;
        int stored;
    };
    const Case cases[] = {{"level", 7}, {"level", 0},  {"level", -2}, {"zone", 0},
                          {"zone", 11}, {"player", 9}, {"player", 0}};
    for (const Case& c : cases) {
        restartWithEmptyStore();
        run("set mode \"Story\"\nset " + std::string(c.key) + " " + std::to_string(c.stored) +
            "\nscene Level100\nframes 1");
        // Each case spoils one key and leaves the other two unset, so all three read 1 whichever
        // key is bad.
        EXPECT_EQ(spawner().level, 1) << c.key << " " << c.stored;
        EXPECT_EQ(spawner().zone, 1) << c.key << " " << c.stored;
        EXPECT_EQ(spawner().player, 1) << c.key << " " << c.stored;
        EXPECT_EQ(spawner().levelText->text, "LEVEL 1: TOKYO\n ZONE 1");
        EXPECT_EQ(value("active Karate"), "true");
        EXPECT_EQ(value("store " + std::string(c.key)), std::to_string(c.stored));
        bool warned = false;
        // Any log line that contains the key's name is enough; the number of warnings is not
        // checked here.
        for (const std::string& line : tracedDetails("log")) warned = warned || line.find(c.key) != std::string::npos;
        EXPECT_TRUE(warned) << "no warning names " << c.key;
    }
}

TEST_F(FightTest, TheCommandLineSetsChooseTheZone) {
    // The values arrive as text, and level and zone must still end up where the scene reads them
    // as numbers.
    app::applyStoreSettings(*engine, {{"mode", "Story"}, {"level", "2"}, {"zone", "7"}});
    run("scene Level100\nframes 1");
    EXPECT_EQ(spawner().levelText->text, "LEVEL 2: MOSCOW\n ZONE 7");
    EXPECT_TRUE(traced("analytics", "level2_zone7_start"));
}

TEST_F(FightTest, StoryZonesFollowTheLevelTable) {
    struct Case {
        int level, zone;
        const char* text;
        int quota, weaponChance;
        float interval;
        int plainA, armedA;
        const char* emblem;
        const char* background;
    };
    // In these rows the quota grows by 5 a zone from a base set by the level: 5 for level 1, 10
    // for level 2 and 20 for level 3. Level 2, zone 7 gives 7 * 5 + 10 = 45. The interval shrinks
    // by 0.02, 0.03 and 0.04 s a zone in levels 1, 2 and 3.
    const Case cases[] = {
        {1, 1, "LEVEL 1: TOKYO\n ZONE 1", 10, 11, 1.28f, 0, 9, "counterTokyo", "backgroundTokyo"},
        {1, 10, "LEVEL 1: TOKYO\n ZONE 10", 55, 4, 1.1f, 0, 9, "counterTokyo", "backgroundTokyo"},
        {2, 7, "LEVEL 2: MOSCOW\n ZONE 7", 45, 3, 1.09f, 3, 12, "counterMoscow", "backgroundMoscow"},
        {2, 10, "LEVEL 2: MOSCOW\n ZONE 10", 60, 3, 1.0f, 3, 12, "counterMoscow", "backgroundMoscow"},
        {3, 1, "LEVEL 3: WASHINGTON\n ZONE 1", 25, 7, 1.26f, 6, 15, "counterWashington", "backgroundWashington"},
        {3, 5, "LEVEL 3: WASHINGTON\n ZONE 5", 45, 3, 1.1f, 6, 15, "counterWashington", "backgroundWashington"},
    };
    for (const Case& c : cases) {
        start(1);
        startStory(c.level, c.zone);
        const Spawner& s = spawner();
        SCOPED_TRACE(c.text);
        EXPECT_EQ(s.levelText->text, c.text);
        EXPECT_EQ(s.maxEnemiesInlevelStart, c.quota);
        // Nothing has spawned after the first frame, so the remaining count still equals the full
        // quota.
        EXPECT_EQ(s.maxEnemiesInlevel, c.quota);
        EXPECT_EQ(s.weaponChance, c.weaponChance);
        EXPECT_FLOAT_EQ(s.startTimeBtwSpawn, c.interval);
        EXPECT_EQ(s.rangeEnemyA, c.plainA);
        // Each city has three plain and three armed enemies, and the upper bound is not drawn.
        // Level 2 therefore uses 3 to 5 for plain enemies and 12 to 14 for armed ones.
        EXPECT_EQ(s.rangeEnemyB, c.plainA + 3);
        EXPECT_EQ(s.rangeEnemyWeaponA, c.armedA);
        EXPECT_EQ(s.rangeEnemyWeaponB, c.armedA + 3);
        EXPECT_FALSE(s.isPaused());
        EXPECT_EQ(emblemShown(scene()), c.emblem);
        EXPECT_EQ(value("text enemiesCounter"), "0/" + std::to_string(c.quota));
        // The backgrounds of the other two cities must be gone from the scene, not merely
        // inactive.
        for (const char* city : {"backgroundTokyo", "backgroundMoscow", "backgroundWashington"})
            EXPECT_EQ(scene().find(city) != nullptr, std::string(city) == c.background) << city;
    }
}

TEST_F(FightTest, TheStoryLevelTextHidesAfterThreeSeconds) {
    startStory(1, 1);
    // The text is still up after 3.2 s and gone after 3.4 s, so the test fixes the moment of
    // hiding only to within that window.
    waitSeconds(3.2);
    EXPECT_EQ(value("active levelText"), "true");
    waitSeconds(0.2);
    EXPECT_EQ(value("active levelText"), "false");
}

TEST_F(FightTest, SurviveRoundsFollowTheRoundTable) {
    struct Case {
        int round, quota, weaponChance;
        float interval;
    };
    // The rows fit a quota of 5 * round + 5, a weaponChance of 14 - round that stops at 3, and an
    // interval of 1.3 - 0.02 * round that stops at 1.0. Round 20 would come to 0.9 s but stays at
    // 1.0 s, and its quota is 105.
    const Case cases[] = {{1, 10, 13, 1.28f}, {2, 15, 12, 1.26f}, {5, 30, 9, 1.2f},  {10, 55, 4, 1.1f},
                          {11, 60, 3, 1.08f}, {15, 80, 3, 1.0f},  {20, 105, 3, 1.0f}};
    startSurvive();
    Spawner& s = spawner();
    for (const Case& c : cases) {
        s.round = c.round;
        // A score above 0 shows that the counter starts from the score at set-up: in round 5 the
        // score is 15 and the counter still reads 0/30.
        fightState().score = 3 * c.round;
        // Paused on purpose, so that finding the spawner running afterwards proves that
        // ChooseRoundDifficulty restarts it.
        s.Pause();
        s.ChooseRoundDifficulty();
        SCOPED_TRACE("round " + std::to_string(c.round));
        EXPECT_EQ(s.maxEnemiesInlevelStart, c.quota);
        EXPECT_EQ(s.maxEnemiesInlevel, c.quota);
        EXPECT_EQ(s.weaponChance, c.weaponChance);
        EXPECT_FLOAT_EQ(s.startTimeBtwSpawn, c.interval);
        EXPECT_EQ(s.rangeEnemyA, 0);
        // Survive draws from all three cities at once: 0 to 8 are plain enemies and 9 to 17 armed
        // ones.
        EXPECT_EQ(s.rangeEnemyB, 9);
        EXPECT_EQ(s.rangeEnemyWeaponA, 9);
        EXPECT_EQ(s.rangeEnemyWeaponB, 18);
        EXPECT_FALSE(s.isPaused());
        EXPECT_EQ(value("text enemiesCounter"), "0/" + std::to_string(c.quota));
        EXPECT_EQ(fightState().startrScore, 3 * c.round);
    }
}

TEST_F(FightTest, SurviveAnnouncesRoundOneAndSendsEnemiesThreeAndAHalfSecondsLater) {
    startSurvive();
    EXPECT_EQ(spawner().levelText->text, "SURVIVE MODE\n ROUND 1");
    EXPECT_EQ(value("active levelText"), "true");
    EXPECT_EQ(emblemShown(scene()), "counterSurvive");
    // Adds up how many city backgrounds are left. Exactly one must remain, and the test leaves
    // open which.
    int backgrounds = 0;
    for (const char* city : {"backgroundTokyo", "backgroundMoscow", "backgroundWashington"})
        backgrounds += scene().find(city) != nullptr;
    EXPECT_EQ(backgrounds, 1);
    EXPECT_TRUE(spawner().isPaused());
    // The two waits bracket the first spawn between 3.45 s and 3.55 s, by which time the banner is
    // already hidden.
    waitSeconds(3.45);
    EXPECT_EQ(value("count Enemy"), "0");
    EXPECT_EQ(value("active levelText"), "false");
    waitSeconds(0.1);
    EXPECT_EQ(value("count Enemy"), "1");
    EXPECT_EQ(value("text enemiesCounter"), "0/10");
}

// Every spawn check restarts the countdown, whether it spawned or found the scene full.
TEST_F(FightTest, SpawnsOnlyWhileFewerThanTheLimitExist) {
    startStory(1, 1);
    Spawner& s = spawner();
    std::vector<platform::GameObject*> parked;
    // Fills the scene to its limit of five. The enemies stand 3 units apart from x = 40 on, so
    // none reaches the player and changes the count.
    for (int i = 0; i < s.maxEnemiesInScene; ++i) {
        platform::GameObject& e = enemyAt(0, 40.0f + 3.0f * i);  // far off screen, standing still
        controller(e).speed = 0.0f;
        parked.push_back(&e);
    }
    // A countdown at 0 makes the next frame run a spawn check.
    s.timeBtwSpawn = 0.0f;
    frames(1);
    EXPECT_EQ(value("count Enemy"), "5");
    // The refused check uses up none of the quota, yet the countdown is back at the full 1.28 s.
    EXPECT_EQ(s.maxEnemiesInlevel, 10);
    EXPECT_FLOAT_EQ(s.timeBtwSpawn, 1.28f);

    scene().destroy(*parked.front());
    // At 1.2 s the 1.28 s countdown is still running, so the freed place stays empty. The further
    // 0.15 s makes 1.35 s and lets one enemy in, which takes the remaining quota from 10 to 9.
    waitSeconds(1.2);
    EXPECT_EQ(value("count Enemy"), "4") << "the next check is a whole interval after the full one";
    waitSeconds(0.15);
    EXPECT_EQ(value("count Enemy"), "5");
    EXPECT_EQ(s.maxEnemiesInlevel, 9);
}

// Spawns enter 3 units beyond either screen edge on the spawner's ground line, the armed ones about as
// often as weaponChance says, and stop once the quota is spawned.
TEST_F(FightTest, SpawnsComeFromBeyondTheEdgesUntilTheQuotaIsSpawned) {
    startStory(2, 10);  // quota 60, one armed in three
    Spawner& s = spawner();
    // With the scene limit out of reach and no interval, only the quota can stop the spawning. The
    // 90 frames below are enough for 60 enemies even at one a frame.
    s.maxEnemiesInScene = 1000;
    s.startTimeBtwSpawn = 0.0f;
    s.timeBtwSpawn = 0.0f;
    const float groundY = s.transform().position().y;
    const std::set<std::string> moscow = {"MoscowGopnik", "MoscowBruiser", "MoscowHeavy"};
    std::set<const platform::GameObject*> seen;
    int armed = 0, left = 0, right = 0;
    for (int frame = 0; frame < 90; ++frame) {
        // The edges are read before the step because the exact comparison below needs the ones the
        // spawn was placed by, wherever the camera is after the frame.
        const float l = leftEdge(), r = rightEdge();
        frames(1);
        for (platform::GameObject* e : scene().findAllWithTag("Enemy")) {
            // Each enemy is checked only in the frame it first appears, since later it has walked
            // away from its spawn point.
            if (!seen.insert(e).second) continue;
            const float x = xOf(*e);
            EXPECT_TRUE(x == l - 3.0f || x == r + 3.0f) << "spawned at " << x;
            left += x < 0.0f;
            right += x > 0.0f;
            EXPECT_FLOAT_EQ(e->transform().position().y, groundY);
            std::string name = e->name();
            // The length test comes first because size() - 5 would wrap round for a shorter name.
            // MoscowGopnikArmed counts as armed and is cut back to MoscowGopnik for the lookup.
            const bool isArmed = name.size() > 5 && name.compare(name.size() - 5, 5, "Armed") == 0;
            if (isArmed) name.resize(name.size() - 5);
            armed += isArmed;
            EXPECT_EQ(moscow.count(name), 1u) << e->name();
            EXPECT_EQ(controller(*e).isWeaponActive, isArmed) << e->name();
        }
    }
    EXPECT_EQ(seen.size(), 60u);
    EXPECT_EQ(s.maxEnemiesInlevel, 0);
    EXPECT_GT(left, 10);
    EXPECT_GT(right, 10);
    // One in three of 60 is about 20 armed enemies. The limits are wide because the draw is
    // random, and they only catch a chance that is clearly off.
    EXPECT_GT(armed, 8);
    EXPECT_LT(armed, 32);
    // With the quota at 0, another second must bring no enemy that the loop has not already seen.
    waitSeconds(1.0);
    for (platform::GameObject* e : scene().findAllWithTag("Enemy"))
        EXPECT_EQ(seen.count(e), 1u) << "a spawn past the quota";
}

TEST_F(FightTest, PausedSpawnerSpawnsNothingUntilRestarted) {
    startStory(1, 1);
    Spawner& s = spawner();
    s.Pause();
    // Four seconds would hold three intervals of 1.28 s, so a running countdown would have shown
    // itself.
    waitSeconds(4.0);
    EXPECT_EQ(value("count Enemy"), "0");
    s.Restart();
    waitSeconds(1.3);
    EXPECT_EQ(value("count Enemy"), "1");
}

TEST_F(FightTest, SurviveRoundEndsPayCoinsAndAnnounceTheNextRound) {
    struct Case {
        int round, coins;
    };
    // The rows sit on both sides of each pay step: rounds 1 to 4 pay 3 coins, 5 to 9 pay 5, and
    // from round 10 on it is 7.
    const Case cases[] = {{1, 3}, {4, 3}, {5, 5}, {9, 5}, {10, 7}, {14, 7}};
    startSurvive();
    waitSeconds(3.6);  // round 1 is set up
    Spawner& s = spawner();
    for (const Case& c : cases) {
        SCOPED_TRACE("passing round " + std::to_string(c.round));
        fightState().coins = 20;
        s.round = c.round;
        s.maxEnemiesInlevel = 0;
        // The round passed in the case before left the spawner paused, and a paused spawner would
        // never reach the check that ends this one.
        s.Restart();
        s.timeBtwSpawn = 0.0f;
        // Stopped first, so that an animation found playing after the frame was started by this
        // payment and not by the one before.
        score().coinsAnimation->stop();
        frames(1);
        EXPECT_EQ(s.round, c.round + 1);
        EXPECT_EQ(fightState().coins, 20 + c.coins);
        EXPECT_EQ(value("text coinsDisplay"), std::to_string(20 + c.coins));
        EXPECT_TRUE(score().coinsAnimation->isPlaying());
        EXPECT_TRUE(s.isPaused());
        // During the announcement the remaining count is a filler of 100, not 0, which is the
        // value that ends a round. The set-up of the next round replaces it with the real quota.
        EXPECT_EQ(s.maxEnemiesInlevel, 100);
        EXPECT_EQ(value("active levelText"), "true");
        EXPECT_EQ(s.levelText->text, "SURVIVE MODE\n ROUND " + std::to_string(c.round + 1));
    }
    waitSeconds(3.6);
    EXPECT_FALSE(s.isPaused());
    // The last case passed round 14, so the round now set up is 15, with a quota of 80.
    EXPECT_EQ(s.maxEnemiesInlevelStart, 5 * 15 + 5);
}

// The counter under a round's banner is already that round's, at 0: the enemies left from the round before
// still score while it is announced, but they count for neither round.
TEST_F(FightTest, TheCounterShowsTheAnnouncedRoundFromItsBanner) {
    startSurvive();
    EXPECT_EQ(value("text enemiesCounter"), "0/10") << "under the ROUND 1 banner";
    waitSeconds(3.6);  // round 1 is set up
    Spawner& s = spawner();
    for (int i = 0; i < 3; ++i) score().addScore();
    EXPECT_EQ(value("text enemiesCounter"), "3/10");

    s.maxEnemiesInlevel = 0;  // round 1's last enemy has spawned: the next check ends it
    s.timeBtwSpawn = 0.0f;
    frames(1);
    ASSERT_EQ(s.levelText->text, "SURVIVE MODE\n ROUND 2");
    EXPECT_EQ(value("text enemiesCounter"), "0/15") << "under the ROUND 2 banner";
    score().addScore();  // a left-over enemy struck during the announcement
    // The point still counts towards the score, 3 + 1 = 4, although the counter stays at 0.
    EXPECT_EQ(fightState().score, 4);
    EXPECT_EQ(value("text enemiesCounter"), "0/15");

    waitSeconds(3.6);  // round 2 is set up
    EXPECT_FALSE(s.isPaused());
    // Setting up round 2 takes the current score of 4 as the new starting point, so the late point
    // is left out and the next one, the fifth, shows as 1/15.
    EXPECT_EQ(value("text enemiesCounter"), "0/15");
    score().addScore();
    EXPECT_EQ(value("text enemiesCounter"), "1/15");
}

TEST_F(FightTest, AChallengeIsWonByPassingRoundTen) {
    startSurvive(1);
    waitSeconds(3.6);
    Spawner& s = spawner();
    // Two enemies stand still far off on either side, so that the empty scene after the win proves
    // the win removed them.
    for (float x : {30.0f, -30.0f}) controller(enemyAt(0, x)).speed = 0.0f;
    const int coins = fightState().coins;
    s.round = 10;
    s.maxEnemiesInlevel = 0;
    s.timeBtwSpawn = 0.0f;
    frames(1);
    // The round number still moves on to 11 although the challenge ends here.
    EXPECT_EQ(s.round, 11);
    EXPECT_EQ(value("count Enemy"), "0");
    EXPECT_EQ(value("active victoryPanel"), "true");
    EXPECT_TRUE(traced("analytics", "callenges_complete_1"));
    EXPECT_EQ(fightState().coins, coins + 7 + 100);  // the round's pay, then the challenge's reward
    EXPECT_EQ(value("text coinsDisplay"), std::to_string(coins + 107));
    // Longer than the roughly 3.5 s between a banner and its first enemy, so a round 11 that had
    // been scheduled by mistake would have begun by now.
    waitSeconds(5.0);
    EXPECT_TRUE(s.isPaused());
    EXPECT_EQ(value("count Enemy"), "0");
    EXPECT_NE(s.levelText->text, "SURVIVE MODE\n ROUND 11");
}
