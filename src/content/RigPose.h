#pragma once
// The fighters' skeleton: one pose (root offset, body spin and turn, joint angles) and the joint positions
// it puts the bones at. Every fighter shares these bone lengths, so strike points are the same for all.
//
// Frames: the object's local space has its origin at the body centre, y up, and the art faces left (-x).
// Limb angles are degrees measured from "hanging straight down", positive swinging forward (towards -x):
// 90 is a limb held straight out in front, 180 straight up, -90 straight out behind.

#include "platform/drawing/Canvas.h"
#include "platform/drawing/Math.h"

namespace content::rig {

constexpr float kHipY = -0.05f;  // hip joint in the body frame when the legs are straight
constexpr float kThigh = 0.62f;
constexpr float kShin = 0.60f;
constexpr float kAnkleHeight = 0.08f;  // ankle above the sole
constexpr float kGroundY = -1.35f;     // soles when standing
constexpr float kTorso = 0.78f;        // pelvis to neck
constexpr float kShoulderAlong = 0.64f;
constexpr float kNeck = 0.27f;  // neck to head centre
constexpr float kHeadRadius = 0.30f;
constexpr float kUpperArm = 0.44f;
constexpr float kForearm = 0.40f;
constexpr float kFoot = 0.26f;  // ankle to toe tip

struct ArmAngles {
    float shoulder = 0.0f;  // upper arm, absolute in the body frame
    float elbow = 0.0f;     // forearm relative to the upper arm, positive folds it forward/up
};

struct LegAngles {
    float hip = 0.0f;    // thigh, absolute in the body frame
    float knee = 0.0f;   // positive folds the shin backwards (a natural knee)
    float ankle = 0.0f;  // 0: foot at right angles to the shin; 90: toes pointed along the shin
};

/// Everything a keyframe sets. Interpolated component by component.
struct Pose {
    platform::Vec2 root;  // offset of the whole body in the object's local space
    float spin = 0.0f;    // degrees about the body centre, positive tips the head forward
    float turn = 1.0f;    // horizontal scale of the body: 1 facing forward, -1 turned round (mid-spin 0)
    float torso = 0.0f;   // lean, positive forward
    float head = 0.0f;    // head tilt on top of half the torso lean, positive forward (nodding down)
    ArmAngles nearArm, farArm;
    LegAngles nearLeg, farLeg;
    float pain = 0.0f;  // 0..1: squeezed eyes and open mouth
    float aura = 0.0f;  // 0..1: the super kick's glow
};

Pose lerp(const Pose& a, const Pose& b, float t);

/// Joint positions of a pose, in the body frame (apply `body` to reach the object's local space).
struct Skeleton {
    platform::Affine2 body;  // body frame -> object local: root offset, spin, turn
    platform::Vec2 pelvis, neck, shoulder, headCenter;
    float torsoAngle = 0.0f;  // degrees, positive forward (counter-clockwise on screen)
    float headAngle = 0.0f;
    struct Arm {
        platform::Vec2 shoulder, elbow, hand;
        float upperAngle = 0.0f, foreAngle = 0.0f;
    } nearArm, farArm;
    struct Leg {
        platform::Vec2 hip, knee, ankle, toe, heel;
        float thighAngle = 0.0f, shinAngle = 0.0f, footAngle = 0.0f;
    } nearLeg, farLeg;
    float pain = 0.0f;
    float aura = 0.0f;
};

Skeleton solve(const Pose& pose);

/// Unit vector of a limb angle (see the header comment).
platform::Vec2 limbDirection(float degrees);

/// Two-bone leg angles that put the ankle at `ankle` (body frame) with the knee forward. Out-of-reach
/// targets straighten the leg towards them.
LegAngles legReaching(platform::Vec2 hip, platform::Vec2 ankle, float ankleBend = 0.0f);

/// Sets both legs of `pose` so that its feet stand flat on the ground at object-local x `nearFootX` and
/// `farFootX` (the feet's centres; assumes no spin).
void plantFeet(Pose& pose, float nearFootX, float farFootX);

/// The striking part of the near or far foot (between the ankle and the toe tip) in object-local units.
platform::Vec2 footInObject(const Skeleton& s, bool nearLeg);

}  // namespace content::rig
