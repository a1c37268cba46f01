#include "match/Spawner.h"

#include <algorithm>
#include <string>

#include "match/Fight.h"
#include "match/FightTags.h"
#include "match/Opponent.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "progress/SavedKeys.h"
#include "progress/SceneNames.h"

namespace match {

namespace {

// Spawns happen this far beyond the screen edge, in world units, so enemies run in from off screen.
constexpr float kSpawnBeyondEdge = 3.0f;

// showCounterEmblem's survive emblem (story levels are 1 to 3).
constexpr int kSurviveEmblem = 0;

// The level's or round's title shows this long, seconds of game time.
constexpr float kTitleSeconds = 3.3f;
// A survive round starts this long after its title shows, seconds of game time.
constexpr float kRoundStartSeconds = 3.5f;

// Survive round n: quota 5·n + 5 enemies, weaponChance max(14 − n, 3), spawn interval step 2; plain enemies
// from templates 0 to 8, armed ones from 9 to 17 (the ranges exclude their upper bound).
constexpr int kRoundQuotaPerRound = 5;
constexpr int kRoundQuotaBase = 5;
constexpr int kRoundWeaponBase = 14;
constexpr int kRoundWeaponMin = 3;
constexpr int kRoundIntervalStep = 2;
constexpr int kRoundPlainFirst = 0;
constexpr int kRoundPlainEnd = 9;
constexpr int kRoundArmedFirst = 9;
constexpr int kRoundArmedEnd = 18;
// Coins for a survived round: rounds 1 to 5, 6 to 10, and after.
constexpr int kRoundCoinsEarly = 3;
constexpr int kRoundCoinsMiddle = 5;
constexpr int kRoundCoinsLate = 7;
constexpr int kLastEarlyRound = 5;
constexpr int kLastMiddleRound = 10;
// A challenge is won when its tenth round is survived.
constexpr int kChallengeRounds = 10;
// Between rounds the quota left is set out of reach, so that the round's end comes once.
constexpr int kBetweenRoundsQuota = 100;

constexpr platform::RoutineName kDeleteLevelText{"DeleteLevelText"};
constexpr platform::RoutineName kChooseRoundDifficultyDelay{"ChooseRoundDifficultyDelay"};

// Spawn interval of a zone or round: z × (−k) / 100 + 1.3 seconds in single precision, never below 1 s.
float spawnInterval(int n, int k) { return std::max(static_cast<float>(n * -k) / 100.0f + 1.3f, 1.0f); }

struct StoryLevel {
    const char* title;
    int quotaBase;   // quota = 5·zone + quotaBase
    int weaponBase;  // weaponChance = max(weaponBase − zone, weaponMin)
    int weaponMin;
    int intervalStep;  // k of spawnInterval
    int plainFirst;    // first plain template; the three after it are the level's
    int armedFirst;
};

constexpr StoryLevel kStoryLevels[] = {
    {"LEVEL 1: TOKYO", 5, 12, 4, 2, 0, 9},
    {"LEVEL 2: MOSCOW", 10, 10, 3, 3, 3, 12},
    {"LEVEL 3: WASHINGTON", 20, 8, 3, 4, 6, 15},
};

/// A survive round's enemy quota.
int roundQuota(int round) { return kRoundQuotaPerRound * round + kRoundQuotaBase; }

}  // namespace

void Spawner::Pause() { pause = true; }

void Spawner::Restart() { pause = false; }

void Spawner::BackToMenu() {
    // Leaving this way costs nothing: what closing the game saves is saved first.
    if (fight) fight->leaveOutsideTheMenus();
    engine().time().setTimeScale(1.0f);
    engine().loadScene(progress::scene::kMainMenu);
}

void Spawner::onCreate() {
    platform::SettingsStore& store = engine().store();
    // A stored level, zone or fighter that this scene does not hold reads as the key's default (after a
    // warning), and the store keeps what it has.
    level = progress::readInt(store, progress::key::level, progress::defaults::level);
    zone = progress::readInt(store, progress::key::zone, progress::defaults::zone);
    mode = progress::readString(store, progress::key::mode, progress::defaults::mode);
    player = progress::readInt(store, progress::key::player, progress::defaults::player);
    challenge = progress::readInt(store, progress::key::challenges, progress::defaults::challenges);
}

void Spawner::onEnable() {
    for (std::size_t i = 0; i < players.size(); ++i) {
        platform::GameObject* fighter = players[i];
        if (!fighter) continue;
        if (static_cast<int>(i) == player - 1) {
            fighter->setActive(true);
        } else {
            scene().destroy(*fighter);
            players[i] = nullptr;  // gone: a later enable must not reach it
        }
    }
}

void Spawner::onFirstFrame() {
    platform::AnalyticsService& analytics = engine().analytics();
    analytics.logEvent(mode);
    if (mode == progress::kStoryMode)
        analytics.logEvent("level" + std::to_string(level) + "_zone" + std::to_string(zone) + "_start");
    else if (challenge >= 1) analytics.logEvent("challenges_start_" + std::to_string(challenge));

    spawning.set(Spawning(), scene());
    levelTextAnimation = levelText ? levelText->gameObject().get<platform::ClipAnimation>() : nullptr;
    fight = scene().findObjectOfType<Fight>();
    // A won zone or challenge and the fighter's fall stop the spawning.
    if (fight) {
        following.push_back(fight->victory.connect([this] { Pause(); }));
        following.push_back(fight->fighterDown.connect([this] { Pause(); }));
        // A bought continue: the enemies present stand down for good, and spawning resumes with the quota left.
        following.push_back(fight->continued.connect([this] {
            for (platform::GameObject* enemy : scene().findAllWithTag(match::tag::kEnemy))
                if (auto* opponent = enemy->get<Opponent>()) opponent->standDown();
            Restart();
        }));
    }

    if (mode == progress::kStoryMode) storySetUp();
    else surviveSetUp();
}

void Spawner::storySetUp() {
    const StoryLevel& story = kStoryLevels[level - 1];  // level is 1..3 since creation
    const int z = zone;
    if (levelText) levelText->text = std::string(story.title) + "\n ZONE " + std::to_string(z);
    maxEnemiesInlevel = maxEnemiesInlevelStart = 5 * z + story.quotaBase;
    weaponChance = std::max(story.weaponBase - z, story.weaponMin);
    startTimeBtwSpawn = spawnInterval(z, story.intervalStep);
    rangeEnemyA = story.plainFirst;
    rangeEnemyB = story.plainFirst + 3;
    rangeEnemyWeaponA = story.armedFirst;
    rangeEnemyWeaponB = story.armedFirst + 3;
    showCounterEmblem(level);

    startRoutine(DeleteLevelText(), kDeleteLevelText);
    const std::size_t background = static_cast<std::size_t>(level - 1);
    if (background < backgrounds.size() && backgrounds[background])
        scene().instantiate(backgrounds[background], {0.0f, 0.0f, 0.0f});
}

void Spawner::surviveSetUp() {
    showCounterEmblem(kSurviveEmblem);
    const int r = engine().random().range(0, 3);
    if (static_cast<std::size_t>(r) < backgrounds.size() && backgrounds[static_cast<std::size_t>(r)])
        scene().instantiate(backgrounds[static_cast<std::size_t>(r)], {0.0f, 0.0f, 0.0f});
    pause = true;
    startRoutine(ChooseRoundDifficultyDelay(), kChooseRoundDifficultyDelay);
}

void Spawner::showCounterEmblem(int level) {
    for (int l = 1; l <= 3; ++l)
        if (platform::GameObject* emblem = counterLevelEmblems[l - 1]) emblem->setActive(l == level);
    if (counterSurviveEmblem) counterSurviveEmblem->setActive(level == kSurviveEmblem);
}

platform::Routine Spawner::DeleteLevelText() {
    co_await platform::WaitSeconds{kTitleSeconds};
    if (levelText) levelText->gameObject().setActive(false);
}

platform::Routine Spawner::ChooseRoundDifficultyDelay() {
    if (levelText && !levelText->gameObject().activeSelf()) {
        levelText->gameObject().setActive(true);
        if (levelTextAnimation) levelTextAnimation->play();
    }
    if (levelText) levelText->text = "SURVIVE MODE\n ROUND " + std::to_string(round);
    // The counter under the banner is the announced round's from now on.
    if (fight) fight->announceRound(roundQuota(round));
    startRoutine(DeleteLevelText(), kDeleteLevelText);
    co_await platform::WaitSeconds{kRoundStartSeconds};
    ChooseRoundDifficulty();
}

void Spawner::ChooseRoundDifficulty() {
    const int n = round;
    rangeEnemyA = kRoundPlainFirst;
    rangeEnemyB = kRoundPlainEnd;
    rangeEnemyWeaponA = kRoundArmedFirst;
    rangeEnemyWeaponB = kRoundArmedEnd;
    maxEnemiesInlevel = maxEnemiesInlevelStart = roundQuota(n);
    weaponChance = std::max(kRoundWeaponBase - n, kRoundWeaponMin);
    startTimeBtwSpawn = spawnInterval(n, kRoundIntervalStep);
    pause = false;
    // The count of struck enemies starts again for the round (the enemy counter shows "0/" + the quota).
    if (fight) fight->startCounting();
}

void Spawner::onFrame() { spawning.step(); }

// The spawning's timeline. It is stepped from the spawner's own per-frame work, not with the scene's routines
// after every behaviour's, so that each spawn and its random draws keep their place in the frame.
platform::Routine Spawner::Spawning() {
    for (;;) {
        // The countdown runs in game time, so it slows with the world; the first frame that finds it run
        // out is a spawn check.
        while (timeBtwSpawn > 0.0f) {
            timeBtwSpawn -= engine().time().deltaTime();
            co_await platform::NextFrame{};
        }
        spawnCheck();
        // Whatever the check found (a full scene, a paused spawner), the next one is a whole interval later.
        timeBtwSpawn = startTimeBtwSpawn;
        co_await platform::NextFrame{};
    }
}

void Spawner::spawnCheck() {
    const std::size_t n = scene().countWithTag(match::tag::kEnemy);
    if (static_cast<int>(n) < maxEnemiesInScene && maxEnemiesInlevel >= 1) {
        if (!pause) spawnEnemy();
    } else if (maxEnemiesInlevel == 0 && mode == progress::kSurviveMode && !pause) {
        roundEnd();
    }
}

void Spawner::spawnEnemy() {
    platform::Random& random = engine().random();
    const platform::Camera* camera = scene().mainCamera();
    if (!camera) return;
    const float screenX = spawnLeft ? 0.0f : static_cast<float>(engine().screenWidth());
    const float offset = spawnLeft ? -kSpawnBeyondEdge : kSpawnBeyondEdge;
    const platform::Vec3 edge = camera->screenToWorld({screenX, 0.0f, camera->transform().position().z});
    screenBounds = {edge.x, edge.y};

    const bool armed = random.range(0, weaponChance) == 0;
    const int index =
        armed ? random.range(rangeEnemyWeaponA, rangeEnemyWeaponB) : random.range(rangeEnemyA, rangeEnemyB);
    if (index < 0 || static_cast<std::size_t>(index) >= enemies.size() || !enemies[static_cast<std::size_t>(index)])
        return;  // the scene holds no such template

    platform::GameObject& enemy = scene().instantiate(enemies[static_cast<std::size_t>(index)],
                                                      {screenBounds.x + offset, transform().position().y, 0.0f});
    if (armed)
        if (auto* opponent = enemy.get<Opponent>()) opponent->arm();

    if (random.range(0, 2) == 1) spawnLeft = !spawnLeft;
    maxEnemiesInlevel -= 1;
}

void Spawner::roundEnd() {
    pause = true;
    maxEnemiesInlevel = kBetweenRoundsQuota;
    round += 1;
    const int reward = round <= kLastEarlyRound    ? kRoundCoinsEarly
                       : round <= kLastMiddleRound ? kRoundCoinsMiddle
                                                   : kRoundCoinsLate;
    if (fight) fight->earnCoins(reward, true);

    if (round == kChallengeRounds + 1 && challenge >= 1) {
        for (platform::GameObject* enemy : scene().findAllWithTag(match::tag::kEnemy)) scene().destroy(*enemy);
        if (fight) fight->declareVictory();  // the victory menu opens
    } else {
        startRoutine(ChooseRoundDifficultyDelay(), kChooseRoundDifficultyDelay);
    }
}

}  // namespace match
