#pragma once
// One thrown weapon: flies spinning towards the player, hurts it or is kicked back, and then strikes the
// first enemy it meets.

#include "match/ThrownWeapon.h"
#include "platform/core/GameObject.h"
#include "platform/core/Physics.h"
#include "platform/core/Routine.h"
#include "platform/core/SoundPlayer.h"

namespace fighters {

class WeaponController : public platform::Behaviour, public match::ThrownWeapon {
public:
    bool goForward = true;
    bool isLeftSide = false;
    bool isKicked = false;
    float attackRange = 0.0f;
    float speed = 0.0f;
    platform::LayerMask playerMask = 0;
    platform::LayerMask enemyMask = 0;
    /// A weapon this far (world units) beyond the screen's side or top edge is removed; 0 keeps it.
    float removeBeyondScreen = 0.0f;

    void KickWeapon() override;
    void KickPlayer();
    void KickEnemy();

    void onFirstFrame() override;
    void onFrame() override;

private:
    platform::Routine DestroyWeapon();
    bool wellOffScreen() const;

    platform::SoundPlayer* audioSource = nullptr;
};

}  // namespace fighters
