// Every panel of both scenes, drawn at the window shapes players have (4:3, 16:9, a phone's 19.5:9, 21:9 and
// the 4:3 band of a portrait window): no control or text is cut by the screen's edge or lies over another,
// and on a 6-inch 2340x1080 phone (about 430 pixels an inch) every control is at least 9 mm across and every
// text's capitals at least 2 mm tall.

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "content/ParticleBurst.h"
#include "content/UiArt.h"
#include "platform/core/Visual.h"
#include "platform/core/Widgets.h"
#include "platform/desktop/OffscreenFrame.h"
#include "platform/desktop/TextCache.h"
#include "platform/drawing/Viewport.h"

namespace {

using platform::Rect;

struct WindowSize {
    int width, height;
};
constexpr WindowSize kSizes[] = {{640, 480}, {1280, 720}, {2340, 1080}, {2560, 1080}, {1080, 1920}};
constexpr WindowSize kPhone{2340, 1080};
constexpr float kSmallestControlPixels = 150.0f;  // 9 mm at 430 pixels an inch
constexpr float kSmallestCapitalPixels = 34.0f;   // 2 mm

struct Panel {
    const char* name;
    const char* script;  // run after the engine starts; the checks look at the frame it ends on
    // Seconds over which the frame is looked at again and again, every 0.15 s, after the script: a control
    // that breathes must stay clear of its neighbours at its largest.
    double watchSeconds = 0.0;
    // Objects shown after the script (the power controls that a full meter brings).
    std::vector<const char*> shown{};
};

const char* const kStory = "set coins 12\nset mode \"Story\"\nset level 1\nset zone 1\nscene Level100\nframes 2\n";

const std::vector<Panel>& panels() {
    static const std::vector<Panel> all = [] {
        const std::string story = kStory;
        const std::string survive =
            "set coins 12\nset highScore 1250\nset mode \"Survive\"\nscene Level100\nframes 2\n";
        static std::vector<std::string> texts;  // the scripts, kept alive for the table
        auto add = [](std::vector<Panel>& list, const char* name, std::string script, double watch = 0.0,
                      std::vector<const char*> shown = {}) {
            texts.push_back(std::move(script));
            list.push_back({name, nullptr, watch, std::move(shown)});
        };
        std::vector<Panel> list;
        add(list, "main menu", "set coins 37\nset highScore 128\nads fill 0\nframes 2\nwait 0.5");
        add(list, "main menu settings", "set coins 37\nset highScore 128\nframes 1\npress OpenSettings\nwait 0.5");
        add(list, "fighter menu", "set coins 70\nframes 1\npress StoryModeStart\nwait 0.9");
        add(list, "fighter menu, kungfu bought",
            "set coins 340\nset kungfu 1\nframes 1\npress SurviveModeStart\nwait 0.9\npress ChooseKungfuPlayer\nwait "
            "1");
        add(list, "fighter menu, a fighter the coins do not pay for",
            "set coins 10\nframes 1\npress StoryModeStart\nwait 0.9\npress ChooseKickboxPlayer\nframes 6");
        add(list, "challenge menu",
            "set coins 70\nads fill 0\nframes 2\npress SurviveModeStart\nuntil active challengeMenu true 2\nwait 0.9");
        add(list, "level chooser",
            "set openLevels1 10\nset openLevels2 7\nframes 1\npress StoryModeStart\nwait 0.9\npress "
            "ChooseLevelMenuStart\n"
            "wait 0.9");
        add(list, "level chooser, a locked level",
            "frames 1\npress StoryModeStart\nwait 0.9\npress ChooseLevelMenuStart\nwait 0.9\npress "
            "SwitchLevelsLeft\nwait 0.9");
        add(list, "how to play", "frames 1\npress SurviveModeStart\nwait 0.9\npress ChooseLevelMenuStart\nwait 0.9");
        add(list, "loading",
            "frames 1\npress SurviveModeStart\nwait 0.9\npress ChooseLevelMenuStart\nwait 0.9\npress PlayGame\nframes "
            "1");
        add(list, "advertisement card", "set coins 37\nads fill 0\nframes 2\npress ShowRewardedAd\nwait 1");
        add(list, "story fight's HUD", story + "wait 0.5");
        add(list, "fight's HUD with both powers", story + "wait 3", 0.0, {"SuperKick", "SlowMoKick"});
        add(list, "survive fight's HUD", survive + "bot on\nwait 8\nbot off\nframes 2");
        add(list, "pause panel", story + "wait 0.5\npress PauseGame\nframes 2");
        add(list, "fight's settings panel", story + "wait 0.5\npress PauseGame\npress OpenSettings\nframes 2");
        add(list, "defeat menu", story + "until active defeatPanel true 120\nwait 1.5", 3.0);
        add(list, "defeat menu, too few coins",
            "set coins 4\nset mode \"Story\"\nset level 1\nset zone 1\nscene Level100\nframes 2\n"
            "until active defeatPanel true 120\nwait 1.5",
            3.0);
        add(list, "defeat menu, a continue the coins do not pay for",
            "set coins 4\nset mode \"Story\"\nset level 1\nset zone 1\nscene Level100\nframes 2\n"
            "until active defeatPanel true 120\nwait 4\npress Continue\nframes 6");
        add(list, "survive's defeat menu", survive + "until active defeatPanel true 120\nwait 1.5", 3.0);
        add(list, "survive's defeat menu, a new best",
            "set coins 12\nset highScore 0\nset mode \"Survive\"\nscene Level100\nframes 2\nbot on\nwait 12\nbot off\n"
            "until active defeatPanel true 120\nwait 1.5",
            3.0);
        add(list, "survive's defeat menu, a new best and a continue the coins do not pay for",
            "set coins 4\nset highScore 0\nset mode \"Survive\"\nscene Level100\nframes 2\nbot on\nwait 12\nbot off\n"
            "until active defeatPanel true 120\nwait 4\npress Continue\nframes 6");
        add(list, "victory menu and zone panel",
            story + "bot on\nuntil active victoryPanel true 100\nbot off\nwait 1.5", 3.0);
        add(list, "a won challenge's victory menu",
            "set coins 12\nset mode \"Survive\"\nset challenges 1\nscene Level100\nframes 2\nbot on\n"
            "until active victoryPanel true 900\nbot off\nwait 1.5");
        add(list, "the victory menu of the game's last zone",
            "set coins 12\nset mode \"Story\"\nset level 3\nset zone 10\nscene Level100\nframes 2\nbot on\n"
            "until active victoryPanel true 900\nbot off\nwait 1.5");
        add(list, "victory menu, a +10 with no video loaded",
            story + "bot on\nuntil active victoryPanel true 100\nbot off\nwait 4\npress ShowRewardedAd\nframes 6");
        add(list, "gift panel",
            "set coins 12\nset defeats 4\nset defeatsToGift 2\nset mode \"Story\"\nset level 1\nset zone 1\nads fill "
            "0\n"
            "scene Level100\nframes 2\nuntil active giftPanel true 120\nwait 1",
            1.5);
        add(list, "fight's advertisement card",
            "set coins 12\nset mode \"Story\"\nset level 1\nset zone 1\nads fill 0\nscene Level100\nframes 2\n"
            "until active adOverlay true 120\nwait 1");
        for (std::size_t i = 0; i < list.size(); ++i) list[i].script = texts[i].c_str();
        return list;
    }();
    return all;
}

// How tall the font's capitals are, as a share of the height a text is drawn at.
float capitalShare() {
    static const float share = [] {
        if (!TTF_WasInit()) TTF_Init();
        const std::string path = platform::TextCache::resolveFontPath("");
        TTF_Font* font = TTF_OpenFont(path.c_str(), 200);
        if (!font) return 0.0f;
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        TTF_GlyphMetrics(font, 'H', &minX, &maxX, &minY, &maxY, &advance);
        const float result = static_cast<float>(maxY) / static_cast<float>(TTF_FontHeight(font));
        TTF_CloseFont(font);
        return result;
    }();
    return share;
}

enum class Kind { Control, Text, Picture, Plate };

struct Item {
    const platform::GameObject* object;
    Kind kind;
    Rect box;        // screen pixels, origin top-left; for a control its touch area too
    Rect hit;        // a control's touch area (pixels)
    float capitals;  // a text's capitals, pixels
    std::uint32_t order;
};

bool inside(const platform::GameObject* a, const platform::GameObject* maybeAncestor) {
    for (const platform::GameObject* p = a; p; p = p->parent())
        if (p == maybeAncestor) return true;
    return false;
}

Rect unite(Rect a, Rect b) {
    return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y)},
            {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y)}};
}

