/*
 * Resolves UI rectangles and decides whether controls react. A rectangle is worked out afresh on
 * each query by recursing to the topmost UiRect and coming back down, so a moved or resized parent
 * shows at once and hit tests use the same layout. Clicks pass through one gate that checks the
 * control, its object and the groups above it, then stamp the time that the pressed look is read
 * from.
 */
#include "platform/core/Widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace platform {

namespace {

struct Layout {
    Rect rect;
    Vec2 scale{1.0f, 1.0f};
};

// The nearest UiRect above `object`, or nullptr when the object hangs straight off the screen.
const UiRect* parentRectOf(const GameObject& object) {
    // Ancestors without a UiRect are skipped, so their position and scale play no part in the
    // layout.
    for (const GameObject* p = object.parent(); p; p = p->parent())
        if (const UiRect* r = p->get<UiRect>()) return r;
    return nullptr;
}

Layout layOut(const UiRect& ui) {
    Layout parent;
    if (const UiRect* above = parentRectOf(ui.gameObject())) {
        parent = layOut(*above);
    } else {
        const Vec2 screen = UiRect::referenceSize(ui.engine());
        parent.rect = {{0.0f, 0.0f}, screen};
    }
    const Transform& t = ui.gameObject().transform();
    const Vec3 local = t.localPosition();
    const Vec3 localScale = t.localScale();
    const Vec2 anchorPoint{parent.rect.min.x + ui.anchor.x * parent.rect.width(),
                           parent.rect.min.y + ui.anchor.y * parent.rect.height()};
    // Offsets and sizes live in the parent's scaled space, as the parent's children would expect.
    const Vec2 pivotPoint{anchorPoint.x + local.x * parent.scale.x, anchorPoint.y + local.y * parent.scale.y};
    Layout out;
    out.scale = {parent.scale.x * localScale.x, parent.scale.y * localScale.y};
    // Divided by the parent's scale because `size` multiplies it back in: a parent 960 wide at
    // scale 0.5 gives 1920 here and 960 again below.
    const Vec2 base = ui.stretch ? Vec2{parent.scale.x != 0.0f ? parent.rect.width() / parent.scale.x : 0.0f,
                                        parent.scale.y != 0.0f ? parent.rect.height() / parent.scale.y : 0.0f}
                                 : ui.size;
    // A share replaces even a stretched width, while the height stays as chosen above. A share of
    // 0.25 in a 1920 wide parent at scale 1, with size.x 80, gives 400.
    const Vec2 shared{ui.widthShare > 0.0f && parent.scale.x != 0.0f
                          ? std::max(0.0f, ui.widthShare * parent.rect.width() / parent.scale.x - ui.size.x)
                          : base.x,
                      base.y};
    Vec2 size{shared.x * out.scale.x, shared.y * out.scale.y};
    // One factor serves both axes, so the shape is kept, and it goes into the scale too, so
    // children shrink along. 1920 in a 1440 wide parent gives 0.75.
    if (ui.shrinkToFit) {
        float fit = 1.0f;
        if (std::fabs(size.x) > parent.rect.width()) fit = std::min(fit, parent.rect.width() / std::fabs(size.x));
        if (std::fabs(size.y) > parent.rect.height()) fit = std::min(fit, parent.rect.height() / std::fabs(size.y));
        out.scale = out.scale * fit;
        size = size * fit;
    }
    const float x0 = pivotPoint.x - ui.pivot.x * size.x, x1 = x0 + size.x;
    const float y0 = pivotPoint.y - ui.pivot.y * size.y, y1 = y0 + size.y;
    // A negative scale makes the size negative and swaps the edges: size -100 around a centred
    // pivot at 200 gives 250 and 150, sorted here to 150 and 250.
    out.rect = {{std::min(x0, x1), std::min(y0, y1)}, {std::max(x0, x1), std::max(y0, y1)}};
    return out;
}

}  // namespace

Rect UiRect::referenceRect() const { return layOut(*this).rect; }

Vec2 UiRect::referenceScale() const { return layOut(*this).scale; }

float UiRect::pixelsPerUnit(const Engine& engine) {
    // At least one pixel, so pixelsToReference never divides by zero.
    return static_cast<float>(std::max(engine.screenHeight(), 1)) / kUiReferenceHeight;
}

Vec2 UiRect::referenceSize(const Engine& engine) {
    const float w = static_cast<float>(std::max(engine.screenWidth(), 1));
    const float h = static_cast<float>(std::max(engine.screenHeight(), 1));
    return {kUiReferenceHeight * w / h, kUiReferenceHeight};
}

Vec2 UiRect::pixelsToReference(const Engine& engine, Vec2 pixels) { return pixels / pixelsPerUnit(engine); }

void ImageWidget::setFill(float fill) {
    // std::clamp would let NaN through, since its comparisons with NaN are false.
    if (std::isnan(fill)) fill = 0.0f;
    fill_ = std::clamp(fill, 0.0f, 1.0f);
}

bool Control::hitTest(Vec2 referencePoint) const {
    const UiRect* rect = gameObject().get<UiRect>();
    return rect && rect->referenceRect().contains(referencePoint);
}

bool Control::showsPress() const {
    constexpr double kPressSeconds = 0.15;
    // clickedAt_ starts far in the past, so a control not yet clicked does not look pressed.
    return engine().time().realTime() - clickedAt_ < kPressSeconds;
}

bool Control::takesInput() const {
    const GameObject& object = gameObject();
    if (!interactable || object.destroyed() || !object.activeInHierarchy()) return false;
    // Starts at the object itself; a single non-interactable group on the way up is enough to
    // refuse.
    for (const GameObject* o = &object; o; o = o->parent())
        if (const auto* group = o->get<GroupAlpha>(); group && !group->interactable) return false;
    return true;
}

bool Control::click() {
    if (!takesInput()) return false;
    // Stamped before the action and even when there is none, so the press still shows.
    clickedAt_ = engine().time().realTime();
    if (onClick) {
        // A copy, so an action that rebinds this control's click does not pull the rug from under itself.
        const std::function<void()> action = onClick;
        action();
    }
    return true;
}

Control* activeControlWithId(Scene* scene, std::uint64_t objectId) {
    if (!scene || objectId == 0) return nullptr;
    // The first object with the id settles the search: if it is inactive or has no Control, the
    // answer is nullptr.
    for (GameObject* o : scene->objects())
        if (o->id() == objectId) return o->activeInHierarchy() ? o->get<Control>() : nullptr;
    return nullptr;
}

}  // namespace platform
