#pragma once
// One enemy fighter: walks towards the player, queues behind other enemies, kicks within reach, throws its
// weapon once if armed, and flies off the screen when struck.

#include <string_view>
#include <vector>

#include "match/Opponent.h"
#include "platform/core/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Physics.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/SoundPlayer.h"
#include "platform/sound/Audio.h"

namespace match {
class Fight;
}  // namespace match

namespace fighters {

class EnemyController : public platform::Behaviour, public match::Opponent {
public:
    float speed = 0.0f;      ///< walking speed, world units per second of game time
    float jumpForce = 0.0f;  ///< upward velocity of the kick lunge
    bool damaged = false;
    platform::GameObject* player = nullptr;
    bool isLeftSide = true;
    float incline = 0.0f;
    platform::Template bloodPoint;
    platform::StateAnimator* animator = nullptr;
    platform::Transform* attackEnemyPos = nullptr;
    platform::Transform* touchEnemyPos = nullptr;
    std::vector<platform::Transform*> attackPos;  ///< entries 1 and 2 are used (kicks 2 and 3)
    int kickNumber = 0;
    platform::LayerMask playerMask = 0;
    platform::LayerMask enemyMask = 0;
    float attackEnemyRange = 0.0f;
    bool isKicking = false;
    bool isTouchEnemy = false;
    bool isKickingStart = false;
    platform::Template weapon;
    platform::GameObject* weaponInHand = nullptr;
    bool isWeaponActive = false;
    bool isThrowing = false;
    /// Seconds of game time into the throw at which the weapon leaves the hand (the throw clip's release).
    float throwReleaseSeconds = 0.0f;
    std::vector<platform::SoundClipRef> punchesSound;
    std::vector<platform::SoundClipRef> hitsSound;
    std::vector<platform::SoundClipRef> hurtsSound;
    platform::Transform* thisTransform = nullptr;

    void TakeDamage(platform::Vec2 pointHitten) override;
    void onStartKicking();
    void onKicking();
    void onTouching();
    void Throwing();
    // What the fight does to an enemy (see match::Opponent).
    void standDown() override;
    void arm() override { isWeaponActive = true; }
    void slowForSuperKick(float factor) override;
    void speedUpAfterSuperKick(float factor) override;
    void struckBySuperKick(float factor) override;
    void standStill() override;

    void onFirstFrame() override;
    void onFrame() override;

private:
    platform::Routine KickingPlayer();
    platform::Routine OnKickingEnd();
    platform::Routine EnemyDelay();
    platform::Routine ThrowingEnd();
    /// Turns an enemy that finds the fighter behind it (as if it had come from the other side).
    void faceThePlayerIfPassed();
    /// The enemy's state animator, also before its first frame has found it (a super kick can reach an enemy
    /// spawned in the same frame).
    platform::StateAnimator* stateAnimator() const;
    /// Plays `state`, unless the enemy has been struck.
    void show(std::string_view state);

    platform::RigidBody* rb = nullptr;
    platform::Vec2 screenBounds;
    match::Fight* fight = nullptr;
    platform::SoundPlayer* audioSource = nullptr;
};

}  // namespace fighters