constexpr float kSlack = 1.0f;  // a pixel of anti-aliased edge

bool overlap(Rect a, Rect b) {
    return std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x) > kSlack &&
           std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y) > kSlack;
}

bool contains(Rect outer, Rect inner) {
    return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
           inner.max.x <= outer.max.x + kSlack && inner.max.y <= outer.max.y + kSlack;
}

std::string describe(const Item& item) {
    std::ostringstream s;
    s << item.object->name() << " [" << std::lround(item.box.min.x) << " " << std::lround(item.box.min.y) << " "
      << std::lround(item.box.max.x) << " " << std::lround(item.box.max.y) << "]";
    return s.str();
}

class LayoutTest : public GameHarness {
protected:
    // What the frame shows now: its controls, texts, pictures (fighters, icons) and plates (cards, buttons,
    // bars). What lies under the last thing that covers the whole screen (a menu's backdrop, an advertisement
    // card's shade) is kept apart in `under`; under an opaque cover nothing is kept.
    void collect(std::vector<Item>& shown, std::vector<Item>& under) {
        std::string error;
        const auto* boxes = harness->drawnBoxes(error);
        ASSERT_NE(boxes, nullptr) << error;
        const float w = static_cast<float>(engine->screenWidth()), h = static_cast<float>(engine->screenHeight());
        const float pixelsPerUnit = platform::UiRect::pixelsPerUnit(*engine);
        std::vector<platform::Scene*> scenes{engine->activeScene()};
        if (engine->overlayShowing()) scenes.push_back(&engine->overlay());
        std::vector<Item> items;
        std::uint32_t coverOrder = 0;
        bool opaqueCover = false;
        for (platform::Scene* s : scenes) {
            for (const platform::GameObject* object : s->objects()) {
                if (!object->activeInHierarchy()) continue;
                const auto found = boxes->find(object->id());
                const auto* control = object->get<platform::Control>();
                const auto* rect = object->get<platform::UiRect>();
                if (control && control->interactable && rect) {
                    // A touch area may draw nothing itself; it shows when what holds it does.
                    const auto held = object->parent() ? boxes->find(object->parent()->id()) : boxes->end();
                    if (found == boxes->end() && held == boxes->end()) continue;
                    const Rect r = rect->referenceRect();
                    const Rect hit{{r.min.x * pixelsPerUnit, h - r.max.y * pixelsPerUnit},
                                   {r.max.x * pixelsPerUnit, h - r.min.y * pixelsPerUnit}};
                    const auto& at = found != boxes->end() ? found->second : held->second;
                    items.push_back({object, Kind::Control, found != boxes->end() ? unite(at.pixels, hit) : hit, hit,
                                     0.0f, at.order});
                    continue;
                }
                if (found == boxes->end()) continue;
                const Rect box = found->second.pixels;
                const std::uint32_t order = found->second.order;
                const bool wholeScreen = box.min.x <= 0.0f && box.min.y <= 0.0f && box.max.x >= w && box.max.y >= h;
                const auto* text = object->get<platform::TextWidget>();
                const auto* image = object->get<platform::ImageWidget>();
                if (text && !text->text.empty()) {
                    items.push_back({object, Kind::Text, box, {}, found->second.smallestText * capitalShare(), order});
                } else if (image && wholeScreen) {
                    if (image->color.a >= 100 && order >= coverOrder) {
                        coverOrder = order;
                        opaqueCover = image->color.a >= 250;
                    }
                } else if (image && image->color.a >= 100) {
                    items.push_back({object, Kind::Plate, box, {}, 0.0f, order});
                } else if (!image && box.width() < 0.9f * w) {
                    // A burst of sparks comes and goes over anything; it is no picture that text must avoid.
                    bool picture = false;
                    for (const auto& component : object->components())
                        picture = picture || (dynamic_cast<const platform::Visual*>(component.get()) &&
                                              !dynamic_cast<const content::ParticleBurst*>(component.get()));
                    // A picture may draw words of its own (a locked level's note): they count as texts do.
                    if (picture)
                        items.push_back(
                            {object, Kind::Picture, box, {}, found->second.smallestText * capitalShare(), order});
                }
            }
        }
        for (const Item& item : items) {
            if (item.order > coverOrder) shown.push_back(item);
            else if (!opaqueCover) under.push_back(item);
        }
    }

