#pragma once

namespace platform {
class Scene;
}

namespace scenes {
/// Builds the harness check scene: a label "CLICKS\nN" and a control "Click" that counts in the store.
void buildHarnessCheckScene(platform::Scene& scene);
}  // namespace scenes
