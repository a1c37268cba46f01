// The fight's on-screen displays: score, coins, the enemy counter with its emblems, the ultimate meter, the
// big level text, the score keeper that drives them, and under them all the slow-motion cue.

#include <algorithm>
#include <cmath>
#include <string>

#include "content/SoundBank.h"
#include "content/UiArt.h"
#include "content/Vignette.h"
#include "match/Fight.h"
#include "match/ScoreManager.h"
#include "match/Spawner.h"
#include "platform/core/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/SoundPlayer.h"
#include "platform/core/Widgets.h"
#include "presentation/SlowMotionCue.h"
#include "progress/PlayerOptions.h"
#include "scenes/level100/FightSceneBuild.h"
#include "scenes/shared/UiBuilding.h"

using match::ScoreManager;
using presentation::SlowMotionCue;

namespace scenes::level100 {

namespace {

using platform::Color;
using platform::GameObject;
using platform::Vec2;
namespace palette = content::palette;

// ---- Layout, UI reference units (the screen is 1080 tall) ----
// Texts read at arm's length on a 6-inch phone: its 1080 units are about 64 mm, so a text of 64 units has
// capitals about 2.8 mm tall, 16 minutes of arc at 60 cm, the smallest size reading guides give for text
// read at a glance. The score, the coins and the counter are no smaller.
constexpr float kMargin = kHudMargin;
// Score at the top left: one line in story mode, two in survive mode, above the health bar (whose centre
// is kHealthTop below the top). As wide as the screen leaves beside the counter (its half less kScoreBeside);
// a longer line is drawn smaller.
constexpr float kScoreFont = kHudTextSize;
constexpr float kScoreBeside = kHudMargin + 180.0f + 24.0f;  // the margin, half the counter, a gap
constexpr Vec2 kScoreSize{kScoreBeside, 2.0f * kScoreFont};
constexpr float kScoreTop = 18.0f;
// The enemy counter at the top centre: a dark plate with the emblem on its left and "struck/quota".
constexpr Vec2 kCounterSize{360.0f, 96.0f};
constexpr float kCounterTop = 20.0f;
// Coins at the top right, beside the pause control, on a plate like the counter's (the cream monument and the
// snow would swallow bare gold): the coin icon, then the number, which a five-digit purse draws a little smaller.
// Between the counter and the pause control on a 4:3 screen, with room for the plate's pop at its peak.
constexpr Vec2 kCoinsSize{270.0f, kCounterSize.y};
constexpr float kCoinsFont = kHudTextSize;
constexpr float kCoinIconSize = 68.0f;
constexpr float kCoinsTextLeft = 96.0f;     // from the plate's left edge, past the icon
constexpr float kCoinsTextRight = 20.0f;    // from its right edge
constexpr float kCoinsBesidePause = 24.0f;  // between the plate and the pause control
constexpr float kCoinsPopScale = 0.15f;     // the whole plate grows: gentler than a bare text's pop
constexpr float kCounterFont = kHudTextSize;
constexpr float kEmblemSize = 72.0f;
// The ultimate meter at the bottom centre, between the two power controls it grants.
constexpr Vec2 kUltimateSize{560.0f, 44.0f};
constexpr float kUltimateBottom = 60.0f;
constexpr float kUltimateIconSize = 64.0f;
// The big level text, above the fighter's head.
constexpr Vec2 kLevelTextSize{1500.0f, 260.0f};
constexpr float kLevelTextY = 170.0f;
constexpr float kLevelTextFont = 100.0f;

// The meter's fill when the fight starts: the level it is reset to, so nine points always fill it.
constexpr float kUltimateFillAtLoad = 0.1f;

// ---- Clip timings, seconds of game time ----
constexpr float kPopSeconds = 0.35f;
constexpr float kPopScale = 0.3f;  // how much a pop grows at its peak
constexpr float kGlowSeconds = 0.7f;
constexpr float kLevelTextInSeconds = 0.6f;
constexpr float kLevelTextFadeSeconds = 0.25f;
constexpr float kLevelTextStartScale = 1.8f;

// The slow-motion cue: a cool blue, deepest at the screen's top and bottom edges.
constexpr Color kSlowMotionEdge{16, 44, 120, 215};
constexpr Color kSlowMotionCentre{40, 100, 200, 0};

void setScale(GameObject& object, float s) { object.transform().setLocalScale({s, s, 1.0f}); }

GameObject& icon(platform::Scene& scene, std::string name, GameObject* parent, float size, Vec2 anchor, Vec2 pivot,
                 Vec2 position, content::Icon look) {
    GameObject& object = uiObject(scene, std::move(name), parent, {size, size}, anchor, pivot, position);
    object.add<content::IconVisual>(look);
    return object;
}

// A quick grow and settle: the score and coin texts when they change in a way worth noticing. The clip lives
// on the text; `grown` is what grows (the text itself, or the plate it stands on).
void addPop(GameObject& object, GameObject& grown, float scale) {
    auto& clips = object.add<platform::ClipAnimation>();
    GameObject* growing = &grown;
    clips.addClip({"pop", kPopSeconds, false, [growing, scale](GameObject&, float t) {
                       const float u = clamp01(t / kPopSeconds);
                       setScale(*growing, 1.0f + scale * std::sin(u * platform::kPi));
                   }});
}

// A dark rounded plate with the gold edge, on the object given.
void addPlate(GameObject& object, Vec2 size) {
    auto& plate = object.add<platform::ImageWidget>(palette::panel, platform::ImageWidget::Shape::RoundedRect);
    plate.cornerRadius = size.y * 0.5f;
    plate.outlineColor = palette::panelEdge;
    plate.outlineWidth = 4.0f;
}

platform::TextWidget& buildScore(platform::Scene& scene, GameObject& hud) {
    GameObject& object =
        uiObject(scene, "scoreDisplay", &hud, kScoreSize, {0.0f, 1.0f}, {0.0f, 1.0f}, {kMargin, -kScoreTop});
    object.get<platform::UiRect>()->widthShare = 0.5f;
    auto& text = object.add<platform::TextWidget>("SCORE: 0", kScoreFont, palette::textLight);
    text.align = platform::TextAlign::Left;
    text.fitWidth = true;
    addPop(object, object, kPopScale);
    return text;
}

// The plate, centred on its place (so that its pop grows evenly toward the counter and the pause control),
// with the coin and the number on it.
platform::TextWidget& buildCoins(platform::Scene& scene, GameObject& hud) {
    const Vec2 centre{-kMargin - kPauseButtonSize - kCoinsBesidePause - 0.5f * kCoinsSize.x,
                      -kCounterTop - 0.5f * kCoinsSize.y};
    GameObject& plate = uiObject(scene, "coinsPlate", &hud, kCoinsSize, {1.0f, 1.0f}, {0.5f, 0.5f}, centre);
    addPlate(plate, kCoinsSize);
    icon(scene, "coinsIcon", &plate, kCoinIconSize, {0.0f, 0.5f}, {0.5f, 0.5f}, {kCoinsSize.y * 0.5f + 4.0f, 0.0f},
         content::Icon::Coin);
    GameObject& object =
        uiObject(scene, "coinsDisplay", &plate, {kCoinsSize.x - kCoinsTextLeft - kCoinsTextRight, kCoinsSize.y},
                 {1.0f, 0.5f}, {1.0f, 0.5f}, {-kCoinsTextRight, 0.0f});
    auto& text = object.add<platform::TextWidget>("0", kCoinsFont, palette::gold);
    text.fitWidth = true;  // a purse of 10000 coins and more
    addPop(object, plate, kCoinsPopScale);
    return text;
}

struct Counter {
    GameObject* group = nullptr;
    platform::TextWidget* text = nullptr;
    GameObject* levelEmblems[3] = {nullptr, nullptr, nullptr};  ///< Tokyo, Moscow, Washington
    GameObject* surviveEmblem = nullptr;
};

// The plate (it carries the text) and the emblems of Tokyo, Moscow, Washington and survive, of which the
// spawner shows one.
Counter buildCounter(platform::Scene& scene, GameObject& hud) {
    GameObject& group =
        uiObject(scene, "enemiesCounterGroup", &hud, kCounterSize, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -kCounterTop});
    GameObject& frame = uiObject(scene, "counterFrame", &group, kCounterSize, {0.5f, 0.5f}, {0.5f, 0.5f}, {});
    addPlate(frame, kCounterSize);

