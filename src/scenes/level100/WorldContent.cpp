// The fight's world: the main camera with its follow and shake, the music, the ground, and the spawner
// with the eighteen enemy templates, their thrown weapons and the three city backgrounds.

#include <cmath>
#include <string>

#include "content/BackgroundArt.h"
#include "content/BloodBurst.h"
#include "content/FighterClips.h"
#include "content/FighterRig.h"
#include "content/SoundBank.h"
#include "content/WeaponArt.h"
#include "fighters/opponents/EnemyController.h"
#include "fighters/opponents/WeaponController.h"
#include "match/Spawner.h"
#include "platform/core/Animation.h"
#include "platform/core/Camera.h"
#include "platform/core/Physics.h"
#include "platform/core/SoundPlayer.h"
#include "presentation/BackgroundMusic.h"
#include "presentation/CameraFix.h"
#include "presentation/CameraShake.h"
#include "presentation/ScrollingBackground.h"
#include "presentation/WeatherClock.h"
#include "scenes/level100/FightSceneBuild.h"
#include "scenes/shared/SceneMusic.h"

using fighters::EnemyController;
using fighters::WeaponController;
using match::Spawner;
using presentation::BackgroundMusic;
using presentation::CameraFix;
using presentation::CameraShake;
using presentation::ScrollingBackground;
using presentation::WeatherClock;

