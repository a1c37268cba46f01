#pragma once
// A short message over a menu, saying why a tap did nothing ("NEED 50 COINS", the video still loading): it
// shows at once, stays a moment and fades away, then leaves the screen still again.

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Widgets.h"

namespace menus {

/// What a refused purchase or continue says: "NEED 50 COINS".
std::string needCoinsText(int price);
/// What a tap on a video's control says while no video has loaded.
inline constexpr const char* kVideoNotReadyText = "VIDEO STILL LOADING";

class MenuNotice : public platform::Behaviour {
public:
    /// The message's text; the notice's own object fades (its group alpha).
    platform::TextWidget* text = nullptr;
    /// True: a message of several words shows on two lines, broken at the space nearest its middle.
    bool breakInTwo = false;
    /// What the notice stands over when it shows (a line it has no room beside): hidden while the notice
    /// shows, back when it goes, if it showed when the notice came.
    platform::GameObject* makesWay = nullptr;

    /// Shows `message` from now on (a notice already showing takes the new text and starts again).
    void Show(std::string message);
    /// Takes a notice away at once: the panel it spoke for is going.
    void Hide();

private:
    platform::Routine ShowFor();
    void GiveWayBack();

    bool madeWay_ = false;
};

}  // namespace menus
