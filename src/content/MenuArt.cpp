/*
 * Fills a UI rectangle with a centred row of background tiles. Both methods derive the scale from
 * the rectangle's height alone, so they must change together or the bounds no longer match the
 * picture.
 */
#include "content/MenuArt.h"

#include "platform/core/Engine.h"
#include "platform/core/Widgets.h"

namespace content {

void CityPictureVisual::draw(platform::Canvas& canvas) const {
    const auto* rect = gameObject().get<platform::UiRect>();
    // Written as a negation so that a NaN height is rejected too.
    if (!rect || !(rect->size.y > 0.0f)) return;
    const float scale = rect->size.y / (2.0f * kTileHalfHeight);
    const double clock = engine().time().time();
    for (int k = -tilesEachSide; k <= tilesEachSide; ++k) {
        canvas.push(platform::Affine2::scale({scale, scale}) * platform::Affine2::translate({k * kTileWidth, 0.0f}));
        drawBackgroundTile(canvas, city, variant + k, clock);
        canvas.pop();
    }
}

platform::Rect CityPictureVisual::localBounds() const {
    const auto* rect = gameObject().get<platform::UiRect>();
    const float h = rect ? rect->size.y : 2.0f * kTileHalfHeight;
    const float scale = h / (2.0f * kTileHalfHeight);
    // One tile each side gives 1.5 tile widths either way, three in all.
    const float halfWidth = (tilesEachSide + 0.5f) * kTileWidth * scale;
    return {{-halfWidth, -h * 0.5f}, {halfWidth, h * 0.5f}};
}

}  // namespace content
