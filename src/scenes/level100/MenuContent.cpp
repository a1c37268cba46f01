// The fight scene's level-end menus: the menu root with its level menu manager, sound player and clips,
// and its seven panels (backdrop, result card, defeat and victory content, loading cover, zone progress
// and gift), laid out for a phone held sideways: big buttons along the bottom of one card, the zone bar
// above it.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "content/BloodBurst.h"
#include "content/SoundBank.h"
#include "content/UiArt.h"
#include "menus/MenuNotice.h"
#include "menus/level/ContinueAffordance.h"
#include "menus/level/LevelMenuManager.h"
#include "platform/core/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/SoundPlayer.h"
#include "platform/core/Widgets.h"
#include "progress/Prices.h"
#include "scenes/level100/FightSceneBuild.h"
#include "scenes/shared/AdUnits.h"
#include "scenes/shared/MenuButtons.h"
#include "scenes/shared/UiBuilding.h"

using menus::ContinueAffordance;
using menus::LevelMenuManager;

namespace scenes::level100 {

namespace {

using platform::Color;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;
namespace palette = content::palette;

// Layout, UI reference units (1080 tall), relative to the screen's centre unless said otherwise.
// The card that the defeat and victory menus share, and the zone bar's panel above it.
constexpr Vec2 kCardSize{1180.0f, 740.0f};
constexpr float kCardY = -120.0f;
constexpr Vec2 kZonePanelSize{1180.0f, 200.0f};
constexpr float kZonePanelY = 386.0f;
// The big buttons along the bottom of the card; their centres this far above its bottom edge.
constexpr float kButtonHeight = 160.0f;
constexpr float kButtonRowY = 110.0f;
constexpr float kButtonFont = 56.0f;
// The main-menu button both menus share, on the left; the advertisement's coins on the right, beside the
// coin total (positions on the card): clear of survive's two score lines above it and of the continue and
// next controls below it, also while they pulse.
constexpr float kMenuButtonWidth = 300.0f;
constexpr float kMenuButtonX = -390.0f;
constexpr Vec2 kAdCoinsSize{300.0f, 150.0f};
constexpr Vec2 kAdCoinsAt{410.0f, -60.0f};
// The defeat menu (positions on the card): title, score (two lines in survive mode), coins, then retry and
// the larger continue.
constexpr float kDefeatTitleY = 292.0f;
constexpr float kDefeatScoreY = 124.0f;
// Both menus' coin totals stand here, so the notice has the same free place on the left of them on both.
constexpr float kCoinsX = 110.0f;
constexpr Vec2 kDefeatCoinsAt{kCoinsX, kAdCoinsAt.y};
// "NEW HIGHSCORE!" on the left of the coin total, across from the advertisement's coins.
constexpr Vec2 kNewBestSize{500.0f, 64.0f};
constexpr Vec2 kNewBestAt{-320.0f, kAdCoinsAt.y};
constexpr float kRetryWidth = 320.0f;
constexpr float kRetryX = -30.0f;
constexpr Vec2 kContinueSize{360.0f, kButtonHeight + 20.0f};
constexpr float kContinueX = 370.0f;
// The victory menu: what was won, score, coins, and the larger next control.
constexpr float kVictoryTextY = 255.0f;
constexpr float kVictoryScoreY = 95.0f;
constexpr float kVictoryCoinsY = -40.0f;
// The victory's "+N", right-aligned to end just before the coin icon of the balance row (row units).
constexpr float kRewardFont = 64.0f;
constexpr Vec2 kRewardBox{220.0f, 80.0f};
constexpr float kRewardX = -124.0f - kRewardBox.x * 0.5f;
constexpr Vec2 kNextSize{440.0f, kButtonHeight + 20.0f};
constexpr float kNextX = 300.0f;
constexpr Vec2 kStarAt{500.0f, 255.0f};  // the right star; the left one mirrors it
constexpr float kStarSize = 110.0f;
constexpr float kVictoryTextWidth = 2.0f * (kStarAt.x - kStarSize * 0.5f - 20.0f);  // clear of both stars
// The zone panel (positions on it): the level's emblem, the start and finish numbers with the bar
// between them, the count below.
constexpr float kEmblemX = -500.0f;
constexpr float kZoneNumberX = 360.0f;  // the start number at −x, the finish number at +x
constexpr float kZoneRowY = 14.0f;
constexpr Vec2 kZoneBarSize{560.0f, 44.0f};
constexpr float kZoneCounterY = -54.0f;
constexpr float kZoneCounterFont = 56.0f;
// The gift panel (positions on it).
constexpr Vec2 kGiftPanelSize{940.0f, 700.0f};
constexpr float kGiftPanelY = -40.0f;
constexpr float kGiftTitleY = 255.0f;
constexpr float kGiftHintY = 150.0f;
constexpr float kGiftBoxSize = 220.0f;
constexpr float kGiftBoxY = -30.0f;
constexpr float kGiftButtonWidth = 380.0f;
constexpr float kGiftButtonX = 215.0f;  // close at −x, open at +x
constexpr float kGiftButtonBottom = 60.0f;

// The notice that says why a tap did nothing, on two lines at the coin total's height: left of it on both
// menus, clear of the coin icon and the victory's "+N", above the main-menu control.
constexpr Vec2 kNoticeSize{400.0f, 150.0f};
constexpr float kNoticeX = -360.0f;

// The menus coming in: the menu root's default clip.
constexpr const char* kLevelMenuIn = "LevelMenuIn";
// Clip timings, seconds of game time.
constexpr float kMenuInSeconds = 0.55f;
constexpr float kPulseSeconds = 0.9f;
// The continue and next buttons breathe this many times when they open, then rest: a menu left alone
// stands still (and costs the phone nothing to show).
constexpr int kPulses = 3;
constexpr float kNoCoinsSeconds = 0.5f;
constexpr float kAddCoinsSeconds = 0.6f;
constexpr float kGiftWobbleSeconds = 1.2f;
constexpr float kGiftOpenSeconds = 0.7f;

// A big button along the bottom of the card: an icon on the left of its label.
GameObject& cardButton(platform::Scene& scene, std::string name, GameObject* parent, float width, float x, Color base,
                       content::Icon iconShape, std::string text, std::function<void()> onClick) {
    GameObject& button = box(scene, name, parent, {width, kButtonHeight}, {x, kButtonRowY}, {0.5f, 0.0f});
    content::styleButton(button, base);
    button.add<platform::Control>(std::move(onClick));
    label(scene, name + "Label", &button, {width - 110.0f, 80.0f}, {38.0f, 0.0f}, std::move(text), kButtonFont);
    icon(scene, name + "Icon", &button, 70.0f, {-width * 0.5f + 58.0f, 0.0f}, iconShape, palette::textLight);
    return button;
}

// An icon and a number side by side: the coin totals.
platform::TextWidget& coinRow(platform::Scene& scene, std::string rowName, std::string textName, GameObject* parent,
                              Vec2 position, float fontSize) {
    GameObject& row = box(scene, std::move(rowName), parent, {360.0f, fontSize * 1.2f}, position);
    icon(scene, row.name() + "Icon", &row, fontSize, {-70.0f, 0.0f}, content::Icon::Coin);
    return label(scene, std::move(textName), &row, {220.0f, fontSize * 1.2f}, {50.0f, 0.0f}, "0", fontSize,
                 palette::gold);
}

// A full-screen rectangle, oversized so that no aspect ratio shows its edges.
GameObject& fullScreen(platform::Scene& scene, std::string name, GameObject* parent, Color color) {
    GameObject& object = box(scene, std::move(name), parent, {6000.0f, 1400.0f}, {0.0f, 0.0f});
    object.add<platform::ImageWidget>(color, platform::ImageWidget::Shape::Rect);
    return object;
}

struct Slide {
    GameObject* object;
    Vec2 rest;
    platform::GroupAlpha* alpha;
};

// What the panels hand to the menu root's clips.
struct CardPanel {
    GameObject* panel;
    platform::GroupAlpha* alpha;
};
struct ButtonPanel {
    GameObject* panel;
    platform::GroupAlpha* alpha;
    GameObject* button;  ///< the control that breathes to invite a press
};

// An effect made in the world that shows on the menu (over the panels): a burst of sparks with a UiRect.
platform::Template menuSparks(std::string name, Color colour) {
    const platform::Template sparks = content::sparkBurstTemplate(colour);
    return {name, [name, makeSparks = sparks.build](platform::Scene& s) -> GameObject& {
                GameObject& burst = makeSparks(s);
                burst.setName(name);
                burst.add<platform::UiRect>(Vec2{100.0f, 100.0f});
                return burst;
            }};
}

// The menu root's panel 0: darkens the fight behind every menu.
platform::GroupAlpha* buildBackdrop(platform::Scene& scene, GameObject& root) {
    GameObject& backdrop = fullScreen(scene, "menuBackdrop", &root, palette::backdrop);
    return &backdrop.add<platform::GroupAlpha>();
}

// The menu root's panel 1: the card both menus sit on, with the main-menu button they share and the coins for watching
// an advertisement, beside the coin total of either menu.
CardPanel buildResultCard(platform::Scene& scene, GameObject& root, LevelMenuManager* lm) {
    GameObject& result = box(scene, "resultPanel", &root, kCardSize, {0.0f, kCardY});
    content::stylePanel(result);
    auto& resultAlpha = result.add<platform::GroupAlpha>();
    lm->menuControl = &cardButton(scene, "BackToMenu", &result, kMenuButtonWidth, kMenuButtonX, palette::action,
                                  content::Icon::Menu, "MENU", [lm] { lm->BackToMenu(); });
    lm->menuControl->get<platform::Control>()->shortcuts = {platform::Key::Escape};  // the way back
    GameObject& adCoins = box(scene, "ShowRewardedAd", &result, kAdCoinsSize, kAdCoinsAt);
    content::styleButton(adCoins, palette::action);
    adCoins.add<platform::Control>([lm] { lm->ShowRewardedAd(); });
    focusFirst(adCoins);
    GameObject& play =
        icon(scene, "ShowRewardedAdIcon", &adCoins, 56.0f, {-102.0f, 0.0f}, content::Icon::Play, palette::textLight);
    label(scene, "ShowRewardedAdLabel", &adCoins, {130.0f, 70.0f}, {-4.0f, 0.0f},
          "+" + std::to_string(progress::reward::kWatchedAd), 60.0f, palette::gold);
    icon(scene, "ShowRewardedAdCoin", &adCoins, 54.0f, {100.0f, 0.0f}, content::Icon::Coin);
    showVideoReadiness(scene, adCoins, play, palette::action, [lm] { return lm->rewardedAdLoaded(); });
    return {&result, &resultAlpha};
}

// The menu root's panel 2: the defeat menu.
ButtonPanel buildDefeatMenu(platform::Scene& scene, GameObject& root, LevelMenuManager& menu) {
    LevelMenuManager* lm = &menu;
    GameObject& defeat = box(scene, "defeatPanel", &root, kCardSize, {0.0f, kCardY});
    auto& defeatAlpha = defeat.add<platform::GroupAlpha>();
    label(scene, "defeatTitle", &defeat, {1000.0f, 130.0f}, {0.0f, kDefeatTitleY}, "K.O.", 120.0f, palette::danger);
    menu.coinsScoreLose =
        &label(scene, "coinsScoreLose", &defeat, {1000.0f, 190.0f}, {0.0f, kDefeatScoreY}, "SCORE: 0", 80.0f);
    menu.coinsTextLose = &coinRow(scene, "coinsRowLose", "coinsTextLose", &defeat, kDefeatCoinsAt, 76.0f);
    menu.newHighscoreLose = &label(scene, "newHighscoreLose", &defeat, kNewBestSize, kNewBestAt, "NEW HIGHSCORE!",
                                   kButtonFont, palette::gold);
    menu.newHighscoreLose->gameObject().setActive(false);
    focusFirst(cardButton(scene, "RestartLevel", &defeat, kRetryWidth, kRetryX, palette::accent, content::Icon::Restart,
                          "RETRY", [lm] { lm->RestartLevel(); }));
    GameObject& continueButton =
        box(scene, "Continue", &defeat, kContinueSize, {kContinueX, kButtonRowY}, {0.5f, 0.0f});
    content::styleButton(continueButton, palette::success);
    continueButton.add<platform::Control>([lm] { lm->Continue(); });
    platform::TextWidget* continueLabel =
        &label(scene, "ContinueLabel", &continueButton, {340.0f, 70.0f}, {0.0f, 36.0f}, "CONTINUE", 58.0f);
    icon(scene, "ContinuePriceIcon", &continueButton, 54.0f, {-40.0f, -42.0f}, content::Icon::Coin);
    platform::TextWidget* price = &label(scene, "ContinuePrice", &continueButton, {120.0f, 64.0f}, {30.0f, -42.0f},
                                         std::to_string(progress::price::kContinue), 58.0f, palette::gold);
    // Too few coins: the control is greyed, its label muted and the price red.
    continueButton.add<ContinueAffordance>().showAffordable = [button = &continueButton, continueLabel,
                                                               price](bool affordable) {
        content::styleButton(*button, affordable ? palette::success : palette::locked);
        continueLabel->color = affordable ? palette::textLight : palette::textMuted;
        price->color = affordable ? palette::gold : palette::danger;
    };
    return {&defeat, &defeatAlpha, &continueButton};
}

// The menu root's panel 3: the victory menu, with the next control (its label reads "MENU" when it leads there).
ButtonPanel buildVictoryMenu(platform::Scene& scene, GameObject& root, LevelMenuManager& menu) {
    LevelMenuManager* lm = &menu;
    GameObject& victory = box(scene, "victoryPanel", &root, kCardSize, {0.0f, kCardY});
    auto& victoryAlpha = victory.add<platform::GroupAlpha>();
    // Between the stars: a longer line ("CHALLENGE COMPLETE!", "ALL LEVELS COMPLETE!") is drawn a little smaller.
    menu.levelText = &label(scene, "victoryText", &victory, {kVictoryTextWidth, 200.0f}, {0.0f, kVictoryTextY},
                            "LEVEL 1 ZONE 1\nCOMPLETE!", 78.0f, palette::gold);
    menu.levelText->fitWidth = true;
    menu.coinsScoreWin =
        &label(scene, "coinsScoreWin", &victory, {1000.0f, 100.0f}, {0.0f, kVictoryScoreY}, "SCORE: 0", 70.0f);
    menu.coinsTextWin = &coinRow(scene, "coinsRowWin", "coinsTextWin", &victory, {kCoinsX, kVictoryCoinsY}, 76.0f);
    // What the victory added, in green just before the coin of the new balance: "+3 (coin) 43".
    menu.coinsRewardWin = &label(scene, "coinsRewardWin", menu.coinsTextWin->gameObject().parent(), kRewardBox,
                                 {kRewardX, 0.0f}, "+0", kRewardFont, palette::success);
    menu.coinsRewardWin->align = platform::TextAlign::Right;
    GameObject& next = box(scene, "NextLevel", &victory, kNextSize, {kNextX, kButtonRowY}, {0.5f, 0.0f});
    content::styleButton(next, palette::success);
    menu.nextControl = &next.add<platform::Control>([lm] { lm->NextLevel(); });
    focusFirst(next);
    menu.nextLabel = &label(scene, "NextLevelLabel", &next, {320.0f, 90.0f}, {-30.0f, 0.0f}, "NEXT", 64.0f);
    icon(scene, "NextLevelIcon", &next, 76.0f, {150.0f, 0.0f}, content::Icon::Next, palette::textLight);
    icon(scene, "victoryStarLeft", &victory, kStarSize, {-kStarAt.x, kStarAt.y}, content::Icon::Star);
    icon(scene, "victoryStarRight", &victory, kStarSize, kStarAt, content::Icon::Star);
    return {&victory, &victoryAlpha, &next};
}

// The menu root's panel 4: covers everything while the main menu loads.
GameObject& buildLoadingCover(platform::Scene& scene, GameObject& root) {
    GameObject& loading = fullScreen(scene, "loadingCover", &root, palette::ink);
    label(scene, "loadingText", &loading, {900.0f, 120.0f}, {0.0f, 0.0f}, "LOADING...", 90.0f, palette::textMuted);
    return loading;
}

// The menu root's panel 5: how far the zone or round got.
CardPanel buildZonePanel(platform::Scene& scene, GameObject& root, LevelMenuManager& menu) {
    GameObject& zonePanel = box(scene, "zoneProgressPanel", &root, kZonePanelSize, {0.0f, kZonePanelY});
    content::stylePanel(zonePanel);
    auto& zoneAlpha = zonePanel.add<platform::GroupAlpha>();
    GameObject& emblems = box(scene, "zoneEnemies", &zonePanel, {130.0f, 130.0f}, {kEmblemX, 0.0f});
    {
        GameObject& frame = box(scene, "zoneEmblemFrame", &emblems, {136.0f, 136.0f}, {0.0f, 0.0f});
        auto& ring = frame.add<platform::ImageWidget>(palette::panelInner, platform::ImageWidget::Shape::Circle);
        ring.outlineColor = palette::panelEdge;
        ring.outlineWidth = 6.0f;
        const auto emblem = [&](std::string name, content::Icon look) {
            GameObject& made = icon(scene, std::move(name), &emblems, 96.0f, {0.0f, 0.0f}, look);
            made.setActive(false);
            return &made;
        };
        menu.zoneEmblems.frame = &frame;
        menu.zoneEmblems.tokyo = emblem("zoneEmblemTokyo", content::Icon::Tokyo);
        menu.zoneEmblems.moscow = emblem("zoneEmblemMoscow", content::Icon::Moscow);
        menu.zoneEmblems.washington = emblem("zoneEmblemWashington", content::Icon::Washington);
        menu.zoneEmblems.survive = emblem("zoneEmblemSurvive", content::Icon::Survive);
    }
    const auto numberBubble = [&](std::string name, float x) -> platform::TextWidget& {
        GameObject& bubble = box(scene, name + "Bubble", &zonePanel, {104.0f, 104.0f}, {x, kZoneRowY});
        auto& disc = bubble.add<platform::ImageWidget>(palette::action, platform::ImageWidget::Shape::Circle);
        disc.outlineColor = palette::textLight;
        disc.outlineWidth = 5.0f;
        return label(scene, std::move(name), &bubble, {104.0f, 80.0f}, {0.0f, 0.0f}, "", 56.0f);
    };
    menu.zoneTextStart = &numberBubble("zoneTextStart", -kZoneNumberX);
    GameObject& bar = box(scene, "zoneBar", &zonePanel, kZoneBarSize, {0.0f, kZoneRowY});
    auto& barImage = bar.add<platform::ImageWidget>(palette::gold, platform::ImageWidget::Shape::RoundedRect);
    barImage.cornerRadius = kZoneBarSize.y * 0.5f;
    barImage.fillMethod = platform::FillMethod::Horizontal;
    barImage.trackColor = palette::barTrack;
    barImage.outlineColor = palette::panelEdge.withAlpha(160);
    barImage.outlineWidth = 3.0f;
    barImage.setFill(0.0f);
    menu.zoneBar = &barImage;
    menu.zoneTextFinish = &numberBubble("zoneTextFinish", kZoneNumberX);
    // The finish markers sit on the finish number: a ring until the bar completes, then a gold ring with a
    // check; above it the flag of the next zone, or the emblem of the level that the last zone opens.
    GameObject& markers = box(scene, "zoneStatusFinish", &zonePanel, {150.0f, 150.0f}, {kZoneNumberX, kZoneRowY});
    {
        GameObject& open = box(scene, "zoneMarkerOpen", &markers, {128.0f, 128.0f}, {0.0f, 0.0f});
        auto& openRing = open.add<platform::ImageWidget>(Color{0, 0, 0, 0}, platform::ImageWidget::Shape::Circle);
        openRing.outlineColor = palette::textMuted;
        openRing.outlineWidth = 6.0f;
        GameObject& done = box(scene, "zoneMarkerDone", &markers, {128.0f, 128.0f}, {0.0f, 0.0f});
        auto& doneRing = done.add<platform::ImageWidget>(Color{0, 0, 0, 0}, platform::ImageWidget::Shape::Circle);
        doneRing.outlineColor = palette::gold;
        doneRing.outlineWidth = 9.0f;
        icon(scene, "zoneMarkerCheck", &done, 58.0f, {48.0f, -44.0f}, content::Icon::Check, palette::success);
        done.setActive(false);
        GameObject& next = icon(scene, "zoneMarkerNext", &markers, 54.0f, {54.0f, 56.0f}, content::Icon::Flag);
        GameObject& moscow = icon(scene, "zoneMarkerMoscow", &markers, 70.0f, {0.0f, 88.0f}, content::Icon::Moscow);
        moscow.setActive(false);
        GameObject& washington =
            icon(scene, "zoneMarkerWashington", &markers, 70.0f, {0.0f, 88.0f}, content::Icon::Washington);
        washington.setActive(false);
        menu.zoneMarkers = {.open = &open, .done = &done, .next = &next, .moscow = &moscow, .washington = &washington};
    }
    menu.zoneStatusFinish = &markers;
    menu.zoneEnemies = &emblems;
    menu.zoneEnemiesCounter = &label(scene, "zoneEnemiesCounter", &zonePanel, {400.0f, 64.0f}, {0.0f, kZoneCounterY},
                                     "0/0", kZoneCounterFont, palette::textMuted);
    // The completion burst is a menu object, so it shows over the panels rather than under them.
    menu.zoneCompletePoint = menuSparks("zoneCompletePoint", palette::gold);
    return {&zonePanel, &zoneAlpha};
}

// The gift rocks and hops, asking to be opened; when opened it bursts: a squeeze, then it swells and
// vanishes behind its coins.
void addGiftClips(platform::ClipAnimation& giftClips, platform::GroupAlpha* giftAlpha) {
    giftClips.addClip({std::string(menus::levelclip::kGiftAnimation), kGiftWobbleSeconds, true,
                       [giftAlpha](GameObject& box, float t) {
                           giftAlpha->alpha = 1.0f;
                           const float u = t / kGiftWobbleSeconds;
                           const float hop = std::max(0.0f, std::sin(2.0f * platform::kPi * u)) * 26.0f;
                           box.transform().setLocalPosition({0.0f, kGiftBoxY + hop, 0.0f});
                           box.transform().setLocalRotation(7.0f * std::sin(4.0f * platform::kPi * u));
                           const float squash = 1.0f + 0.05f * std::cos(4.0f * platform::kPi * u);
                           box.transform().setLocalScale({squash, 2.0f - squash, 1.0f});
                       }});
    giftClips.addClip({std::string(menus::levelclip::kGiftOpenAnimation), kGiftOpenSeconds, false,
                       [giftAlpha](GameObject& box, float t) {
                           box.transform().setLocalRotation(0.0f);
                           box.transform().setLocalPosition({0.0f, kGiftBoxY, 0.0f});
                           if (t < 0.2f) {
                               const float u = t / 0.2f;
                               box.transform().setLocalScale({1.0f + 0.15f * u, 1.0f - 0.2f * u, 1.0f});
                               giftAlpha->alpha = 1.0f;
                           } else {
                               const float u = clamp01((t - 0.2f) / (kGiftOpenSeconds - 0.2f));
                               const float grow = 1.0f + 0.6f * easeOutCubic(u);
                               box.transform().setLocalScale({grow, grow, 1.0f});
                               giftAlpha->alpha = 1.0f - u;
                           }
                       }});
}

// The menu root's panel 6: the gift offer: a wobbling gift box that opens for an advertisement, or can be turned down.
GameObject& buildGiftPanel(platform::Scene& scene, GameObject& root, LevelMenuManager& menu) {
    LevelMenuManager* lm = &menu;
    GameObject& giftPanel = box(scene, "giftPanel", &root, kGiftPanelSize, {0.0f, kGiftPanelY});
    content::stylePanel(giftPanel);
    label(scene, "giftTitle", &giftPanel, {860.0f, 110.0f}, {0.0f, kGiftTitleY}, "A GIFT FOR YOU!", 92.0f,
          palette::gold);
    menu.giftHint = &label(scene, "giftHint", &giftPanel, {860.0f, 120.0f}, {0.0f, kGiftHintY},
                           "Watch an ad to open it:\n" + std::to_string(progress::reward::kGiftMin) + " to " +
                               std::to_string(progress::reward::kGiftMax) + " coins",
                           kButtonFont, palette::textMuted);
    GameObject& giftBox = box(scene, "gift", &giftPanel, {kGiftBoxSize, kGiftBoxSize}, {0.0f, kGiftBoxY});
    giftBox.add<content::IconVisual>(content::Icon::Gift);
    auto& giftAlpha = giftBox.add<platform::GroupAlpha>();
    auto& giftClips = giftBox.add<platform::ClipAnimation>();
    menu.gift = &giftBox;
    GameObject& giftCoins = box(scene, "coinsGiftText", &giftPanel, {500.0f, 170.0f}, {0.0f, 10.0f});
    giftCoins.add<platform::TextWidget>("+0", 150.0f, palette::gold);
    giftCoins.setActive(false);
    menu.coinsGiftText = &giftCoins;
    // The two controls, together so that they go together while the gift opens.
    GameObject& controls = uiObject(scene, "giftControls", &giftPanel, kGiftPanelSize, {0.5f, 0.5f}, {0.5f, 0.5f}, {});
    menu.giftControls = &controls;
    const auto giftButton = [&](std::string name, float x, Color base, std::function<void()> onClick) {
        GameObject& button = box(scene, name, &controls, {kGiftButtonWidth, kButtonHeight},
                                 {x, kGiftButtonBottom + kButtonHeight * 0.5f}, {0.5f, 0.0f});
        content::styleButton(button, base);
        button.add<platform::Control>(std::move(onClick));
        return &button;
    };
    GameObject* closeGift = giftButton("CloseGiftMenu", -kGiftButtonX, palette::locked, [lm] { lm->CloseGiftMenu(); });
    closeGift->get<platform::Control>()->shortcuts = {platform::Key::Escape};  // the way back
    label(scene, "CloseGiftMenuLabel", closeGift, {340.0f, 80.0f}, {0.0f, 0.0f}, "NO THANKS", kButtonFont);
    GameObject* openGift = giftButton("ShowRewardedAd", kGiftButtonX, palette::success, [lm] { lm->ShowRewardedAd(); });
    focusFirst(*openGift);
    label(scene, "ShowRewardedAdLabel", openGift, {270.0f, 80.0f}, {38.0f, 0.0f}, "OPEN", kButtonFont);
    GameObject& openIcon =
        icon(scene, "ShowRewardedAdIcon", openGift, 64.0f, {-120.0f, 0.0f}, content::Icon::Play, palette::textLight);
    showVideoReadiness(scene, *openGift, openIcon, palette::success, [lm] { return lm->rewardedAdLoaded(); });
    menu.coinsGiftParticle = menuSparks("coinsGiftParticle", palette::coin);
    addGiftClips(giftClips, &giftAlpha);
    return giftPanel;
}

// The menu root's clips: the menus coming in, the inviting pulse, no coins and coins added.
void addMenuClips(platform::ClipAnimation& clips, LevelMenuManager& menu, platform::GroupAlpha* backdropAlpha,
                  const CardPanel& result, const ButtonPanel& defeat, const ButtonPanel& victory,
                  const CardPanel& zone) {
    const std::vector<Slide> cardSlides{{result.panel, {0.0f, kCardY}, result.alpha},
                                        {defeat.panel, {0.0f, kCardY}, defeat.alpha},
                                        {victory.panel, {0.0f, kCardY}, victory.alpha}};
    const Slide zoneSlide{zone.panel, {0.0f, kZonePanelY}, zone.alpha};
    GameObject* pulsing[] = {defeat.button, victory.button};
    const auto restButtons = [pulsing] {
        for (GameObject* b : pulsing) b->transform().setLocalScale({1.0f, 1.0f, 1.0f});
    };
    GameObject* coinsLose = &menu.coinsTextLose->gameObject();
    platform::TextWidget* coinsLoseText = menu.coinsTextLose;
    const Vec3 coinsLoseRest = coinsLose->transform().localPosition();
    const auto restCoins = [coinsLose, coinsLoseText, coinsLoseRest] {
        coinsLose->transform().setLocalPosition(coinsLoseRest);
        coinsLose->transform().setLocalScale({1.0f, 1.0f, 1.0f});
        coinsLoseText->color = palette::gold;
    };

    // The menu comes in: the fight darkens, the card rises into place with a small bounce and the zone bar
    // drops in from the top.
    clips.addClip({kLevelMenuIn, kMenuInSeconds, false,
                   [backdropAlpha, cardSlides, zoneSlide, restButtons, restCoins](GameObject&, float t) {
                       restButtons();
                       restCoins();
                       backdropAlpha->alpha = clamp01(t / 0.25f);
                       const float u = clamp01(t / 0.45f);
                       const float rise = 1.0f - easeOutBack(u);
                       const float grow = 0.88f + 0.12f * easeOutCubic(u);
                       for (const Slide& s : cardSlides) {
                           s.object->transform().setLocalPosition({s.rest.x, s.rest.y - 320.0f * rise, 0.0f});
                           s.object->transform().setLocalScale({grow, grow, 1.0f});
                           s.alpha->alpha = clamp01(t / 0.2f);
                       }
                       const float v = clamp01((t - 0.1f) / 0.45f);
                       zoneSlide.object->transform().setLocalPosition(
                           {zoneSlide.rest.x, zoneSlide.rest.y + 220.0f * (1.0f - easeOutBack(v)), 0.0f});
                       zoneSlide.alpha->alpha = clamp01(v * 2.0f);
                   }});
    // The continue and next buttons breathe a few times to invite a press, and end at rest (full breaths).
    clips.addClip({std::string(menus::levelclip::kContinueButtonAnimation), kPulses * kPulseSeconds, false,
                   [pulsing](GameObject&, float t) {
                       const float s =
                           t >= kPulses * kPulseSeconds
                               ? 1.0f
                               : 1.0f + 0.07f * (0.5f - 0.5f * std::cos(2.0f * platform::kPi * t / kPulseSeconds));
                       for (GameObject* b : pulsing) b->transform().setLocalScale({s, s, 1.0f});
                   }});
    // Not enough coins: the coin total flashes red and shakes.
    clips.addClip({std::string(menus::levelclip::kLevelMenuNoCoins), kNoCoinsSeconds, false,
                   [restButtons, coinsLose, coinsLoseText, coinsLoseRest](GameObject&, float t) {
                       restButtons();
                       const float u = clamp01(t / kNoCoinsSeconds);
                       const float shake = 22.0f * std::sin(t * 55.0f) * (1.0f - u);
                       coinsLose->transform().setLocalPosition({coinsLoseRest.x + shake, coinsLoseRest.y, 0.0f});
                       coinsLoseText->color = mix(palette::danger, palette::gold, u * u);
                   }});
    // Coins added: the coin total pops in bright gold.
    clips.addClip({std::string(menus::levelclip::kLevelMenuAddCoins), kAddCoinsSeconds, false,
                   [restButtons, coinsLose, coinsLoseText](GameObject&, float t) {
                       restButtons();
                       const float u = clamp01(t / kAddCoinsSeconds);
                       const float s = 1.0f + 0.45f * std::sin(platform::kPi * u);
                       coinsLose->transform().setLocalScale({s, s, 1.0f});
                       coinsLoseText->color = mix(palette::textLight, palette::gold, u);
                   }});
    clips.setDefaultClip(kLevelMenuIn);
}

}  // namespace

void buildMenus(FightSceneBuild& build) {
    platform::Scene& scene = build.scene;
    const content::SoundBank& sounds = content::soundBank();

    GameObject& root = scene.createObject("menuRoot");
    root.add<platform::UiRect>(platform::UiRect::stretched());
    auto& menu = root.add<LevelMenuManager>();
    root.add<platform::SoundPlayer>();
    auto& clips = root.add<platform::ClipAnimation>();
    menu.clickSound = sounds.click;
    menu.errorSound = sounds.error;
    menu.coinsSound = sounds.coins;
    menu.winSound = sounds.win;
    menu.loseSound = sounds.lose;
    menu.rewardedAdUnitId = std::string(adunits::kFightRewarded);
    menu.interstitialAdUnitId = std::string(adunits::kFightInterstitial);
    build.levelMenu = &menu;

    // The panels, children of the root (drawn in this order), handed to the level menu manager by name.
    platform::GroupAlpha* backdropAlpha = buildBackdrop(scene, root);
    const CardPanel result = buildResultCard(scene, root, &menu);
    const ButtonPanel defeat = buildDefeatMenu(scene, root, menu);
    const ButtonPanel victory = buildVictoryMenu(scene, root, menu);
    GameObject& loading = buildLoadingCover(scene, root);
    const CardPanel zone = buildZonePanel(scene, root, menu);
    GameObject& giftPanel = buildGiftPanel(scene, root, menu);
    menu.panels = {.backdrop = &backdropAlpha->gameObject(),
                   .result = result.panel,
                   .defeat = defeat.panel,
                   .victory = victory.panel,
                   .loading = &loading,
                   .zone = zone.panel,
                   .gift = &giftPanel};
    // 7: why a tap did nothing, beside the coin total.
    menu.notice =
        &menuNotice(scene, "menuNotice", &root, kNoticeSize, {0.5f, 0.5f}, {kNoticeX, kCardY + kDefeatCoinsAt.y}, 2);
    menu.notice->makesWay = &menu.newHighscoreLose->gameObject();  // survive's "NEW HIGHSCORE!" stands there

    // Keyboard and pad: the arrows move between the menus' controls, the focus starting where each menu says
    // (retry, next, the advertisement's coins, the gift's opening); Escape / B is the way back (the main-menu
    // control and the gift's "NO THANKS" take it as they are made).
    makeFocusable(root);

    for (GameObject* panel : root.children()) panel->setActive(false);

    addMenuClips(clips, menu, backdropAlpha, result, defeat, victory, zone);
}

}  // namespace scenes::level100
