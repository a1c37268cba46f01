/*
 * Builds a small scene whose button drives one counter. A press goes from the control to the
 * counter, which saves the new total, logs an event, plays the sound and rewrites the label; the
 * total is read back from the store when the counter is created.
 */
#include "scenes/HarnessCheckScene.h"

#include "content/SoundBank.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SoundPlayer.h"
#include "platform/core/Widgets.h"

namespace scenes {

namespace {
// Counts its clicks on screen and in the store, with a click sound and an analytics event.
class ClickCounter final : public platform::Behaviour {
public:
    platform::TextWidget* label = nullptr;
    int clicks = 0;

    void onCreate() override {
        clicks = engine().store().hasKey("checkClicks") ? engine().store().getInt("checkClicks") : 0;
    }
    void onFirstFrame() override { show(); }
    void Click() {
        ++clicks;
        engine().store().setInt("checkClicks", clicks);
        engine().analytics().logEvent("check_click");
        // The sound player is looked up on the counter's own object, so a counter without one
        // still counts, silently.
        if (auto* sound = gameObject().get<platform::SoundPlayer>()) sound->playOneShot(content::soundBank().click);
        show();
    }

private:
    void show() {
        if (label) label->text = "CLICKS\n" + std::to_string(clicks);
    }
};
}  // namespace

void buildHarnessCheckScene(platform::Scene& scene) {
    platform::GameObject& label = scene.createObject("label");
    label.add<platform::UiRect>(platform::Vec2{600, 200}, platform::Vec2{0.5f, 0.7f});
    // Starts empty; the counter fills it on its first frame, once `label` has been set below.
    auto& text = label.add<platform::TextWidget>("", 72.0f);

    platform::GameObject& button = scene.createObject("Click");
    button.add<platform::UiRect>(platform::Vec2{420, 160}, platform::Vec2{0.5f, 0.35f});
    button.add<platform::ImageWidget>(platform::Color{230, 120, 40, 255});
    button.add<platform::SoundPlayer>();
    auto& counter = button.add<ClickCounter>();
    counter.label = &text;
    // The handler refers to the counter itself, which sits on the same button object.
    button.add<platform::Control>([&counter] { counter.Click(); });
}

}  // namespace scenes
