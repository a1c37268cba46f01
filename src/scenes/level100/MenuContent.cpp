// The fight scene's level-end menus: the menu root with its level menu manager, sound player and clips,
// and its seven panels (backdrop, result card, defeat and victory content, loading cover, zone progress
// and gift), laid out for a phone held sideways: big buttons along the bottom of one card, the zone bar
// above it.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "content/BloodBurst.h"
#include "content/SoundBank.h"
#include "content/UiArt.h"
#include "menus/level/LevelMenuManager.h"
#include "platform/Animation.h"
#include "platform/Engine.h"
#include "platform/SoundPlayer.h"
#include "platform/Widgets.h"
#include "progress/Prices.h"
#include "scenes/AdUnits.h"
#include "scenes/UiBuilding.h"
#include "scenes/level100/FightSceneBuild.h"

namespace scenes::level100 {

namespace {

using platform::Color;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;
namespace palette = content::palette;

// Layout, UI reference units (1080 tall), relative to the screen's centre.
constexpr Vec2 kCardSize{1180.0f, 610.0f};
constexpr float kCardY = -125.0f;
constexpr Vec2 kZonePanelSize{1180.0f, 210.0f};
constexpr float kZonePanelY = 305.0f;
constexpr float kButtonHeight = 150.0f;
constexpr float kButtonRowY = 110.0f;  // button centres above the card's bottom edge

// Clip timings, seconds of game time.
constexpr float kMenuInSeconds = 0.55f;
constexpr float kPulseSeconds = 0.9f;
constexpr float kNoCoinsSeconds = 0.5f;
constexpr float kAddCoinsSeconds = 0.6f;
constexpr float kGiftWobbleSeconds = 1.2f;
constexpr float kGiftOpenSeconds = 0.7f;


// Centred on its parent's `anchor` point, moved by `position`.
GameObject& uiObject(platform::Scene& scene, std::string name, GameObject* parent, Vec2 size, Vec2 position,
                     Vec2 anchor = {0.5f, 0.5f}) {
    return scenes::uiObject(scene, std::move(name), parent, size, anchor, {0.5f, 0.5f}, position);
}

platform::TextWidget& textObject(platform::Scene& scene, std::string name, GameObject* parent, Vec2 size, Vec2 position,
                                 std::string text, float fontSize, Color color = palette::textLight) {
    GameObject& object = uiObject(scene, std::move(name), parent, size, position);
    return object.add<platform::TextWidget>(std::move(text), fontSize, color);
}

GameObject& iconObject(platform::Scene& scene, std::string name, GameObject* parent, float size, Vec2 position,
                       content::Icon icon) {
    GameObject& object = uiObject(scene, std::move(name), parent, {size, size}, position);
    object.add<content::IconVisual>(icon);
    return object;
}

GameObject& iconObject(platform::Scene& scene, std::string name, GameObject* parent, float size, Vec2 position,
                       content::Icon icon, Color color) {
    GameObject& object = uiObject(scene, std::move(name), parent, {size, size}, position);
    object.add<content::IconVisual>(icon, color);
    return object;
}

// A big button along the bottom of the card: an icon on the left of its label.
GameObject& cardButton(platform::Scene& scene, std::string name, GameObject* parent, float width, float x, Color base,
                       content::Icon icon, std::string label, std::function<void()> onClick) {
    GameObject& button = uiObject(scene, name, parent, {width, kButtonHeight}, {x, kButtonRowY}, {0.5f, 0.0f});
    content::styleButton(button, base);
    button.add<platform::Control>(std::move(onClick));
    textObject(scene, name + "Label", &button, {width - 110.0f, 80.0f}, {38.0f, 0.0f}, std::move(label), 54.0f);
    iconObject(scene, name + "Icon", &button, 70.0f, {-width * 0.5f + 58.0f, 0.0f}, icon, palette::textLight);
    return button;
}

// An icon and a number side by side: the coin totals.
platform::TextWidget& coinRow(platform::Scene& scene, std::string rowName, std::string textName, GameObject* parent,
                              Vec2 position, float fontSize) {
    GameObject& row = uiObject(scene, std::move(rowName), parent, {360.0f, fontSize * 1.2f}, position);
    iconObject(scene, row.name() + "Icon", &row, fontSize, {-70.0f, 0.0f}, content::Icon::Coin);
    return textObject(scene, std::move(textName), &row, {220.0f, fontSize * 1.2f}, {50.0f, 0.0f}, "0", fontSize,
                      palette::gold);
}

// A full-screen rectangle, oversized so that no aspect ratio shows its edges.
GameObject& fullScreen(platform::Scene& scene, std::string name, GameObject* parent, Color color) {
    GameObject& object = uiObject(scene, std::move(name), parent, {6000.0f, 1400.0f}, {0.0f, 0.0f});
    object.add<platform::ImageWidget>(color, platform::ImageWidget::Shape::Rect);
    return object;
}

struct Slide {
    GameObject* object;
    Vec2 rest;
    platform::GroupAlpha* alpha;
};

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
    LevelMenuManager* lm = &menu;

