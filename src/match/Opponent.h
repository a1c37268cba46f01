#pragma once
// An enemy of the fight as the others act on it: the fighter's kicks and powers, a weapon kicked back into
// it, the spawner arming it and standing it down after a continue. The enemy fighter implements it
// (fighters::EnemyController); the fight's other behaviours reach enemies only through it.

#include "platform/drawing/Math.h"

namespace match {

class Opponent {
public:
    virtual ~Opponent() = default;

    /// Struck at world point `pointHitten` (a kick, a weapon sent back, the super kick's end): it flies off
    /// hurt, bleeds there and the fight counts a point.
    virtual void TakeDamage(platform::Vec2 pointHitten) = 0;
    /// The spawner made this enemy armed: it throws its weapon once, one world unit inside the screen.
    virtual void arm() = 0;
    /// A continue was bought: this enemy, there before it, walks, kicks and throws no more (its pace is set to
    /// the one the super kick that follows expects, and its kicks and throws under way end).
    virtual void standDown() = 0;
    /// What the fighter's super kick does to the enemies on screen: at its start they slow to 1/`factor` of
    /// their pace and animation; a hit on the fighter that cancels it gives a slowed one its pace back (its
    /// animation at normal speed); at its end every enemy gets `factor` times its pace (its animation stays as
    /// it is) and is struck where it stands.
    virtual void slowForSuperKick(float factor) = 0;
    virtual void speedUpAfterSuperKick(float factor) = 0;
    virtual void struckBySuperKick(float factor) = 0;
    /// The fighter has fallen: the enemy stands frozen, its animation too.
    virtual void standStill() = 0;
};

}  // namespace match
