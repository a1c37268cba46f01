#pragma once
// The menus' look: the palette, icons drawn by code, and the styling of buttons and panels.

#include "platform/core/GameObject.h"
#include "platform/core/Visual.h"
#include "platform/drawing/Math.h"

namespace content {

namespace palette {
constexpr platform::Color panel{30, 26, 52, 255};
constexpr platform::Color panelInner{46, 40, 78, 255};
constexpr platform::Color panelEdge{255, 196, 60, 255};
constexpr platform::Color backdrop{8, 6, 18, 170};
constexpr platform::Color accent{255, 112, 40, 255};
constexpr platform::Color gold{255, 200, 50, 255};
constexpr platform::Color coin{255, 206, 64, 255};
constexpr platform::Color danger{222, 42, 52, 255};
constexpr platform::Color success{64, 196, 92, 255};
constexpr platform::Color action{40, 140, 232, 255};
constexpr platform::Color locked{110, 110, 124, 255};
constexpr platform::Color textLight{255, 255, 255, 255};
constexpr platform::Color textDark{28, 22, 40, 255};
constexpr platform::Color textMuted{190, 184, 210, 255};
constexpr platform::Color ink{24, 18, 30, 255};
constexpr platform::Color health{230, 46, 60, 255};
constexpr platform::Color ultimate{80, 200, 255, 255};
constexpr platform::Color barTrack{20, 16, 32, 200};
}  // namespace palette

enum class Icon {
    Coin,
    Tokyo,
    Moscow,
    Washington,
    Survive,
    SuperKick,
    SlowMotion,
    Restart,
    Next,
    Menu,
    Play,
    Continue,
    Gift,
    Lock,
    Check,
    Star,
    Flag,
    Heart,
    Back,
    Pause,
    Gear,
    Speaker,
    Mute,
    Fullscreen,
    Drop,
    Spark,
    Vibration,
    Motion
};

/// The colour an icon is drawn in unless told otherwise.
platform::Color defaultIconColor(Icon icon);

/// Draws an icon centred on the origin, fitting a box `size` wide and high (local units).
void drawIcon(platform::Canvas& canvas, Icon icon, platform::Color color, float size);

/// Draws `icon` centred on its object, sized to the object's UiRect (1 unit square on a world object).
class IconVisual : public platform::Visual {
public:
    explicit IconVisual(Icon icon = Icon::Star) : icon(icon), color(defaultIconColor(icon)) {}
    IconVisual(Icon icon, platform::Color color) : icon(icon), color(color) {}

    Icon icon;
    platform::Color color;

    void draw(platform::Canvas& canvas) const override;
    platform::Rect localBounds() const override;
};

/// Gives a control its look: a rounded, outlined ImageWidget in `base` (added, or the existing one
/// restyled) and a soft highlight on its upper half.
void styleButton(platform::GameObject& button, platform::Color base);
/// Gives a panel its look: a dark rounded plate with a gold edge and an inner frame.
void stylePanel(platform::GameObject& panel);

}  // namespace content
