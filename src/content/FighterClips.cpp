/*
 * Builds the player's and enemies' animation clips from hand-set poses and timings. Each builder
 * usually copies one pose into the next and changes some fields, so a field left unset carries
 * over and an edit to an early pose can reach later ones. Legs on the ground come from
 * rig::plantFeet, while poses in the air set their leg angles directly. The poses go in order into
 * a RigClip, with at most one key marked as the impact. playerClips and enemyClips build their
 * sets once and share them, and ClipSet::find looks clips up by name.
 */
#include "content/FighterClips.h"

#include <initializer_list>

namespace content {

using rig::Pose;

// Compares names exactly, in list order, so the first of two equal names wins. Returns null when
// nothing matches, so callers must check. The pointer refers to an element of this set and is good
// only while the set lives and its clips are left alone.
const RigClip* ClipSet::find(const std::string& name) const {
    for (const RigClip& clip : clips)
        if (clip.name() == name) return &clip;
    return nullptr;
}

namespace {

// ---- Shared poses ----

// The player's fighting stance: lead (far) foot forward, rear (near) foot back, guard up.
Pose playerStance(float bob = 0.0f) {
    Pose p;
    // A larger bob sinks the body, leans it forward and lowers the first angle of both arms. With
    // bob 0.05 the root goes to -0.17, the torso to 9.5, the far arm to 54 and the near arm to
    // 21.25.
    p.root = {0.0f, -0.12f - bob};
    p.torso = 8.0f + bob * 30.0f;
    p.head = -4.0f;
    p.farArm = {55.0f - bob * 20.0f, 88.0f};
    p.nearArm = {22.0f - bob * 15.0f, 132.0f};
    // Comes after the root is set, and the foot positions do not depend on bob: the body moves
    // while the feet stay where they are.
    rig::plantFeet(p, 0.4f, -0.36f);
    return p;
}

// A street brawler's looser stance: fists lower, weight forward.
Pose enemyStance(float bob = 0.0f) {
    Pose p;
    p.root = {0.0f, -0.1f - bob};
    p.torso = 14.0f + bob * 20.0f;
    p.head = -8.0f;
    p.farArm = {48.0f - bob * 25.0f, 92.0f};
    p.nearArm = {14.0f - bob * 20.0f, 124.0f};
    rig::plantFeet(p, 0.3f, -0.3f);
    return p;
}

// Keeps the far (standing) foot planted at object-local x while the near leg does something else.
void plantFarFoot(Pose& p, float x) {
    // plantFeet sets both legs, so the near leg is saved first and put back afterwards; the second
    // x only fills the parameter. Call this after setting the pose's root, and again on a copy
    // whose root has changed. It replaces whatever angles farLeg held.
    const rig::LegAngles nearLeg = p.nearLeg;
    rig::plantFeet(p, x, x);
    p.nearLeg = nearLeg;
}

// One key of a clip's timeline: reach `pose` in `seconds` with `ease`; `impact` marks the key at which
// the strike lands.
struct Key {
    // A reference, not a copy: the pose must outlive the addKeys call. The builders pass named
    // locals, which do.
    const Pose& pose;
    float seconds;
    Ease ease = Ease::InOut;
    // Keys are written as positional lists, so a key that sets this must also spell out its ease.
    // The order of these fields cannot change without touching the lists.
    bool impact = false;
};
constexpr bool kImpact = true;

void addKeys(RigClip& clip, std::initializer_list<Key> keys) {
    for (const Key& key : keys) {
        // The index comes from the clip itself, so the impact stays on its pose when keys are
        // inserted before it. A list without a marked key never sets an impact, as in the hit
        // reactions and the run.
        const int index = clip.add(key.pose, key.seconds, key.ease);
        if (key.impact) clip.setImpactKey(index);
    }
}

// An enemy's lunging kick: slowly into the chamber, out fast, held at full reach (where it lands), and
// back the way it came.
void addEnemyKickKeys(RigClip& clip, const Pose& stance, const Pose& chamber, const Pose& strike, const Pose& hold) {
    // The seconds add up to 0.55. Strike and chamber are used twice, so changing either alters
    // both the way out and the way back. The impact sits on the hold here, whereas the player's
    // kicks mark the strike.
    addKeys(clip, {{stance, 0.05f},
                   {chamber, 0.12f, Ease::Out},
                   {strike, 0.06f, Ease::Out},
                   {hold, 0.14f, Ease::InOut, kImpact},
                   {strike, 0.1f},
                   {chamber, 0.08f},
                   {stance, 0.0f}});
}

// ---- Player ----

RigClip playerIdle() {
    RigClip clip("_Idle1", true);
    // Two keys are enough because the clip loops: the body sinks by 0.05 and rises again, one
    // breath per second.
    clip.add(playerStance(0.0f), 0.5f);
    clip.add(playerStance(0.05f), 0.5f);
    return clip;
}

// Front snap kick with the rear leg: knee up, snap out at the waist, snap back.
RigClip playerKick1() {
    RigClip clip("_Kick_1", false);
    // Names the limb that strikes. The kick is done with nearLeg, so the trail belongs to the near
    // foot; a kick moved to the other leg would need this changed too.
    clip.setTrail(TrailLimb::NearFoot);
    const Pose stance = playerStance();
    Pose chamber = stance;
    chamber.root = {-0.05f, -0.06f};
    chamber.torso = -6.0f;
    chamber.nearLeg = {100.0f, 115.0f, 20.0f};
    chamber.farArm = {60.0f, 95.0f};
    chamber.nearArm = {-10.0f, 120.0f};
    plantFarFoot(chamber, -0.36f);
    Pose strike = chamber;
    strike.root = {-0.1f, -0.04f};
    strike.torso = -16.0f;
    strike.head = 4.0f;
    // The second leg angle is the knee's: 115 in the chamber folds the leg and 2 here leaves it
    // almost straight. The hold bends it slightly again, to 6, so the leg does not freeze at full
    // reach.
    strike.nearLeg = {90.0f, 2.0f, 25.0f};
    strike.farArm = {75.0f, 70.0f};
    strike.nearArm = {-35.0f, 90.0f};
    plantFarFoot(strike, -0.36f);
    Pose hold = strike;
    hold.nearLeg = {92.0f, 6.0f, 25.0f};
    hold.torso = -14.0f;
    plantFarFoot(hold, -0.36f);

    // The seconds add up to 0.36, the shortest of the player's kicks. The chamber pose serves both
    // before the strike and after it.
    addKeys(clip, {{stance, 0.05f, Ease::Out},
                   {chamber, 0.06f, Ease::Out},
                   {strike, 0.07f, Ease::InOut, kImpact},
                   {hold, 0.07f, Ease::InOut},
                   {chamber, 0.08f},
                   {stance, 0.03f}});
    return clip;
}

// High roundhouse: pivot, lean away and whip the rear leg round at head height.
RigClip playerKick2() {
    RigClip clip("_Kick_2", false);
    clip.setTrail(TrailLimb::NearFoot);
    const Pose stance = playerStance();
    Pose chamber = stance;
    chamber.root = {0.02f, -0.06f};
    chamber.turn = 0.9f;
    chamber.torso = -18.0f;
    chamber.head = 10.0f;
    chamber.nearLeg = {118.0f, 125.0f, 50.0f};
    chamber.farArm = {70.0f, 100.0f};
    chamber.nearArm = {-30.0f, 80.0f};
    plantFarFoot(chamber, -0.3f);
    Pose strike = chamber;
    strike.root = {0.02f, -0.02f};
    strike.turn = 0.95f;
    strike.torso = -38.0f;
    strike.head = 26.0f;
    // The first leg angle is 126 against 90 in the front kick, which is what lifts the foot to
    // head height. The torso leans back to -38 while the head turns the other way, to 26.
    strike.nearLeg = {126.0f, 4.0f, 70.0f};
    strike.farArm = {85.0f, 80.0f};
    strike.nearArm = {-55.0f, 30.0f};
    plantFarFoot(strike, -0.3f);
    Pose hold = strike;
    hold.nearLeg = {123.0f, 10.0f, 70.0f};
    plantFarFoot(hold, -0.3f);

    addKeys(clip, {{stance, 0.06f, Ease::Out},
                   {chamber, 0.07f, Ease::Out},
                   {strike, 0.08f, Ease::InOut, kImpact},
                   {hold, 0.1f},
                   {chamber, 0.08f},
                   {stance, 0.03f}});
    return clip;
}

// Spinning back kick: turn the back to the target, look over the shoulder, drive the heel out.
RigClip playerKick3() {
    RigClip clip("_Kick_3", false);
    clip.setTrail(TrailLimb::NearFoot);
    const Pose stance = playerStance();
    Pose wind = stance;
    wind.turn = 0.1f;
    wind.torso = 20.0f;
    wind.root = {0.0f, -0.1f};
    wind.nearLeg = {20.0f, 70.0f, 10.0f};
    wind.nearArm = {40.0f, 120.0f};
    wind.farArm = {20.0f, 120.0f};
    plantFarFoot(wind, -0.3f);
    Pose chamber = wind;
    // The turn goes from 0.1 to -1, which puts the back to the target. The kicking leg therefore
    // swings to a negative angle, -104 in the strike, where the front kick uses positive 90.
    chamber.turn = -1.0f;
    chamber.torso = 30.0f;
    chamber.head = -30.0f;
    chamber.root = {0.0f, -0.06f};
    chamber.nearLeg = {-20.0f, 120.0f, 0.0f};
    chamber.nearArm = {30.0f, 120.0f};
    chamber.farArm = {60.0f, 90.0f};
    plantFarFoot(chamber, -0.25f);
    Pose strike = chamber;
    strike.torso = 48.0f;
    strike.head = -52.0f;
    strike.root = {-0.05f, -0.02f};
    strike.nearLeg = {-104.0f, 2.0f, 0.0f};
    strike.nearArm = {60.0f, 100.0f};
    strike.farArm = {100.0f, 60.0f};
    plantFarFoot(strike, -0.25f);
    Pose hold = strike;
    hold.nearLeg = {-100.0f, 8.0f, 0.0f};
    plantFarFoot(hold, -0.25f);
    // Keeps the chamber's folded leg and changes only the turn, from -1 to 0.2, so the body comes
    // round before it settles into the stance.
    Pose back = chamber;
    back.turn = 0.2f;

    addKeys(clip, {{stance, 0.05f},
                   {wind, 0.07f, Ease::Linear},
                   {chamber, 0.06f, Ease::Out},
                   {strike, 0.09f, Ease::InOut, kImpact},
                   {hold, 0.08f},
                   {back, 0.07f},
                   {stance, 0.02f}});
    return clip;
}

// Flying jump kick: crouch, spring, lead with the rear foot, tuck the other knee.
RigClip playerKick4() {
    RigClip clip("_Kick_4", false);
    clip.setTrail(TrailLimb::NearFoot);
    Pose stance = playerStance();
    Pose crouch = stance;
    crouch.root = {0.0f, -0.32f};
    crouch.torso = 22.0f;
    crouch.farArm = {20.0f, 100.0f};
    crouch.nearArm = {-30.0f, 90.0f};
    // The copied stance legs were planted for a higher root, so the feet are planted again for the
    // crouch.
    rig::plantFeet(crouch, 0.36f, -0.36f);
    Pose tuck = crouch;
    // The jump is in the root's height: -0.32 in the crouch, 0.35 here, 0.5 in the strike and
    // -0.25 on landing. Both legs are set by hand from here to the hold, since planting would pull
    // the feet back to the ground.
    tuck.root = {-0.05f, 0.35f};
    tuck.torso = 5.0f;
    tuck.nearLeg = {100.0f, 140.0f, 40.0f};
    tuck.farLeg = {70.0f, 140.0f, 40.0f};
    tuck.farArm = {100.0f, 60.0f};
    tuck.nearArm = {-50.0f, 60.0f};
    Pose strike = tuck;
    strike.root = {-0.15f, 0.5f};
    strike.torso = -22.0f;
    strike.head = 12.0f;
    strike.nearLeg = {74.0f, 0.0f, 15.0f};
    strike.farLeg = {35.0f, 150.0f, 40.0f};
    strike.farArm = {80.0f, 85.0f};
    strike.nearArm = {-70.0f, 30.0f};
    Pose hold = strike;
    hold.root = {-0.15f, 0.45f};
    hold.nearLeg = {78.0f, 4.0f, 15.0f};
    Pose land = crouch;
    land.root = {0.0f, -0.25f};
    rig::plantFeet(land, 0.36f, -0.36f);

    addKeys(clip, {{stance, 0.04f},
                   {crouch, 0.06f, Ease::Out},
                   {tuck, 0.06f, Ease::Out},
                   {strike, 0.1f, Ease::InOut, kImpact},
                   {hold, 0.08f},
                   {land, 0.06f},
                   {stance, 0.02f}});
    return clip;
}

// Hit reaction: head snaps back, body recoils, then recovers. Half way through it is still fully
// recoiled (the defeat menu freezes the fighter there).
RigClip playerDamage() {
    RigClip clip("_Damage", false);
    const Pose stance = playerStance();
    Pose hit = stance;
    hit.root = {0.2f, -0.1f};
    hit.torso = -28.0f;
    hit.head = -28.0f;
    hit.pain = 1.0f;
    hit.nearArm = {-35.0f, 70.0f};
    hit.farArm = {125.0f, 25.0f};
    rig::plantFeet(hit, 0.55f, -0.15f);
    // Must follow plantFeet, which writes both legs and would overwrite it. The near foot stays
    // planted while the far leg is lifted; the sag below repeats the same order for its own root.
    hit.farLeg = {45.0f, 85.0f, 30.0f};
    Pose sag = hit;
    sag.root = {0.24f, -0.16f};
    sag.torso = -20.0f;
    sag.head = -18.0f;
    sag.farArm = {100.0f, 45.0f};
    rig::plantFeet(sag, 0.55f, -0.15f);
    sag.farLeg = {40.0f, 80.0f, 30.0f};
    // Starts again from the stance, not the sag, so the body is already upright while the face
    // still shows pain, down from 1 to 0.6.
    Pose recover = stance;
    recover.pain = 0.6f;

    // The seconds add up to 0.5, so half way is 0.25. The first two keys cover 0.28, which keeps
    // that moment ahead of the recovery; a much shorter hit would move it into the sag or beyond.
    addKeys(clip, {{stance, 0.04f, Ease::Out},
                   {hit, 0.24f},
                   {sag, 0.14f},
                   {recover, 0.06f},
                   {stance, 0.02f}});
    return clip;
}

// The super kick: a deep, glowing wind-up, a spring into a forward somersault and a long flying kick.
RigClip playerSuper() {
    RigClip clip("_Kick_Super", false);
    clip.setTrail(TrailLimb::NearFoot);
    const Pose stance = playerStance();
    Pose gather = stance;
    gather.root = {0.0f, -0.42f};
    gather.torso = 32.0f;
    gather.head = -18.0f;
    gather.nearArm = {-60.0f, 60.0f};
    gather.farArm = {-40.0f, 70.0f};
    // The glow grows through the move: 0.7 here, 0.85 in the spring, 0.9 in the tuck, 1 in the
    // strike and hold, then 0.2 on landing.
    gather.aura = 0.7f;
    rig::plantFeet(gather, 0.42f, -0.42f);
    Pose spring = gather;
    spring.root = {0.0f, 0.35f};
    spring.torso = -6.0f;
    spring.head = 0.0f;
    spring.nearLeg = {-12.0f, 12.0f, 70.0f};
    spring.farLeg = {8.0f, 20.0f, 70.0f};
    spring.nearArm = {172.0f, 6.0f};
    spring.farArm = {165.0f, 10.0f};
    spring.aura = 0.85f;
    Pose tuck = spring;
    tuck.root = {0.0f, 0.6f};
    // Spin only ever grows during the somersault: 180 here, 345 in the unfold and 360 in the
    // strike. The linear ease on this key keeps the turn even.
    tuck.spin = 180.0f;
    tuck.torso = 30.0f;
    tuck.nearLeg = {120.0f, 150.0f, 40.0f};
    tuck.farLeg = {110.0f, 150.0f, 40.0f};
    tuck.nearArm = {85.0f, 70.0f};
    tuck.farArm = {80.0f, 70.0f};
    tuck.aura = 0.9f;
    Pose unfold = tuck;
    unfold.spin = 345.0f;
    unfold.torso = 10.0f;
    unfold.nearLeg = {100.0f, 120.0f, 30.0f};
    unfold.farLeg = {60.0f, 140.0f, 30.0f};
    Pose strike = unfold;
    strike.spin = 360.0f;
    strike.root = {-0.2f, 0.55f};
    strike.torso = -26.0f;
    strike.head = 14.0f;
    strike.nearLeg = {78.0f, 0.0f, 20.0f};
    strike.farLeg = {28.0f, 145.0f, 40.0f};
    strike.nearArm = {-70.0f, 15.0f};
    strike.farArm = {98.0f, 4.0f};
    strike.aura = 1.0f;
    Pose hold = strike;
    hold.root = {-0.25f, 0.5f};
    hold.nearLeg = {82.0f, 3.0f, 20.0f};
    hold.farArm = {102.0f, 8.0f};
    Pose land = gather;
    // This pose is copied from the gather, which has not turned. Without the 360 the body would
    // unwind the whole somersault while landing. The end pose carries the same 360, which looks
    // identical to the plain stance.
    land.spin = 360.0f;
    land.root = {0.0f, -0.3f};
    land.aura = 0.2f;
    rig::plantFeet(land, 0.4f, -0.4f);
    Pose end = stance;
    end.spin = 360.0f;

    addKeys(clip, {{stance, 0.06f},
                   {gather, 0.16f},
                   {spring, 0.1f, Ease::Out},
                   {tuck, 0.12f, Ease::Linear},
                   {unfold, 0.08f, Ease::Out},
                   {strike, 0.28f, Ease::InOut, kImpact},
                   {hold, 0.1f},
                   {land, 0.1f},
                   {end, 0.02f}});
    return clip;
}

// ---- Enemies ----

RigClip enemyIdle() {
    RigClip clip("Enemy_Idle", true);
    clip.add(enemyStance(0.0f), 0.4f);
    clip.add(enemyStance(0.045f), 0.4f);
    return clip;
}

RigClip enemyRun() {
    RigClip clip("Enemy_Run1", true);
    // Sets the torso and head once for the four poses, so only the root height and the limbs vary.
    // No foot is planted, as the legs are given directly.
    auto runPose = [](float rootY, rig::LegAngles nearLeg, rig::LegAngles farLeg, rig::ArmAngles nearArm,
                      rig::ArmAngles farArm) {
        Pose p;
        p.root = {0.0f, rootY};
        p.torso = 16.0f;
        p.head = -10.0f;
        p.nearLeg = nearLeg;
        p.farLeg = farLeg;
        p.nearArm = nearArm;
        p.farArm = farArm;
        return p;
    };
    // Contact, passing, contact with the other foot, passing.
    const Pose contactA = runPose(-0.1f, {42, 12, 5}, {-38, 50, 30}, {-45, 75}, {55, 85});
    const Pose passA = runPose(0.02f, {0, 40, 20}, {65, 105, 20}, {5, 90}, {15, 90});
    // The first two poses with near and far limbs swapped: the near leg's 42, 12, 5 becomes the
    // far leg's. Change a pose and its mirror together or the run will limp. Each arm swings
    // against the leg on its own side.
    const Pose contactB = runPose(-0.1f, {-38, 50, 30}, {42, 12, 5}, {55, 85}, {-45, 75});
    const Pose passB = runPose(0.02f, {65, 105, 20}, {0, 40, 20}, {15, 90}, {5, 90});
    addKeys(clip, {{contactA, 0.125f},
                   {passA, 0.125f},
                   {contactB, 0.125f},
                   {passB, 0.125f}});
    return clip;
}

// Lunging push kick to the body. The kick is out from about 40% to 70% of the state.
RigClip enemyKick2() {
    RigClip clip("Enemy_Kick2", false);
    clip.setTrail(TrailLimb::NearFoot);
    const Pose stance = enemyStance();
    Pose chamber = stance;
    chamber.root = {-0.05f, -0.04f};
    chamber.torso = -4.0f;
    chamber.nearLeg = {100.0f, 118.0f, 20.0f};
    chamber.nearArm = {-20.0f, 100.0f};
    chamber.farArm = {70.0f, 80.0f};
    plantFarFoot(chamber, -0.3f);
    Pose strike = chamber;
    strike.root = {-0.12f, -0.02f};
    strike.torso = -18.0f;
    // The leg goes from 118 at the knee to 2, nearly straight, and the hip angle of 86 keeps the
    // foot at body height. The roundhouse below uses 128 to reach the head.
    strike.nearLeg = {86.0f, 2.0f, 10.0f};
    strike.nearArm = {-50.0f, 60.0f};
    strike.farArm = {95.0f, 40.0f};
    plantFarFoot(strike, -0.3f);
    Pose hold = strike;
    hold.nearLeg = {88.0f, 8.0f, 10.0f};
    plantFarFoot(hold, -0.3f);

    addEnemyKickKeys(clip, stance, chamber, strike, hold);
    return clip;
}

// Lunging roundhouse to the head.
RigClip enemyKick3() {
    RigClip clip("Enemy_Kick3", false);
    clip.setTrail(TrailLimb::NearFoot);
    const Pose stance = enemyStance();
    Pose chamber = stance;
    chamber.root = {0.0f, -0.05f};
    chamber.turn = 0.88f;
    chamber.torso = -16.0f;
    chamber.head = 8.0f;
    chamber.nearLeg = {112.0f, 120.0f, 50.0f};
    chamber.nearArm = {-30.0f, 90.0f};
    chamber.farArm = {60.0f, 100.0f};
    plantFarFoot(chamber, -0.28f);
    Pose strike = chamber;
    // The root moves slightly forward, to 0.05, unlike the push kick, which leans its root back to
    // -0.12. That is why the far foot is planted again at the same -0.28.
    strike.root = {0.05f, -0.02f};
    strike.turn = 0.85f;
    strike.torso = -34.0f;
    strike.head = 22.0f;
    strike.nearLeg = {128.0f, 6.0f, 70.0f};
    strike.nearArm = {-60.0f, 40.0f};
    strike.farArm = {80.0f, 80.0f};
    plantFarFoot(strike, -0.28f);
    Pose hold = strike;
    hold.nearLeg = {125.0f, 12.0f, 70.0f};
    plantFarFoot(hold, -0.28f);

    addEnemyKickKeys(clip, stance, chamber, strike, hold);
    return clip;
}

// Overhead throw: reach back, whip the arm over, let go at kThrowReleaseTime.
RigClip enemyThrow() {
    RigClip clip("Enemy_Throw", false);
    // The throwing arm is nearArm, so the trail follows the near hand instead of a foot.
    clip.setTrail(TrailLimb::NearHand);
    const Pose stance = enemyStance();
    Pose windup = stance;
    windup.root = {0.1f, -0.12f};
    windup.torso = -16.0f;
    windup.head = 10.0f;
    windup.nearArm = {-150.0f, 65.0f};
    windup.farArm = {85.0f, 15.0f};
    rig::plantFeet(windup, 0.42f, -0.3f);
    Pose swing = windup;
    swing.root = {-0.05f, -0.14f};
    swing.torso = 18.0f;
    swing.head = -8.0f;
    swing.nearArm = {150.0f, -15.0f};
    swing.farArm = {20.0f, 60.0f};
    rig::plantFeet(swing, 0.3f, -0.38f);
    Pose release = swing;
    release.torso = 26.0f;
    release.nearArm = {100.0f, -4.0f};
    release.farArm = {-10.0f, 50.0f};
    rig::plantFeet(release, 0.3f, -0.38f);

    // The seconds add up to 0.5, with 0.46 before the release key's own 0.04. Changing an earlier
    // duration moves the release, which has to stay in step with kThrowReleaseTime. No key leads
    // back to the stance: the clip ends with the arm out.
    addKeys(clip, {{stance, 0.2f},
                   {windup, 0.14f, Ease::Out},
                   {swing, 0.12f, Ease::Out},
                   {release, 0.04f, Ease::InOut, kImpact}});
    return clip;
}

// Knocked flying backwards: limbs trail forward, the body arches; held while the enemy flies off.
RigClip enemyDamage1() {
    RigClip clip("Enemy_Damage1", false);
    // Built from a fresh pose, not the stance, and never planted, because the enemy is already off
    // the ground. Nothing returns to the stance either.
    Pose hit;
    hit.root = {0.1f, 0.0f};
    hit.torso = -34.0f;
    hit.head = -30.0f;
    hit.pain = 1.0f;
    hit.nearArm = {130.0f, 30.0f};
    hit.farArm = {150.0f, 20.0f};
    hit.nearLeg = {45.0f, 40.0f, 40.0f};
    hit.farLeg = {25.0f, 70.0f, 40.0f};
    Pose arch = hit;
    // Negative spin tips the body backwards, the opposite of the super kick's forward somersault.
    // It reaches -25 here and -32 in the limp pose, which keeps this torso, head and far leg.
    arch.spin = -25.0f;
    arch.torso = -46.0f;
    arch.head = -24.0f;
    arch.nearArm = {165.0f, 15.0f};
    arch.farArm = {175.0f, 25.0f};
    arch.nearLeg = {70.0f, 25.0f, 50.0f};
    arch.farLeg = {50.0f, 60.0f, 50.0f};
    Pose limp = arch;
    limp.spin = -32.0f;
    limp.nearArm = {150.0f, 40.0f};
    limp.farArm = {185.0f, 35.0f};
    limp.nearLeg = {62.0f, 35.0f, 50.0f};
    addKeys(clip, {{hit, 0.12f, Ease::Out},
                   {arch, 0.3f},
                   {limp, 0.18f}});
    return clip;
}

// Sent spinning head over heels, arms and legs flailing; loops for as long as the flight lasts.
RigClip enemyDamage2() {
    RigClip clip("Enemy_Damage2", true);
    auto tumble = [](float spin, rig::ArmAngles nearArm, rig::ArmAngles farArm, rig::LegAngles nearLeg,
                     rig::LegAngles farLeg) {
        Pose p;
        p.spin = spin;
        p.torso = -20.0f;
        p.head = -20.0f;
        p.pain = 1.0f;
        p.nearArm = nearArm;
        p.farArm = farArm;
        p.nearLeg = nearLeg;
        p.farLeg = farLeg;
        return p;
    };
    // Equal steps of -90 with equal seconds and linear easing keep the turning speed constant;
    // easing would make it pulse four times per turn. A full loop takes about 0.6 seconds. If
    // these limb angles change, the closing key must change with them.
    clip.add(tumble(0.0f, {150, 20}, {-120, 30}, {60, 40, 40}, {-20, 60, 40}), 0.15f, Ease::Linear);
    clip.add(tumble(-90.0f, {-140, 40}, {160, 10}, {-10, 70, 40}, {70, 30, 40}), 0.15f, Ease::Linear);
    clip.add(tumble(-180.0f, {120, 50}, {-100, 40}, {80, 20, 40}, {10, 80, 40}), 0.15f, Ease::Linear);
    clip.add(tumble(-270.0f, {-160, 20}, {140, 30}, {20, 60, 40}, {60, 50, 40}), 0.15f, Ease::Linear);
    // Same pose as the first, one full turn on, reached in an instant: the loop wraps without a jump.
    clip.add(tumble(-360.0f, {150, 20}, {-120, 30}, {60, 40, 40}, {-20, 60, 40}), 0.001f, Ease::Linear);
    return clip;
}

}  // namespace

const ClipSet& playerClips() {
    // Built on the first call and kept until the program ends, so the reference, and pointers that
    // find returns from it, stay valid. Later calls cost nothing but the return.
    static const ClipSet set{{playerIdle(), playerKick1(), playerKick2(), playerKick3(), playerKick4(),
                              playerDamage(), playerSuper()}};
    return set;
}

const ClipSet& enemyClips() {
    // A builder takes effect only when it is listed here, and its clip is found by the name given
    // in its constructor, not by its position or function name.
    static const ClipSet set{{enemyRun(), enemyIdle(), enemyKick2(), enemyKick3(), enemyThrow(), enemyDamage1(),
                              enemyDamage2()}};
    return set;
}

}  // namespace content