    // 0: darkens the fight behind every menu.
    GameObject& backdrop = fullScreen(scene, "menuBackdrop", &root, palette::backdrop);
    platform::GroupAlpha* backdropAlpha = &backdrop.add<platform::GroupAlpha>();

    // 1: the card both menus sit on, with the main-menu button they share.
    GameObject& result = uiObject(scene, "resultPanel", &root, kCardSize, {0.0f, kCardY});
    content::stylePanel(result);
    auto& resultAlpha = result.add<platform::GroupAlpha>();
    cardButton(scene, "BackToMenu", &result, 300.0f, -390.0f, palette::action, content::Icon::Menu, "MENU",
               [lm] { lm->BackToMenu(); });
    // Coins for watching an advertisement, beside the coin total of either menu.
    GameObject& adCoins = uiObject(scene, "ShowRewardedAd", &result, {280.0f, 100.0f}, {410.0f, -18.0f});
    content::styleButton(adCoins, palette::action);
    adCoins.add<platform::Control>([lm] { lm->ShowRewardedAd(); });
    iconObject(scene, "ShowRewardedAdIcon", &adCoins, 56.0f, {-92.0f, 0.0f}, content::Icon::Play, palette::textLight);
    textObject(scene, "ShowRewardedAdLabel", &adCoins, {110.0f, 70.0f}, {8.0f, 0.0f}, "+10", 54.0f, palette::gold);
    iconObject(scene, "ShowRewardedAdCoin", &adCoins, 52.0f, {92.0f, 0.0f}, content::Icon::Coin);

    // 2: the defeat menu.
    GameObject& defeat = uiObject(scene, "defeatPanel", &root, kCardSize, {0.0f, kCardY});
    auto& defeatAlpha = defeat.add<platform::GroupAlpha>();
    textObject(scene, "defeatTitle", &defeat, {1000.0f, 130.0f}, {0.0f, 205.0f}, "K.O.", 120.0f, palette::danger);
    menu.coinsScoreLose = &textObject(scene, "coinsScoreLose", &defeat, {1000.0f, 190.0f}, {0.0f, 70.0f}, "SCORE: 0", 80.0f);
    menu.coinsTextLose = &coinRow(scene, "coinsRowLose", "coinsTextLose", &defeat, {0.0f, -65.0f}, 76.0f);
    cardButton(scene, "RestartLevel", &defeat, 320.0f, -30.0f, palette::accent, content::Icon::Restart, "RETRY",
               [lm] { lm->RestartLevel(); });
    GameObject& continueButton = uiObject(scene, "Continue", &defeat, {360.0f, kButtonHeight + 20.0f},
                                          {370.0f, kButtonRowY + 10.0f}, {0.5f, 0.0f});
    content::styleButton(continueButton, palette::success);
    continueButton.add<platform::Control>([lm] { lm->Continue(); });
    textObject(scene, "ContinueLabel", &continueButton, {330.0f, 70.0f}, {0.0f, 34.0f}, "CONTINUE", 54.0f);
    iconObject(scene, "ContinuePriceIcon", &continueButton, 50.0f, {-34.0f, -40.0f}, content::Icon::Coin);
    textObject(scene, "ContinuePrice", &continueButton, {110.0f, 60.0f}, {28.0f, -40.0f},
               std::to_string(progress::price::kContinue), 50.0f, palette::gold);

