// The player's side of the fight scene: the three fighter objects (one per fighter the player can choose),
// the health bar and the two power controls.

#include <string>

#include "content/BloodBurst.h"
#include "content/FighterRig.h"
#include "content/SoundBank.h"
#include "content/UiArt.h"
#include "fighters/player/PlayerController.h"
#include "platform/core/Physics.h"
#include "platform/core/SoundPlayer.h"
#include "platform/core/Widgets.h"
#include "scenes/level100/FightSceneBuild.h"
#include "scenes/shared/UiBuilding.h"

using fighters::PlayerController;

namespace scenes::level100 {

namespace {

using platform::Color;
using platform::GameObject;
using platform::UiRect;
using platform::Vec2;

// The fighter's body for the kick and hit tests: the art's feet stand at y −1.35, the head reaches 1.4.
constexpr Vec2 kFighterHalfSize{0.45f, 1.35f};

// A kick hops a little towards its side (about 0.2 units high for a quarter of a second) and carries the
// fighter about a unit; its foot then strikes an enemy standing at the enemies' reach (about two units from
// the fighter's centre) as well as one still walking in.
constexpr float kFighterSpeed = 3.0f;
constexpr float kFighterJumpForce = 3.0f;
constexpr float kFighterAttackRange = 0.55f;

// HUD layout, UI reference units.
constexpr Vec2 kHealthBarSize{440.0f, 40.0f};
constexpr float kHeartSize = 64.0f;
constexpr float kPowerButtonSize = 230.0f;
constexpr float kPowerButtonInset = 190.0f;  // from the bottom corners to the button's centre
constexpr float kPowerCaptionSize = 56.0f;   // over the round
constexpr Vec2 kPowerCaptionBox{260.0f, kPowerCaptionSize + 8.0f};

struct FighterChoice {
    const char* name;
    content::PlayerStyle style;
};

constexpr FighterChoice kFighters[] = {
    {"Karate", content::PlayerStyle::Karate},
    {"Kungfu", content::PlayerStyle::Kungfu},
    {"Kickbox", content::PlayerStyle::Kickbox},
};

struct FighterHud {
    platform::ImageWidget* healthBar = nullptr;
    GameObject* superKickButton = nullptr;
    GameObject* slowMoButton = nullptr;
};

void addIcon(platform::Scene& scene, GameObject& button, content::Icon icon, float size) {
    GameObject& o = uiObject(scene, "icon", &button, {size, size}, {0.5f, 0.5f}, {0.5f, 0.5f}, {});
    o.add<content::IconVisual>(icon, content::palette::textLight);
}

void addLabel(platform::Scene& scene, GameObject& button, const char* text) {
    GameObject& o = uiObject(scene, "label", &button, kPowerCaptionBox, {0.5f, 1.0f}, {0.5f, 0.0f}, {0.0f, 12.0f});
    o.add<platform::TextWidget>(text, kPowerCaptionSize, content::palette::textLight);
}

// A big round control at a bottom corner, where a thumb rests.
GameObject& powerButton(platform::Scene& scene, GameObject* root, const char* name, float anchorX, float offsetX,
                        Color base, Color track) {
    GameObject& button = uiObject(scene, name, root, {kPowerButtonSize, kPowerButtonSize}, {anchorX, 0.0f},
                                  {0.5f, 0.5f}, {offsetX, kPowerButtonInset});
    auto& image = button.add<platform::ImageWidget>(base, platform::ImageWidget::Shape::Circle);
    image.trackColor = track;
    image.outlineColor = content::palette::textLight;
    image.outlineWidth = 6.0f;
    return button;
}

FighterHud buildFighterHud(FightSceneBuild& build) {
    platform::Scene& scene = build.scene;
    GameObject* root = build.hud ? build.hud : &scene.createObject("fighterHud");
    FighterHud hud;

    // Health: a heart and a red bar at the top left, under the score.
    GameObject& heart = uiObject(scene, "healthIcon", root, {kHeartSize, kHeartSize}, {0.0f, 1.0f}, {0.0f, 0.5f},
                                 {kHudMargin, -kHealthTop});
    heart.add<content::IconVisual>(content::Icon::Heart, content::palette::health);
    GameObject& bar = uiObject(scene, "healthBar", root, kHealthBarSize, {0.0f, 1.0f}, {0.0f, 0.5f},
                               {kHudMargin + kHeartSize + 12.0f, -kHealthTop});
    auto& health = bar.add<platform::ImageWidget>(content::palette::health, platform::ImageWidget::Shape::RoundedRect);
    health.cornerRadius = kHealthBarSize.y * 0.5f;
    health.fillMethod = platform::FillMethod::Horizontal;
    health.trackColor = content::palette::barTrack;
    health.outlineColor = content::palette::textLight;
    health.outlineWidth = 4.0f;
    health.setFill(1.0f);
    hud.healthBar = &health;

    // The super kick: bottom right, fiery orange with the flying-kick icon.
    GameObject& superKick = powerButton(scene, root, "SuperKick", 1.0f, -kPowerButtonInset, content::palette::accent,
                                        content::palette::barTrack);
    addIcon(scene, superKick, content::Icon::SuperKick, kPowerButtonSize * 0.55f);
    addLabel(scene, superKick, "SUPER");
    superKick
        .add<platform::Control>([&scene] {
            if (auto* fighter = scene.findObjectOfType<PlayerController>()) fighter->SuperKick();
        })
        .shortcuts = {platform::Key::PadX};  // a pad's X, while the control shows
    superKick.setActive(false);
    hud.superKickButton = &superKick;

    // Slow motion: bottom left, cool blue; its face drains clockwise as the slow motion runs out.
    GameObject& slowMo = powerButton(scene, root, "SlowMoKick", 0.0f, kPowerButtonInset, content::palette::action,
                                     Color{18, 40, 70, 220});
    slowMo.get<platform::ImageWidget>()->fillMethod = platform::FillMethod::Radial;
    addIcon(scene, slowMo, content::Icon::SlowMotion, kPowerButtonSize * 0.55f);
    addLabel(scene, slowMo, "SLOW");
    slowMo
        .add<platform::Control>([&scene] {
            if (auto* fighter = scene.findObjectOfType<PlayerController>()) fighter->SlowMoKick();
        })
        .shortcuts = {platform::Key::PadY};  // a pad's Y, while the control shows
    slowMo.setActive(false);
    hud.slowMoButton = &slowMo;
    return hud;
}

GameObject& buildFighter(platform::Scene& scene, const FighterChoice& choice, const FighterHud& hud) {
    // The name comes first: the art names the animation states after it.
    GameObject& fighter = scene.createObject(choice.name);
    fighter.setTag(match::tag::kPlayer);
    fighter.transform().setLocalPosition({0.0f, kGroundY + kFighterHalfHeight, 0.0f});

    fighter.add<platform::RigidBody>(platform::BodyKind::Dynamic);
    fighter.add<platform::Collider>(platform::ColliderShape::box(kFighterHalfSize), kPlayerLayer);
    fighter.add<platform::SoundPlayer>();
    content::addPlayerArt(fighter, choice.style);

    auto& player = fighter.add<PlayerController>();
    player.speed = kFighterSpeed;
    player.jumpForce = kFighterJumpForce;
    player.attackRange = kFighterAttackRange;
    player.enemy = platform::layerBit(kEnemyLayer);
    player.weapon = platform::layerBit(kWeaponLayer);
    // Children of the fighter, so they turn with it.
    for (int k = 1; k <= 4; ++k) {
        GameObject& point = scene.createObject("attackPos" + std::to_string(k), &fighter);
        const Vec2 at = content::playerKickPoint(k);
        point.transform().setLocalPosition({at.x, at.y, 0.0f});
        player.attackPos.push_back(&point.transform());
    }
    player.bloodPoint = content::bloodBurstTemplate();
    player.healthBar = hud.healthBar;
    player.superKickButton = hud.superKickButton;
    player.slowMoButton = hud.slowMoButton;

    const content::SoundBank& sounds = content::soundBank();
    player.punchesSound.assign(std::begin(sounds.kickWhoosh), std::end(sounds.kickWhoosh));
    player.hitsSound.assign(std::begin(sounds.impact), std::end(sounds.impact));
    player.hurtsSound.assign(std::begin(sounds.pain), std::end(sounds.pain));
    player.superKickSound = sounds.superKick;
    player.slowMoSound = sounds.slowMotion;

    // Only the chosen fighter ever comes to life: the spawner activates it when it is enabled and destroys
    // the others before they have run any of their work.
    fighter.setActive(false);
    return fighter;
}

}  // namespace

void buildFighters(FightSceneBuild& build) {
    const FighterHud hud = buildFighterHud(build);
    build.fighters.clear();
    for (const FighterChoice& choice : kFighters) build.fighters.push_back(&buildFighter(build.scene, choice, hud));
}

}  // namespace scenes::level100
