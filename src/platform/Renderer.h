#pragma once
// Draws the running scene: the world through the main camera, then the user interface on top, then the
// engine's overlay (full-screen advertisements) over everything.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Canvas.h"

namespace platform {

class Engine;
class GameObject;
class Visual;
class Control;
class Scene;

class SceneRenderer {
public:
    /// What the last render drew (for tests and benchmarks).
    struct Stats {
        std::size_t worldDrawn = 0;   ///< world visuals drawn
        std::size_t worldCulled = 0;  ///< world visuals skipped because they lay off screen
        std::size_t uiObjects = 0;    ///< UI objects visited and drawn
    };

    /// Draws one frame of the engine's active scene onto `canvas`, whose target's size is the screen, and
    /// flushes it. Draws only the background when there is no scene, and no world without a main camera.
    void render(Engine& engine, Canvas& canvas);
    const Stats& stats() const { return stats_; }

private:
    struct WorldItem {
        int order;
        std::uint64_t id;
        std::size_t sequence;
        const Visual* visual;
    };
    void drawWorld(Engine& engine, Canvas& canvas);
    void drawUi(Engine& engine, Scene& scene, Canvas& canvas);
    void drawUiNode(Canvas& canvas, GameObject& object, bool inUi, const Affine2* parentFrame);

    std::vector<WorldItem> world_;
    const Control* pressed_ = nullptr;  // the control a touch holds down, for this frame
    Stats stats_;
};

}  // namespace platform
