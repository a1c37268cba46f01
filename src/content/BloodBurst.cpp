#include "content/BloodBurst.h"

#include "content/ParticleBurst.h"

namespace content {

namespace {
constexpr int kEffectSortingOrder = 20;
}

platform::Template bloodBurstTemplate() {
    return {"BloodBurst", [](platform::Scene& scene) -> platform::GameObject& {
                platform::GameObject& object = scene.createObject("BloodBurst");
                auto& burst = object.add<ParticleBurst>(ParticleBurst::Kind::Blood, platform::Color{200, 16, 28, 255},
                                                        kBloodBurstSeconds);
                burst.sortingOrder = kEffectSortingOrder;
                return object;
            }};
}

platform::Template sparkBurstTemplate(platform::Color color) {
    return {"SparkBurst", [color](platform::Scene& scene) -> platform::GameObject& {
                platform::GameObject& object = scene.createObject("SparkBurst");
                auto& burst = object.add<ParticleBurst>(ParticleBurst::Kind::Sparks, color, kSparkBurstSeconds);
                burst.sortingOrder = kEffectSortingOrder;
                return object;
            }};
}

}  // namespace content
