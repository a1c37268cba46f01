// The challenge menu: the two challenges side by side, each with what it asks and what it pays, and the
// way back to the panel it was offered over; and the main panel's control that pays coins for a watched
// advertisement (the same advertisement opens challenge two).

#include <string>

#include "menus/main/MenuManager.h"
#include "progress/Prices.h"
#include "scenes/MenuButtons.h"
#include "scenes/UiBuilding.h"
#include "scenes/mainmenu/MainMenuBuild.h"

using menus::MenuManager;

namespace scenes::mainmenu {

namespace {

constexpr Vec2 kCardSize{640.0f, 620.0f};
constexpr float kCardSpacing = 370.0f;  // each card's centre from the screen's centre
constexpr float kCardY = -20.0f;  // clear of the back control in the corner on a 16:9 screen
constexpr float kFigureHeight = 200.0f;
constexpr Vec2 kCardButtonSize{440.0f, 112.0f};
constexpr float kCardButtonY = -240.0f;

struct ChallengeCard {
    const char* name;
    const char* heading;
    const char* rule;
    const char* access;
    int rewardCoins;
    content::PlayerStyle fighter;
    content::EnemyStyle thug;
};

GameObject& challengeCard(platform::Scene& scene, GameObject& parent, float x, const ChallengeCard& card) {
    const std::string name = card.name;
    GameObject& plateObject = box(scene, name, &parent, kCardSize, {x, kCardY});
    plate(plateObject, palette::panel, palette::panelEdge, 6.0f, 34.0f);
    label(scene, name + "Heading", &plateObject, {kCardSize.x - 40.0f, 80.0f}, {0.0f, 252.0f}, card.heading, 62.0f,
          palette::gold);
    // The fight it is: the fighter facing a thug, round 10 to pass.
    playerFigure(scene, name + "Fighter", &plateObject, card.fighter, {-110.0f, -5.0f}, kFigureHeight, 1.0f, "_Kick_2");
    enemyFigure(scene, name + "Thug", &plateObject, card.thug, {120.0f, -5.0f}, kFigureHeight, -1.0f, "Enemy_Damage1");
    label(scene, name + "Rule", &plateObject, {kCardSize.x - 40.0f, 56.0f}, {0.0f, -50.0f}, card.rule, 44.0f);
    label(scene, name + "Access", &plateObject, {kCardSize.x - 40.0f, 44.0f}, {0.0f, -100.0f}, card.access, 34.0f,
          palette::textMuted);
    GameObject& reward = box(scene, name + "Reward", &plateObject, {460.0f, 64.0f}, {0.0f, -154.0f});
    icon(scene, name + "RewardIcon", &reward, 54.0f, {-190.0f, 0.0f}, content::Icon::Coin);
    label(scene, name + "RewardText", &reward, {380.0f, 60.0f}, {30.0f, 0.0f},
          "+" + std::to_string(card.rewardCoins) + " COINS", 48.0f, palette::gold);
    return plateObject;
}

}  // namespace

void buildRewardedCoins(MainMenuBuild& build) {
    platform::Scene& scene = build.scene;
    MenuManager* menu = build.menu;
    // Beside the balance it adds to, on the top line: clear of the title on a 4:3 screen too.
    constexpr float kBalanceWidth = 330.0f, kGap = 24.0f;
    GameObject& adCoins = scenes::uiObject(scene, "ShowRewardedAd", menu->mainMenu, {330.0f, 104.0f}, {1.0f, 1.0f},
                                           {1.0f, 1.0f}, {-kEdgeMargin + 12.0f - kBalanceWidth - kGap, -30.0f});
    content::styleButton(adCoins, palette::success);
    adCoins.add<platform::Control>([menu] { menu->ShowRewardedAd(); });
    GameObject& play =
        icon(scene, "ShowRewardedAdIcon", &adCoins, 54.0f, {-115.0f, 0.0f}, content::Icon::Play, palette::textLight);
    label(scene, "ShowRewardedAdLabel", &adCoins, {150.0f, 64.0f}, {-5.0f, 0.0f},
          "+" + std::to_string(progress::reward::kWatchedAd), 56.0f, palette::gold);
    icon(scene, "ShowRewardedAdCoin", &adCoins, 54.0f, {110.0f, 0.0f}, content::Icon::Coin);
    showVideoReadiness(scene, adCoins, play, palette::success, [menu] { return menu->rewardedAdLoaded(); });
}

void buildChallengeMenu(MainMenuBuild& build) {
    platform::Scene& scene = build.scene;
    MenuManager* menu = build.menu;
    GameObject& challenges = panel(scene, "challengeMenu", build.root);
    menu->challengeMenu = &challenges;
    title(scene, "challengeTitle", &challenges, "CHALLENGES");
    label(scene, "challengeSubtitle", &challenges, {1300.0f, 50.0f}, {0.0f, kTitleY - 65.0f},
          "A SURVIVE FIGHT IS WON BY PASSING ROUND 10", 36.0f, palette::textMuted);

    GameObject& one = challengeCard(scene, challenges, -kCardSpacing,
                                    {"challengeOneCard", "CHALLENGE 1", "SURVIVE PAST ROUND 10", "FREE TO PLAY",
                                     progress::reward::kChallengeOne, content::PlayerStyle::Karate, content::EnemyStyle::MoscowGopnik});
    button(scene, "ChallengeOne", &one, kCardButtonSize, {0.0f, kCardButtonY}, {0.5f, 0.5f}, palette::success,
           content::Icon::Play, "PLAY", [menu] { menu->ChallengeOne(); });
    GameObject& two = challengeCard(scene, challenges, kCardSpacing,
                                    {"challengeTwoCard", "CHALLENGE 2", "SURVIVE PAST ROUND 10", "OPENED BY WATCHING AN AD",
                                     progress::reward::kChallengeTwo, content::PlayerStyle::Kickbox, content::EnemyStyle::WashingtonAgent});
    button(scene, "ChallengeTwo", &two, kCardButtonSize, {0.0f, kCardButtonY}, {0.5f, 0.5f}, palette::accent,
           content::Icon::Play, "WATCH AD", [menu] { menu->ChallengeTwo(); });

    backButton(scene, "CloseChallengesMenu", &challenges, [menu] { menu->CloseChallengesMenu(); });
}

}  // namespace scenes::mainmenu
