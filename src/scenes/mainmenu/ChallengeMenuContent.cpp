// The challenge menu: the two challenges side by side, each with what it asks and what it pays, and the
// way back to the panel it was offered over; and the main panel's control that pays coins for a watched
// advertisement (the same advertisement opens challenge two).

#include <string>

#include "match/StateNames.h"
#include "menus/main/MenuManager.h"
#include "progress/Prices.h"
#include "scenes/mainmenu/MainMenuBuild.h"
#include "scenes/shared/MenuButtons.h"
#include "scenes/shared/UiBuilding.h"

using menus::MenuManager;

namespace scenes::mainmenu {

namespace {

// Positions on a card, from the top: heading, the fight, the rule, how it opens, the reward, the control.
constexpr Vec2 kCardSize{720.0f, 590.0f};
constexpr float kCardSpacing = 390.0f;  // each card's centre from the stage's centre
constexpr float kStageWidth = 2.0f * kCardSpacing + kCardSize.x + 60.0f;
constexpr float kHeadingY = 245.0f;
constexpr float kFigureFeetY = 62.0f;
constexpr float kFigureHeight = 140.0f;
constexpr float kRuleY = 25.0f;
constexpr float kAccessY = -41.0f;
constexpr float kRewardY = -107.0f;
constexpr Vec2 kCardButtonSize{500.0f, 150.0f};  // room for "WATCH AD" beside its icon
constexpr float kCardButtonY = -217.0f;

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
    GameObject& plateObject = box(scene, name, &parent, kCardSize, {x, 0.0f});
    plate(plateObject, palette::panel, palette::panelEdge, 6.0f, 34.0f);
    label(scene, name + "Heading", &plateObject, {kCardSize.x - 40.0f, 80.0f}, {0.0f, kHeadingY}, card.heading, 62.0f,
          palette::gold);
    // The fight it is: the fighter facing a thug, round 10 to pass.
    playerFigure(scene, name + "Fighter", &plateObject, card.fighter, {-90.0f, kFigureFeetY}, kFigureHeight, 1.0f,
                 match::state::kPlayerKick2);
    enemyFigure(scene, name + "Thug", &plateObject, card.thug, {100.0f, kFigureFeetY}, kFigureHeight, -1.0f,
                match::state::kEnemyDamage1);
    label(scene, name + "Rule", &plateObject, {kCardSize.x - 30.0f, 64.0f}, {0.0f, kRuleY}, card.rule, kSmallFontSize);
    label(scene, name + "Access", &plateObject, {kCardSize.x - 30.0f, 64.0f}, {0.0f, kAccessY}, card.access,
          kSmallFontSize, palette::textMuted);
    GameObject& reward = box(scene, name + "Reward", &plateObject, {460.0f, 64.0f}, {0.0f, kRewardY});
    icon(scene, name + "RewardIcon", &reward, 54.0f, {-190.0f, 0.0f}, content::Icon::Coin);
    label(scene, name + "RewardText", &reward, {380.0f, 60.0f}, {30.0f, 0.0f},
          "+" + std::to_string(card.rewardCoins) + " COINS", kSmallFontSize, palette::gold);
    return plateObject;
}

}  // namespace

void buildRewardedCoins(MainMenuBuild& build) {
    platform::Scene& scene = build.scene;
    MenuManager* menu = build.menu;
    // Under the balance it adds to (as the settings control is under the best score): clear of the title on
    // a 4:3 screen too.
    constexpr float kBalanceHeight = 100.0f, kGap = 24.0f;
    GameObject& adCoins = scenes::uiObject(scene, "ShowRewardedAd", menu->mainMenu, {300.0f, 150.0f}, {1.0f, 1.0f},
                                           {1.0f, 1.0f}, {-kEdgeMargin + 12.0f, -32.0f - kBalanceHeight - kGap});
    content::styleButton(adCoins, palette::success);
    adCoins.add<platform::Control>([menu] { menu->ShowRewardedAd(); });
    GameObject& play =
        icon(scene, "ShowRewardedAdIcon", &adCoins, 54.0f, {-102.0f, 0.0f}, content::Icon::Play, palette::textLight);
    label(scene, "ShowRewardedAdLabel", &adCoins, {130.0f, 70.0f}, {-5.0f, 0.0f},
          "+" + std::to_string(progress::reward::kWatchedAd), 60.0f, palette::gold);
    icon(scene, "ShowRewardedAdCoin", &adCoins, 54.0f, {98.0f, 0.0f}, content::Icon::Coin);
    showVideoReadiness(scene, adCoins, play, palette::success, [menu] { return menu->rewardedAdLoaded(); });
}

void buildChallengeMenu(MainMenuBuild& build) {
    platform::Scene& scene = build.scene;
    MenuManager* menu = build.menu;
    GameObject& challenges = panel(scene, "challengeMenu", build.root);
    menu->challengeMenu = &challenges;
    // What wins a challenge is on each card ("SURVIVE PAST ROUND 10"), under the fight it shows.
    title(scene, "challengeTitle", &challenges, "CHALLENGES");
    GameObject& cards = stage(scene, "challengeCards", &challenges, kStageWidth);

    GameObject& one = challengeCard(
        scene, cards, -kCardSpacing,
        {"challengeOneCard", "CHALLENGE 1", "SURVIVE PAST ROUND 10", "FREE TO PLAY", progress::reward::kChallengeOne,
         content::PlayerStyle::Karate, content::EnemyStyle::MoscowGopnik});
    button(scene, "ChallengeOne", &one, kCardButtonSize, {0.0f, kCardButtonY}, {0.5f, 0.5f}, palette::success,
           content::Icon::Play, "PLAY", [menu] { menu->ChallengeOne(); });
    GameObject& two = challengeCard(
        scene, cards, kCardSpacing,
        {"challengeTwoCard", "CHALLENGE 2", "SURVIVE PAST ROUND 10", "OPENS WITH AN AD",
         progress::reward::kChallengeTwo, content::PlayerStyle::Kickbox, content::EnemyStyle::WashingtonAgent});
    button(scene, "ChallengeTwo", &two, kCardButtonSize, {0.0f, kCardButtonY}, {0.5f, 0.5f}, palette::accent,
           content::Icon::Play, "WATCH AD", [menu] { menu->ChallengeTwo(); });

    focusFirst(backButton(scene, "CloseChallengesMenu", &challenges, [menu] { menu->CloseChallengesMenu(); }).object);
}

}  // namespace scenes::mainmenu
