#pragma once
// A one-shot burst of particles (blood droplets or star sparks) that flies out, falls, fades and then
// destroys its object. Advanced on game time as a scene ticker.
//
// On a world object sizes are world units; on an object with a UiRect they are UI reference units (the
// same burst, scaled up to read on the menus).

#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/Visual.h"

namespace content {

class ParticleBurst : public platform::Visual, public platform::Ticker {
public:
    enum class Kind { Blood, Sparks };

    /// `lifetime`: seconds of game time until the object destroys itself.
    ParticleBurst(Kind kind, platform::Color color, float lifetime);
    ~ParticleBurst() override;

    void tick(float deltaTime) override;
    void draw(platform::Canvas& canvas) const override;
    platform::Rect localBounds() const override;

    /// Seconds of game time since the burst started.
    float age() const { return age_; }
    float lifetime() const { return lifetime_; }
    std::size_t particleCount() const { return particles_.size(); }

protected:
    void onAttached() override;

private:
    struct Particle {
        platform::Vec2 position, velocity;
        float size = 0.1f;
        float angle = 0.0f, spin = 0.0f;
        float life = 1.0f;  // seconds this particle lasts
        platform::Color color;
    };
    float unitScale() const;

    Kind kind_;
    platform::Color color_;
    float lifetime_;
    float age_ = 0.0f;
    bool registered_ = false;
    std::vector<Particle> particles_;
};

}  // namespace content
