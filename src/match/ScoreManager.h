#pragma once
// The fight's score keeper: counts the points into the fight's model (score, enemy counter, ultimate
// meter, coins), brings the freeze of every tenth point and of the point that reaches the quota, and keeps
// the HUD's score, coin and counter texts and the meter showing the model.

#include <string>
#include <vector>

#include "match/Signal.h"
#include "platform/core/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/SoundPlayer.h"
#include "platform/core/Widgets.h"
#include "platform/sound/Audio.h"

namespace match {

class Fight;
class Spawner;

/// The score, high score, start score and coins are the fight's (`Fight::state`), under these names.
class ScoreManager : public platform::Behaviour {
public:
    platform::TextWidget* scoreDisplay = nullptr;
    platform::TextWidget* coinsDisplay = nullptr;
    platform::TextWidget* enemiesCounter = nullptr;
    platform::ImageWidget* ultimateBar = nullptr;
    float maxUltimate = 10.0f;
    platform::GameObject* ultimateBarObject = nullptr;
    platform::ClipAnimation* animationUltimate = nullptr;
    platform::ClipAnimation* scoreAnimation = nullptr;
    platform::ClipAnimation* coinsAnimation = nullptr;
    platform::SoundClipRef ultimateSound;
    platform::SoundClipRef coinsSound;

    void addScore();
    void resetUltimate();
    /// The enemy counter's text for `struck` enemies of a zone or round of `quota`: "7/25", and never more
    /// than the quota.
    static std::string countText(int struck, int quota);

    void onCreate() override;
    void onFirstFrame() override;

private:
    /// `zoomed`: the point zoomed the camera in, and the end of the freeze zooms it back out.
    platform::Routine FreezeTime(bool winGame, bool zoomed);
    void writeScoreText();
    /// The enemy counter: the running zone's or round's count, or "0/" and an announced round's quota.
    void showCounter();
    void showUltimate();

    Fight* fight = nullptr;
    std::vector<Subscription> following;
    Spawner* spawner = nullptr;
    platform::SoundPlayer* audioSource = nullptr;
};

}  // namespace match