    // Everything wrong with the frame shown now, one line each.
    std::vector<std::string> faults(bool phone) {
        std::vector<Item> shown, under;
        collect(shown, under);
        const float w = static_cast<float>(engine->screenWidth()), h = static_cast<float>(engine->screenHeight());
        std::vector<std::string> found;
        for (const Item& item : shown) {
            const Rect& b = item.box;
            if ((item.kind == Kind::Control || item.kind == Kind::Text) &&
                (b.min.x < -0.5f || b.min.y < -0.5f || b.max.x > w + 0.5f || b.max.y > h + 0.5f))
                found.push_back(describe(item) + " is cut by the screen's edge");
            if (phone && item.kind == Kind::Control &&
                std::min(item.hit.width(), item.hit.height()) < kSmallestControlPixels - 0.5f)
                found.push_back(describe(item) + " is a control " +
                                std::to_string(std::lround(std::min(item.hit.width(), item.hit.height()))) +
                                " px across, under 150");
            if (phone && item.capitals > 0.0f && item.capitals < kSmallestCapitalPixels - 0.25f)
                found.push_back(describe(item) + " has capitals " + std::to_string(item.capitals) + " px tall");
        }
        // Whether a plate drawn after `picture` holds all of `text` (a card's band over its picture).
        const auto covered = [&](const Item& text, const Item& picture) {
            for (const Item& plate : shown)
                if (plate.kind == Kind::Plate && plate.order > picture.order && contains(plate.box, text.box))
                    return true;
            return false;
        };
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = 0; j < shown.size(); ++j) {
                const Item& a = shown[i];
                const Item& b = shown[j];
                if (i == j || inside(a.object, b.object) || inside(b.object, a.object) || !overlap(a.box, b.box))
                    continue;
                const bool text = a.kind == Kind::Text;
                if (i < j && (a.kind == Kind::Control || text) && (b.kind == Kind::Control || b.kind == Kind::Text)) {
                    // A text on a card that a touch area covers belongs to that card.
                    const bool onCard = (a.kind == Kind::Control) != (b.kind == Kind::Control) &&
                                        contains((a.kind == Kind::Control ? a : b).hit, (text ? a : b).box) &&
                                        inside((text ? a : b).object, (text ? b : a).object->parent());
                    if (!onCard) found.push_back(describe(a) + " overlaps " + describe(b));
                }
                // On a plate (a card, a band) or holding it whole (a touch area over a card's badge), never
                // across its edge.
                if ((text || a.kind == Kind::Control) && b.kind == Kind::Plate && !contains(b.box, a.box) &&
                    !contains(a.box, b.box))
                    found.push_back(describe(a) + " runs over the edge of " + describe(b));
                if (text && b.kind == Kind::Picture && !covered(a, b))
                    found.push_back(describe(a) + " runs over the picture " + describe(b));
                // A plate drawn over an icon hides part of it (a notice over the coin beside it).
                if (a.kind == Kind::Picture && a.object->get<content::IconVisual>() && b.kind == Kind::Plate &&
                    b.order > a.order)
                    found.push_back(describe(b) + " covers the picture " + describe(a));
            }
        // A text showing through the cover must not run into what is on it, where no opaque plate hides it.
        const auto hidden = [&](Rect where) {
            for (const Item& plate : shown)
                if (plate.kind == Kind::Plate && plate.object->get<platform::ImageWidget>()->color.a == 255 &&
                    contains(plate.box, where))
                    return true;
            return false;
        };
        for (const Item& a : under)
            for (const Item& b : shown) {
                if (a.kind != Kind::Text || b.kind == Kind::Picture || !overlap(a.box, b.box)) continue;
                const Rect common{{std::max(a.box.min.x, b.box.min.x), std::max(a.box.min.y, b.box.min.y)},
                                  {std::min(a.box.max.x, b.box.max.x), std::min(a.box.max.y, b.box.max.y)}};
                if (!hidden(common)) found.push_back(describe(a) + ", under the cover, shows through " + describe(b));
            }
        return found;
    }
};

