#pragma once
// A fight scene under test: starts "Level100" with the hand-over keys a test asks for and reaches into its
// behaviours to set up a situation.

#include <functional>
#include <string>

#include "GameHarness.h"
#include "fighters/opponents/EnemyController.h"
#include "fighters/opponents/WeaponController.h"
#include "match/ScoreManager.h"
#include "match/Spawner.h"
#include "platform/Camera.h"
#include "platform/Scene.h"

class FightTest : public GameHarness {
protected:
    /// Loads the fight scene for a story zone and runs its first frame.
    void startStory(int level, int zone) {
        run("set mode \"Story\"\nset level " + std::to_string(level) + "\nset zone " + std::to_string(zone) +
            "\nscene Level100\nframes 1");
    }
    /// Loads the fight scene in survive mode (challenge 0: plain survive) and runs its first frame.
    void startSurvive(int challenge = 0) {
        run("set mode \"Survive\"\nset challenges " + std::to_string(challenge) + "\nscene Level100\nframes 1");
    }

    /// A new engine on an empty store folder.
    void restartWithEmptyStore() {
        harness.reset();
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        start(1);
    }

    Spawner& spawner() { return *find<Spawner>(); }
    ScoreManager& score() { return *find<ScoreManager>(); }
    platform::Camera& camera() { return *scene().mainCamera(); }
    platform::GameObject& fighter() { return *scene().findWithTag("Player"); }

    /// An enemy made from the spawner's template `index` at world x on the spawner's ground line, as the
    /// spawner would make it (armed templates get their weapon activated).
    platform::GameObject& enemyAt(int index, float x) {
        Spawner& s = spawner();
        platform::GameObject& e =
            scene().instantiate(s.enemies.at(static_cast<std::size_t>(index)), {x, s.transform().position().y, 0.0f});
        if (index >= 9) e.get<EnemyController>()->isWeaponActive = true;
        return e;
    }
    static EnemyController& controller(platform::GameObject& enemy) { return *enemy.get<EnemyController>(); }
    static float xOf(const platform::GameObject& o) { return o.transform().position().x; }

    /// Runs frames until `done` holds, for at most `seconds` of real time; whether it came true.
    bool stepUntil(const std::function<bool()>& done, double seconds) {
        const int limit = static_cast<int>(seconds / app::kHarnessFrameSeconds) + 1;
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            harness->step();
        }
        return done();
    }
    void frames(int n) { harness->frames(n); }
    void waitSeconds(double s) { harness->wait(s); }

    /// Screen edges in world units, as the camera sees them now.
    float rightEdge() { return camera().screenToWorld({static_cast<float>(engine->screenWidth()), 0.0f, 0.0f}).x; }
    float leftEdge() { return camera().screenToWorld({0.0f, 0.0f, 0.0f}).x; }
};
