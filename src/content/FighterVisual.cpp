/*
 * Turns the animator's state name and time into a painted fighter: the name selects a clip, the
 * clip gives a pose, and the pose is blended, solved into a skeleton and painted over its shadow
 * and trail. Although draw is const, it records the pose it showed in mutable members, and the
 * next call compares against them to detect a state change. The result therefore depends on the
 * previous draw as well as on the animator. The trail keeps no such history, as it is resampled
 * from the clip.
 */
#include "content/FighterVisual.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Animation.h"
#include "platform/core/Widgets.h"

namespace content {

using platform::Canvas;
using platform::Color;
using platform::Vec2;

namespace {

constexpr float kBlendSeconds = 0.07f;
constexpr int kTrailSamples = 7;
constexpr float kTrailStep = 0.016f;

// Brings an angle into the range from -180 up to but not including 180: 350 becomes -10, -190
// becomes 170 and 180 becomes -180.
float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d >= 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

Vec2 trailPoint(const rig::Skeleton& s, TrailLimb limb) {
    switch (limb) {
        case TrailLimb::NearFoot:
            return rig::footInObject(s, true);
        case TrailLimb::FarFoot:
            return rig::footInObject(s, false);
        case TrailLimb::NearHand:
            return s.body.apply(s.nearArm.hand);
        case TrailLimb::None:
            break;
    }
    return {};
}

}  // namespace

FighterVisual::FighterVisual(FighterLook look, const ClipSet& clips, std::string statePrefix,
                             std::optional<WeaponKind> weapon)
    : look(std::move(look)), clips_(&clips), prefix_(std::move(statePrefix)), weapon_(weapon) {}

const RigClip* FighterVisual::clipFor(const std::string& stateName) const {
    // An empty prefix matches every name, which is then looked up whole.
    if (stateName.size() < prefix_.size() || stateName.compare(0, prefix_.size(), prefix_) != 0) return nullptr;
    return clips_->find(stateName.substr(prefix_.size()));
}

rig::Pose FighterVisual::poseAt(const std::string& stateName, float seconds) const {
    const RigClip* clip = clipFor(stateName);
    if (!clip && !clips_->clips.empty()) clip = &clips_->clips.front();
    return clip ? clip->sample(seconds) : rig::Pose{};
}

bool FighterVisual::holdsWeapon() const {
    if (!weapon_) return false;
    const platform::GameObject* child = gameObject().findChild(kWeaponInHand);
    // The child is checked on each draw, so destroying or deactivating it empties the hand without
    // telling the visual.
    return child && !child->destroyed() && child->activeSelf();
}

void FighterVisual::draw(Canvas& canvas) const {
    const platform::StateAnimator* animator = gameObject().get<platform::StateAnimator>();
    std::string state = animator ? animator->currentStateName() : std::string{};
    float seconds = animator ? animator->stateTime() : 0.0f;
    const RigClip* clip = clipFor(state);
    if (!clip) {
        clip = clips_->clips.empty() ? nullptr : &clips_->clips.front();
        seconds = 0.0f;
    }
    rig::Pose pose = clip ? clip->sample(seconds) : rig::Pose{};
    pose.spin = wrapDegrees(pose.spin);

    // A new state (or the same one started again) blends in from whatever was on screen.
    if (state != shownState_ || seconds < shownTime_) {
        // shownTime_ starts at -1, so the first draw has no earlier pose to blend from and shows
        // its own directly.
        if (shownTime_ >= 0.0f) {
            blendFrom_ = shownPose_;
            blending_ = true;
        }
        shownState_ = state;
    }
    shownTime_ = seconds;
    if (blending_) {
        // Progress is read from the state's own clock, so a state first drawn 0.07 seconds or more
        // after it began appears without a blend.
        if (seconds >= kBlendSeconds) {
            blending_ = false;
        } else {
            rig::Pose from = blendFrom_;
            // Restates the old spin within half a turn of the new one, so the body turns the short
            // way. From 170 to -170 the difference of 340 wraps to -20, so the blend runs from
            // -190 to -170 instead of through 340 degrees.
            from.spin = pose.spin + wrapDegrees(from.spin - pose.spin);
            const float t = seconds / kBlendSeconds;
            // Smoothstep easing: a quarter of the way through the time, the weight is about 0.16;
            // at half it is 0.5.
            pose = rig::lerp(from, pose, t * t * (3.0f - 2.0f * t));
        }
    }
    // Stored after blending, so a state change in the middle of a blend continues from the mixture
    // on screen.
    shownPose_ = pose;

    const bool inUi = gameObject().get<platform::UiRect>() != nullptr;
    if (groundShadow && !inUi) {
        const auto position = transform().position();
        const Vec2 scale = transform().lossyScale();
        // The conversion below divides by the y scale and ignores rotation, so a flattened or
        // turned fighter gets no shadow.
        if (std::fabs(scale.y) > 1e-4f && std::fabs(transform().rotation()) < 1.0f) {
            // The street's height in local units: at y -1.85 and scale 1 this gives -1.35.
            const float groundLocal = (kGroundLineY - position.y) / scale.y;
            const rig::Skeleton skeleton = rig::solve(pose);
            // The sole of the lower foot; its height above the street, never below zero, shapes
            // the shadow.
            const float feet =
                std::min(skeleton.body.apply(skeleton.nearLeg.ankle).y, skeleton.body.apply(skeleton.farLeg.ankle).y) -
                rig::kAnkleHeight;
            paintGroundShadow(canvas, groundLocal, std::max(0.0f, feet - groundLocal), look.bulk);
        }
    }
    PaintOptions options;
    if (holdsWeapon()) options.weapon = weapon_;
    drawFighterFrame(canvas, look, clip, seconds, pose, options);
}

namespace {

// Samples the limb at up to seven times going back from `seconds`, newest first, covering at most
// 0.096 seconds, and joins them with a ribbon that narrows and fades towards the oldest.
void drawTrail(Canvas& canvas, const FighterLook& look, const RigClip& clip, float seconds) {
    if (!clip.loop() && seconds >= clip.length()) return;
    Vec2 points[kTrailSamples];
    int count = 0;
    for (int i = 0; i < kTrailSamples; ++i) {
        const float t = seconds - i * kTrailStep;
        if (t < 0.0f) break;
        points[count++] = trailPoint(rig::solve(clip.sample(t)), clip.trail());
    }
    // Right after a clip starts there is too little past to draw a ribbon.
    if (count < 3) return;
    float travelled = 0.0f;
    for (int i = 1; i < count; ++i) travelled += (points[i] - points[i - 1]).length();
    if (travelled < 0.25f) return;  // a foot at rest leaves no trail

    // Fades the trail in with distance: 0.25 units give 0, 0.5 give half and 0.75 or more give
    // full strength.
    const float strength = std::min(1.0f, (travelled - 0.25f) / 0.5f);
    const float headWidth = 0.24f;
    for (int i = 1; i < count; ++i) {
        const Vec2 a = points[i - 1], b = points[i];
        Vec2 dir = (b - a).normalized();
        if (dir.x == 0.0f && dir.y == 0.0f) continue;
        const Vec2 side{-dir.y, dir.x};
        // These are half widths. The end of one segment equals the start of the next, so the
        // ribbon tapers without steps.
        const float wa = headWidth * (1.0f - float(i - 1) / count);
        const float wb = headWidth * (1.0f - float(i) / count);
        const float aa = strength * 0.8f * (1.0f - float(i - 1) / count);
        const float ab = strength * 0.8f * (1.0f - float(i) / count);
        const Vec2 quad[4] = {a + side * wa, a - side * wa, b - side * wb, b + side * wb};
        const Color colours[4] = {look.trailColor.fade(aa), look.trailColor.fade(aa), look.trailColor.fade(ab),
                                  look.trailColor.fade(ab)};
        canvas.fillPolygonColored(quad, colours);
    }
}

}  // namespace

void drawFighterFrame(Canvas& canvas, const FighterLook& look, const RigClip* clip, float seconds,
                      const rig::Pose& pose, const PaintOptions& options) {
    // Drawn first, so the body covers the trail where they overlap.
    if (clip && clip->trail() != TrailLimb::None) drawTrail(canvas, look, *clip, seconds);
    paintFighter(canvas, look, rig::solve(pose), options);
}

platform::Rect FighterVisual::localBounds() const { return {{-2.2f, -1.7f}, {2.2f, 2.6f}}; }

}  // namespace content
