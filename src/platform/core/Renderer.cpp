/*
 * Draws one frame: the active scene's world through its main camera, then that scene's UI, then
 * the overlay's UI while it shows. World visuals are gathered, sorted and drawn in target pixels;
 * the run of still ones at the bottom comes from a kept layer, redrawn when its contents change or
 * the camera leaves its margins. The UI is a walk down the object tree in reference units, parents
 * before children. Render resets the statistics, drawn boxes and pressed and focused controls that
 * these passes share, so they depend on it running first. The helpers at the top turn widgets into
 * polygons, strokes and text.
 */
#include "platform/core/Renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Visual.h"
#include "platform/core/Widgets.h"

namespace platform {

namespace {

// A pressed control shrinks a little about its centre and darkens, so a touch reads at once.
constexpr float kPressedScale = 0.94f;
constexpr float kPressedShade = 0.78f;
// Drop shadow offset as a share of the font size.
constexpr float kShadowOffset = 0.04f;
// The furthest a straight segment may stray from the true curve, in target pixels; segmentsFor
// derives its count from it.
constexpr float kCurveTolerancePixels = 0.3f;
// The keyboard and pad focus: a bright ring just outside the control, reference units.
constexpr Color kFocusRing{255, 236, 120, 255};
constexpr Color kFocusRingShadow{20, 16, 8, 200};
constexpr float kFocusRingWidth = 8.0f;
constexpr float kFocusRingGap = 10.0f;

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// A UiRect on the object itself or on any ancestor makes it UI, so a plain visual under a panel is
// left to drawUiNode instead of the world pass.
bool isUiObject(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (o->get<UiRect>()) return true;
    return false;
}

// The rightmost factor applies first: scale, then rotate, then move to the world position.
Affine2 objectTransform(const Transform& t) {
    const Vec3 p = t.position();
    return Affine2::translate(p.xy()) * Affine2::rotate(t.rotation()) * Affine2::scale(t.lossyScale());
}

// Rounds each channel, so 255 at 0.78 gives 199. The factor must stay within 0..1 or a channel
// could overflow its byte; alpha is kept, so a pressed control is darker but no more transparent.
Color shade(Color c, float factor) {
    auto f = [factor](std::uint8_t v) { return static_cast<std::uint8_t>(std::lround(v * factor)); };
    return {f(c.r), f(c.g), f(c.b), c.a};
}

// A segment spanning twice the angle `half` strays from the arc by radius × (1 - cos(half));
// setting that to the tolerance gives pi / half segments for a full turn. At 100 pixels, half is
// about 0.0775, which gives 41 segments. The cap of 128 takes over near a radius of 1000 pixels.
int segmentsFor(float radiusPixels) {
    // The negated test also catches NaN. For very small radii the acos argument below would drop
    // under -1.
    if (!(radiusPixels > kCurveTolerancePixels * 2.0f)) return 8;
    const float half = std::acos(1.0f - kCurveTolerancePixels / radiusPixels);
    return std::clamp(static_cast<int>(std::ceil(3.14159265f / half)), 8, 128);
}

// Counter-clockwise outline of an image's shape; every shape is convex, which the fills rely on.
void shapeOutline(const ImageWidget& image, Rect r, float contentScale, float pixelsPerUnit, std::vector<Vec2>& out) {
    out.clear();
    const float w = r.width(), h = r.height();
    switch (image.shape) {
        case ImageWidget::Shape::Rect:
            out = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
            return;
        case ImageWidget::Shape::Circle: {
            const Vec2 c = r.center();
            // The longer side sets the count, so an ellipse is smooth enough where it is largest.
            const int n = segmentsFor(std::max(w, h) * 0.5f * pixelsPerUnit);
            for (int i = 0; i < n; ++i) {
                const float a = 2.0f * kPi * i / n;
                out.push_back({c.x + std::cos(a) * w * 0.5f, c.y + std::sin(a) * h * 0.5f});
            }
            return;
        }
        case ImageWidget::Shape::RoundedRect: {
            // Held to half of each side so that neighbouring corners cannot overlap: a 200 by 40
            // box asking for a radius of 30 gets 20 and becomes a pill.
            const float radius = std::min({image.cornerRadius * contentScale, w * 0.5f, h * 0.5f});
            // Without this, every corner would put out a run of identical points.
            if (!(radius > 0.0f)) {
                out = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
                return;
            }
            const int quarter = std::max(2, segmentsFor(radius * pixelsPerUnit) / 4);
            // Starts at the top right and goes counter-clockwise, so that corner k covers the
            // quarter turn beginning at k × 90 degrees. Another order would make the outline cross
            // itself.
            const Vec2 centres[4] = {{r.max.x - radius, r.max.y - radius},
                                     {r.min.x + radius, r.max.y - radius},
                                     {r.min.x + radius, r.min.y + radius},
                                     {r.max.x - radius, r.min.y + radius}};
            // Both ends of each arc are put out (i <= quarter); the straight sides are simply the
            // steps from one corner's last point to the next corner's first.
            for (int k = 0; k < 4; ++k)
                for (int i = 0; i <= quarter; ++i) {
                    const float a = kPi * 0.5f * (k + static_cast<float>(i) / quarter);
                    out.push_back(centres[k] + Vec2{std::cos(a), std::sin(a)} * radius);
                }
            return;
        }
    }
}

// Keeps the part of a convex polygon on one side of the line x = cut (axis 0) or y = cut (axis 1).
void clipHalfPlane(const std::vector<Vec2>& in, int axis, float cut, bool keepBelow, std::vector<Vec2>& out) {
    // `out` is cleared before `in` is read, so the two must be different vectors.
    out.clear();
    auto coord = [axis](Vec2 p) { return axis == 0 ? p.x : p.y; };
    auto inside = [&](Vec2 p) { return keepBelow ? coord(p) <= cut : coord(p) >= cut; };
    for (std::size_t i = 0, n = in.size(); i < n; ++i) {
        const Vec2 p = in[i], q = in[(i + 1) % n];
        const bool pin = inside(p), qin = inside(q);
        if (pin) out.push_back(p);
        // The edge crosses the cut. One end is inside and the other is not, so their coordinates
        // differ and the division is sound: from 0 to 10 with a cut at 4, t is 0.4. A corner
        // exactly on the cut can come out twice.
        if (pin != qin) {
            const float t = (cut - coord(p)) / (coord(q) - coord(p));
            out.push_back(p + (q - p) * t);
        }
    }
}

// Share of a turn (0..1) clockwise from 12 o'clock at which `p` lies as seen from `c`.
float clockTurn(Vec2 c, Vec2 p) {
    // With x given first, atan2 is 0 straight up and grows clockwise: right is 0.25, down is 0.5,
    // and left comes out as -0.25, which the next line turns into 0.75.
    float t = std::atan2(p.x - c.x, p.y - c.y) / (2.0f * kPi);
    if (t < 0.0f) t += 1.0f;
    // A tiny negative turn plus 1 can round to exactly 1, which is 12 o'clock again, so it folds
    // to 0.
    return t >= 1.0f ? 0.0f : t;
}

// Where the ray from `c` at clock turn `t` leaves the convex outline.
Vec2 outlineAtTurn(const std::vector<Vec2>& outline, Vec2 c, float t) {
    const Vec2 dir{std::sin(2.0f * kPi * t), std::cos(2.0f * kPi * t)};
    float best = -1.0f;
    for (std::size_t i = 0, n = outline.size(); i < n; ++i) {
        const Vec2 p = outline[i], e = outline[(i + 1) % n] - p;
        // Solves c + dir × s = p + e × u with cross products: s is the distance along the ray, u
        // the place along the edge (0..1).
        const float denom = cross(dir, e);
        // The edge is parallel to the ray or has no length; the edges next to it supply the
        // crossing.
        if (std::fabs(denom) < 1e-9f) continue;
        const float s = cross(p - c, e) / denom;
        const float u = cross(p - c, dir) / denom;
        // The slack on u keeps a ray through a corner from slipping between the two edges that
        // meet there. The nearest crossing ahead wins.
        if (s > 0.0f && u >= -1e-4f && u <= 1.0f + 1e-4f && (best < 0.0f || s < best)) best = s;
    }
    return best > 0.0f ? c + dir * best : c;
}

// The pie slice of a convex outline between clock turns t0 and t1 (clockwise from 12 o'clock).
void wedge(const std::vector<Vec2>& outline, Vec2 c, float t0, float t1, std::vector<Vec2>& out) {
    out.clear();
    struct Point {
        float t;
        Vec2 p;
    };
    std::vector<Point> inner;
    for (Vec2 p : outline) {
        const float t = clockTurn(c, p);
        // Strict on both sides, because the points at t0 and t1 themselves are added below as ray
        // crossings.
        if (t > t0 && t < t1) inner.push_back({t, p});
    }
    // The outline runs counter-clockwise from a start of its own, while the slice is built
    // clockwise from t0. For a square filled to 0.25 the result is the centre, the top middle, the
    // top right corner (turn 0.125) and the right middle.
    std::sort(inner.begin(), inner.end(), [](const Point& a, const Point& b) { return a.t < b.t; });
    out.push_back(c);
    out.push_back(outlineAtTurn(outline, c, t0));
    for (const Point& p : inner) out.push_back(p.p);
    out.push_back(outlineAtTurn(outline, c, t1));
}

void drawImage(Canvas& canvas, const ImageWidget& image, Rect r, float contentScale, bool pressed) {
    if (!(r.width() > 0.0f) || !(r.height() > 0.0f)) return;
    const Color color = pressed ? shade(image.color, kPressedShade) : image.color;
    const Color track = pressed ? shade(image.trackColor, kPressedShade) : image.trackColor;
    const float pixelsPerUnit = canvas.transform().scaleFactor();
    std::vector<Vec2> outline, part;
    shapeOutline(image, r, contentScale, pixelsPerUnit, outline);

    // Without a fill method the image counts as full, whatever its fill value is.
    const float f = image.fillMethod == FillMethod::None ? 1.0f : image.fill();
    // Leaves in `part` either the filled share of the outline or the rest of it; the two meet at
    // the same cut, so track and colour sit side by side.
    auto region = [&](bool filled) {
        switch (image.fillMethod) {
            case FillMethod::None:
                part = outline;
                break;
            case FillMethod::Horizontal:
                clipHalfPlane(outline, 0, r.min.x + f * r.width(), filled, part);
                break;
            case FillMethod::Vertical:
                clipHalfPlane(outline, 1, r.min.y + f * r.height(), filled, part);
                break;
            case FillMethod::Radial:
                if (filled) wedge(outline, r.center(), 0.0f, f, part);
                else wedge(outline, r.center(), f, 1.0f, part);
                break;
        }
    };
    // The track covers just the unfilled part, so a translucent fill colour does not blend with
    // it. Empty and full images use the whole outline and need no cut.
    if (track.a > 0 && f < 1.0f) {
        if (f <= 0.0f) part = outline;
        else region(false);
        canvas.fillPolygon(part, track);
    }
    if (color.a > 0 && f > 0.0f) {
        if (f >= 1.0f) part = outline;
        else region(true);
        canvas.fillPolygon(part, color);
    }
    if (image.outlineColor.a > 0 && image.outlineWidth > 0.0f)
        canvas.strokePolyline(outline, image.outlineWidth * contentScale, image.outlineColor, true);
}

void drawTextWidget(Canvas& canvas, const TextWidget& text, Rect r, float contentScale) {
    if (text.text.empty() || text.color.a == 0) return;
    float size = text.fontSize * contentScale;
    if (!(size > 0.0f)) return;
    if (text.fitWidth) {
        const float wide = canvas.measureText(text.text, size).x;
        const float room = r.width() * contentScale;
        if (wide > room && room > 0.0f) size *= room / wide;
    }
    Vec2 at{r.center().x, r.center().y};
    // The anchor goes to the edge the text is aligned to, and drawText gets the same alignment to
    // lay the text out from there.
    if (text.align == TextAlign::Left) at.x = r.min.x;
    if (text.align == TextAlign::Right) at.x = r.max.x;
    if (text.shadow && text.shadowColor.a > 0) {
        const float offset = size * kShadowOffset;
        // The text's own opacity is carried into the shadow, so text that fades out takes its
        // shadow with it.
        const Color shadow = text.shadowColor.fade(text.color.a / 255.0f);
        canvas.drawText(text.text, at + Vec2{offset, -offset}, size, shadow, text.align);
    }
    canvas.drawText(text.text, at, size, text.color, text.align);
}

}  // namespace

void SceneRenderer::render(Engine& engine, Canvas& canvas) {
    stats_ = {};
    drawnBoxes_.clear();
    boxesBegun_ = 0;
    RenderTarget& target = canvas.target();
    const float w = static_cast<float>(target.width());
    const float h = static_cast<float>(target.height());
    // A target without area gets no drawing and no finishFrame; the statistics and boxes are
    // already cleared by then.
    if (!(w > 0.0f) || !(h > 0.0f)) return;

    Scene* scene = engine.activeScene();
    const Camera* camera = scene ? scene->mainCamera() : nullptr;
    canvas.reset(Affine2{});
    Color background = camera ? camera->background : Color{0, 0, 0, 255};
    // Forced opaque so that nothing of an earlier frame shows through.
    background.a = 255;

    pressed_ = engine.pressedControl();
    focused_ = engine.focusedControl();
    if (camera) {
        drawWorld(engine, canvas, background);  // the background too
    } else {
        canvas.fillRect({{0.0f, 0.0f}, {w, h}}, background);
    }
    // Both UI passes count on in boxesBegun_, so the overlay's boxes get higher order numbers than
    // those of the scene it covers.
    if (scene) drawUi(engine, *scene, canvas);
    if (engine.overlayShowing()) drawUi(engine, engine.overlay(), canvas);
    canvas.flush();
    target.finishFrame();
}

// Needs an active scene with a main camera, which render checks before calling.
void SceneRenderer::drawWorld(Engine& engine, Canvas& canvas, Color background) {
    Scene& scene = *engine.activeScene();
    const Camera& camera = *scene.mainCamera();
    const float w = static_cast<float>(canvas.target().width());
    const float h = static_cast<float>(canvas.target().height());
    const float halfHeight = camera.orthographicSize;
    auto fillBackground = [&] {
        canvas.reset(Affine2{});
        canvas.fillRect({{0.0f, 0.0f}, {w, h}}, background);
    };
    // A zero, negative, NaN or infinite camera size would give a useless scale below, so just the
    // background is drawn.
    if (!(halfHeight > 0.0f) || !std::isfinite(halfHeight)) {
        fillBackground();
        return;
    }

    const Vec2 eye = camera.transform().position().xy() + camera.viewOffset;
    // The camera size is half the visible height: 5 on a target 1080 pixels high gives 108 pixels
    // per unit, and a point one unit above the eye lands at y = 540 - 108 = 432.
    const float pixelsPerUnit = h / (2.0f * halfHeight);
    // World (y up) → target pixels (y down), the camera's eye at the centre of the target.
    const Affine2 base{
        pixelsPerUnit, 0.0f, 0.0f, -pixelsPerUnit, w * 0.5f - eye.x * pixelsPerUnit, h * 0.5f + eye.y * pixelsPerUnit};
    const float halfWidth = halfHeight * w / h;
    const Rect view{{eye.x - halfWidth, eye.y - halfHeight}, {eye.x + halfWidth, eye.y + halfHeight}};

    world_.clear();
    std::size_t sequence = 0;
    for (GameObject* object : scene.objects()) {
        if (object->destroyed() || !object->activeInHierarchy()) continue;
        bool checkedUi = false;
        for (const auto& component : object->components()) {
            const auto* visual = dynamic_cast<const Visual*>(component.get());
            if (!visual || !visual->visible) continue;
            if (!checkedUi) {
                // Ancestors are walked at most once per object, and not before a visible visual is
                // found. Leaving the loop skips the object's other visuals too, as the UI pass
                // draws them.
                if (isUiObject(*object)) break;
                checkedUi = true;
            }
            world_.push_back({visual->sortingOrder, object->id(), sequence++, visual});
        }
    }
    // The sort is not stable, so the id and then the gathering sequence settle ties; otherwise
    // equal visuals could swap places between frames.
    std::sort(world_.begin(), world_.end(), [](const WorldItem& a, const WorldItem& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.id != b.id) return a.id < b.id;
        return a.sequence < b.sequence;
    });

