#pragma once
// Pictures for the main menu, drawn from the fight's own art.

#include "content/BackgroundArt.h"
#include "platform/core/Visual.h"

namespace content {

/// A street of `city` filling its object's UiRect from top to bottom, centred; the tile `variant` in the
/// middle and its neighbours on either side where the rectangle is wider than one tile. Nothing is clipped:
/// the rectangle's shape should be about as wide as the tiles it shows.
class CityPictureVisual : public platform::Visual {
public:
    CityPictureVisual(City city, int variant, int tilesEachSide = 0)
        : city(city), variant(variant), tilesEachSide(tilesEachSide) {}

    City city;
    int variant;
    int tilesEachSide;

    void draw(platform::Canvas& canvas) const override;
    platform::Rect localBounds() const override;
};

}  // namespace content