// The checks that go over every panel run once for each window shape, side by side.
class LayoutAtSizeTest : public LayoutTest, public ::testing::WithParamInterface<WindowSize> {};

TEST_P(LayoutAtSizeTest, EveryPanelFitsEveryWindowShapeWithNothingCutOrOverlapping) {
    const WindowSize size = GetParam();
    ASSERT_GT(capitalShare(), 0.5f) << "the game's font cannot be read";
    for (const Panel& panel : panels()) {
        const platform::Viewport band = platform::letterbox(size.width, size.height);
        start(1, band.width, band.height);
        run(panel.script);
        for (const char* name : panel.shown) {
            platform::GameObject* object = scene().find(name);
            ASSERT_NE(object, nullptr) << name;
            object->setActive(true);
        }
        if (!panel.shown.empty()) run("frames 1");
        const bool phone = size.width == kPhone.width && size.height == kPhone.height;
        std::set<std::string> all;
        for (const std::string& fault : faults(phone)) all.insert(fault);
        for (double t = 0.0; t < panel.watchSeconds; t += 0.15) {
            run("wait 0.15");
            for (const std::string& fault : faults(phone)) all.insert(fault);
        }
        std::string list;
        for (const std::string& fault : all) list += "\n  " + fault;
        EXPECT_TRUE(all.empty()) << panel.name << " at " << size.width << "x" << size.height << ":" << list;
    }
}

