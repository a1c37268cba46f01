#pragma once
// A fight of level 1 zone 1 with the spawner held back, so a test can set the scene itself: enemies and
// thrown weapons made from the scene's own templates at chosen places, next to the player's fighter.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameHarness.h"
#include "fighters/opponents/EnemyController.h"
#include "fighters/opponents/WeaponController.h"
#include "fighters/player/PlayerController.h"
#include "match/ScoreManager.h"
#include "match/Spawner.h"
#include "platform/Animation.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"

class PlayerFightFixture : public GameHarness {
protected:
    /// Loads the fight and runs its first frames; spawning is paused and any enemy already made removed.
    void startFight(std::uint64_t seed = 1, int width = 1920, int height = 1080) {
        start(seed, width, height);
        run("set mode \"Story\"\nscene Level100\nframes 2");
        ASSERT_NE(find<Spawner>(), nullptr);
        ASSERT_NE(fighter(), nullptr);
        find<Spawner>()->Pause();
        clearEnemies();
        harness->frames(1);
    }

    PlayerController* fighter() { return find<PlayerController>(); }
    ScoreManager* score() { return find<ScoreManager>(); }
    platform::StateAnimator& animator() { return *fighter()->gameObject().get<platform::StateAnimator>(); }
    std::string state() { return animator().currentStateName(); }
    float fighterX() { return fighter()->transform().position().x; }
    float health() { return fighter()->healthBar->fill(); }
    float facing() { return fighter()->transform().localScale().x; }
    platform::Vec2 velocity() { return fighter()->gameObject().get<platform::RigidBody>()->velocity(); }

    void clearEnemies() {
        for (platform::GameObject* e : scene().findAllWithTag("Enemy")) scene().destroy(*e);
    }

    /// An enemy of template `index` (0-8 plain, 9-17 armed) standing at world x `x` on the ground line.
    EnemyController& placeEnemy(float x, int index = 0) {
        Spawner& spawner = *find<Spawner>();
        const float y = spawner.transform().position().y;
        platform::GameObject& o = scene().instantiate(spawner.enemies.at(static_cast<std::size_t>(index)), {x, y, 0.0f});
        return *o.get<EnemyController>();
    }
    /// An enemy that stands where it is placed: it neither walks, kicks nor throws (as after a continue).
    EnemyController& placeStillEnemy(float x, int index = 0) {
        EnemyController& e = placeEnemy(x, index);
        e.speed = 0.0f;
        e.isKicking = true;
        e.isThrowing = true;
        return e;
    }

    /// A thrown weapon at world x `x`, at the fighter's chest height, flying towards the fighter.
    WeaponController& placeWeapon(float x) {
        if (!weaponTemplate) {
            // The armed enemies carry the weapon template; borrow it from one made far away.
            EnemyController& carrier = placeEnemy(1000.0f, 9);
            weaponTemplate = carrier.weapon;
            scene().destroy(carrier.gameObject());
        }
        const float y = fighter()->transform().position().y + 0.3f;
        return *scene().instantiate(weaponTemplate, {x, y, 0.0f}).get<WeaponController>();
    }

    std::vector<EnemyController*> enemies() {
        std::vector<EnemyController*> out;
        for (platform::GameObject* e : scene().findAllWithTag("Enemy")) out.push_back(e->get<EnemyController>());
        return out;
    }
    int damagedEnemies() {
        int n = 0;
        for (EnemyController* e : enemies()) n += e->damaged ? 1 : 0;
        return n;
    }
    int returnedWeapons() {
        int n = 0;
        for (platform::GameObject* w : scene().findAllWithTag("Weapon")) n += w->get<WeaponController>()->goForward ? 0 : 1;
        return n;
    }

    /// Steps frames until `done` holds (checked after every frame), at most `seconds` of real time.
    template <class Done>
    bool stepUntil(Done done, double seconds) {
        const int frames = static_cast<int>(seconds * 60.0);
        for (int i = 0; i < frames; ++i) {
            harness->step();
            if (done()) return true;
        }
        return false;
    }
    /// Steps until the running kick (or super kick, or hit reaction) has ended.
    bool waitKickEnd(double seconds = 3.0) {
        return stepUntil([this] { return !fighter()->isKicking; }, seconds);
    }

    platform::Template weaponTemplate;
};
