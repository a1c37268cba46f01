#include "fighters/player/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "fighters/opponents/EnemyController.h"
#include "fighters/opponents/WeaponController.h"
#include "fighters/player/PlayerController.h"
#include "match/FightTags.h"
#include "match/StateNames.h"
#include "platform/core/Animation.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Physics.h"
#include "platform/core/Scene.h"
#include "platform/core/Widgets.h"

namespace fighters {

namespace {

// A tap: the finger stays down this many frames, then is lifted for at least one frame.
constexpr int kTapFrames = 2;
constexpr int kLiftFrames = 1;
// How far ahead the bot reads an enemy's approach, seconds: about the time a kick needs to reach its foot.
constexpr float kLookAhead = 0.3f;
// The hop of a kick carries the foot a little further than where it stands.
constexpr float kHopGain = 0.3f;
// Margin kept inside the weapon hit test's circle, world units.
constexpr float kWeaponMargin = 0.6f;
// Frames between two presses of a power control (a human needs a moment too).
constexpr int kPowerCooldownFrames = 30;
// Health at which a power is spent to get out of trouble.
constexpr float kLowHealth = 0.41f;
// After this long without a kick, enemies that stand about or walk away are gone after: the fighter
// only moves by kicking, so it hops towards them.
constexpr int kStuckFrames = 90;

struct Sight {
    float px = 0.0f;           // the fighter's x
    float halfView = 9.0f;     // half the visible world's width
    float reach = 2.4f;        // how far from the fighter's centre a kick strikes an enemy's centre
    float weaponReach = 5.0f;  // how far from the fighter's centre a kick sends a weapon back
};

float halfWidthOf(const platform::GameObject& object) {
    if (const auto* c = object.get<platform::Collider>()) {
        const platform::ColliderShape& s = c->shape();
        return s.kind == platform::ColliderShape::Kind::Box ? s.halfSize.x : s.radius;
    }
    return 0.45f;
}

Sight look(platform::Scene& scene, const PlayerController& fighter) {
    Sight s;
    const platform::Transform& t = fighter.transform();
    s.px = t.position().x;
    if (const platform::Camera* cam = scene.mainCamera()) s.halfView = cam->visibleWorld().width() * 0.5f;
    // Where the fighter's feet strike, on average over its kicks.
    float offset = 0.0f;
    int n = 0;
    for (const platform::Transform* p : fighter.attackPos) {
        if (!p) continue;
        offset += std::fabs(p->position().x - s.px);
        ++n;
    }
    offset = n > 0 ? offset / static_cast<float>(n) : 1.2f;
    s.reach = offset + fighter.attackRange + kHopGain;
    s.weaponReach = std::max(offset + 10.0f * fighter.attackRange - kWeaponMargin, 0.0f);
    return s;
}

bool alive(const PlayerController& fighter) { return !fighter.healthBar || fighter.healthBar->fill() >= 0.2f; }

// Enemies still standing (not flying off after a hit) within the visible world.
std::vector<const EnemyController*> standingEnemies(platform::Scene& scene, const Sight& s) {
    std::vector<const EnemyController*> out;
    for (platform::GameObject* o : scene.findAllWithTag(match::tag::kEnemy)) {
        const auto* e = o->get<EnemyController>();
        if (!e || e->damaged) continue;
        if (std::fabs(o->transform().position().x - s.px) > s.halfView) continue;
        out.push_back(e);
    }
    return out;
}

std::vector<const WeaponController*> incomingWeapons(platform::Scene& scene) {
    std::vector<const WeaponController*> out;
    for (platform::GameObject* o : scene.findAllWithTag(match::tag::kWeapon)) {
        const auto* w = o->get<WeaponController>();
        if (w && w->goForward && !w->isKicked) out.push_back(w);
    }
    return out;
}

bool clickControl(platform::GameObject* o) {
    if (!o || !o->activeInHierarchy()) return false;
    auto* control = o->get<platform::Control>();
    return control && control->click();
}

}  // namespace

int AutoPlayer::chooseSide(platform::Scene& scene, const PlayerController& fighter) {
    const Sight s = look(scene, fighter);

    // A weapon flying at the fighter is the first danger: send it back.
    float nearestWeapon = s.weaponReach;
    int side = 0;
    for (const WeaponController* w : incomingWeapons(scene)) {
        const float dx = w->transform().position().x - s.px;
        if (std::fabs(dx) <= nearestWeapon) {
            nearestWeapon = std::fabs(dx);
            side = dx > 0.0f ? 1 : (dx < 0.0f ? -1 : side);
        }
    }
    if (side != 0) return side;

    // Then the enemy that will be in reach first.
    float best = 0.0f;
    for (const EnemyController* e : standingEnemies(scene, s)) {
        const float dx = e->transform().position().x - s.px;
        const float gap = std::fabs(dx) - halfWidthOf(e->gameObject());
        const bool coming = (dx > 0.0f) == e->isLeftSide;  // walking towards the fighter
        const float soon = coming ? gap - std::max(e->speed, 0.0f) * kLookAhead : gap;
        if (soon > s.reach) continue;
        if (side == 0 || soon < best) {
            best = soon;
            side = dx >= 0.0f ? 1 : -1;
        }
    }
    return side;
}

int AutoPlayer::approachSide(platform::Scene& scene, const PlayerController& fighter) {
    const float px = fighter.transform().position().x;
    float best = 0.0f;
    int side = 0;
    for (platform::GameObject* o : scene.findAllWithTag(match::tag::kEnemy)) {
        const auto* e = o->get<EnemyController>();
        if (!e || e->damaged) continue;
        const float dx = o->transform().position().x - px;
        const bool facingAway = (dx > 0.0f) != e->isLeftSide;
        const auto* look = o->get<platform::StateAnimator>();
        const bool standing = look && look->currentStateName() == match::state::kEnemyIdle;
        if (!facingAway && !standing) continue;
        if (side == 0 || std::fabs(dx) < best) {
            best = std::fabs(dx);
            side = dx >= 0.0f ? 1 : -1;
        }
    }
    return side;
}

void AutoPlayer::usePowers(platform::Scene& scene, const PlayerController& fighter) {
    if (powerCooldown_ > 0) {
        --powerCooldown_;
        return;
    }
    const Sight s = look(scene, fighter);
    const auto enemies = standingEnemies(scene, s);
    const auto weapons = incomingWeapons(scene);
    const float health = fighter.healthBar ? fighter.healthBar->fill() : 1.0f;
    const bool hurt = health < kLowHealth;

    int near = 0;
    for (const EnemyController* e : enemies)
        if (std::fabs(e->transform().position().x - s.px) < s.reach + 2.0f) ++near;

    // The super kick strikes everyone on screen and sends every weapon back: worth it with a crowd close
    // by, with several weapons in the air, or to get out of trouble.
    if (fighter.superKickButton && fighter.superKickButton->activeInHierarchy()) {
        if (near >= 2 || enemies.size() >= 4 || weapons.size() >= 2 || (hurt && !enemies.empty())) {
            if (clickControl(fighter.superKickButton)) {
                powerCooldown_ = kPowerCooldownFrames;
                return;
            }
        }
    }
    // Slow motion buys time when many come at once; only while it is available (full), not running.
    if (fighter.slowMoButton && fighter.slowMoButton->activeInHierarchy() && fighter.slowMoImage &&
        fighter.slowMoImage->fill() >= 1.0f) {
        if (enemies.size() >= 3 || (hurt && enemies.size() >= 2)) {
            if (clickControl(fighter.slowMoButton)) powerCooldown_ = kPowerCooldownFrames;
        }
    }
}

void AutoPlayer::holdTouch(platform::Engine& engine, int side) {
    const float w = static_cast<float>(engine.screenWidth());
    const float h = static_cast<float>(engine.screenHeight());
    platform::Touch t;
    t.fingerId = static_cast<int>(fingerTaps_ % 10);
    // A quarter of the width in from either edge: never the middle, and clear of the power controls.
    t.position = {side > 0 ? w * 0.75f : w * 0.25f, h * 0.6f};
    t.phase = tapFramesLeft_ == kTapFrames ? platform::TouchPhase::Began : platform::TouchPhase::Stationary;
    engine.input().setTouches({t});
    heldTouch_ = t;
}

// Takes away only the bot's own touch: the player's touches (a click on a level-end menu's control, from the
// window or a script) go through while the bot has nothing to kick.
void AutoPlayer::lift(platform::Engine& engine) {
    if (!heldTouch_) return;
    std::vector<platform::Touch> touches = engine.input().touches();
    const platform::Touch held = *heldTouch_;
    std::erase_if(touches, [&held](const platform::Touch& t) {
        return t.fingerId == held.fingerId && t.position == held.position;
    });
    engine.input().setTouches(std::move(touches));
    heldTouch_.reset();
}

PlayerController* AutoPlayer::findFighter(platform::Scene& scene) {
    // Asking by id is safe even when the object was freed in an earlier frame (or the scene replaced).
    if (fighter_ && scene.contains(fighterId_) && fighter_->gameObject().activeInHierarchy()) return fighter_;
    fighter_ = scene.findObjectOfType<PlayerController>();
    fighterId_ = fighter_ ? fighter_->gameObject().id() : 0;
    return fighter_;
}

void AutoPlayer::operator()(platform::Engine& engine) {
    platform::Scene* scene = engine.activeScene();
    if (scene != scene_) {
        scene_ = scene;
        tapSide_ = 0;
        tapFramesLeft_ = 0;
        liftFramesLeft_ = 0;
        powerCooldown_ = 0;
        framesWithoutKick_ = 0;
    }
    PlayerController* fighter = scene ? findFighter(*scene) : nullptr;
    if (!fighter || !alive(*fighter)) {
        tapFramesLeft_ = 0;
        lift(engine);
        return;
    }

    usePowers(*scene, *fighter);

    if (tapFramesLeft_ > 0) {
        holdTouch(engine, tapSide_);
        if (--tapFramesLeft_ == 0) liftFramesLeft_ = kLiftFrames;
        return;
    }
    if (liftFramesLeft_ > 0) {
        --liftFramesLeft_;
        lift(engine);
        return;
    }
    int side = fighter->isKicking ? 0 : chooseSide(*scene, *fighter);
    if (side == 0 && !fighter->isKicking && framesWithoutKick_ >= kStuckFrames) side = approachSide(*scene, *fighter);
    if (side == 0) {
        ++framesWithoutKick_;
        lift(engine);
        return;
    }
    framesWithoutKick_ = 0;
    tapSide_ = side;
    tapFramesLeft_ = kTapFrames;
    ++fingerTaps_;
    holdTouch(engine, side);
    --tapFramesLeft_;
}

}  // namespace fighters