// How far apart two colours stand for the eye: the ratio of their relative luminances (each plus 0.05), 1 for
// the same grey to 21 for black on white.
float contrast(platform::Color a, platform::Color b) {
    const auto luminance = [](platform::Color c) {
        const auto channel = [](std::uint8_t v) {
            const float x = static_cast<float>(v) / 255.0f;
            return x <= 0.04045f ? x / 12.92f : std::pow((x + 0.055f) / 1.055f, 2.4f);
        };
        return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
    };
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// A HUD text that stands on the street with no plate under it reads on every city's art at every shape (the
// gold coin total stood on Washington's cream monument): drawn with the HUD hidden, nearly all of the art
// behind the text's box stands apart from the text's colour.
TEST_F(LayoutTest, EveryHudTextWithoutAPlateStandsOutFromTheStreetBehindIt) {
    constexpr float kLeastContrast = 2.0f;  // a bold, shadowed text of the HUD's size, read at a glance
    constexpr float kWorstShare = 0.05f;    // of the box's pixels, that may come closer (a lamp, a snowflake)
    const std::string cities = "set openLevels1 10\nset openLevels2 10\nset openLevels3 3\nset coins 12345\n";
    const std::pair<const char*, std::string> fights[] = {
        {"Tokyo", cities + "set mode \"Story\"\nset level 1\nset zone 2\nscene Level100\nwait 4"},
        {"Moscow", cities + "set mode \"Story\"\nset level 2\nset zone 2\nscene Level100\nwait 4"},
        {"Washington", cities + "set mode \"Story\"\nset level 3\nset zone 2\nscene Level100\nwait 4"},
        {"survive", "set coins 12345\nset highScore 1250\nset mode \"Survive\"\nscene Level100\nwait 4"},
    };
    for (const auto& [city, script] : fights) {
        for (const WindowSize size : kSizes) {
            const platform::Viewport band = platform::letterbox(size.width, size.height);
            start(1, band.width, band.height);
            run(script);
            std::vector<Item> shown, under;
            collect(shown, under);
            platform::GameObject* hud = scene().find("hud");
            ASSERT_NE(hud, nullptr);
            std::vector<const Item*> bare;
            for (const Item& item : shown) {
                if (item.kind != Kind::Text || !inside(item.object, hud)) continue;
                bool plated = false;
                for (const Item& plate : shown)
                    plated = plated ||
                             (plate.kind == Kind::Plate && plate.order < item.order && contains(plate.box, item.box));
                if (!plated) bare.push_back(&item);
            }
            ASSERT_FALSE(bare.empty()) << "the score stands on the street";
            platform::OffscreenFrame street;
            std::string error;
            ASSERT_TRUE(street.open(engine->screenWidth(), engine->screenHeight(), "", error)) << error;
            hud->setActive(false);
            street.render(*engine);
            hud->setActive(true);
            for (const Item* item : bare) {
                const platform::Color colour = item->object->get<platform::TextWidget>()->color;
                int pixels = 0, close = 0;
                for (int y = static_cast<int>(item->box.min.y); y < static_cast<int>(item->box.max.y); ++y)
                    for (int x = static_cast<int>(item->box.min.x); x < static_cast<int>(item->box.max.x); ++x) {
                        ++pixels;
                        if (contrast(colour, street.pixel(x, y)) < kLeastContrast) ++close;
                    }
                ASSERT_GT(pixels, 0) << describe(*item);
                EXPECT_LE(static_cast<float>(close) / static_cast<float>(pixels), kWorstShare)
                    << city << " at " << size.width << "x" << size.height << ": " << describe(*item) << " has " << close
                    << " of " << pixels << " pixels behind it under " << kLeastContrast << ":1";
            }
        }
    }
}

// A button's icon and its words stand apart, at every shape ("WATCH AD" ran into its play icon): the icon
// and the label of each labelled button shown lie side by side with a gap, both inside the button.
TEST_P(LayoutAtSizeTest, EveryButtonsWordsStandClearOfItsIcon) {
    const WindowSize size = GetParam();
    for (const Panel& panel : panels()) {
        const platform::Viewport band = platform::letterbox(size.width, size.height);
        start(1, band.width, band.height);
        run(panel.script);
        std::string error;
        const auto* boxes = harness->drawnBoxes(error);
        ASSERT_NE(boxes, nullptr) << error;
        const auto drawn = [boxes](const platform::GameObject* object) -> const Rect* {
            const auto found = object ? boxes->find(object->id()) : boxes->end();
            return found != boxes->end() ? &found->second.pixels : nullptr;
        };
        for (const platform::GameObject* button : scene().objects()) {
            const std::string& name = button->name();
            if (!button->get<platform::Control>()) continue;
            const Rect* whole = drawn(button);
            const Rect* label = drawn(button->findChild(name + "Label"));
            const Rect* icon = drawn(button->findChild(name + "Icon"));
            if (!whole || !label || !icon) continue;
            SCOPED_TRACE(std::string(panel.name) + " at " + std::to_string(size.width) + "x" +
                         std::to_string(size.height) + ", " + name);
            // A clear gap: a tenth of the icon's width, at least a pixel.
            const float gap = std::max(1.0f, 0.1f * (icon->max.x - icon->min.x));
            EXPECT_TRUE(label->min.x >= icon->max.x + gap || icon->min.x >= label->max.x + gap)
                << "label " << label->min.x << ".." << label->max.x << ", icon " << icon->min.x << ".." << icon->max.x;
            EXPECT_TRUE(label->min.x >= whole->min.x && label->max.x <= whole->max.x)
                << "label " << label->min.x << ".." << label->max.x << " in " << whole->min.x << ".." << whole->max.x;
        }
    }
}

void PrintTo(const WindowSize& size, std::ostream* out) { *out << size.width << "x" << size.height; }

INSTANTIATE_TEST_SUITE_P(Shapes, LayoutAtSizeTest, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<WindowSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
