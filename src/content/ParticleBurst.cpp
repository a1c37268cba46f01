/*
 * Runs a short burst of blood drops or spinning stars that removes its own object when its time is
 * up. Attaching creates the particles and registers for ticks, each tick moves them, and draw
 * works out size and opacity from the burst's age. All particles share that one age but have their
 * own life spans. Motion is computed in world units and scaled only when drawn, so the same burst
 * works in the UI.
 */
#include "content/ParticleBurst.h"

#include <algorithm>
#include <cmath>

#include "content/ColorShades.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Widgets.h"

namespace content {

using platform::Canvas;
using platform::Color;
using platform::Vec2;

namespace {

constexpr float kUiUnitsPerUnit = 110.0f;
constexpr float kBloodGravity = 14.0f;
constexpr float kSparkGravity = 3.5f;

// Ten corners 36 degrees apart alternate between the full radius and 0.45 of it, making five
// points; at angle 0 the first points along +y.
void fillStar(Canvas& canvas, Vec2 centre, float radius, float angleDegrees, Color color) {
    Vec2 points[10];
    for (int i = 0; i < 10; ++i) {
        const float a = (angleDegrees + 90.0f + i * 36.0f) * platform::kPi / 180.0f;
        const float r = i % 2 == 0 ? radius : radius * 0.45f;
        points[i] = centre + Vec2{std::cos(a), std::sin(a)} * r;
    }
    canvas.fillPolygon(points, color);
}

}  // namespace

ParticleBurst::ParticleBurst(Kind kind, Color color, float lifetime)
    : kind_(kind), color_(color), lifetime_(lifetime > 0.0f ? lifetime : 0.01f) {}

ParticleBurst::~ParticleBurst() {
    // Without this the scene would keep a pointer to a dead ticker; the flag skips it for a burst
    // that was never attached.
    if (registered_) scene().removeTicker(this);
}

void ParticleBurst::onAttached() {
    scene().addTicker(this);
    registered_ = true;

    // One draw from the engine's source seeds the burst, so a seeded run replays the same burst.
    platform::Random random(static_cast<std::uint64_t>(engine().random().range(1, 1 << 30)));
    if (kind_ == Kind::Blood) {
        const int count = random.range(15, 21);
        for (int i = 0; i < count; ++i) {
            Particle p;
            // A fan over the upper half and 20 degrees past it on both sides, lifted further by
            // the 1.0 added to the y speed.
            const float angle = random.range(-20.0f, 200.0f) * platform::kPi / 180.0f;
            const float speed = random.range(1.5f, 5.5f);
            p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed + 1.0f};
            // Starts each drop 0.02 seconds along its path, so they don't all begin on one point.
            p.position = p.velocity * 0.02f;
            p.size = random.range(0.045f, 0.12f);
            p.life = random.range(0.45f, lifetime_);
            const float tone = random.range(0.55f, 1.0f);
            p.color = shade(color_, tone);
            particles_.push_back(p);
        }
    } else {
        const int count = random.range(14, 19);
        for (int i = 0; i < count; ++i) {
            Particle p;
            // Even spacing with some jitter: 15 stars stand 24 degrees apart, each shifted by up
            // to 12.
            const float angle = (i * 360.0f / count + random.range(-12.0f, 12.0f)) * platform::kPi / 180.0f;
            const float speed = random.range(2.5f, 6.0f);
            p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed + 1.5f};
            p.size = random.range(0.28f, 0.55f);
            // A five-pointed star looks the same after 72 degrees, so this range covers every
            // orientation.
            p.angle = random.range(0.0f, 72.0f);
            p.spin = random.range(-360.0f, 360.0f);
            p.life = random.range(lifetime_ * 0.6f, lifetime_);
            p.color = random.value() < 0.3f ? Color{255, 255, 255, 255} : lighten(color_, random.range(0.0f, 0.35f));
            particles_.push_back(p);
        }
    }
}

void ParticleBurst::tick(float deltaTime) {
    if (gameObject().destroyed()) return;
    age_ += deltaTime;
    const float gravity = kind_ == Kind::Blood ? kBloodGravity : kSparkGravity;
    const float drag = kind_ == Kind::Blood ? 0.5f : 2.2f;
    for (Particle& p : particles_) {
        p.velocity.y -= gravity * deltaTime;
        // The clamp matters on long frames: at a drag of 2.2, a step of 0.5 seconds would give
        // -0.1 and reverse the motion; it stops the particle instead.
        p.velocity = p.velocity * std::max(0.0f, 1.0f - drag * deltaTime);
        p.position += p.velocity * deltaTime;
        p.angle += p.spin * deltaTime;
    }
    if (age_ >= lifetime_) scene().destroy(gameObject());
}

float ParticleBurst::unitScale() const { return gameObject().get<platform::UiRect>() ? kUiUnitsPerUnit : 1.0f; }

void ParticleBurst::draw(Canvas& canvas) const {
    const float s = unitScale();
    if (kind_ == Kind::Blood) {
        // The first instant of the impact: a bright splash.
        if (age_ < 0.12f) {
            const float t = age_ / 0.12f;
            // Halfway through the splash the radius is 0.3 and the opacity 0.35.
            canvas.fillCircle({0.0f, 0.0f}, (0.15f + 0.3f * t) * s, lighten(color_, 0.2f).fade(0.7f * (1.0f - t)));
        }
        for (const Particle& p : particles_) {
            const float t = age_ / p.life;
            // Particles past their life stay in the list and are just not drawn.
            if (t >= 1.0f) continue;
            const float speed = p.velocity.length();
            // Fast drops become streaks along their flight: speed 5 gives 1.9 times the length,
            // and the cap is 2.6.
            const float stretch = 1.0f + std::min(1.6f, speed * 0.18f);
            const float angle = std::atan2(p.velocity.y, p.velocity.x) * 180.0f / platform::kPi;
            const float r = p.size * (1.0f - 0.4f * t) * s;
            canvas.fillEllipse(p.position * s, {r * stretch, r}, p.color.fade(1.0f - t * t), angle);
        }
    } else {
        for (const Particle& p : particles_) {
            const float t = age_ / p.life;
            if (t >= 1.0f) continue;
            // Pops to full size in the first 15% of its life, then shrinks to about 0.58 at the
            // end.
            const float grow = t < 0.15f ? t / 0.15f : 1.0f - 0.5f * (t - 0.15f);
            // Swings between 0.5 and 1; the angle in the phase keeps the stars from pulsing
            // together.
            const float twinkle = 0.75f + 0.25f * std::sin(age_ * 30.0f + p.angle);
            const float r = p.size * grow * twinkle * s;
            fillStar(canvas, p.position * s, r, p.angle, p.color.fade(1.0f - t * t));
            fillStar(canvas, p.position * s, r * 0.45f, p.angle, Color{255, 255, 255, 255}.fade(0.8f * (1.0f - t)));
        }
    }
}

platform::Rect ParticleBurst::localBounds() const {
    // A fixed box reaching 4 units each way, or 440 in the UI, whatever the particles do.
    const float s = unitScale() * 4.0f;
    return {{-s, -s}, {s, s}};
}

}  // namespace content
