#pragma once
// A fight scene under test: starts "Level100" with the hand-over keys a test asks for (or a held-back fight
// of level 1 zone 1 that the test sets itself), reaches into its behaviours to set up a situation, and
// places enemies and thrown weapons made from the scene's own templates.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "GameHarness.h"
#include "fighters/opponents/EnemyController.h"
#include "fighters/opponents/WeaponController.h"
#include "fighters/player/PlayerController.h"
#include "match/FightTags.h"
#include "match/ScoreManager.h"
#include "match/Spawner.h"
#include "platform/core/Animation.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Physics.h"
#include "platform/core/Scene.h"
#include "platform/core/Widgets.h"

class FightTest : public GameHarness {
protected:
    // ---- Starting a fight ----

    /// Loads the fight scene for a story zone and runs its first frame.
    void startStory(int level, int zone) {
        run("set mode \"Story\"\nset level " + std::to_string(level) + "\nset zone " + std::to_string(zone) +
            "\nscene Level100\nframes 1");
    }
    /// Loads the fight scene in survive mode (challenge 0: plain survive) and runs its first frame.
    void startSurvive(int challenge = 0) {
        run("set mode \"Survive\"\nset challenges " + std::to_string(challenge) + "\nscene Level100\nframes 1");
    }
    /// Loads a story fight and runs its first frames; spawning is paused and any enemy already made removed,
    /// so that the test sets the scene itself.
    void startFight(std::uint64_t seed = 1, int width = 1920, int height = 1080) {
        start(seed, width, height);
        run("set mode \"Story\"\nscene Level100\nframes 2");
        ASSERT_NE(find<match::Spawner>(), nullptr);
        ASSERT_NE(fighter(), nullptr);
        find<match::Spawner>()->Pause();
        clearEnemies();
        harness->frames(1);
    }
    /// A new engine on an empty store folder.
    void restartWithEmptyStore() {
        harness.reset();
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        start(1);
    }

    // ---- The fight's behaviours ----

    match::Spawner& spawner() { return *find<match::Spawner>(); }
    match::ScoreManager& score() { return *find<match::ScoreManager>(); }
    platform::Camera& camera() { return *scene().mainCamera(); }
    fighters::PlayerController* fighter() { return find<fighters::PlayerController>(); }
    platform::StateAnimator& animator() { return *fighter()->gameObject().get<platform::StateAnimator>(); }
    std::string state() { return animator().currentStateName(); }
    float fighterX() { return fighter()->transform().position().x; }
    float health() { return fighter()->healthBar->fill(); }
    float facing() { return fighter()->transform().localScale().x; }
    platform::Vec2 velocity() { return fighter()->gameObject().get<platform::RigidBody>()->velocity(); }

    // ---- Enemies and weapons ----

    /// An enemy made from the spawner's template `index` (0-8 plain, 9-17 armed) at world x on the spawner's
    /// ground line, as the spawner would make it (armed templates get their weapon activated).
    platform::GameObject& enemyAt(int index, float x) {
        platform::GameObject& e = madeEnemy(index, x);
        if (index >= 9) e.get<fighters::EnemyController>()->isWeaponActive = true;
        return e;
    }
    /// An enemy of template `index` standing at world x `x` on the ground line, its weapon not activated.
    fighters::EnemyController& placeEnemy(float x, int index = 0) {
        return *madeEnemy(index, x).get<fighters::EnemyController>();
    }
    /// An enemy that stands where it is placed: it neither walks, kicks nor throws (as after a continue).
    fighters::EnemyController& placeStillEnemy(float x, int index = 0) {
        fighters::EnemyController& e = placeEnemy(x, index);
        e.speed = 0.0f;
        e.isKicking = true;
        e.isThrowing = true;
        return e;
    }
    /// A thrown weapon at world x `x`, at the fighter's chest height, flying towards the fighter.
    fighters::WeaponController& placeWeapon(float x) {
        if (!weaponTemplate) {
            // The armed enemies carry the weapon template; borrow it from one made far away.
            fighters::EnemyController& carrier = placeEnemy(1000.0f, 9);
            weaponTemplate = carrier.weapon;
            scene().destroy(carrier.gameObject());
        }
        const float y = fighter()->transform().position().y + 0.3f;
        return *scene().instantiate(weaponTemplate, {x, y, 0.0f}).get<fighters::WeaponController>();
    }
    void clearEnemies() {
        for (platform::GameObject* e : scene().findAllWithTag(match::tag::kEnemy)) scene().destroy(*e);
    }
    std::vector<fighters::EnemyController*> enemies() {
        std::vector<fighters::EnemyController*> out;
        for (platform::GameObject* e : scene().findAllWithTag(match::tag::kEnemy))
            out.push_back(e->get<fighters::EnemyController>());
        return out;
    }
    int damagedEnemies() {
        int n = 0;
        for (fighters::EnemyController* e : enemies()) n += e->damaged ? 1 : 0;
        return n;
    }
    int returnedWeapons() {
        int n = 0;
        for (platform::GameObject* w : scene().findAllWithTag(match::tag::kWeapon))
            n += w->get<fighters::WeaponController>()->goForward ? 0 : 1;
        return n;
    }
    static fighters::EnemyController& controller(platform::GameObject& enemy) {
        return *enemy.get<fighters::EnemyController>();
    }
    static float xOf(const platform::GameObject& o) { return o.transform().position().x; }

    // ---- Time ----

    /// Runs frames until `done` holds, for at most `seconds` of real time; whether it came true. `done` is
    /// checked before the first frame and after every frame.
    bool stepUntil(const std::function<bool()>& done, double seconds) {
        const int limit = static_cast<int>(seconds / app::kHarnessFrameSeconds) + 1;
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            harness->step();
        }
        return done();
    }
    /// Steps until the running kick (or super kick, or hit reaction) has ended.
    bool waitKickEnd(double seconds = 3.0) {
        return stepUntil([this] { return !fighter()->isKicking; }, seconds);
    }
    void frames(int n) { harness->frames(n); }
    void waitSeconds(double s) { harness->wait(s); }

    /// Screen edges in world units, as the camera sees them now.
    float rightEdge() { return camera().screenToWorld({static_cast<float>(engine->screenWidth()), 0.0f, 0.0f}).x; }
    float leftEdge() { return camera().screenToWorld({0.0f, 0.0f, 0.0f}).x; }

    platform::Template weaponTemplate;

private:
    platform::GameObject& madeEnemy(int index, float x) {
        match::Spawner& s = spawner();
        return scene().instantiate(s.enemies.at(static_cast<std::size_t>(index)),
                                   {x, s.transform().position().y, 0.0f});
    }
};
