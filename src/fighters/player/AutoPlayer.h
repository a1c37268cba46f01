#pragma once
// The auto-player: plays the fight as a good player would, from what is on screen. Before every frame it
// looks at the fighter, the enemies and the weapons in the air, taps the screen half towards the most
// urgent target (a weapon flying at the fighter first, then the nearest enemy within reach or about to be;
// after a while with nothing to kick, towards enemies that stand about or walk away, since the fighter only
// moves by kicking), and presses a granted power's control when it pays off. It leaves every menu alone (the
// player's own touches reach them while the bot has nothing to kick) and draws no random numbers, so a run
// with the bot follows the same sequence for the same seed.

#include <cstdint>
#include <optional>

#include "platform/core/Input.h"

#include "platform/drawing/Math.h"

namespace platform {
class Engine;
class Scene;
class GameObject;
}  // namespace platform

namespace fighters {

class PlayerController;

class AutoPlayer {
public:
    /// Feeds this frame's touches into engine.input() (and may click a power control). Call before every
    /// frame while the bot plays.
    void operator()(platform::Engine& engine);

    /// Which side the bot would kick now: +1 right, -1 left, 0 none. For tests.
    static int chooseSide(platform::Scene& scene, const PlayerController& fighter);

    /// Towards the nearest enemy that stands about or walks away (+1, -1), or 0 when there is none.
    static int approachSide(platform::Scene& scene, const PlayerController& fighter);

private:
    void usePowers(platform::Scene& scene, const PlayerController& fighter);
    void holdTouch(platform::Engine& engine, int side);
    void lift(platform::Engine& engine);
    // The scene's fighter, looked up again only when the one found before is gone or inactive.
    PlayerController* findFighter(platform::Scene& scene);

    const platform::Scene* scene_ = nullptr;
    PlayerController* fighter_ = nullptr;
    std::uint64_t fighterId_ = 0;
    std::uint64_t fingerTaps_ = 0;
    int tapSide_ = 0;
    int tapFramesLeft_ = 0;
    int liftFramesLeft_ = 0;
    int powerCooldown_ = 0;
    int framesWithoutKick_ = 0;
    std::optional<platform::Touch> heldTouch_;  ///< the touch the bot put down, while it holds it
};

}  // namespace fighters
