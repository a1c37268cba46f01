#include "fighters/player/PlayerController.h"

#include <algorithm>

#include <cstdint>
#include <string>

#include "match/Fight.h"
#include "match/FightTags.h"
#include "match/FightTime.h"
#include "match/Opponent.h"
#include "match/StateNames.h"
#include "match/ThrownWeapon.h"
#include "platform/core/Engine.h"
#include "presentation/CameraShake.h"
#include "presentation/SoundPan.h"
#include "progress/PlayerOptions.h"

using presentation::CameraShake;

namespace fighters {

namespace state = match::state;
using platform::During;
using platform::Vec2;
using platform::Vec3;
using platform::WaitSeconds;
using platform::WaitUntil;

namespace {

// The Space key and slow motion run the fighter's animations this much faster in the slowed world.
constexpr float kSlowMotionAnimatorSpeed = 1.7f;
// Sideways push when a kick lands, world units per second.
constexpr float kStrikePush = 3.0f;
// Slow motion lasts this many seconds of game time.
constexpr float kSlowMotionSeconds = 5.0f;
// A weapon is kicked back from this many times the reach of a kick at an enemy.
constexpr float kWeaponReachFactor = 10.0f;
// A hit knocks the fighter away at this many times its kicking speed (world units per second).
constexpr float kKnockBackSpeedFactor = 2.0f;
// Blood of a hit from the right shows this far right of the fighter's centre, world units.
constexpr float kBloodOffsetX = 0.3f;
// After a hit the fighter can kick again, and the world runs at its pace again, this many seconds of
// game time later.
constexpr float kHitRecoverySeconds = 0.1f;
constexpr float kHitFreezeSeconds = 0.1f;
// The super kick leaps this many times as high as a kick, and slows every enemy on screen to this
// fraction of its pace until it lands.
constexpr float kSuperKickLeapFactor = 3.0f;
constexpr float kSuperKickSlowFactor = 5.0f;
// The defeat menu opens once the fatal hit's reaction is this far through (the fighter freezes there).
constexpr float kDeathPoseTime = 0.5f;

constexpr platform::RoutineName kOnKickingEnd{"OnKickingEnd"};
constexpr platform::RoutineName kOnSuperKickEnd{"OnSuperKickEnd"};

// Vibration (where the player's device has it): a short buzz for a blow taken, a long full one when the
// super kick lands. Strength 0..1, seconds of real time.
constexpr float kHitVibrationStrength = 0.6f;
constexpr float kHitVibrationSeconds = 0.18f;
constexpr float kSuperKickVibrationStrength = 1.0f;
constexpr float kSuperKickVibrationSeconds = 0.35f;
constexpr platform::RoutineName kFreezeTime{"FreezeTime"};
constexpr platform::RoutineName kPlayerDeath{"PlayerDeath"};
constexpr platform::RoutineName kDamageDelay{"DamageDelay"};
constexpr platform::RoutineName kSlowMoTimer{"SlowMoTimer"};

// Calls `act` with every enemy of the fight: its object and what the fight can do to it.
template <class Act>
void forEachEnemy(const platform::Scene& scene, Act&& act) {
    for (platform::GameObject* object : scene.findAllWithTag(match::tag::kEnemy))
        if (auto* enemy = object->get<match::Opponent>()) act(*object, *enemy);
}

// The behaviour of type T on the struck collider's object, or on the nearest parent that has one (a
// collider may sit on a child of the fighter it belongs to).
template <class T>
T* ownerOf(platform::GameObject& object) {
    for (platform::GameObject* o = &object; o; o = o->parent())
        if (T* found = o->get<T>()) return found;
    return nullptr;
}

}  // namespace

std::string PlayerController::stateName(std::string_view suffix) const {
    std::string name = gameObject().name();
    name += suffix;
    return name;
}

void PlayerController::playOneShot(const std::vector<platform::SoundClipRef>& clips, float atX) {
    platform::playRandomOneShot(audioSource, clips, engine().random(), presentation::soundPanAt(scene(), atX));
}

bool PlayerController::isCurrentState(std::string_view suffix, float atLeast) const {
    if (!animator || animator->normalizedTime() < atLeast) return false;
    const std::string& current = animator->currentStateName();
    const std::string& name = gameObject().name();
    return current.size() == name.size() + suffix.size() && current.compare(0, name.size(), name) == 0 &&
           current.compare(name.size(), suffix.size(), suffix) == 0;
}

bool PlayerController::isCurrentStateNamed(std::string_view suffix) const { return isCurrentState(suffix, -1.0f); }

void PlayerController::setVelocity(Vec2 velocity) {
    if (rb) rb->setVelocity(velocity);
}

void PlayerController::play(std::string_view suffix) {
    if (animator) animator->play(stateName(suffix));
}

// ---- Set-up and per-frame work ----

void PlayerController::onFirstFrame() {
    rb = gameObject().get<platform::RigidBody>();
    animator = gameObject().get<platform::StateAnimator>();

    cameraShake = scene().findObjectOfType<CameraShake>();
    fight = scene().findObjectOfType<match::Fight>();
    // The health bar shows the fighter's health, which the fight keeps.
    if (fight) {
        showHealth();
        following.push_back(fight->healthChanged.connect([this] { showHealth(); }));
        // A bought continue: the fighter, frozen in its fall, gets up with a super kick.
        following.push_back(fight->continued.connect([this] {
            if (animator) animator->setSpeed(1.0f);
            SuperKick();
        }));
    }

    kickNumber = engine().random().range(1, 5);

    slowMoImage = slowMoButton ? slowMoButton->get<platform::ImageWidget>() : nullptr;
    audioSource = gameObject().get<platform::SoundPlayer>();
}

void PlayerController::onFrame() {
    platform::Input& input = engine().input();

    // Touch: the first touch, on whichever half of the screen it is, every frame it is down.
    if (input.touchCount() >= 1) {
        touch = input.touches().front();
        const float x = touch.position.x;
        const int h = engine().screenWidth() / 2;
        if (x > static_cast<float>(h) && !isKicking) KickRight();
        if (x < static_cast<float>(h) && !isKicking) KickLeft();
    }

    if (input.keyPressed(platform::Key::Space)) {
        match::slowWorld(engine(), match::kSlowMotionTimeScale);
        if (animator) animator->setSpeed(kSlowMotionAnimatorSpeed);
    }
    if (input.keyPressed(platform::Key::Right) && !isKicking) KickRight();
    if (input.keyPressed(platform::Key::Left) && !isKicking) KickLeft();

    if (isKicking) {
        if (!isKickingEnemy) OnKicking();
        if (!isKickingWeapon) OnKickingWeapon();
    }

    powerGrant();
}

// ---- Kicks ----

void PlayerController::KickRight() { kick(true); }

void PlayerController::KickLeft() { kick(false); }

void PlayerController::kick(bool right) {
    if (isLeftSide == right) {
        turn();
    }
    playOneShot(punchesSound, attackPoint().x);
    isKicking = true;
    play(std::string(state::kPlayerKick) + std::to_string(kickNumber));
    setVelocity({right ? speed : -speed, jumpForce});
    startRoutine(OnKickingEnd(), kOnKickingEnd);
}

void PlayerController::turn() {
    platform::Transform& t = transform();
    Vec3 scale = t.localScale();
    scale.x = -scale.x;
    t.setLocalScale(scale);
    isLeftSide = !isLeftSide;
}

platform::Routine PlayerController::OnKickingEnd() {
    // A kick replaced by a hit reaction leaves its routine waiting; when the next kick plays through, every
    // waiting routine ends in that frame and does the same. The first to act already plays the idle state,
    // so the others go by the frame it acted in rather than by the state they now see. A kick begun after
    // the last one played through, in that same frame, waits for its own animation.
    bool mayShareAnEnd = kickEndedInFrame != engine().time().frameCount();
    co_await WaitUntil{[&] {
        const bool ended = (mayShareAnEnd && kickEndedInFrame == engine().time().frameCount()) ||
                           isCurrentState(std::string(state::kPlayerKick) + std::to_string(kickNumber), 1.0f);
        mayShareAnEnd = true;
        return ended;
    }};
    kickEndedInFrame = engine().time().frameCount();
    kickNumber = engine().random().range(1, 5);
    play(state::kPlayerIdle);
    isKicking = false;
    isKickingEnemy = false;
    isKickingWeapon = false;
    setVelocity({0.0f, 0.0f});
}

platform::Vec2 PlayerController::attackPoint() const {
    const std::size_t index = static_cast<std::size_t>(kickNumber - 1);
    if (kickNumber >= 1 && index < attackPos.size() && attackPos[index]) return attackPos[index]->position().xy();
    return transform().position().xy();
}

void PlayerController::OnKicking() {
    const auto hits = scene().physics().circleCast(attackPoint(), attackRange, {-1.0f, 0.0f}, 0.0f, enemy);
    if (hits.empty()) return;
    isKickingEnemy = true;
    setVelocity({isLeftSide ? -kStrikePush : kStrikePush, 0.0f});
    const Vec2 q = hits.front().point;
    playOneShot(hitsSound, q.x);
    if (auto* struck = ownerOf<match::Opponent>(hits.front().object())) struck->TakeDamage(q);
}

void PlayerController::OnKickingWeapon() {
    const auto hits =
        scene().physics().circleCast(attackPoint(), kWeaponReachFactor * attackRange, {-1.0f, 0.0f}, 0.0f, weapon);
    if (hits.empty()) return;
    isKickingWeapon = true;
    setVelocity({isLeftSide ? -kStrikePush : kStrikePush, 0.0f});
    playOneShot(hitsSound, hits.front().point.x);
    if (auto* struck = ownerOf<match::ThrownWeapon>(hits.front().object())) struck->KickWeapon();
}

// ---- Damage and death ----

void PlayerController::TakeDamage(Vec2 pointHitten, bool isEnemyLeftSide) {
    // A hit in the middle of the super kick cancels it: its end never comes and the enemies get their pace back.
    // Only the enemies the super kick slowed are sped up again: one that arrived during the leap runs at its
    // own pace already, and five times that would carry it through the fighter and off into the distance,
    // where it would hold a place of the fight for good.
    if (isCurrentStateNamed(state::kPlayerKickSuper)) {
        stopRoutines(kOnSuperKickEnd);
        forEachEnemy(scene(), [this](const platform::GameObject& object, match::Opponent& slowed) {
            if (std::find(slowedBySuperKick.begin(), slowedBySuperKick.end(), object.id()) == slowedBySuperKick.end())
                return;
            slowed.speedUpAfterSuperKick(kSuperKickSlowFactor);
        });
        slowedBySuperKick.clear();
    }

    playOneShot(hurtsSound, pointHitten.x);

    if (engine().time().timeScale() == 1.0f) match::hitFreeze(engine());

    if (slowMoImage && slowMoImage->fill() < 1.0f && slowMoButton) slowMoButton->setActive(false);

    // The phone buzzes for blows on the living fighter (the felling one too, and those taken while a victory
    // is under way); blows on the fallen body, behind its defeat menu, still bleed and are heard but not felt.
    if (!isFallen()) progress::vibrateIfWanted(engine(), kHitVibrationStrength, kHitVibrationSeconds);

    const bool zoomed = !progress::motionReduced(engine());
    startRoutine(FreezeTime(zoomed), kFreezeTime);
    if (zoomed) match::zoomStep(scene(), -1.0f);

    const float x = transform().position().x;
    if (pointHitten.x < x && !isLeftSide) {
        turn();
    } else if (pointHitten.x > x && isLeftSide) {
        turn();
    }

    if (animator && animator->speed() > 1.0f) animator->setSpeed(1.0f);
    play(state::kPlayerDamage);

    isKicking = true;
    isKickingEnemy = true;

    if (bloodPoint) {
        const float bx = isLeftSide ? x + kBloodOffsetX : pointHitten.x;
        scene().instantiate(bloodPoint, {bx, pointHitten.y, 0.0f});
    }

    setVelocity({(isEnemyLeftSide ? -kKnockBackSpeedFactor : kKnockBackSpeedFactor) * speed, 0.0f});

    // Once the fight is won (its last point scored, its victory menu on the way or open) a blow still hurts
    // but can no longer fell the fighter: the last fifth of the bar holds.
    if (fight) fight->loseHealth(1.0f / maxHealth);

    if (fight) fight->resetUltimate();

    if (isFallen()) {
        startRoutine(PlayerDeath(), kPlayerDeath);
        if (superKickButton) superKickButton->setActive(false);
        if (slowMoButton) slowMoButton->setActive(false);
        forEachEnemy(scene(), [](platform::GameObject&, match::Opponent& standing) { standing.standStill(); });
        for (platform::GameObject* w : scene().findAllWithTag(match::tag::kWeapon)) scene().destroy(*w);
    } else if (!menuBackdropShown()) {
        startRoutine(DamageDelay(), kDamageDelay);
    }
}

bool PlayerController::menuBackdropShown() const { return fight && fight->isMenuShown(); }

bool PlayerController::isFallen() const { return fight && fight->isFallen(1.0f / maxHealth); }

void PlayerController::showHealth() {
    if (healthBar && fight) healthBar->setFill(fight->state.health);
}

platform::Routine PlayerController::DamageDelay() {
    co_await WaitSeconds{kHitRecoverySeconds};
    // A fatal hit since this one: the fallen fighter kicks no more (a kick would replace the hit reaction the
    // death waits for, and the defeat menu would never open).
    if (isFallen()) co_return;
    isKicking = false;
    isKickingEnemy = false;
}

platform::Routine PlayerController::FreezeTime(bool zoomed) {
    co_await WaitSeconds{kHitFreezeSeconds};
    match::restoreTimeScale(engine());
    if (zoomed) match::zoomStep(scene(), 1.0f);
}

platform::Routine PlayerController::PlayerDeath() {
    if (fight) fight->fallen();  // no more enemies come
    // A hit on the fallen fighter starts another death whose reaction stands still with the fighter; a
    // bought continue brings it back to life, and that death, of the old life, is over.
    bool revived = false;
    co_await WaitUntil{[&] {
        revived = fight && !isFallen();
        return revived || isCurrentState(state::kPlayerDamage, kDeathPoseTime);
    }};
    if (revived) co_return;
    match::restoreTimeScale(engine());
    if (animator) animator->setSpeed(0.0f);
    if (fight) fight->declareDefeat();  // the defeat menu opens
}

// ---- Powers ----

void PlayerController::powerGrant() {
    if (!fight || !fight->isUltimateFull()) return;
    fight->resetUltimate();

    const bool superShown = superKickButton && superKickButton->activeSelf();
    const bool slowShown = slowMoButton && slowMoButton->activeSelf();
    if (!superShown && !slowShown) {
        if (engine().random().range(1, 3) == 1) {
            if (superKickButton) superKickButton->setActive(true);
        } else {
            showSlowMotion();
        }
    } else if (superShown && !slowShown) {
        showSlowMotion();
    } else if (!superShown && slowShown) {
        if (superKickButton) superKickButton->setActive(true);
    }
}

void PlayerController::showSlowMotion() {
    if (!slowMoButton) return;
    slowMoButton->setActive(true);
    if (slowMoImage) slowMoImage->setFill(1.0f);
}

void PlayerController::SuperKick() {
    if (audioSource && superKickSound) audioSource->playOneShot(superKickSound);

    for (platform::GameObject* w : scene().findAllWithTag(match::tag::kWeapon))
        if (auto* thrown = w->get<match::ThrownWeapon>()) thrown->KickWeapon();

    match::restoreTimeScale(engine());
    if (animator) animator->setSpeed(1.0f);

    if (slowMoButton && slowMoButton->activeSelf() && slowMoImage && slowMoImage->fill() < 1.0f)
        slowMoButton->setActive(false);

    engine().log().log("super");

    play(state::kPlayerKickSuper);
    if (superKickButton) superKickButton->setActive(false);
    if (fight) fight->resetUltimate();
    setVelocity({0.0f, kSuperKickLeapFactor * jumpForce});

    isKicking = true;
    isKickingEnemy = true;

    forEachEnemy(scene(), [this](const platform::GameObject& object, match::Opponent& slowed) {
        slowed.slowForSuperKick(kSuperKickSlowFactor);
        const std::uint64_t id = object.id();
        if (std::find(slowedBySuperKick.begin(), slowedBySuperKick.end(), id) == slowedBySuperKick.end())
            slowedBySuperKick.push_back(id);
    });

    startRoutine(OnSuperKickEnd(), kOnSuperKickEnd);
}

platform::Routine PlayerController::OnSuperKickEnd() {
    // Two super kicks in a row leave two routines waiting; both end when the leap plays through (see
    // OnKickingEnd). A super kick pressed after the last one played through, in that same frame, is a leap
    // of its own.
    bool mayShareAnEnd = superKickEndedInFrame != engine().time().frameCount();
    co_await WaitUntil{[&] {
        const bool ended = (mayShareAnEnd && superKickEndedInFrame == engine().time().frameCount()) ||
                           isCurrentState(state::kPlayerKickSuper, 1.0f);
        mayShareAnEnd = true;
        return ended;
    }};
    superKickEndedInFrame = engine().time().frameCount();
    play(state::kPlayerIdle);
    setVelocity({0.0f, 0.0f});
    isKicking = false;
    isKickingEnemy = false;
    slowedBySuperKick.clear();
    if (cameraShake) cameraShake->CameraShakeFunction();
    progress::vibrateIfWanted(engine(), kSuperKickVibrationStrength, kSuperKickVibrationSeconds);
    forEachEnemy(scene(), [](platform::GameObject&, match::Opponent& struck) {
        struck.struckBySuperKick(kSuperKickSlowFactor);
    });
}

void PlayerController::SlowMoKick() {
    if (audioSource && slowMoSound) audioSource->playOneShot(slowMoSound);
    match::slowWorld(engine(), match::kSlowMotionTimeScale);
    if (animator) animator->setSpeed(kSlowMotionAnimatorSpeed);
    if (fight) fight->resetUltimate();
    startRoutine(SlowMoTimer(), kSlowMoTimer);
}

platform::Routine PlayerController::SlowMoTimer() {
    // The control drains as the time runs out.
    co_await During{kSlowMotionSeconds, [this](float progress) {
                        if (slowMoImage) slowMoImage->setFill(1.0f - progress);
                    }};
    if (slowMoButton) slowMoButton->setActive(false);
    match::restoreTimeScale(engine());
    if (animator) animator->setSpeed(1.0f);
}

}  // namespace fighters