    // The still bottom of the world goes through the kept layer, which also covers the background.
    std::size_t still = 0;
    // Stops at the first visual that is not still: a later one in the layer would end up beneath
    // it, against the sorting order.
    if (canvas.target().keepsLayer())
        while (still < world_.size() && world_[still].visual->stillLook) ++still;
    if (still == 0 || !drawStillLayer(canvas, base, view, still, background)) {
        still = 0;
        fillBackground();
    }

    for (std::size_t i = 0; i < world_.size(); ++i) {
        const WorldItem& item = world_[i];
        const Rect bounds = item.visual->worldBounds();
        // Bounds that merely touch the view's edge still count as visible.
        if (bounds.max.x < view.min.x || bounds.min.x > view.max.x || bounds.max.y < view.min.y ||
            bounds.min.y > view.max.y) {
            ++stats_.worldCulled;
            continue;
        }
        canvas.reset(base);
        canvas.push(objectTransform(item.visual->gameObject().transform()));
        // Still visuals add just their moving parts here. These come after the whole layer, so
        // they lie over the still parts of every visual in it, even those sorted higher.
        if (i < still) item.visual->drawMoving(canvas);
        else item.visual->draw(canvas);
        ++stats_.worldDrawn;
    }
    canvas.flush();
}

// Takes the first `count` entries of the sorted world_. Compares them with those the layer was
// drawn from, redraws the layer if anything differs, then copies the part under the camera to the
// target.
bool SceneRenderer::drawStillLayer(Canvas& canvas, const Affine2& base, Rect view, std::size_t count,
                                   Color background) {
    RenderTarget& target = canvas.target();
    const int w = target.width(), h = target.height();
    still_.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const Visual& v = *world_[i].visual;
        still_.push_back({&v, world_[i].id, objectTransform(v.gameObject().transform()), v.stillRevision()});
    }
    auto same = [](const Affine2& a, const Affine2& b) {
        return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
    };
    auto sameItems = [&] {
        if (layer_.items.size() != still_.size()) return false;
        for (std::size_t i = 0; i < still_.size(); ++i) {
            const StillItem &a = layer_.items[i], &b = still_[i];
            // The id is compared as well as the pointer, since a new visual may get the address of
            // a destroyed one. Transforms must match exactly.
            if (a.visual != b.visual || a.id != b.id || a.revision != b.revision || !same(a.transform, b.transform))
                return false;
        }
        return true;
    };

    // The layer lies on whole pixels, so it can be moved by whole pixels as the camera moves.
    const float x = std::round(base.tx), y = std::round(base.ty);
    // The camera's zoom must be unchanged, as must the target, its size and the background. A
    // shift is fine up to the margins: on a 1920 by 1080 target, 480 pixels sideways and 135 up or
    // down.
    const bool reuse = layer_.target == &target && layer_.width == w && layer_.height == h && layer_.scale == base.a &&
                       layer_.background == background && sameItems() &&
                       std::fabs(x - layer_.x) <= static_cast<float>(layer_.marginX) &&
                       std::fabs(y - layer_.y) <= static_cast<float>(layer_.marginY);
    if (!reuse) {
        // Margins for the camera's follow and shake before the layer must be drawn again.
        layer_ = {&target, w, h, base.a, background, still_, x, y, w / 4, h / 8};
        const int lw = w + 2 * layer_.marginX, lh = h + 2 * layer_.marginY;
        // Drawing still waiting in the canvas must go out before the target switches to the layer,
        // and the layer's own before it ends.
        canvas.flush();
        target.beginLayer(lw, lh);
        canvas.reset(Affine2{});
        canvas.fillRect({{0.0f, 0.0f}, {static_cast<float>(lw), static_cast<float>(lh)}}, background);
        Affine2 layerBase = base;
        layerBase.tx = x + static_cast<float>(layer_.marginX);
        layerBase.ty = y + static_cast<float>(layer_.marginY);
        // The margin in world units, plus a pixel because the layer's origin was rounded: 481 /
        // 108 is about 4.45 units. Visuals outside this wider view cannot come into sight while
        // the layer is reused.
        const float mx = (static_cast<float>(layer_.marginX) + 1.0f) / std::fabs(base.a);
        const float my = (static_cast<float>(layer_.marginY) + 1.0f) / std::fabs(base.a);
        const Rect wide{{view.min.x - mx, view.min.y - my}, {view.max.x + mx, view.max.y + my}};
        for (const StillItem& item : still_) {
            const Rect bounds = item.visual->worldBounds();
            if (bounds.max.x < wide.min.x || bounds.min.x > wide.max.x || bounds.max.y < wide.min.y ||
                bounds.min.y > wide.max.y)
                continue;
            canvas.reset(layerBase);
            canvas.push(item.transform);
            item.visual->drawStill(canvas);
        }
        canvas.flush();
        target.endLayer();
        stats_.layerRedrawn = true;
    } else {
        stats_.layerReused = true;
    }
    // Gives the layer pixel that lands on the target's corner. If the camera moves right by 10
    // pixels, x falls by 10 and a margin of 480 becomes 490; the reuse test keeps this between 0
    // and twice the margin.
    target.drawLayer(layer_.marginX + static_cast<int>(layer_.x - x), layer_.marginY + static_cast<int>(layer_.y - y));
    return true;
}

