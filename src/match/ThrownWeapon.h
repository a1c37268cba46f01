#pragma once
// A weapon in the air as the fighter reaches it: a kick (or the super kick) sends it back. The thrown weapon
// implements it (fighters::WeaponController).

namespace match {

class ThrownWeapon {
public:
    virtual ~ThrownWeapon() = default;

    /// Kicked by the fighter: it flies back the way it came, its whoosh playing, and strikes the first enemy it
    /// meets.
    virtual void KickWeapon() = 0;
};

}  // namespace match
