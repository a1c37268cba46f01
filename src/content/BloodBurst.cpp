/*
 * Builds one-shot particle effects as templates: each holds a name and a function that creates an
 * object in the given scene, adds a ParticleBurst and returns the object. The burst's kind, colour
 * and lifetime are set when it is added, its sorting order just after.
 */
#include "content/BloodBurst.h"

#include "content/ParticleBurst.h"
#include "platform/core/Engine.h"
#include "progress/PlayerOptions.h"

namespace content {

namespace {
constexpr int kEffectSortingOrder = 20;
// Without gore a hit flashes white and yellow sparks instead of blood.
constexpr platform::Color kHitSparkColor{255, 236, 150, 255};
}  // namespace

platform::Template bloodBurstTemplate() {
    return {"BloodBurst", [](platform::Scene& scene) -> platform::GameObject& {
                // Asked inside the builder, not when the template is made, so a template kept for
                // long still follows a changed option.
                if (!progress::goreShown(scene.engine())) {
                    platform::GameObject& object = scene.createObject("HitSparks");
                    // Lasts as long as the blood would, so the option changes the look but not the
                    // timing.
                    auto& burst =
                        object.add<ParticleBurst>(ParticleBurst::Kind::Sparks, kHitSparkColor, kBloodBurstSeconds);
                    burst.sortingOrder = kEffectSortingOrder;
                    return object;
                }
                platform::GameObject& object = scene.createObject("BloodBurst");
                auto& burst = object.add<ParticleBurst>(ParticleBurst::Kind::Blood, platform::Color{200, 16, 28, 255},
                                                        kBloodBurstSeconds);
                burst.sortingOrder = kEffectSortingOrder;
                return object;
            }};
}

platform::Template sparkBurstTemplate(platform::Color color) {
    // The colour is captured by value because the builder can run after this function has
    // returned.
    return {"SparkBurst", [color](platform::Scene& scene) -> platform::GameObject& {
                platform::GameObject& object = scene.createObject("SparkBurst");
                auto& burst = object.add<ParticleBurst>(ParticleBurst::Kind::Sparks, color, kSparkBurstSeconds);
                burst.sortingOrder = kEffectSortingOrder;
                return object;
            }};
}

}  // namespace content