    // 3: the victory menu. Child 3 is the next control, its child 0 the label.
    GameObject& victory = uiObject(scene, "victoryPanel", &root, kCardSize, {0.0f, kCardY});
    auto& victoryAlpha = victory.add<platform::GroupAlpha>();
    menu.levelText = &textObject(scene, "victoryText", &victory, {1060.0f, 200.0f}, {0.0f, 170.0f},
                                 "LEVEL 1 ZONE 1\nCOMPLETE!", 78.0f, palette::gold);
    menu.coinsScoreWin = &textObject(scene, "coinsScoreWin", &victory, {1000.0f, 100.0f}, {0.0f, 30.0f}, "SCORE: 0", 70.0f);
    menu.coinsTextWin = &coinRow(scene, "coinsRowWin", "coinsTextWin", &victory, {0.0f, -70.0f}, 76.0f);
    GameObject& next = uiObject(scene, "NextLevel", &victory, {440.0f, kButtonHeight + 20.0f}, {300.0f, kButtonRowY + 10.0f},
                                {0.5f, 0.0f});
    content::styleButton(next, palette::success);
    next.add<platform::Control>([lm] { lm->NextLevel(); });
    textObject(scene, "NextLevelLabel", &next, {320.0f, 90.0f}, {-30.0f, 0.0f}, "NEXT", 64.0f);
    iconObject(scene, "NextLevelIcon", &next, 76.0f, {150.0f, 0.0f}, content::Icon::Next, palette::textLight);
    iconObject(scene, "victoryStarLeft", &victory, 110.0f, {-500.0f, 215.0f}, content::Icon::Star);
    iconObject(scene, "victoryStarRight", &victory, 110.0f, {500.0f, 215.0f}, content::Icon::Star);

    // 4: covers everything while the main menu loads.
    GameObject& loading = fullScreen(scene, "loadingCover", &root, palette::ink);
    textObject(scene, "loadingText", &loading, {900.0f, 120.0f}, {0.0f, 0.0f}, "LOADING...", 90.0f, palette::textMuted);

    // 5: how far the zone or round got.
    GameObject& zonePanel = uiObject(scene, "zoneProgressPanel", &root, kZonePanelSize, {0.0f, kZonePanelY});
    content::stylePanel(zonePanel);
    auto& zoneAlpha = zonePanel.add<platform::GroupAlpha>();
    GameObject& emblems = uiObject(scene, "zoneEnemies", &zonePanel, {130.0f, 130.0f}, {-500.0f, 0.0f});
    {
        GameObject& frame = uiObject(scene, "zoneEmblemFrame", &emblems, {136.0f, 136.0f}, {0.0f, 0.0f});
        auto& ring = frame.add<platform::ImageWidget>(palette::panelInner, platform::ImageWidget::Shape::Circle);
        ring.outlineColor = palette::panelEdge;
        ring.outlineWidth = 6.0f;
        iconObject(scene, "zoneEmblemTokyo", &emblems, 96.0f, {0.0f, 0.0f}, content::Icon::Tokyo).setActive(false);
        iconObject(scene, "zoneEmblemMoscow", &emblems, 96.0f, {0.0f, 0.0f}, content::Icon::Moscow).setActive(false);
        iconObject(scene, "zoneEmblemWashington", &emblems, 96.0f, {0.0f, 0.0f}, content::Icon::Washington)
            .setActive(false);
        iconObject(scene, "zoneEmblemSurvive", &emblems, 96.0f, {0.0f, 0.0f}, content::Icon::Survive).setActive(false);
    }
    const auto numberBubble = [&](std::string name, float x) -> platform::TextWidget& {
        GameObject& bubble = uiObject(scene, name + "Bubble", &zonePanel, {104.0f, 104.0f}, {x, 14.0f});
        auto& disc = bubble.add<platform::ImageWidget>(palette::action, platform::ImageWidget::Shape::Circle);
        disc.outlineColor = palette::textLight;
        disc.outlineWidth = 5.0f;
        return textObject(scene, std::move(name), &bubble, {104.0f, 80.0f}, {0.0f, 0.0f}, "", 56.0f);
    };
    menu.zoneTextStart = &numberBubble("zoneTextStart", -360.0f);
    GameObject& bar = uiObject(scene, "zoneBar", &zonePanel, {560.0f, 44.0f}, {0.0f, 14.0f});
    auto& barImage = bar.add<platform::ImageWidget>(palette::gold, platform::ImageWidget::Shape::RoundedRect);
    barImage.cornerRadius = 22.0f;
    barImage.fillMethod = platform::FillMethod::Horizontal;
    barImage.trackColor = palette::barTrack;
    barImage.outlineColor = palette::panelEdge.withAlpha(160);
    barImage.outlineWidth = 3.0f;
    barImage.setFill(0.0f);
    menu.zoneBar = &barImage;
    menu.zoneTextFinish = &numberBubble("zoneTextFinish", 360.0f);
    // The finish markers sit on the finish number: a ring until the bar completes, then a gold ring with a
    // check; above it the flag of the next zone, or the emblem of the level that the last zone opens.
    GameObject& markers = uiObject(scene, "zoneStatusFinish", &zonePanel, {150.0f, 150.0f}, {360.0f, 14.0f});
    {
        GameObject& open = uiObject(scene, "zoneMarkerOpen", &markers, {128.0f, 128.0f}, {0.0f, 0.0f});
        auto& openRing = open.add<platform::ImageWidget>(Color{0, 0, 0, 0}, platform::ImageWidget::Shape::Circle);
        openRing.outlineColor = palette::textMuted;
        openRing.outlineWidth = 6.0f;
        GameObject& done = uiObject(scene, "zoneMarkerDone", &markers, {128.0f, 128.0f}, {0.0f, 0.0f});
        auto& doneRing = done.add<platform::ImageWidget>(Color{0, 0, 0, 0}, platform::ImageWidget::Shape::Circle);
        doneRing.outlineColor = palette::gold;
        doneRing.outlineWidth = 9.0f;
        iconObject(scene, "zoneMarkerCheck", &done, 58.0f, {48.0f, -44.0f}, content::Icon::Check, palette::success);
        done.setActive(false);
        iconObject(scene, "zoneMarkerNext", &markers, 54.0f, {54.0f, 56.0f}, content::Icon::Flag);
        iconObject(scene, "zoneMarkerMoscow", &markers, 70.0f, {0.0f, 88.0f}, content::Icon::Moscow).setActive(false);
        iconObject(scene, "zoneMarkerWashington", &markers, 70.0f, {0.0f, 88.0f}, content::Icon::Washington)
            .setActive(false);
    }
    menu.zoneStatusFinish = &markers;
    menu.zoneEnemies = &emblems;
    menu.zoneEnemiesCounter =
        &textObject(scene, "zoneEnemiesCounter", &zonePanel, {400.0f, 56.0f}, {0.0f, -54.0f}, "0/0", 46.0f, palette::textMuted);
    {
        // The completion burst is a menu object, so it shows over the panels rather than under them.
        const platform::Template sparks = content::sparkBurstTemplate(palette::gold);
        menu.zoneCompletePoint = {"zoneCompletePoint", [makeSparks = sparks.build](platform::Scene& s) -> GameObject& {
                                      GameObject& burst = makeSparks(s);
                                      burst.setName("zoneCompletePoint");
                                      burst.add<platform::UiRect>(Vec2{100.0f, 100.0f});
                                      return burst;
                                  }};
    }

