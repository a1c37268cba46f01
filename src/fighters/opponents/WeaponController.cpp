#include "fighters/opponents/WeaponController.h"

#include "match/Opponent.h"
#include "match/Player.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace fighters {

namespace {

// Degrees per second of game time; positive turns counter-clockwise on screen.
constexpr float kSpin = 300.0f;
// A strike slows the weapon to a third for its bounce.
constexpr float kStrikeSlowDown = 3.0f;
// A struck weapon bounces this long before it goes, seconds of game time.
constexpr float kBounceSeconds = 0.35f;

constexpr platform::RoutineName kDestroyWeapon{"DestroyWeapon"};

const platform::Vec2 kBounceLeft = platform::Vec2{-0.5f, 1.0f}.normalized();
const platform::Vec2 kBounceRight = platform::Vec2{0.5f, 1.0f}.normalized();

}  // namespace

void WeaponController::onFirstFrame() {
    if (const platform::Camera* camera = scene().mainCamera()) {
        const platform::Vec3 centre = camera->screenToWorld(
            {static_cast<float>(engine().screenWidth() / 2), 0.0f, camera->transform().position().z});
        isLeftSide = transform().position().x < centre.x;
    }
    audioSource = gameObject().get<platform::SoundPlayer>();
}

void WeaponController::onFrame() {
    // The phase of this frame is the one it starts in; a strike now only slows this frame's move.
    const bool outbound = goForward;
    const bool struck = isKicked;
    if (!struck) {
        if (outbound) KickPlayer();
        else KickEnemy();
    }

    platform::Vec2 direction;
    float spin = 0.0f;
    if (outbound && !struck) {  // towards the player
        direction = isLeftSide ? platform::Vec2{1.0f, 0.0f} : platform::Vec2{-1.0f, 0.0f};
        spin = isLeftSide ? -kSpin : kSpin;
    } else if (outbound) {  // bouncing off the player
        direction = isLeftSide ? kBounceLeft : kBounceRight;
        spin = isLeftSide ? kSpin : -kSpin;
    } else if (!struck) {  // sent back outwards
        direction = isLeftSide ? platform::Vec2{-1.0f, 0.0f} : platform::Vec2{1.0f, 0.0f};
        spin = isLeftSide ? kSpin : -kSpin;
    } else {  // bouncing off an enemy
        direction = isLeftSide ? kBounceLeft : kBounceRight;
        spin = isLeftSide ? -kSpin : kSpin;
    }

    const float dt = engine().time().deltaTime();
    const platform::Vec2 move = direction * (speed * dt);
    transform().translate({move.x, move.y, 0.0f});
    transform().rotate(dt * spin);

    // A weapon that has missed everybody would otherwise fly on for the rest of the fight.
    if (wellOffScreen()) scene().destroy(gameObject());
}

bool WeaponController::wellOffScreen() const {
    if (removeBeyondScreen <= 0.0f) return false;
    const platform::Camera* camera = scene().mainCamera();
    if (!camera) return false;
    const platform::Rect view = camera->visibleWorld();
    const platform::Vec3 p = transform().position();
    return p.x < view.min.x - removeBeyondScreen || p.x > view.max.x + removeBeyondScreen ||
           p.y > view.max.y + removeBeyondScreen;
}

void WeaponController::KickWeapon() {
    if (!audioSource) audioSource = gameObject().get<platform::SoundPlayer>();
    if (audioSource) audioSource->play();
    goForward = false;
}

void WeaponController::KickPlayer() {
    const auto hits =
        scene().physics().circleCast(transform().position().xy(), attackRange, {-1.0f, 0.0f}, 0.0f, playerMask);
    if (hits.empty()) return;
    isKicked = true;
    speed = speed / kStrikeSlowDown;
    const platform::Vec2 q = hits.front().point;
    if (auto* fighter = hits.front().object().get<match::Player>()) fighter->TakeDamage(q, !isLeftSide);
    startRoutine(DestroyWeapon(), kDestroyWeapon);
}

void WeaponController::KickEnemy() {
    const auto hits =
        scene().physics().circleCast(transform().position().xy(), attackRange, {-1.0f, 0.0f}, 0.0f, enemyMask);
    if (hits.empty()) return;
    isKicked = true;
    speed = speed / kStrikeSlowDown;
    const platform::Vec2 q = hits.front().point;
    if (auto* enemy = hits.front().object().get<match::Opponent>()) enemy->TakeDamage(q);
    startRoutine(DestroyWeapon(), kDestroyWeapon);
}

platform::Routine WeaponController::DestroyWeapon() {
    co_await platform::WaitSeconds{kBounceSeconds};
    scene().destroy(gameObject());
}

}  // namespace fighters
