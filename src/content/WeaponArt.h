#pragma once
// The enemies' weapons: drawn in the thrower's hand by the fighter rig, and spinning through the air as a
// thrown weapon object.

#include "content/FighterStyles.h"
#include "platform/core/GameObject.h"
#include "platform/core/Visual.h"
#include "platform/drawing/Canvas.h"

namespace content {

enum class WeaponKind { Knife, Nunchaku, Shuriken, Bottle, Brick, Wrench, SprayCan, Pipe, Briefcase };

/// The weapon an armed enemy of that look carries.
WeaponKind weaponFor(EnemyStyle style);

/// Draws the weapon with its long axis along +x, centred on the origin, about 0.6 units long.
void drawWeapon(platform::Canvas& canvas, WeaponKind kind);
/// Where a hand holds the weapon, in the weapon's drawing space.
platform::Vec2 weaponGrip(WeaponKind kind);

/// The look of a thrown weapon: the weapon and a faint spin blur behind it.
class ThrownWeaponVisual : public platform::Visual {
public:
    explicit ThrownWeaponVisual(WeaponKind kind) : kind(kind) {}
    WeaponKind kind;

    void draw(platform::Canvas& canvas) const override;
    platform::Rect localBounds() const override;
};

/// Adds the thrown weapon's look to a weapon object.
void addThrownWeaponArt(platform::GameObject& weapon, WeaponKind kind);

}  // namespace content
