#pragma once
// Prepares the fight and feeds it with enemies: reads the hand-over keys, keeps the chosen fighter, sets up
// a story zone or the survive rounds, and spawns enemies just beyond the screen edges.

#include <string>
#include <vector>

#include "match/Signal.h"
#include "platform/core/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/Widgets.h"
#include "platform/drawing/Math.h"

namespace match {

class Fight;

class Spawner : public platform::Behaviour {
public:
    std::vector<platform::Template> enemies;  ///< 18 templates: 0-8 plain, 9-17 armed, three per level each
    float timeBtwSpawn = 0.0f;                ///< seconds of game time to the next spawn check
    float startTimeBtwSpawn = 0.0f;           ///< seconds between spawn checks
    bool spawnLeft = true;
    int weaponChance = 0;  ///< one spawn in weaponChance is armed
    int maxEnemiesInScene = 5;
    std::vector<platform::Template> backgrounds;  ///< one per story level
    std::vector<platform::GameObject*> players;   ///< fighter objects, entry 0 = fighter 1
    int player = 0;
    int level = 0;
    int zone = 0;
    int maxEnemiesInlevel = 0;       ///< still to spawn in the zone or round
    int maxEnemiesInlevelStart = 0;  ///< the zone's or round's quota
    platform::TextWidget* levelText = nullptr;
    platform::ClipAnimation* levelTextAnimation = nullptr;
    int rangeEnemyA = 0, rangeEnemyB = 0;
    int rangeEnemyWeaponA = 0, rangeEnemyWeaponB = 0;
    std::string mode;
    int round = 1;
    platform::GameObject* enemiesCounter = nullptr;  ///< the enemy counter's group
    /// The counter's emblems, made with it: one per story level (entry level − 1), and survive's.
    platform::GameObject* counterLevelEmblems[3] = {nullptr, nullptr, nullptr};
    platform::GameObject* counterSurviveEmblem = nullptr;
    int challenge = 0;

    void Pause();
    void Restart();
    void BackToMenu();
    void ChooseRoundDifficulty();

    void onCreate() override;
    void onEnable() override;
    void onFirstFrame() override;
    void onFrame() override;

    bool isPaused() const { return pause; }

private:
    platform::Routine Spawning();
    platform::Routine DeleteLevelText();
    platform::Routine ChooseRoundDifficultyDelay();
    void storySetUp();
    void surviveSetUp();
    void spawnCheck();
    void spawnEnemy();
    void roundEnd();
    /// Shows the counter emblem of story level `level` (1 to 3), or survive's (0), and hides the others.
    void showCounterEmblem(int level);

    platform::Vec2 screenBounds;
    bool pause = false;
    Fight* fight = nullptr;
    std::vector<Subscription> following;
    /// Spawning(), stepped in the spawner's own turn of each frame.
    platform::SteppedRoutine spawning;
};

}  // namespace match
