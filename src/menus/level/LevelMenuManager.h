#pragma once
// The fight scene's level-end menus on the menu root: defeat and victory, continue, restart, next zone and
// back to the main menu with the progress they save, the zone progress panel, gifts and advertisements.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "match/Signal.h"
#include "platform/core/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/SoundPlayer.h"
#include "platform/core/Widgets.h"
#include "platform/services/Ads.h"
#include "platform/sound/Audio.h"

namespace match {
class Fight;
class Spawner;
class ScoreManager;
}  // namespace match

namespace menus {

/// The names of the menu root's clips and of the gift's clips: the scene makes them, the menus play them.
namespace levelclip {
inline constexpr std::string_view kContinueButtonAnimation =
    "ContinueButtonAnimation";                                               ///< the controls invite a press
inline constexpr std::string_view kLevelMenuNoCoins = "LevelMenuNoCoins";    ///< too few coins for a continue
inline constexpr std::string_view kLevelMenuAddCoins = "LevelMenuAddCoins";  ///< coins added to the menu's total
inline constexpr std::string_view kGiftAnimation = "GiftAnimation";          ///< the gift on offer
inline constexpr std::string_view kGiftOpenAnimation = "GiftOpenAnimation";  ///< the gift opening
}  // namespace levelclip

/// The zone panel's level emblems (children of `zoneEnemies`): a frame shown in every case, one emblem per story
/// level and survive's.
struct ZoneEmblems {
    platform::GameObject* frame = nullptr;
    platform::GameObject* tokyo = nullptr;
    platform::GameObject* moscow = nullptr;
    platform::GameObject* washington = nullptr;
    platform::GameObject* survive = nullptr;
};

/// The zone panel's status markers at the bar's end (children of `zoneStatusFinish`).
struct ZoneMarkers {
    platform::GameObject* open = nullptr;        ///< until the bar completes
    platform::GameObject* done = nullptr;        ///< once it has
    platform::GameObject* next = nullptr;        ///< the next zone of the same level
    platform::GameObject* moscow = nullptr;      ///< level 1's last zone opens Moscow
    platform::GameObject* washington = nullptr;  ///< level 2's last zone opens Washington
};

/// The menu root's panels, each a child of the menu root, handed over by the scene that makes them.
struct LevelMenuPanels {
    platform::GameObject* backdrop = nullptr;  ///< darkens the fight behind every menu and the loading cover
    platform::GameObject* result = nullptr;    ///< the card the defeat and victory menus share
    platform::GameObject* defeat = nullptr;    ///< the defeat menu's own content
    platform::GameObject* victory = nullptr;   ///< the victory menu's own content
    platform::GameObject* loading = nullptr;   ///< covers everything while the main menu loads
    platform::GameObject* zone = nullptr;      ///< the zone progress panel
    platform::GameObject* gift = nullptr;      ///< the gift offer
};

class MenuNotice;

class LevelMenuManager : public platform::Behaviour {
public:
    platform::TextWidget* levelText = nullptr;
    /// The defeat and victory menus' coin totals: they show the fight's coins and follow every change.
    platform::TextWidget* coinsTextLose = nullptr;
    platform::TextWidget* coinsTextWin = nullptr;
    platform::TextWidget* coinsScoreLose = nullptr;
    platform::TextWidget* coinsScoreWin = nullptr;
    int openLevels1 = 0;
    int openLevels2 = 0;
    int openLevels3 = 0;
    bool isWin = false;
    platform::ClipAnimation* animMenuIn = nullptr;
    match::Spawner* spawner = nullptr;
    platform::SoundClipRef clickSound;
    platform::SoundClipRef errorSound;
    platform::SoundClipRef coinsSound;
    platform::SoundClipRef winSound;
    platform::SoundClipRef loseSound;
    platform::TextWidget* zoneTextStart = nullptr;
    platform::TextWidget* zoneTextFinish = nullptr;
    platform::TextWidget* zoneEnemiesCounter = nullptr;
    platform::GameObject* zoneStatusFinish = nullptr;
    platform::ImageWidget* zoneBar = nullptr;
    platform::GameObject* zoneEnemies = nullptr;
    platform::Template zoneCompletePoint;
    platform::Template coinsGiftParticle;
    platform::GameObject* gift = nullptr;
    platform::ClipAnimation* giftAnimation = nullptr;
    int defeats = 0;
    int defeatsToGift = 0;
    bool isGift = false;
    platform::GameObject* coinsGiftText = nullptr;
    /// The advertising settings: the ad unit identifiers of the fight's rewarded and interstitial
    /// advertisements.
    std::string rewardedAdUnitId;
    std::string interstitialAdUnitId;
    /// The victory menu's reward, "+N" beside the new balance; hidden when the victory adds nothing.
    platform::TextWidget* coinsRewardWin = nullptr;
    /// The defeat menu's "NEW HIGHSCORE!", shown when a survive score beat the saved best.
    platform::TextWidget* newHighscoreLose = nullptr;
    /// The menu root's panels, and the victory panel's next control and its label (it reads "MENU" after the
    /// game's last zone and after a challenge).
    LevelMenuPanels panels;
    ZoneEmblems zoneEmblems;
    ZoneMarkers zoneMarkers;
    platform::TextWidget* nextLabel = nullptr;
    platform::Control* nextControl = nullptr;
    /// Says why a tap did nothing: too few coins for a continue, no video loaded yet.
    MenuNotice* notice = nullptr;
    /// The main-menu control both menus share; hidden when the next control itself leads to the main menu
    /// (after the last zone and after a challenge), so that one "MENU" shows, not two.
    platform::GameObject* menuControl = nullptr;
    /// The gift panel's line under its title and its two controls: while the gift opens, the line says so
    /// and the controls go.
    platform::TextWidget* giftHint = nullptr;
    platform::GameObject* giftControls = nullptr;