    const Vec2 emblemAt{kCounterSize.y * 0.5f + 4.0f, 0.0f};
    const content::Icon emblems[4] = {content::Icon::Tokyo, content::Icon::Moscow, content::Icon::Washington,
                                      content::Icon::Survive};
    const char* names[4] = {"counterTokyo", "counterMoscow", "counterWashington", "counterSurvive"};
    GameObject* made[4] = {};
    for (int i = 0; i < 4; ++i) {
        made[i] = &icon(scene, names[i], &group, kEmblemSize, {0.0f, 0.5f}, {0.5f, 0.5f}, emblemAt, emblems[i]);
        made[i]->setActive(false);
    }

    GameObject& textObject =
        uiObject(scene, "enemiesCounter", &frame, {kCounterSize.x - kCounterSize.y, kCounterSize.y}, {1.0f, 0.5f},
                 {1.0f, 0.5f}, {-18.0f, 0.0f});
    auto& text = textObject.add<platform::TextWidget>("0/0", kCounterFont, palette::textLight);
    text.fitWidth = true;  // a late survive round's "100/105"
    return {&group, &text, {made[0], made[1], made[2]}, made[3]};
}

struct Meter {
    GameObject* object = nullptr;
    platform::ImageWidget* bar = nullptr;
};

Meter buildUltimateMeter(platform::Scene& scene, GameObject& hud) {
    GameObject& object =
        uiObject(scene, "ultimateBarObject", &hud, kUltimateSize, {0.5f, 0.0f}, {0.5f, 0.5f}, {0.0f, kUltimateBottom});
    GameObject& barObject = uiObject(scene, "ultimateBar", &object, kUltimateSize, {0.5f, 0.5f}, {0.5f, 0.5f}, {});
    auto& bar = barObject.add<platform::ImageWidget>(palette::ultimate, platform::ImageWidget::Shape::RoundedRect);
    bar.cornerRadius = kUltimateSize.y * 0.5f;
    bar.fillMethod = platform::FillMethod::Horizontal;
    bar.trackColor = palette::barTrack;
    bar.outlineColor = palette::textLight;
    bar.outlineWidth = 4.0f;
    icon(scene, "ultimateIcon", &object, kUltimateIconSize, {0.0f, 0.5f}, {1.0f, 0.5f}, {-12.0f, 0.0f},
         content::Icon::Star);

    // The meter is full: it swells and flashes white (unless the player asked for less motion: the power's
    // button coming up says it as well).
    auto& clips = object.add<platform::ClipAnimation>();
    platform::ImageWidget* glowing = &bar;
    clips.addClip({"ultimateGlow", kGlowSeconds, false, [glowing](GameObject& target, float t) {
                       const float u = clamp01(t / kGlowSeconds);
                       const bool still = progress::motionReduced(target.scene().engine());
                       const float wave = still ? 0.0f : std::sin(u * platform::kPi);
                       setScale(target, 1.0f + 0.18f * wave);
                       glowing->color = mix(palette::ultimate, palette::textLight, wave);
                   }});
    return {&object, &bar};
}

// The big centre text. Its default clip brings it in (fade and a settling zoom); it plays as the scene
// loads, and again whenever the spawner shows the text after it was hidden.
platform::TextWidget& buildLevelText(platform::Scene& scene, GameObject& hud) {
    GameObject& object =
        uiObject(scene, "levelText", &hud, kLevelTextSize, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, kLevelTextY});
    auto& text = object.add<platform::TextWidget>("", kLevelTextFont, palette::gold);
    text.shadowColor = Color{0, 0, 0, 220};
    auto& clips = object.add<platform::ClipAnimation>();
    clips.addClip({"levelTextIn", kLevelTextInSeconds, false, [](GameObject& target, float t) {
                       const float u = clamp01(t / kLevelTextInSeconds);
                       setScale(target, kLevelTextStartScale + (1.0f - kLevelTextStartScale) * easeOutBack(u));
                       if (auto* widget = target.get<platform::TextWidget>()) {
                           const float alpha = clamp01(t / kLevelTextFadeSeconds);
                           widget->color =
                               palette::gold.withAlpha(static_cast<std::uint8_t>(std::lround(255.0f * alpha)));
                       }
                   }});
    clips.play();
    return text;
}

}  // namespace

