#include "content/RigPose.h"

#include <algorithm>
#include <cmath>

namespace content::rig {

using platform::Affine2;
using platform::Vec2;

namespace {

float mix(float a, float b, float t) { return a + (b - a) * t; }
float radians(float degrees) { return degrees * platform::kPi / 180.0f; }
float degrees(float radians) { return radians * 180.0f / platform::kPi; }

ArmAngles mix(const ArmAngles& a, const ArmAngles& b, float t) {
    return {mix(a.shoulder, b.shoulder, t), mix(a.elbow, b.elbow, t)};
}
LegAngles mix(const LegAngles& a, const LegAngles& b, float t) {
    return {mix(a.hip, b.hip, t), mix(a.knee, b.knee, t), mix(a.ankle, b.ankle, t)};
}

// Up vector of a lean (counter-clockwise from straight up).
Vec2 upDirection(float degreesForward) {
    const float r = radians(degreesForward);
    return {-std::sin(r), std::cos(r)};
}

Skeleton::Leg solveLeg(Vec2 hip, const LegAngles& angles) {
    Skeleton::Leg leg;
    leg.hip = hip;
    leg.thighAngle = angles.hip;
    leg.shinAngle = angles.hip - angles.knee;
    leg.footAngle = leg.shinAngle + 90.0f - angles.ankle;
    leg.knee = hip + limbDirection(leg.thighAngle) * kThigh;
    leg.ankle = leg.knee + limbDirection(leg.shinAngle) * kShin;
    const Vec2 foot = limbDirection(leg.footAngle);
    leg.toe = leg.ankle + foot * kFoot;
    leg.heel = leg.ankle - foot * 0.06f;
    return leg;
}

Skeleton::Arm solveArm(Vec2 shoulder, const ArmAngles& angles) {
    Skeleton::Arm arm;
    arm.shoulder = shoulder;
    arm.upperAngle = angles.shoulder;
    arm.foreAngle = angles.shoulder + angles.elbow;
    arm.elbow = shoulder + limbDirection(arm.upperAngle) * kUpperArm;
    arm.hand = arm.elbow + limbDirection(arm.foreAngle) * kForearm;
    return arm;
}

}  // namespace

Vec2 limbDirection(float degreesForward) {
    const float r = radians(degreesForward);
    return {-std::sin(r), -std::cos(r)};
}

Pose lerp(const Pose& a, const Pose& b, float t) {
    Pose p;
    p.root = {mix(a.root.x, b.root.x, t), mix(a.root.y, b.root.y, t)};
    p.spin = mix(a.spin, b.spin, t);
    p.turn = mix(a.turn, b.turn, t);
    p.torso = mix(a.torso, b.torso, t);
    p.head = mix(a.head, b.head, t);
    p.nearArm = mix(a.nearArm, b.nearArm, t);
    p.farArm = mix(a.farArm, b.farArm, t);
    p.nearLeg = mix(a.nearLeg, b.nearLeg, t);
    p.farLeg = mix(a.farLeg, b.farLeg, t);
    p.pain = mix(a.pain, b.pain, t);
    p.aura = mix(a.aura, b.aura, t);
    return p;
}

Skeleton solve(const Pose& pose) {
    Skeleton s;
    // A turn through zero would collapse the body to a line; keep a sliver so it reads as edge-on.
    float turn = pose.turn;
    if (std::fabs(turn) < 0.08f) turn = turn < 0.0f ? -0.08f : 0.08f;
    s.body = Affine2::translate(pose.root) * Affine2::rotate(pose.spin) * Affine2::scale({turn, 1.0f});

    s.pelvis = {0.0f, kHipY};
    s.torsoAngle = pose.torso;
    const Vec2 up = upDirection(pose.torso);
    s.neck = s.pelvis + up * kTorso;
    s.shoulder = s.pelvis + up * kShoulderAlong;
    s.headAngle = pose.torso * 0.5f + pose.head;
    s.headCenter = s.neck + upDirection(pose.torso * 0.7f) * kNeck;

    // The far shoulder and hip sit a little behind the near ones: a hint of depth in a side view.
    const Vec2 back{up.y, -up.x};
    s.nearArm = solveArm(s.shoulder, pose.nearArm);
    s.farArm = solveArm(s.shoulder + back * 0.05f + up * 0.02f, pose.farArm);
    s.nearLeg = solveLeg(s.pelvis, pose.nearLeg);
    s.farLeg = solveLeg(s.pelvis + Vec2{0.04f, 0.01f}, pose.farLeg);
    s.pain = std::clamp(pose.pain, 0.0f, 1.0f);
    s.aura = std::clamp(pose.aura, 0.0f, 1.0f);
    return s;
}

LegAngles legReaching(Vec2 hip, Vec2 ankle, float ankleBend) {
    const Vec2 d = ankle - hip;
    float dist = d.length();
    const float maxReach = kThigh + kShin - 0.001f;
    const float minReach = std::fabs(kThigh - kShin) + 0.001f;
    dist = std::clamp(dist, minReach, maxReach);
    // Angle of the hip-to-ankle line in limb terms: limbDirection(a) = (-sin a, -cos a).
    const float line = degrees(std::atan2(-d.x, -d.y));
    const float atHip =
        std::acos(std::clamp((kThigh * kThigh + dist * dist - kShin * kShin) / (2 * kThigh * dist), -1.0f, 1.0f));
    const float atAnkle =
        std::acos(std::clamp((kShin * kShin + dist * dist - kThigh * kThigh) / (2 * kShin * dist), -1.0f, 1.0f));
    LegAngles leg;
    leg.hip = line + degrees(atHip);
    leg.knee = degrees(atHip) + degrees(atAnkle);
    // Keep the foot flat on level ground: foot angle 90 means pointing straight forward.
    leg.ankle = (leg.hip - leg.knee) + ankleBend;
    return leg;
}

void plantFeet(Pose& pose, float nearFootX, float farFootX) {
    const float ankleY = kGroundY + kAnkleHeight - pose.root.y;
    const float turn = std::fabs(pose.turn) < 0.08f ? (pose.turn < 0.0f ? -0.08f : 0.08f) : pose.turn;
    const Vec2 hip{0.0f, kHipY};
    // The foot sits a little ahead of the ankle, so aim the ankle a little behind the foot's centre.
    pose.nearLeg = legReaching(hip, {(nearFootX - pose.root.x) / turn + 0.08f, ankleY}, 0.0f);
    pose.farLeg = legReaching(hip + Vec2{0.04f, 0.01f}, {(farFootX - pose.root.x) / turn + 0.08f, ankleY}, 0.0f);
}

Vec2 footInObject(const Skeleton& s, bool nearLeg) {
    const Skeleton::Leg& leg = nearLeg ? s.nearLeg : s.farLeg;
    return s.body.apply((leg.ankle + leg.toe) * 0.5f);
}

}  // namespace content::rig