    // Level-end menus.
    void ActivateMenuLose();
    void ActivateMenuWin();
    // Navigation and progress.
    void Continue();
    void RestartLevel();
    void NextLevel();
    void BackToMenu();
    // Gifts.
    void ShowGiftMenu();
    void CloseGiftMenu();
    // Advertisements.
    void CreateAndLoadRewardedAd();
    void RequestInterstitial();
    void ShowRewardedAd();
    void ShowInterstitialAd();
    void HandleUserEarnedReward(platform::Advertisement& sender, const platform::AdEventArgs& args);
    void HandleRewardedAdClosed(platform::Advertisement& sender, const platform::AdEventArgs& args);
    void HandleOnAdClosed(platform::Advertisement& sender, const platform::AdEventArgs& args);

    bool buttonsEnabled() const { return enableButtons; }
    /// Whether the rewarded video is loaded (its controls show it).
    bool rewardedAdLoaded() const { return rewardedAd && rewardedAd->isLoaded(); }
    /// A level-end menu, the gift offer or the loading cover is on screen (the menu backdrop shows).
    bool isMenuShown() const;
    /// Saves what leaving the fight outside its menus must not lose: the fight's coins, and what a
    /// level-end menu on screen would save on its way out (a won zone's unlock and score, a beaten survive
    /// high score). Used when the game is closed or loses the player's attention (another window, a hidden
    /// page), when the victory menu opens (a game killed there keeps its win), and by the spawner's way back
    /// to the main menu. It writes only what differs from the store, may run any number of times, and once
    /// a way out has been taken it saves nothing more.
    void saveOnLeaving();

    void onCreate() override;
    void onFirstFrame() override;
    void onApplicationQuit() override;
    void onApplicationFocus(bool focused) override;

private:
    platform::Routine ShowAdsDelay();
    platform::Routine ZoneBarComplete();
    /// Fills the zone bar from empty in hundredths, one every `stepSeconds`, while the fill is at most `upTo`.
    platform::Routine FillZoneBar(float upTo, float stepSeconds);
    platform::Routine GiftAfterDelay();
    /// The winner behind the victory menu breathes a few times and then holds still.
    platform::Routine FighterRests();
    /// Unregisters the advertisements' notifications and destroys the interstitial (the way out).
    void releaseAds();
    void prepareZonePanel();
    /// The common first steps of RestartLevel, NextLevel and BackToMenu.
    void leaveFightScene(bool restart);
    void applyUnlockRule();
    /// The unlock rule of a won story zone, written through `write` (key, value).
    void unlock(const std::function<void(std::string_view, int)>& write) const;
    void play(const platform::SoundClipRef& clip);
    /// Both menus' coin totals show `coins`.
    void showCoins(int coins);

    match::Fight* fight = nullptr;
    std::vector<match::Subscription> following;
    std::shared_ptr<platform::RewardedAd> rewardedAd;
    std::shared_ptr<platform::InterstitialAd> interstitial;
    bool enableButtons = false;
    platform::SoundPlayer* audioSource = nullptr;
    bool leaving = false;  ///< a way out of the scene was taken (and saved what it saves)
};

}  // namespace menus
