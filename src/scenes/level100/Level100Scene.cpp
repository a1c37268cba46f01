/*
 * Sets the scene's gravity and layer collisions, then passes one FightSceneBuild through the
 * builders, so later ones can use what earlier ones made.
 */
#include "match/Fight.h"
#include "match/Spawner.h"
#include "scenes/level100/FightSceneBuild.h"

namespace scenes::level100 {

void buildLevel100(platform::Scene& scene) {
    scene.physics().setGravity({0.0f, kGravity});
    for (int layer : {kPlayerLayer, kEnemyLayer, kWeaponLayer})
        for (int other : {kPlayerLayer, kEnemyLayer, kWeaponLayer})
            scene.physics().setLayerCollision(layer, other, false);

    // Positional: the empty braces are the sixth member, fighters, so reordering the struct means
    // changing this line.
    FightSceneBuild build{scene, nullptr, nullptr, nullptr, nullptr, {}, nullptr, nullptr};
    build.fight = &scene.createObject("fight").add<match::Fight>();
    buildWorld(build);
    buildHud(build);
    buildFighters(build);
    buildMenus(build);
    buildPause(build);
    // The spawner was made before the fighters existed, so it can only get their list now.
    if (build.spawner) build.spawner->players = build.fighters;
}

}  // namespace scenes::level100
