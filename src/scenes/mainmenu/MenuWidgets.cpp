// The main menu's UI helpers: boxes, labels, icons, buttons and posed fighters.

#include <utility>

#include "content/FighterClips.h"
#include "content/FighterLook.h"
#include "content/FighterVisual.h"
#include "platform/core/Animation.h"
#include "presentation/RestingLoop.h"
#include "scenes/mainmenu/MainMenuBuild.h"
#include "scenes/shared/UiBuilding.h"

namespace scenes::mainmenu {

namespace {

// Where a fighter's feet and head are in its own drawing units.
constexpr float kFigureFeetY = -1.35f;
// The two constants go together: the feet are at -1.35 and the head 2.75 higher, at 1.40. If the
// drawn body changes size, both need to follow, or figures sink into the street or float above it.
constexpr float kFigureHeight = 2.75f;

// Shared by playerFigure and enemyFigure. The clip is looked up by its plain name; the prefix is
// put in front only for the animator's state, and the visual is handed the same prefix.
GameObject& figure(platform::Scene& scene, std::string name, GameObject* parent, content::FighterLook look,
                   const content::ClipSet& clips, const std::string& prefix, std::string_view clip, Vec2 feet,
                   float height, float facing) {
    // The shadow first, so the fighter stands on it.
    GameObject& shadow = box(scene, name + "Shadow", parent, {height * 0.42f, height * 0.07f}, feet);
    shadow.add<platform::ImageWidget>(Color{0, 0, 0, 90}, platform::ImageWidget::Shape::Circle);

    // From drawing units to UI units: a figure 600 tall gets 600 / 2.75, about 218 units for each
    // drawing unit.
    const float scale = height / kFigureHeight;
    // The name is moved away here, so the shadow's name has to be built before this line.
    GameObject& object = scene.createObject(std::move(name), parent);
    // The origin lies above the feet, so it is lifted by 1.35 * scale. For the main panel's hero,
    // 600 tall with feet at -430, that is about 295, which puts the origin near -135.
    object.transform().setLocalPosition({feet.x, feet.y - kFigureFeetY * scale, 0.0f});
    // Only x takes the sign, so -1 mirrors the figure and leaves it upright. Any value other than
    // 1 or -1 would also stretch its width.
    object.transform().setLocalScale({facing * scale, scale, 1.0f});
    auto& animator = object.add<platform::StateAnimator>();
    const content::RigClip* rigClip = clips.find(std::string(clip));
    // An unknown clip name shows the set's first clip instead of failing. This needs a set with at
    // least one clip, since front() has no meaning on an empty one.
    if (!rigClip) rigClip = &clips.clips.front();
    // Kicks repeat too: the figure shows the move a few times each time it comes on screen, then rests.
    animator.addState(prefix + rigClip->name(), rigClip->length() > 0.0f ? rigClip->length() : 1.0f, true);
    auto& visual = object.add<content::FighterVisual>(std::move(look), clips, prefix);
    // The ellipse made above is already the shadow; the visual's own would be a second one.
    visual.groundShadow = false;
    object.add<presentation::RestingLoop>();
    return object;
}

// There is no default case, so a compiler with switch warnings on can point out a style added
// without its prefix.
const char* stylePrefix(content::PlayerStyle style) {
    switch (style) {
        case content::PlayerStyle::Karate:
            return "Karate";
        case content::PlayerStyle::Kungfu:
            return "Kungfu";
        case content::PlayerStyle::Kickbox:
            return "Kickbox";
    }
    // Reached only by a value that matches no case; without it the function would end without
    // returning anything.
    return "Karate";
}

}  // namespace

// The panel is not hidden here. buildMainMenu switches off the waiting panels through
// MenuManager's fields, so a builder has to store its panel there.
GameObject& panel(platform::Scene& scene, std::string name, GameObject* parent) {
    GameObject& object = scene.createObject(std::move(name), parent);
    object.add<platform::UiRect>(platform::UiRect::stretched());
    object.add<platform::GroupAlpha>();
    return object;
}

// Returns the image so that the caller can go on with it, as the power meter does with its fill. A
// radius of half the height gives fully round ends, and callers that want no outline pass a clear
// colour and width 0.
platform::ImageWidget& plate(GameObject& object, Color color, Color outline, float outlineWidth, float cornerRadius) {
    auto& image = object.add<platform::ImageWidget>(color, platform::ImageWidget::Shape::RoundedRect);
    image.outlineColor = outline;
    image.outlineWidth = outlineWidth;
    image.cornerRadius = cornerRadius;
    return image;
}

// Icon and text are sized from the height alone: at 160 tall the icon is 73.6 and the font 67.2.
// The label gets the width left beside the icon, less 40, so a longer text needs a wider button,
// not a taller one.
ButtonParts button(platform::Scene& scene, std::string name, GameObject* parent, Vec2 size, Vec2 position, Vec2 anchor,
                   Color base, content::Icon iconShape, std::string text, std::function<void()> onClick) {
    GameObject& object = box(scene, name, parent, size, position, anchor);
    content::styleButton(object, base);
    object.add<platform::Control>(std::move(onClick));
    const float iconSize = size.y * 0.46f;
    const float fontSize = size.y * 0.42f;
    platform::TextWidget& caption = label(scene, name + "Label", &object, {size.x - iconSize - 40.0f, size.y * 0.6f},
                                          {iconSize * 0.5f + 10.0f, 0.0f}, std::move(text), fontSize);
    GameObject& symbol = icon(scene, name + "Icon", &object, iconSize, {-size.x * 0.5f + iconSize * 0.5f + 34.0f, 0.0f},
                              iconShape, palette::textLight);
    return {.object = object, .icon = symbol, .label = &caption};
}

// The position is that of the button's centre, so half its size is added to the margin: 48 + 165 =
// 213 across and 48 + 80 = 128 up from the bottom left corner.
ButtonParts backButton(platform::Scene& scene, std::string name, GameObject* parent, std::function<void()> onClick) {
    return button(scene, std::move(name), parent, {kBackButtonWidth, kBottomButtonHeight},
                  {kEdgeMargin + kBackButtonWidth * 0.5f, kEdgeMargin + kBottomButtonHeight * 0.5f}, {0.0f, 0.0f},
                  palette::action, content::Icon::Back, "BACK", std::move(onClick));
}

// Mirrors backButton from the bottom right corner, where inward is negative x: -48 - 235 = -283.
ButtonParts forwardButton(platform::Scene& scene, std::string name, GameObject* parent, std::string text,
                          content::Icon iconShape, std::function<void()> onClick) {
    return button(scene, std::move(name), parent, {kForwardButtonWidth, kBottomButtonHeight},
                  {-kEdgeMargin - kForwardButtonWidth * 0.5f, kEdgeMargin + kBottomButtonHeight * 0.5f}, {1.0f, 0.0f},
                  palette::success, iconShape, std::move(text), std::move(onClick));
}

GameObject& playerFigure(platform::Scene& scene, std::string name, GameObject* parent, content::PlayerStyle style,
                         Vec2 feet, float height, float facing, std::string_view clip) {
    return figure(scene, std::move(name), parent, content::lookFor(style), content::playerClips(), stylePrefix(style),
                  clip, feet, height, facing);
}

// Enemy clips take no prefix, so the animator's state bears the plain clip name.
GameObject& enemyFigure(platform::Scene& scene, std::string name, GameObject* parent, content::EnemyStyle style,
                        Vec2 feet, float height, float facing, std::string_view clip) {
    return figure(scene, std::move(name), parent, content::lookFor(style), content::enemyClips(), "", clip, feet,
                  height, facing);
}

// With the screen's middle at 0, the stage runs from -320 to 270. The corner controls end at -540
// + 48 + 160 = -332 and the title's box starts at 284.5, so a taller stage would soon touch one of
// them.
GameObject& stage(platform::Scene& scene, std::string name, GameObject* parent, float width) {
    GameObject& object = box(scene, std::move(name), parent, {width, kStageHeight}, {0.0f, kStageY});
    object.get<platform::UiRect>()->shrinkToFit = true;
    return object;
}

platform::TextWidget& title(platform::Scene& scene, std::string name, GameObject* parent, std::string text) {
    return label(scene, std::move(name), parent, {1300.0f, kTitleFontSize * 1.3f}, {0.0f, kTitleY}, std::move(text),
                 kTitleFontSize, palette::gold);
}

}  // namespace scenes::mainmenu
