#pragma once
// The fight's street backdrops: one tile of a city, kTileWidth wide, drawn by code. Three tiles of a city
// (variants 0, 1, 2) placed edge to edge make a strip that joins without seams, in any order: nothing is
// drawn across a tile's side edges except bands that are the same on every tile.
//
// Tile-local units with the tile at y 0: the sky reaches y 6, the street's ground line (where feet stand)
// is y -3.2, the road runs down to y -6.

#include <functional>

#include "platform/core/GameObject.h"
#include "platform/core/Visual.h"

namespace content {

enum class City { Tokyo, Moscow, Washington };

constexpr float kTileWidth = 24.0f;
constexpr float kTileHalfHeight = 6.0f;

class BackgroundTileVisual : public platform::Visual {
public:
    /// `variant` picks one of three layouts (taken modulo 3, negative values too).
    BackgroundTileVisual(City city, int variant);

    City city;
    int variant;
    /// The clock the moving details go by, seconds; empty: the game clock.
    std::function<double()> clock;

    void draw(platform::Canvas& canvas) const override;
    /// Everything but the falling snow never moves: the renderer may keep it drawn.
    void drawStill(platform::Canvas& canvas) const override;
    void drawMoving(platform::Canvas& canvas) const override;
    std::uint64_t stillRevision() const override;
    /// Exactly kTileWidth wide: x from -12 to 12, y from -6 to 6.
    platform::Rect localBounds() const override;
};

/// Draws one tile in the canvas's current space; `clockSeconds` drives the few moving details (snow).
void drawBackgroundTile(platform::Canvas& canvas, City city, int variant, double clockSeconds);
/// The tile without its moving details, and those details alone (drawn after it, they make drawBackgroundTile).
void drawBackgroundTileStill(platform::Canvas& canvas, City city, int variant);
void drawBackgroundTileMoving(platform::Canvas& canvas, City city, int variant, double clockSeconds);

/// Adds the tile's look to a background tile object; `clock` as BackgroundTileVisual's.
BackgroundTileVisual& addBackgroundTileArt(platform::GameObject& tile, City city, int variant,
                                           std::function<double()> clock = {});

}  // namespace content