void buildHud(FightSceneBuild& build) {
    platform::Scene& scene = build.scene;
    // Made before the HUD, so it tints the street and leaves the displays clear.
    GameObject& cue = scene.createObject("slowMotionCue");
    cue.add<platform::UiRect>(platform::UiRect::stretched());
    cue.add<content::Vignette>(kSlowMotionEdge, kSlowMotionCentre);
    auto& cueFade = cue.add<platform::GroupAlpha>();
    cueFade.alpha = 0.0f;
    cue.add<SlowMotionCue>().fade = &cueFade;

    GameObject& hud = scene.createObject("hud");
    hud.add<platform::UiRect>(platform::UiRect::stretched());
    build.hud = &hud;

    platform::TextWidget& score = buildScore(scene, hud);
    platform::TextWidget& coins = buildCoins(scene, hud);
    const Counter counter = buildCounter(scene, hud);
    const Meter meter = buildUltimateMeter(scene, hud);
    platform::TextWidget& levelText = buildLevelText(scene, hud);

    // After the spawner (built with the world), so that its first-frame set-up of the zone's quota comes
    // before the score keeper's first frame shows it.
    GameObject& keeper = scene.createObject("scoreManager");
    keeper.add<platform::SoundPlayer>();
    auto& sm = keeper.add<ScoreManager>();
    sm.scoreDisplay = &score;
    sm.coinsDisplay = &coins;
    sm.enemiesCounter = counter.text;
    sm.ultimateBar = meter.bar;
    sm.ultimateBarObject = meter.object;
    sm.ultimateSound = content::soundBank().ultimate;
    sm.coinsSound = content::soundBank().coins;
    build.scoreManager = &sm;
    if (build.fight) build.fight->state.ultimate = kUltimateFillAtLoad;

    if (build.spawner) {
        build.spawner->levelText = &levelText;
        build.spawner->enemiesCounter = counter.group;
        for (int level = 0; level < 3; ++level) build.spawner->counterLevelEmblems[level] = counter.levelEmblems[level];
        build.spawner->counterSurviveEmblem = counter.surviveEmblem;
    }
}

}  // namespace scenes::level100