    // 6: the gift offer: a wobbling gift box that opens for an advertisement, or can be turned down.
    GameObject& giftPanel = uiObject(scene, "giftPanel", &root, {940.0f, 700.0f}, {0.0f, -40.0f});
    content::stylePanel(giftPanel);
    textObject(scene, "giftTitle", &giftPanel, {860.0f, 110.0f}, {0.0f, 255.0f}, "A GIFT FOR YOU!", 92.0f, palette::gold);
    textObject(scene, "giftHint", &giftPanel, {860.0f, 60.0f}, {0.0f, 175.0f}, "Watch an ad to open it: 20 to 30 coins",
               44.0f, palette::textMuted);
    GameObject& giftBox = uiObject(scene, "gift", &giftPanel, {300.0f, 300.0f}, {0.0f, -10.0f});
    giftBox.add<content::IconVisual>(content::Icon::Gift);
    auto& giftAlpha = giftBox.add<platform::GroupAlpha>();
    auto& giftClips = giftBox.add<platform::ClipAnimation>();
    menu.gift = &giftBox;
    GameObject& giftCoins = uiObject(scene, "coinsGiftText", &giftPanel, {500.0f, 170.0f}, {0.0f, 10.0f});
    giftCoins.add<platform::TextWidget>("+0", 150.0f, palette::gold);
    giftCoins.setActive(false);
    menu.coinsGiftText = &giftCoins;
    const auto giftButton = [&](std::string name, float x, Color base, std::function<void()> onClick) {
        GameObject& button = uiObject(scene, name, &giftPanel, {380.0f, kButtonHeight}, {x, 60.0f + kButtonHeight * 0.5f},
                                      {0.5f, 0.0f});
        content::styleButton(button, base);
        button.add<platform::Control>(std::move(onClick));
        return &button;
    };
    GameObject* closeGift = giftButton("CloseGiftMenu", -215.0f, palette::locked, [lm] { lm->CloseGiftMenu(); });
    textObject(scene, "CloseGiftMenuLabel", closeGift, {340.0f, 80.0f}, {0.0f, 0.0f}, "NO THANKS", 50.0f);
    GameObject* openGift = giftButton("ShowRewardedAd", 215.0f, palette::success, [lm] { lm->ShowRewardedAd(); });
    textObject(scene, "ShowRewardedAdLabel", openGift, {270.0f, 80.0f}, {38.0f, 0.0f}, "OPEN", 54.0f);
    iconObject(scene, "ShowRewardedAdIcon", openGift, 64.0f, {-120.0f, 0.0f}, content::Icon::Play, palette::textLight);
    {
        const platform::Template coinSparks = content::sparkBurstTemplate(palette::coin);
        menu.coinsGiftParticle = {"coinsGiftParticle", [makeSparks = coinSparks.build](platform::Scene& s) -> GameObject& {
                                      GameObject& burst = makeSparks(s);
                                      burst.setName("coinsGiftParticle");
                                      burst.add<platform::UiRect>(Vec2{100.0f, 100.0f});
                                      return burst;
                                  }};
    }
    // The gift rocks and hops, asking to be opened.
    giftClips.addClip({"GiftAnimation", kGiftWobbleSeconds, true, [giftAlpha = &giftAlpha](GameObject& box, float t) {
                           giftAlpha->alpha = 1.0f;
                           const float u = t / kGiftWobbleSeconds;
                           const float hop = std::max(0.0f, std::sin(2.0f * platform::kPi * u)) * 26.0f;
                           box.transform().setLocalPosition({0.0f, -10.0f + hop, 0.0f});
                           box.transform().setLocalRotation(7.0f * std::sin(4.0f * platform::kPi * u));
                           const float squash = 1.0f + 0.05f * std::cos(4.0f * platform::kPi * u);
                           box.transform().setLocalScale({squash, 2.0f - squash, 1.0f});
                       }});
    // It bursts open: a squeeze, then it swells and vanishes behind its coins.
    giftClips.addClip({"GiftOpenAnimation", kGiftOpenSeconds, false, [giftAlpha = &giftAlpha](GameObject& box, float t) {
                           box.transform().setLocalRotation(0.0f);
                           box.transform().setLocalPosition({0.0f, -10.0f, 0.0f});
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

    for (GameObject* panel : root.children()) panel->setActive(false);

    // ---- The menu root's clips ----
    const std::vector<Slide> cardSlides{{&result, {0.0f, kCardY}, &resultAlpha},
                                        {&defeat, {0.0f, kCardY}, &defeatAlpha},
                                        {&victory, {0.0f, kCardY}, &victoryAlpha}};
    const Slide zoneSlide{&zonePanel, {0.0f, kZonePanelY}, &zoneAlpha};
    GameObject* pulsing[] = {&continueButton, &next};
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
    clips.addClip({"LevelMenuIn", kMenuInSeconds, false,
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
    // The continue and next buttons breathe to invite a press.
    clips.addClip({"ContinueButtonAnimation", kPulseSeconds, true, [pulsing](GameObject&, float t) {
                       const float s = 1.0f + 0.07f * (0.5f - 0.5f * std::cos(2.0f * platform::kPi * t / kPulseSeconds));
                       for (GameObject* b : pulsing) b->transform().setLocalScale({s, s, 1.0f});
                   }});
    // Not enough coins: the coin total flashes red and shakes.
    clips.addClip({"LevelMenuNoCoins", kNoCoinsSeconds, false,
                   [restButtons, coinsLose, coinsLoseText, coinsLoseRest](GameObject&, float t) {
                       restButtons();
                       const float u = clamp01(t / kNoCoinsSeconds);
                       const float shake = 22.0f * std::sin(t * 55.0f) * (1.0f - u);
                       coinsLose->transform().setLocalPosition({coinsLoseRest.x + shake, coinsLoseRest.y, 0.0f});
                       coinsLoseText->color = mix(palette::danger, palette::gold, u * u);
                   }});
    // Coins added: the coin total pops in bright gold.
    clips.addClip({"LevelMenuAddCoins", kAddCoinsSeconds, false,
                   [restButtons, coinsLose, coinsLoseText](GameObject&, float t) {
                       restButtons();
                       const float u = clamp01(t / kAddCoinsSeconds);
                       const float s = 1.0f + 0.45f * std::sin(platform::kPi * u);
                       coinsLose->transform().setLocalScale({s, s, 1.0f});
                       coinsLoseText->color = mix(palette::textLight, palette::gold, u);
                   }});
    clips.setDefaultClip("LevelMenuIn");
}

}  // namespace scenes::level100
