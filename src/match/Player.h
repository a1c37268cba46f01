#pragma once
// The player's fighter as the enemies reach it: an enemy's kick or a thrown weapon hurts it. The fighter
// implements it (fighters::PlayerController), so the enemies and their weapons need nothing else of it.

#include "platform/drawing/Math.h"

namespace match {

class Player {
public:
    virtual ~Player() = default;

    /// A blow landing at world point `pointHitten`, from an enemy on the left side (`isEnemyLeftSide`) or the
    /// right: it costs the fighter a fifth of its health, knocks it back and cancels a super kick under way.
    virtual void TakeDamage(platform::Vec2 pointHitten, bool isEnemyLeftSide) = 0;
};

}  // namespace match
