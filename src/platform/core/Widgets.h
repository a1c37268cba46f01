#pragma once
// User-interface widgets. UI objects carry a UiRect and are laid out in reference units: the screen is
// 1080 units tall and as wide as its aspect ratio makes it (1920 on a 16:9 screen), so the UI reads the
// same at any size. Reference units have their origin at the bottom-left, y up.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/drawing/Canvas.h"
#include "platform/drawing/Math.h"

namespace platform {

class Engine;
class Scene;

/// Height of the screen in UI reference units.
constexpr float kUiReferenceHeight = 1080.0f;

/// A UI object's rectangle: its pivot sits at the anchor point of the parent's rectangle (the screen for a
/// root object) plus the transform's local position (reference units). The transform's local scale
/// scales the rectangle around the pivot (clip animations use it for pops).
class UiRect final : public Component {
public:
    UiRect(Vec2 size = {100, 100}, Vec2 anchor = {0.5f, 0.5f}, Vec2 pivot = {0.5f, 0.5f})
        : size(size), anchor(anchor), pivot(pivot) {}
    Vec2 size;    ///< reference units
    Vec2 anchor;  ///< 0..1 within the parent's rectangle
    Vec2 pivot;   ///< 0..1 within this rectangle
    /// Takes the parent's size instead of `size`, so it follows the screen when the window changes shape.
    bool stretch = false;
    /// Scaled down about its pivot (never up), with everything on it, as far as it takes for its rectangle to
    /// fit within its parent's: a layout made for a wide screen that still shows whole on a narrower one.
    bool shrinkToFit = false;
    /// Above 0: as wide as this share of the parent's width less `size.x` (a box that grows with the screen,
    /// such as a score beside a centred counter); as tall as `size.y`.
    float widthShare = 0.0f;

    /// A rectangle that always covers its parent (the whole screen for a root object).
    static UiRect stretched() {
        UiRect r({0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f});
        r.stretch = true;
        return r;
    }

    /// This rectangle in reference units, through the parents' rectangles and scales.
    Rect referenceRect() const;
    /// How much the rectangle and what it holds are scaled: the local scales of it and of every rectangle
    /// above it, and their shrinking to fit.
    Vec2 referenceScale() const;
    /// Reference units → screen pixels (origin bottom-left).
    static float pixelsPerUnit(const Engine& engine);
    static Vec2 referenceSize(const Engine& engine);
    static Vec2 pixelsToReference(const Engine& engine, Vec2 pixels);
};

/// Multiplies the alpha of the object and everything below it; a fading panel.
class GroupAlpha final : public Component {
public:
    float alpha = 1.0f;
    /// False: the controls of the object and everything below it take no touches, keys or pad presses (a
    /// panel on its way out), whatever their own `interactable`.
    bool interactable = true;
};

class TextWidget final : public Component {
public:
    TextWidget(std::string text = {}, float fontSize = 48, Color color = {255, 255, 255, 255})
        : text(std::move(text)), fontSize(fontSize), color(color) {}
    std::string text;  ///< "\n" breaks lines
    float fontSize;    ///< line height in reference units
    Color color;
    TextAlign align = TextAlign::Center;
    bool shadow = true;  ///< a dark drop shadow for contrast over the fight
    Color shadowColor{0, 0, 0, 160};
    /// Drawn smaller than fontSize when its widest line would be wider than its rectangle, so a long
    /// number never runs into what stands beside it.
    bool fitWidth = false;
};

enum class FillMethod { None, Horizontal, Vertical, Radial };

/// A coloured shape filling the rectangle, optionally drawn only up to `fill()`.
class ImageWidget final : public Component {
public:
    enum class Shape { Rect, RoundedRect, Circle };

    ImageWidget(Color color = {255, 255, 255, 255}, Shape shape = Shape::RoundedRect) : color(color), shape(shape) {}
    Color color;
    Shape shape;
    float cornerRadius = 18.0f;  ///< reference units, for RoundedRect
    FillMethod fillMethod = FillMethod::None;
    /// Drawn under the filled part where the fill does not reach (a bar's empty track); alpha 0: none.
    Color trackColor{0, 0, 0, 0};
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 0.0f;

    /// The fill, 0..1 in single precision.
    float fill() const { return fill_; }
    /// Sets the fill, clamped to 0..1 (NaN becomes 0).
    void setFill(float fill);

private:
    float fill_ = 1.0f;
};

/// A control: called when a touch that went down inside it comes up inside it, or by `click()`.
class Control final : public Component {
public:
    explicit Control(std::function<void()> onClick = {}) : onClick(std::move(onClick)) {}
    std::function<void()> onClick;
    bool interactable = true;
    /// A touch that presses this control is the control's alone: the game's own touch handling never sees
    /// it (a pause control that must not also kick).
    bool capturesTouch = false;
    /// Keys (or pad buttons) that click this control while it is active and interactable. When several
    /// such controls are active, the one drawn on top takes the key, and the game no longer sees it.
    std::vector<Key> shortcuts;
    /// The arrows or the d-pad can move the menus' focus onto it, and Enter / A then clicks it.
    bool focusable = false;
    /// Where the focus lands first when the menu it belongs to comes up.
    bool defaultFocus = false;

    /// Whether `referencePoint` (UI reference units) lies inside the object's rectangle.
    bool hitTest(Vec2 referencePoint) const;
    /// Whether the control takes touches, keys and pad presses now: interactable, its object active and
    /// not destroyed, and no group alpha on it or above it turned non-interactable.
    bool takesInput() const;
    /// Runs the click action if the control takes input (takesInput).
    bool click();
    /// Whether the control was clicked within the last 0.15 s of real time (drawing shows it pressed).
    bool showsPress() const;

private:
    double clickedAt_ = -1.0e9;  // real time of the last click
};

/// The control of the object of `scene` with that id (GameObject::id) while the object is active in the
/// hierarchy; nullptr otherwise, and for a null scene or the id 0.
Control* activeControlWithId(Scene* scene, std::uint64_t objectId);

}  // namespace platform
