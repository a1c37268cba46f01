/*
 * Equips a fighter object with a state animator and a visual that are fed from the same clip set
 * and the same name prefix, so a state name reported by the animator leads the visual back to its
 * clip. Strike points and the weapon's place in the hand come from solving the clips at set
 * moments, so they follow the animation when a clip is edited.
 */
#include "content/FighterRig.h"

#include <algorithm>
#include <cmath>

#include "content/FighterClips.h"
#include "content/FighterLook.h"
#include "content/FighterVisual.h"
#include "content/RigPose.h"
#include "match/StateNames.h"

namespace content {

using platform::Vec2;

namespace {

constexpr int kPlayerSortingOrder = 12;
constexpr int kEnemySortingOrder = 10;

platform::StateAnimator& animatorOf(platform::GameObject& object) {
    if (auto* existing = object.get<platform::StateAnimator>()) return *existing;
    return object.add<platform::StateAnimator>();
}

void addStates(platform::StateAnimator& animator, const ClipSet& clips, const std::string& prefix) {
    for (const RigClip& clip : clips.clips) {
        const std::string name = prefix + clip.name();
        // States the animator already has are left as they are, so extending an existing animator
        // adds no duplicates.
        if (!animator.hasState(name)) animator.addState(name, clip.length(), clip.loop());
    }
}

Vec2 impactFoot(const ClipSet& clips, const std::string& name) {
    const RigClip* clip = clips.find(name);
    if (!clip) return {};
    // Solves the pose at the clip's moment of impact; `true` picks the near foot.
    return rig::footInObject(rig::solve(clip->sample(clip->impactTime())), true);
}

}  // namespace

platform::StateAnimator& addPlayerArt(platform::GameObject& fighter, PlayerStyle style) {
    platform::StateAnimator& animator = animatorOf(fighter);
    addStates(animator, playerClips(), fighter.name());
    // The prefix must be the one given to addStates, or the visual finds no clip for the
    // animator's states.
    auto& visual = fighter.add<FighterVisual>(lookFor(style), playerClips(), fighter.name());
    visual.sortingOrder = kPlayerSortingOrder;
    return animator;
}

Vec2 playerKickPoint(int kickNumber) {
    // For example, 0 becomes 1 and 7 becomes 4.
    const int n = std::clamp(kickNumber, 1, 4);
    return impactFoot(playerClips(), std::string(match::state::kPlayerKick) + std::to_string(n));
}

platform::StateAnimator& addEnemyArt(platform::GameObject& enemy, EnemyStyle style, bool armed) {
    platform::StateAnimator& animator = animatorOf(enemy);
    addStates(animator, enemyClips(), "");
    std::optional<WeaponKind> weapon;
    if (armed) weapon = weaponFor(style);
    auto& visual = enemy.add<FighterVisual>(lookFor(style), enemyClips(), "", weapon);
    visual.sortingOrder = kEnemySortingOrder;
    return animator;
}

platform::GameObject& addWeaponInHand(platform::GameObject& enemy, EnemyStyle style) {
    platform::GameObject& child = enemy.scene().createObject(std::string(kWeaponInHand), &enemy);
    const RigClip* clip = enemyClips().find(std::string(match::state::kEnemyThrow));
    // Used as it stands only if the set has no throw clip.
    Vec2 position{-0.8f, 0.5f};
    if (clip) {
        const rig::Skeleton s = rig::solve(clip->sample(kThrowReleaseTime));
        const Vec2 hand = s.nearArm.hand;
        // The unit vector from elbow to hand serves as the weapon's x axis. With fore (-1, 0) and
        // a grip of (0.2, 0), the rotated grip is (-0.2, 0), which puts the centre at hand + (0.2,
        // 0).
        const Vec2 fore = (hand - s.nearArm.elbow).normalized();
        const Vec2 grip = weaponGrip(weaponFor(style));
        // The weapon's centre: its grip sits in the hand, its long axis along the forearm.
        const Vec2 centre = hand - Vec2{fore.x * grip.x - fore.y * grip.y, fore.y * grip.x + fore.x * grip.y};
        position = s.body.apply(centre);
    }
    child.transform().setLocalPosition({position.x, position.y, 0.0f});
    return child;
}

Vec2 enemyKickPoint(int kickNumber) {
    const int n = std::clamp(kickNumber, 2, 3);
    return impactFoot(enemyClips(), std::string(match::state::kEnemyKick) + std::to_string(n));
}

Vec2 enemyReachPoint() { return {-1.0f, 0.0f}; }

Vec2 enemyTouchPoint() { return {-0.9f, 0.35f}; }

}  // namespace content
