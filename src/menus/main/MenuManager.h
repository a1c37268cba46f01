#pragma once
// The main menu: its six panels and their cross-fades, the mode choice, the fighter cards and their
// purchase, the level and zone chooser, and the start of a fight.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/SoundPlayer.h"
#include "platform/core/Widgets.h"
#include "platform/services/Ads.h"
#include "platform/services/Analytics.h"
#include "platform/sound/Audio.h"

namespace menus {

class MenuNotice;

/// The fighter menu's action label: on the story path it leads on to the level chooser, otherwise it starts
/// a survive fight. The menu tells the mode being prepared by it.
inline constexpr std::string_view kNextLabel = "NEXT";
inline constexpr std::string_view kPlayLabel = "PLAY";

class MenuManager : public platform::Behaviour {
public:
    platform::GameObject* mainMenu = nullptr;
    platform::GameObject* choosePlyerMenu = nullptr;
    platform::GameObject* chooseLevel = nullptr;
    platform::GameObject* tutorialMenu = nullptr;
    platform::GameObject* loadingMenu = nullptr;
    platform::GameObject* challengeMenu = nullptr;
    platform::GameObject* priviusMenu = nullptr;
    platform::GameObject* chooseKickbox = nullptr;  ///< fighter cards, each with its CardLooks
    platform::GameObject* chooseKungfu = nullptr;
    platform::GameObject* chooseKarate = nullptr;
    platform::GameObject* level1 = nullptr;  ///< level cards, each with its ZoneCards
    platform::GameObject* level2 = nullptr;
    platform::GameObject* level3 = nullptr;
    /// The fighter menu's action control's label (it tells the mode being prepared), and the level
    /// chooser's open-level item, made with those panels.
    platform::TextWidget* actionControlLabel = nullptr;
    platform::GameObject* openLevelItem = nullptr;
    std::vector<platform::TextWidget*> coinsDisplay;
    platform::TextWidget* highScoreDisplay = nullptr;
    std::vector<platform::TextWidget*> prices;  ///< 0: kungfu's price text, 1: kickbox's
    int coins = 0;
    int highScore = 0;
    int zoneChoosed = 0;
    int openLevels1 = 0;
    int openLevels2 = 0;
    int openLevels3 = 0;
    platform::ClipAnimation* animNoCoins = nullptr;
    std::shared_ptr<platform::RewardedAd> rewardedAd;
    platform::SoundPlayer* audioSource = nullptr;
    platform::SoundClipRef clickSound;
    platform::SoundClipRef errorSound;
    platform::SoundClipRef coinsSound;
    bool isChallengeChoose = false;
    platform::AnalyticsApp* app = nullptr;
    /// The advertising setting: the ad unit identifier of the main menu's rewarded advertisement.
    std::string rewardedAdUnitId;
    /// Says why a tap did nothing: too few coins for a fighter, no video loaded yet.
    MenuNotice* notice = nullptr;
    /// On the fighter menu: which challenge the coming fight is ("CHALLENGE 1"), on its plate
    /// (`challengeBadgePlate`, shown while one is chosen).
    platform::TextWidget* challengeBadge = nullptr;
    platform::GameObject* challengeBadgePlate = nullptr;

    // Mode choice and panels.
    void StoryModeStart();
    void SurviveModeStart();
    void BackToMainMenu();
    void ChooseLevelMenuStart();
    void BackToChoosePlayerMenu();
    void PlayGame();
    // Fighter cards.
    void ChooseKaratePlayer();
    void ChooseKungfuPlayer();
    void ChooseKickboxPlayer();
    // Level chooser.
    void ChooseZone(int zone);
    void SwitchLevelsLeft();
    void SwitchLevelsRight();
    void PlayStoryMode();
    /// The tutorial's back control (and Escape there): back to the panel that led to it.
    void BackFromTutorial();
    // Challenges and rewarded coins.
    void ChallengeOne();
    void ChallengeTwo();
    void CloseChallengesMenu();
    void ShowRewardedAd();
    void HandleUserEarnedReward(platform::Advertisement& sender, const platform::AdEventArgs& args);
    void HandleRewardedAdClosed(platform::Advertisement& sender, const platform::AdEventArgs& args);

    /// Whether the rewarded video is loaded (its controls show it).
    bool rewardedAdLoaded() const { return rewardedAd && rewardedAd->isLoaded(); }
    /// The action label's text ("NEXT" on the story path, "PLAY" otherwise).
    std::string actionLabelText() const;
    /// The balance once every running coin countdown has ended.
    int committedCoins() const { return coins - pendingCharge; }

    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;

private:
    void CreateAndLoadRewardedAd();
    void InitializedAnalytics();
    /// Offers the challenge menu over `panel` (the fighter menu or the level chooser), when it may.
    void offerChallenges(platform::GameObject* panel);

    platform::Routine FadeObjects(platform::GameObject* obj1, platform::GameObject* obj2);
    /// Sets the panel's group alpha to `from`, then moves it by `perSecond` per second of game time each
    /// frame, and ends in the first frame it would leave 0..1 (that value is not shown).
    platform::Routine FadeGroup(platform::GameObject* panel, float from, float perSecond);
    platform::Routine CoinsTimer(int coinsSubstraction);
    void launchFade(platform::GameObject* obj1, platform::GameObject* obj2);
    /// Whether a running fade is fading `panel` out (before its switch).
    bool isFadingOut(const platform::GameObject* panel) const;

    void ActivateZones(platform::GameObject* level, int openLevels);
    void ActivateChoosedZone(platform::GameObject* level, int openLevels);
    void prepareLevelChooser();
    void switchLevels(int step);

    /// Buys or chooses a paid fighter's card.
    void choosePaidFighter(platform::GameObject* card, int price, std::string_view ownershipKey, int playerNumber,
                           std::string_view purchaseEvent);
    void showOwnershipLooks();
    void deselect(platform::GameObject* card);
    void colourPrices();
    void showCoins();
    void setActionLabel(std::string text);
    void showChallengeBadge();
    platform::TextWidget* actionLabel() const;
    void handleBack();
    void play(const platform::SoundClipRef& clip);
    void click() { play(clickSound); }

    int pendingCharge = 0;                         ///< coins the running countdowns have still to take off the displays
    std::vector<platform::GameObject*> fadingOut;  ///< the panels of the running fades' first halves, once each
    std::vector<platform::Color> sceneColours;     ///< the price texts' own colours, as the scene made them
    bool leaving = false;
    /// Lives as long as the menu: the analytics check's continuation sets `app` only while it does.
    std::shared_ptr<MenuManager*> self = std::make_shared<MenuManager*>(this);
};

}  // namespace menus
