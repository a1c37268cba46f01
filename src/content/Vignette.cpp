#include "content/Vignette.h"

#include "platform/Widgets.h"

namespace content {

namespace {
// How deep the darker band reaches in from every edge, as a share of the rectangle's height.
constexpr float kBandShare = 0.3f;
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
    const platform::Vec2 innerLo{lo.x + band, lo.y + band}, innerHi{hi.x - band, hi.y - band};

    canvas.fillRect({innerLo, innerHi}, centre);
    // Four bands from the edges in to the middle, each a quad with the edge colour outside.
    const platform::Vec2 o[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    const platform::Vec2 i[4] = {{innerLo.x, innerLo.y}, {innerHi.x, innerLo.y}, {innerHi.x, innerHi.y}, {innerLo.x, innerHi.y}};
    const platform::Color colours[4] = {edge, edge, centre, centre};
    for (int k = 0; k < 4; ++k) {
        const int n = (k + 1) % 4;
        const platform::Vec2 quad[4] = {o[k], o[n], i[n], i[k]};
        canvas.fillPolygonColored(quad, colours);
    }
}

}  // namespace content
