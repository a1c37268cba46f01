#include "fighters/opponents/EnemyController.h"

#include <string>

#include "match/Fight.h"
#include "match/FightTags.h"
#include "match/Player.h"
#include "match/StateNames.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "presentation/SoundPan.h"

namespace fighters {

namespace {

constexpr std::string_view kIdle = match::state::kEnemyIdle;
constexpr std::string_view kRun = match::state::kEnemyRun;
constexpr std::string_view kThrow = match::state::kEnemyThrow;

// Radius of the circle ahead of the enemy in which another enemy makes it stop.
constexpr float kTouchRadius = 0.5f;
// The knock-back flight is this many times the walking speed, away from the fighter along (0.5, slope),
// normalised; each enemy draws its slope from 0.2 to 0.3 when it arrives.
constexpr float kFlightSpeedFactor = 4.0f;
constexpr float kFlightAway = 0.5f;
constexpr float kFlightSlopeMin = 0.2f;
constexpr float kFlightSlopeMax = 0.3f;
// Blood of an enemy that came from the right shows this far right of its centre.
constexpr float kBloodOffsetX = 0.7f;
// An armed enemy throws once it is this far inside the screen.
constexpr float kThrowInsideScreen = 1.0f;
// A kick: the wind-up before the lunge, then how long into the lunge the kick can first land (seconds
// of game time).
constexpr float kKickWindUpSeconds = 0.05f;
constexpr float kKickReachSeconds = 0.2f;
// An enemy that was queued behind another walks on this long after the way is clear.
constexpr float kQueueResumeSeconds = 0.35f;
// Enemies kick with kicks 2 and 3 (random.range's upper bound is exclusive).
constexpr int kFirstKick = 2;
constexpr int kKickAfterLast = 4;

// After a continue the enemies present move at this pace (world units per second): the fighter's super kick
// slows them to a fifth and strikes them all as it lands.
constexpr float kSpeedAfterContinue = 5.0f;

constexpr platform::RoutineName kKickingPlayer{"KickingPlayer"};
constexpr platform::RoutineName kOnKickingEnd{"OnKickingEnd"};
constexpr platform::RoutineName kEnemyDelay{"EnemyDelay"};
constexpr platform::RoutineName kThrowingEnd{"ThrowingEnd"};

std::string kickState(int kickNumber) { return std::string(match::state::kEnemyKick) + std::to_string(kickNumber); }

}  // namespace

void EnemyController::onFirstFrame() {
    rb = gameObject().get<platform::RigidBody>();
    animator = gameObject().get<platform::StateAnimator>();
    thisTransform = &transform();
    audioSource = gameObject().get<platform::SoundPlayer>();
    player = scene().findWithTag(match::tag::kPlayer);
    fight = scene().findObjectOfType<match::Fight>();

    // The templates' art faces left; an enemy left of the player walks right and is drawn mirrored.
    if (player && player->transform().position().x > thisTransform->position().x) {
        isLeftSide = false;
        platform::Vec3 scale = thisTransform->localScale();
        scale.x = -scale.x;
        thisTransform->setLocalScale(scale);
    } else {
        isLeftSide = true;
    }

    platform::Random& random = engine().random();
    incline = random.range(kFlightSlopeMin, kFlightSlopeMax);
    kickNumber = random.range(kFirstKick, kKickAfterLast);
}

void EnemyController::onFrame() {
    const float dt = engine().time().deltaTime();
    if (damaged) {
        if (rb) rb->setGravityScale(0.0f);
        const platform::Vec2 d = platform::Vec2{isLeftSide ? kFlightAway : -kFlightAway, incline}.normalized();
        const float step = speed * kFlightSpeedFactor * dt;
        thisTransform->translate({d.x * step, d.y * step, 0.0f});

        if (const platform::Camera* camera = scene().mainCamera()) {
            const float z = camera->transform().position().z;
            const platform::Vec3 topLeft =
                camera->screenToWorld({0.0f, static_cast<float>(engine().screenHeight()), z});
            screenBounds = {topLeft.x, topLeft.y};
            const float rightEdge = camera->screenToWorld({static_cast<float>(engine().screenWidth()), 0.0f, z}).x;
            const platform::Vec3 p = thisTransform->position();
            if (p.x < screenBounds.x || p.x > rightEdge || p.y > screenBounds.y) {
                scene().destroy(gameObject());
                return;  // gone: no further tests for it
            }
        }
    } else {
        // A knock-back can carry the fighter past an enemy; walking on it would leave for good and hold
        // one of the fight's places for ever. A kick under way keeps its direction.
        if (!isKicking) faceThePlayerIfPassed();
        if (!isKicking && !isTouchEnemy && !isThrowing)
            thisTransform->translate({(isLeftSide ? -speed : speed) * dt, 0.0f, 0.0f});
    }

    if (!isKicking) onStartKicking();
    if (isKickingStart) onKicking();
    if (!isThrowing) onTouching();
    // A throw waits for a kick under way to end: its state would replace the kick's, whose end is then
    // never seen.
    if (isWeaponActive && !isThrowing && !isKicking) Throwing();
}

void EnemyController::faceThePlayerIfPassed() {
    if (!player) return;
    const float ownX = thisTransform->position().x;
    const float playerX = player->transform().position().x;
    if (isLeftSide ? ownX >= playerX : ownX <= playerX) return;
    isLeftSide = !isLeftSide;
    platform::Vec3 scale = thisTransform->localScale();
    scale.x = -scale.x;
    thisTransform->setLocalScale(scale);
}

void EnemyController::show(std::string_view state) {
    // A struck enemy keeps its hit reaction until it is gone.
    if (animator && !damaged) animator->play(state);
}

void EnemyController::onStartKicking() {
    if (!attackEnemyPos) return;
    const auto hits = scene().physics().circleCast(attackEnemyPos->position().xy(), attackEnemyRange, {-1.0f, 0.0f},
                                                   0.0f, playerMask);
    if (hits.empty()) return;
    isKicking = true;
    if (rb) rb->setVelocity({0.0f, 0.0f});
    show(kIdle);
    startRoutine(KickingPlayer(), kKickingPlayer);
}

platform::Routine EnemyController::KickingPlayer() {
    co_await platform::WaitSeconds{kKickWindUpSeconds};
    if (damaged) co_return;
    if (animator) animator->play(kickState(kickNumber));
    if (rb) rb->setVelocity({isLeftSide ? -speed : speed, jumpForce});  // a lunge towards the player
    startRoutine(OnKickingEnd(), kOnKickingEnd);
    co_await platform::WaitSeconds{kKickReachSeconds};
    isKickingStart = true;
}

void EnemyController::onKicking() {
    const std::size_t point = static_cast<std::size_t>(kickNumber - 1);
    if (point >= attackPos.size() || !attackPos[point]) return;
    const auto hits = scene().physics().circleCast(attackPos[point]->position().xy(), attackEnemyRange, {-1.0f, 0.0f},
                                                   0.0f, playerMask);
    if (hits.empty()) return;
    isKickingStart = false;
    const platform::Vec2 q = hits.front().point;
    platform::playRandomOneShot(audioSource, hitsSound, engine().random(), presentation::soundPanAt(scene(), q.x));
    if (auto* fighter = hits.front().object().get<match::Player>()) fighter->TakeDamage(q, isLeftSide);
}

platform::Routine EnemyController::OnKickingEnd() {
    co_await platform::WaitUntil{[this] {
        return animator && animator->normalizedTime() >= 1.0f && animator->currentStateName() == kickState(kickNumber);
    }};
    animator->play(kRun);
    isKicking = false;
    isKickingStart = false;
    kickNumber = engine().random().range(kFirstKick, kKickAfterLast);
}

void EnemyController::onTouching() {
    if (!touchEnemyPos) return;
    const auto hits = scene().physics().overlapCircle(touchEnemyPos->position().xy(), kTouchRadius, enemyMask);
    if (!hits.empty()) {
        const float ownX = thisTransform->position().x;
        const float otherX = hits.front().object().transform().position().x;
        const bool ahead = isLeftSide ? ownX > otherX : ownX < otherX;
        if (ahead) {
            isTouchEnemy = true;
            if (rb) rb->setVelocity({0.0f, 0.0f});
            // A kick under way keeps its state: its end waits to see it play through.
            if (!isKicking) show(kIdle);
        }
    } else if (isTouchEnemy) {
        startRoutine(EnemyDelay(), kEnemyDelay);
    }
}

platform::Routine EnemyController::EnemyDelay() {
    co_await platform::WaitSeconds{kQueueResumeSeconds};
    isTouchEnemy = false;
    if (!isKicking) show(kRun);
}

void EnemyController::Throwing() {
    const platform::Camera* camera = scene().mainCamera();
    if (!camera) return;
    const float z = camera->transform().position().z;
    const float x = thisTransform->position().x;
    bool inside = false;
    if (isLeftSide) {
        const platform::Vec3 right = camera->screenToWorld({static_cast<float>(engine().screenWidth()), 0.0f, z});
        screenBounds = {right.x, right.y};
        inside = x <= screenBounds.x - kThrowInsideScreen;
    } else {
        const platform::Vec3 left = camera->screenToWorld({0.0f, 0.0f, z});
        screenBounds = {left.x, left.y};
        inside = x >= screenBounds.x + kThrowInsideScreen;
    }
    if (!inside) return;
    show(kThrow);
    platform::playRandomOneShot(audioSource, punchesSound, engine().random(), presentation::soundPanAt(scene(), x));
    isThrowing = true;
    startRoutine(ThrowingEnd(), kThrowingEnd);
}

platform::Routine EnemyController::ThrowingEnd() {
    co_await platform::WaitSeconds{throwReleaseSeconds};
    const platform::Vec3 hand = weaponInHand ? weaponInHand->transform().position() : thisTransform->position();
    if (weapon) scene().instantiate(weapon, {hand.x, hand.y, 0.0f});
    isWeaponActive = false;
    isThrowing = false;
    if (weaponInHand) {
        scene().destroy(*weaponInHand);
        weaponInHand = nullptr;
    }
    // A kick begun during the throw plays on to its end.
    if (!isKicking) show(kRun);
}

void EnemyController::standDown() {
    speed = kSpeedAfterContinue;
    if (animator) animator->setSpeed(1.0f);
    isThrowing = true;
    isKicking = true;
    isKickingStart = false;
    // Kicks and throws under way end here too: the end of a kick would let the enemy kick again, and a kick or
    // a weapon landing during the fighter's super kick would cancel it, leaving the enemies standing for ever
    // in the fight's five places.
    stopRoutines();
}

platform::StateAnimator* EnemyController::stateAnimator() const {
    return animator ? animator : gameObject().get<platform::StateAnimator>();
}

void EnemyController::slowForSuperKick(float factor) {
    speed /= factor;
    if (platform::StateAnimator* a = stateAnimator()) a->setSpeed(a->speed() / factor);
}

void EnemyController::speedUpAfterSuperKick(float factor) {
    speed *= factor;
    if (platform::StateAnimator* a = stateAnimator()) a->setSpeed(1.0f);
}

void EnemyController::struckBySuperKick(float factor) {
    speed *= factor;
    const platform::Vec3 p = transform().position();
    TakeDamage({p.x, p.y});
}

void EnemyController::standStill() {
    speed = 0.0f;
    if (platform::StateAnimator* a = stateAnimator()) a->setSpeed(0.0f);
}

void EnemyController::TakeDamage(platform::Vec2 pointHitten) {
    // A super kick can strike an enemy spawned in the same frame, before its first frame has found these.
    if (!animator) animator = gameObject().get<platform::StateAnimator>();
    if (!audioSource) audioSource = gameObject().get<platform::SoundPlayer>();
    if (!fight) fight = scene().findObjectOfType<match::Fight>();

    damaged = true;
    isKickingStart = false;
    platform::Random& random = engine().random();
    if (animator) animator->play(std::string(match::state::kEnemyDamage) + std::to_string(random.range(1, 3)));
    platform::playRandomOneShot(audioSource, hurtsSound, random, presentation::soundPanAt(scene(), pointHitten.x));
    if (fight) fight->strikeEnemy();  // one point
    const float bx = isLeftSide ? transform().position().x + kBloodOffsetX : pointHitten.x;
    if (bloodPoint) scene().instantiate(bloodPoint, {bx, pointHitten.y, 0.0f});
}

}  // namespace fighters
