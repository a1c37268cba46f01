/*
 * Show starts ShowFor, which holds, fades and switches the notice off; madeWay_ records that the
 * notice hid makesWay, so the fade's end and Hide bring back only what it hid.
 */
#include "menus/MenuNotice.h"

#include <string>
#include <utility>

namespace menus {

namespace {
// Seconds of game time (the menus run at time scale 1): held, then fading out.
constexpr float kHoldSeconds = 1.6f;
constexpr float kFadeSeconds = 0.35f;
constexpr platform::RoutineName kShowFor{"ShowFor"};

std::size_t absDiff(std::size_t a, std::size_t b) { return a > b ? a - b : b - a; }
}  // namespace

std::string needCoinsText(int price) { return "NEED " + std::to_string(price) + " COINS"; }

void MenuNotice::Show(std::string message) {
    if (breakInTwo) {
        std::size_t best = std::string::npos;
        // Distances are doubled so an odd length needs no halving: "NEED 50 COINS" has 13
        // characters and spaces at 4 and 7, so 5 against 1 breaks it after "50"; a tie keeps the
        // earlier space.
        for (std::size_t at = message.find(' '); at != std::string::npos; at = message.find(' ', at + 1))
            if (best == std::string::npos || absDiff(2 * at, message.size()) < absDiff(2 * best, message.size()))
                best = at;
        if (best != std::string::npos) message[best] = '\n';
    }
    if (text) text->text = std::move(message);
    // A repeated Show finds it already hidden and leaves madeWay_ set from the first.
    if (makesWay && makesWay->activeSelf()) {
        makesWay->setActive(false);
        madeWay_ = true;
    }
    gameObject().setActive(true);
    // An earlier fade may have left the alpha at or near zero.
    if (auto* alpha = gameObject().get<platform::GroupAlpha>()) alpha->alpha = 1.0f;
    // An earlier ShowFor left running would cut the new message short.
    stopRoutines(kShowFor);
    startRoutine(ShowFor(), kShowFor);
}

void MenuNotice::Hide() {
    stopRoutines(kShowFor);
    gameObject().setActive(false);
    GiveWayBack();
}

void MenuNotice::GiveWayBack() {
    if (madeWay_ && makesWay) makesWay->setActive(true);
    madeWay_ = false;
}

platform::Routine MenuNotice::ShowFor() {
    co_await platform::WaitSeconds{kHoldSeconds};
    platform::GroupAlpha* alpha = gameObject().get<platform::GroupAlpha>();
    co_await platform::During{kFadeSeconds, [alpha](float progress) {
                                  if (alpha) alpha->alpha = 1.0f - progress;
                              }};
    gameObject().setActive(false);
    GiveWayBack();
}

}  // namespace menus
