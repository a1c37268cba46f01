#pragma once
// Draws the running scene: the world through the main camera, then the user interface on top, then the
// engine's overlay (full-screen advertisements) over everything.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/drawing/Canvas.h"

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
        bool layerReused = false;     ///< the kept layer of still visuals was put on as it was
        bool layerRedrawn = false;    ///< it was drawn afresh
    };

    /// Draws one frame of the engine's active scene onto `canvas`, whose target's size is the screen, and
    /// flushes it. Draws only the background when there is no scene, and no world without a main camera.
    void render(Engine& engine, Canvas& canvas);
    const Stats& stats() const { return stats_; }

    /// While on, every render keeps, for each UI object it draws (also on the advertisement card), the box
    /// its drawing and its children's covered, by object id; see drawnBoxes(). Off by default: it costs a
    /// little on every shape.
    void setKeepsDrawnBoxes(bool keep) { keepsDrawnBoxes_ = keep; }
    /// The boxes of the last render (target pixels, origin top-left), each with its `order` in the frame's
    /// drawing (what is drawn later lies on top); an object that drew nothing is absent.
    const std::unordered_map<std::uint64_t, Canvas::DrawnBox>& drawnBoxes() const { return drawnBoxes_; }

private:
    struct WorldItem {
        int order;
        std::uint64_t id;
        std::size_t sequence;
        const Visual* visual;
    };
    // One still visual of the kept layer as it was drawn there.
    struct StillItem {
        const Visual* visual;
        std::uint64_t id;
        Affine2 transform;
        std::uint64_t revision;
    };
    // The kept layer: what it shows and where it lies (its pixel (marginX, marginY) was the top-left of
    // the screen with the world's base translation at (x, y)).
    struct Layer {
        const RenderTarget* target = nullptr;
        int width = 0, height = 0;  // of the screen it was drawn for
        float scale = 0.0f;
        Color background;
        std::vector<StillItem> items;
        float x = 0.0f, y = 0.0f;
        int marginX = 0, marginY = 0;
    };
    void drawWorld(Engine& engine, Canvas& canvas, Color background);
    // Puts the still visuals world_[0, count) on through the kept layer, drawing it afresh if need be.
    // False when the target keeps none.
    bool drawStillLayer(Canvas& canvas, const Affine2& base, Rect view, std::size_t count, Color background);
    void drawUi(Engine& engine, Scene& scene, Canvas& canvas);
    void drawUiNode(Canvas& canvas, GameObject& object, bool inUi, const Affine2* parentFrame);

    std::vector<WorldItem> world_;
    Layer layer_;
    std::vector<StillItem> still_;
    const Control* pressed_ = nullptr;  // the control a touch holds down, for this frame
    const Control* focused_ = nullptr;  // the control the keyboard or pad focus is on
    Stats stats_;
    bool keepsDrawnBoxes_ = false;
    std::uint32_t boxesBegun_ = 0;
    std::unordered_map<std::uint64_t, Canvas::DrawnBox> drawnBoxes_;
};

}  // namespace platform