namespace scenes::level100 {

namespace {

using content::EnemyStyle;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

// ---- Tuning ----

// Camera: centred on the street at rest; world z of the camera (drawing ignores it, conversions keep it).
constexpr float kCameraY = 0.0f;
constexpr float kCameraZ = -10.0f;
// The shake: 0.4 s of game time, up to 0.35 world units at its start, dying away linearly.
constexpr float kShakeSeconds = 0.4f;
constexpr float kShakeAmplitude = 0.35f;
constexpr float kShakeHertzX = 17.0f;
constexpr float kShakeHertzY = 13.0f;

// Ground: a slab 0.5 units thick whose top is the street's ground line, long enough for any fight (the
// fighter hops at most a unit per kick and is knocked back a little by every hit).
constexpr Vec2 kGroundHalfSize{5000.0f, 0.5f};

// Enemies spawn 3 units beyond a screen edge (about 12 units from the fighter on a 16:9 screen) and stop
// when the fighter enters their reach circle, about 2 units from its centre: walking speeds of 2.2 to 2.8
// units per second of game time make the crossing last about four seconds, faster in the later cities.
constexpr float kEnemySpeed[3] = {2.2f, 2.5f, 2.8f};  // by city: Tokyo, Moscow, Washington
// The kick lunge: upward velocity (units/s); with gravity 25 units/s² the hop lasts about 0.16 s.
constexpr float kEnemyJumpForce = 2.0f;
// Radius of the reach test and of the kick's hit test, world units.
constexpr float kEnemyAttackRange = 0.5f;
// The enemy's body for the physics and the queries: narrower than the drawn fighter, so that the touch
// circle ahead of it (0.9 units ahead, radius 0.5) never finds its own body.
constexpr Vec2 kEnemyHalfSize{0.35f, kFighterHalfHeight};

// Thrown weapons: speed in units per second of game time (a weapon thrown one unit inside the screen
// reaches the fighter in about a second), radius of their hit tests, and their own body for the
// fighter's weapon test.
constexpr float kWeaponSpeed = 7.0f;
constexpr float kWeaponAttackRange = 0.35f;
constexpr float kWeaponBodyRadius = 0.3f;
// A weapon that has missed everybody is removed once it is this far beyond the screen's side or top edge.
constexpr float kWeaponRemoveBeyondScreen = 3.0f;

// Seconds of game time before the first spawn check: the level text shows alone for a moment.
constexpr float kFirstSpawnDelay = 1.0f;

// ---- The eighteen enemy templates, in the order of the spawner's ranges ----

struct EnemyLook {
    const char* name;
    EnemyStyle style;
    int city;  // 0 Tokyo, 1 Moscow, 2 Washington
};

constexpr EnemyLook kEnemyLooks[9] = {
    {"TokyoYakuza", EnemyStyle::TokyoYakuza, 0},         {"TokyoBosozoku", EnemyStyle::TokyoBosozoku, 0},
    {"TokyoDelinquent", EnemyStyle::TokyoDelinquent, 0}, {"MoscowGopnik", EnemyStyle::MoscowGopnik, 1},
    {"MoscowBruiser", EnemyStyle::MoscowBruiser, 1},     {"MoscowHeavy", EnemyStyle::MoscowHeavy, 1},
    {"WashingtonPunk", EnemyStyle::WashingtonPunk, 2},   {"WashingtonBiker", EnemyStyle::WashingtonBiker, 2},
    {"WashingtonAgent", EnemyStyle::WashingtonAgent, 2},
};

platform::Template weaponTemplate(content::WeaponKind kind) {
    return {"weapon", [kind](platform::Scene& scene) -> GameObject& {
                GameObject& weapon = scene.createObject("weapon");
                weapon.setTag(match::tag::kWeapon);
                weapon.add<platform::Collider>(platform::ColliderShape::circle(kWeaponBodyRadius), kWeaponLayer);
                weapon.add<platform::SoundPlayer>(content::soundBank().weaponBack);
                auto& controller = weapon.add<WeaponController>();
                controller.speed = kWeaponSpeed;
                controller.attackRange = kWeaponAttackRange;
                controller.playerMask = platform::layerBit(kPlayerLayer);
                controller.enemyMask = platform::layerBit(kEnemyLayer);
                controller.removeBeyondScreen = kWeaponRemoveBeyondScreen;
                content::addThrownWeaponArt(weapon, kind);
                return weapon;
            }};
}

platform::Transform& pointOn(platform::Scene& scene, GameObject& parent, const std::string& name, Vec2 at) {
    GameObject& point = scene.createObject(name, &parent);
    point.transform().setLocalPosition({at.x, at.y, 0.0f});
    return point.transform();
}

platform::Template enemyTemplate(const EnemyLook& look, bool armed) {
    const std::string name = std::string(look.name) + (armed ? "Armed" : "");
    return {name, [look, armed, name](platform::Scene& scene) -> GameObject& {
                GameObject& enemy = scene.createObject(name);
                enemy.setTag(match::tag::kEnemy);
                enemy.add<platform::RigidBody>(platform::BodyKind::Dynamic);
                enemy.add<platform::Collider>(platform::ColliderShape::box(kEnemyHalfSize), kEnemyLayer);
                enemy.add<platform::SoundPlayer>();
                content::addEnemyArt(enemy, look.style, armed);

                auto& controller = enemy.add<EnemyController>();
                controller.speed = kEnemySpeed[look.city];
                controller.jumpForce = kEnemyJumpForce;
                controller.attackEnemyRange = kEnemyAttackRange;
                controller.playerMask = platform::layerBit(kPlayerLayer);
                controller.enemyMask = platform::layerBit(kEnemyLayer);
                controller.attackEnemyPos = &pointOn(scene, enemy, "attackEnemyPos", content::enemyReachPoint());
                controller.touchEnemyPos = &pointOn(scene, enemy, "touchEnemyPos", content::enemyTouchPoint());
                // Entry k − 1 serves kick k; kicks are 2 and 3, entry 0 is only there to keep the numbering.
                for (int k = 1; k <= 3; ++k)
                    controller.attackPos.push_back(
                        &pointOn(scene, enemy, "attackPos" + std::to_string(k), content::enemyKickPoint(k)));
                controller.bloodPoint = content::bloodBurstTemplate();

                const content::SoundBank& sounds = content::soundBank();
                controller.punchesSound.assign(std::begin(sounds.kickWhoosh), std::end(sounds.kickWhoosh));
                controller.hitsSound.assign(std::begin(sounds.impact), std::end(sounds.impact));
                controller.hurtsSound.assign(std::begin(sounds.pain), std::end(sounds.pain));

                if (armed) {
                    controller.weapon = weaponTemplate(content::weaponFor(look.style));
                    controller.weaponInHand = &content::addWeaponInHand(enemy, look.style);
                    controller.throwReleaseSeconds = content::kThrowReleaseTime;
                }
                return enemy;
            }};
}

// A strip of three tiles of one city, centred on the origin; each tile jumps ahead of the camera.
platform::Template backgroundTemplate(content::City city, const char* name) {
    return {name, [city, name](platform::Scene& scene) -> GameObject& {
                GameObject& root = scene.createObject(name);
                // The weather rests behind a level-end menu left alone.
                const auto* weather = &root.add<WeatherClock>();
                for (int i = 0; i < 3; ++i) {
                    GameObject& tile = scene.createObject("tile" + std::to_string(i), &root);
                    tile.transform().setLocalPosition({(i - 1) * content::kTileWidth, 0.0f, 0.0f});
                    content::addBackgroundTileArt(tile, city, i, [weather] { return weather->seconds(); });
                    tile.add<ScrollingBackground>();
                }
                return root;
            }};
}

void buildCamera(FightSceneBuild& build) {
    platform::Scene& scene = build.scene;
    GameObject& camera = scene.createObject("mainCamera");
    camera.setTag("MainCamera");
    camera.transform().setLocalPosition({0.0f, kCameraY, kCameraZ});
    auto& view = camera.add<platform::Camera>();
    view.orthographicSize = kCameraHalfHeight;
    view.isMain = true;
    camera.add<CameraFix>();

    // The shake moves only the drawn view, so the follow and the screen conversions are left alone.
    auto& clips = camera.add<platform::ClipAnimation>();
    clips.addClip(
        {"shake", kShakeSeconds, false, [](GameObject& target, float t) {
             auto* cam = target.get<platform::Camera>();
             if (!cam) return;
             const float fade = 1.0f - t / kShakeSeconds;
             const float a = kShakeAmplitude * fade;
             constexpr float turn = 2.0f * platform::kPi;
             cam->viewOffset = {std::sin(t * turn * kShakeHertzX) * a, std::cos(t * turn * kShakeHertzY) * a * 0.6f};
             if (t >= kShakeSeconds) cam->viewOffset = {};
         }});
    camera.add<platform::SoundPlayer>(content::soundBank().cameraShake);
    camera.add<CameraShake>();
    build.mainCamera = &camera;
}

void buildMusic(platform::Scene& scene) {
    GameObject& music = buildSceneMusic(scene, "backgroundMusic", content::soundBank().music, kFightMusicVolume);
    music.add<BackgroundMusic>();
}

void buildGround(platform::Scene& scene) {
    GameObject& ground = scene.createObject("ground");
    ground.transform().setLocalPosition({0.0f, kGroundY - kGroundHalfSize.y, 0.0f});
    ground.add<platform::Collider>(platform::ColliderShape::box(kGroundHalfSize), kGroundLayer);
}

void buildSpawner(FightSceneBuild& build) {
    platform::Scene& scene = build.scene;
    GameObject& object = scene.createObject("spawner");
    // The enemies' ground line: their centres stand this high, so their feet are on the street.
    object.transform().setLocalPosition({0.0f, kGroundY + kFighterHalfHeight, 0.0f});
    auto& spawner = object.add<Spawner>();
    for (bool armed : {false, true})
        for (const EnemyLook& look : kEnemyLooks) spawner.enemies.push_back(enemyTemplate(look, armed));
    spawner.backgrounds = {backgroundTemplate(content::City::Tokyo, "backgroundTokyo"),
                           backgroundTemplate(content::City::Moscow, "backgroundMoscow"),
                           backgroundTemplate(content::City::Washington, "backgroundWashington")};
    spawner.timeBtwSpawn = kFirstSpawnDelay;
    build.spawner = &spawner;
}

}  // namespace

void buildWorld(FightSceneBuild& build) {
    buildCamera(build);
    buildMusic(build.scene);
    buildGround(build.scene);
    buildSpawner(build);
}

}  // namespace scenes::level100
