#include "content/Vignette.h"

#include "platform/core/Widgets.h"

namespace content {

namespace {
// How deep the bands reach in from the top and bottom edges, as a share of the rectangle's height.
constexpr float kBandShare = 0.24f;
}  // namespace

platform::Rect Vignette::localBounds() const {
    const auto* rect = gameObject().get<platform::UiRect>();
    if (!rect) return Visual::localBounds();
    const platform::Rect r = rect->referenceRect();
    return {{-r.width() * 0.5f, -r.height() * 0.5f}, {r.width() * 0.5f, r.height() * 0.5f}};
}

void Vignette::draw(platform::Canvas& canvas) const {
    const platform::Rect bounds = localBounds();
    const platform::Vec2 lo = bounds.min, hi = bounds.max;
    const float band = (hi.y - lo.y) * kBandShare;
    // Bands across the whole width, deepest at the edge and clear at their inner side: colours that change
    // only from row to row, which the rasteriser fills a row at a time (a gradient along a row costs a colour
    // step per pixel). The middle of the screen is left alone: a blend over the whole screen costs about
    // as much again.
    const platform::Vec2 bottom[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, lo.y + band}, {lo.x, lo.y + band}};
    const platform::Vec2 top[4] = {{lo.x, hi.y}, {hi.x, hi.y}, {hi.x, hi.y - band}, {lo.x, hi.y - band}};
    const platform::Color colours[4] = {edge, edge, centre, centre};
    canvas.fillPolygonColored(bottom, colours);
    canvas.fillPolygonColored(top, colours);
}

}  // namespace content