void SceneRenderer::drawUi(Engine& engine, Scene& scene, Canvas& canvas) {
    const float w = static_cast<float>(canvas.target().width());
    const float h = static_cast<float>(canvas.target().height());
    const Vec2 reference = UiRect::referenceSize(engine);
    // Reference units (origin bottom-left, y up) → target pixels.
    const Affine2 base{w / reference.x, 0.0f, 0.0f, -h / reference.y, 0.0f, h};
    canvas.reset(base);
    // Starts from root objects of any kind, since a UiRect may sit below an object without one.
    for (GameObject* object : scene.objects())
        if (!object->parent()) drawUiNode(canvas, *object, false, nullptr);
    canvas.flush();
}

// `inUi` tells that some ancestor has a UiRect. `parentFrame` points at a local of the calling
// level, so it must not be kept after the call.
void SceneRenderer::drawUiNode(Canvas& canvas, GameObject& object, bool inUi, const Affine2* parentFrame) {
    if (!object.activeSelf() || object.destroyed()) return;
    const UiRect* ui = object.get<UiRect>();
    const bool isUi = inUi || ui;

    const GroupAlpha* group = object.get<GroupAlpha>();
    // Every way out from here on must pop this again, or the alpha would leak onto the siblings.
    if (group) canvas.pushAlpha(group->alpha);
    if (canvas.alpha() <= 0.0f) {
        // A fully faded panel hides everything under it.
        if (group) canvas.popAlpha();
        return;
    }

    const bool boxed = isUi && keepsDrawnBoxes_;
    // Numbered before the children are visited, so a parent's number is lower than its children's
    // although its box is finished after theirs.
    const std::uint32_t boxOrder = boxed ? boxesBegun_++ : 0;
    if (boxed) canvas.beginBox();

    const Control* control = object.get<Control>();
    const bool pressed = ui && control && (control == pressed_ || control->showsPress());
    Rect rect;
    Vec2 scale{1.0f, 1.0f};
    if (ui) {
        rect = ui->referenceRect();
        scale = ui->referenceScale();
    }
    if (pressed) {
        const Vec2 c = rect.center();
        // Moves the centre to the origin, shrinks, and moves back: with the centre at 100, an edge
        // at 200 goes to 194. It stays pushed until the children are drawn, so they shrink too,
        // but the darkening applies to this object's own image alone.
        canvas.push(Affine2::translate(c) * Affine2::scale({kPressedScale, kPressedScale}) * Affine2::translate(-c));
    }

    // The frame children without a rectangle of their own (and visuals) draw in.
    Affine2 frame;
    const bool hasFrame = ui || (isUi && parentFrame);
    if (ui) {
        // A rectangle starts a fresh frame from its own reference values; an object without one
        // builds on its parent's frame.
        frame = Affine2::translate(rect.center()) * Affine2::scale(scale);
    } else if (hasFrame) {
        const Transform& t = object.transform();
        frame = *parentFrame * Affine2::translate(t.localPosition().xy()) * Affine2::rotate(t.localRotation()) *
                Affine2::scale({t.localScale().x, t.localScale().y});
    }

    if (isUi) {
        ++stats_.uiObjects;
        // The geometric mean gives round things such as corners and outlines one size under uneven
        // scaling: 2 by 0.5 counts as 1. Text follows the height alone.
        const float contentScale = std::sqrt(std::fabs(scale.x * scale.y));
        const ImageWidget* image = ui ? object.get<ImageWidget>() : nullptr;
        if (image) drawImage(canvas, *image, rect, contentScale, pressed);
        if (hasFrame) {
            for (const auto& component : object.components()) {
                const auto* visual = dynamic_cast<const Visual*>(component.get());
                if (!visual || !visual->visible) continue;
                canvas.push(frame);
                visual->draw(canvas);
                canvas.pop();
            }
        }
        const TextWidget* text = ui ? object.get<TextWidget>() : nullptr;
        if (text) drawTextWidget(canvas, *text, rect, std::fabs(scale.y));
    }

    for (GameObject* child : object.children()) drawUiNode(canvas, *child, isUi, hasFrame ? &frame : nullptr);

    // Drawn after the children so they cannot cover the ring, and before endBox, so it falls
    // within this object's box.
    if (ui && control && control == focused_) {
        const float gap = kFocusRingGap;
        const Rect ring{{rect.min.x - gap, rect.min.y - gap}, {rect.max.x + gap, rect.max.y + gap}};
        const ImageWidget* image = object.get<ImageWidget>();
        ImageWidget shape(kFocusRing, image ? image->shape : ImageWidget::Shape::RoundedRect);
        // Adding the gap to the radius keeps the ring parallel to the corner at a scale of 1: 18
        // becomes 28.
        shape.cornerRadius = (image ? image->cornerRadius : 18.0f) + gap;
        std::vector<Vec2> outline;
        shapeOutline(shape, ring, std::sqrt(std::fabs(scale.x * scale.y)), canvas.transform().scaleFactor(), outline);
        // The dark stroke is 14.4 wide under the bright 8, so 3.2 shows on either side and the
        // ring stands out on light backgrounds too.
        canvas.strokePolyline(outline, kFocusRingWidth * 1.8f, kFocusRingShadow, true);
        canvas.strokePolyline(outline, kFocusRingWidth, kFocusRing, true);
    }

    if (pressed) canvas.pop();
    if (boxed) {
        Canvas::DrawnBox box = canvas.endBox();
        box.order = boxOrder;
        // Objects that drew nothing get no entry.
        if (box.drawn) drawnBoxes_[object.id()] = box;
    }
    if (group) canvas.popAlpha();
}

}  // namespace platform
