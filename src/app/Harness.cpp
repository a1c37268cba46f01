/*
 * Drives the engine from a text script and answers questions about the running game. runScript
 * reads the lines; runLine splits one into words, finds its row in the command table, checks the
 * number of words and calls the row's function. The touch, release and key commands only queue
 * input, which reaches the game when step hands it over and runs a frame of fixed length. print,
 * expect and until ask value, which uses a second table and answers in text, so comparisons are
 * between strings. The first failing line, or the game asking to quit, ends the script.
 */
#include "app/Harness.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <istream>
#include <ostream>
#include <sstream>

#include "platform/core/Camera.h"
#include "platform/core/HouseAds.h"
#include "platform/core/Scene.h"
#include "platform/core/Widgets.h"
#include "platform/desktop/OffscreenFrame.h"

namespace app {

using platform::Key;
using platform::Touch;
using platform::TouchPhase;

namespace {

// Turns each line break into the two characters \n, so an answer stays on one line of output. A
// script compares with the same spelling: a text of A and B on two lines matches the quoted word
// "A\nB", because splitWords translates no escapes. A backslash already in the text is left as it
// is.
std::string escapeBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\n') out += "\\n";
        else out += c;
    }
    return out;
}

// Succeeds only when the whole text is a number: "-3" passes, while "", "+3", " 3", "3a" and a
// number beyond long long fail. `out` may have been written even on failure, as with "3a", so
// callers must look at the result first.
bool parseInt(std::string_view s, long long& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool parseDouble(std::string_view s, double& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars also reads "inf" and "nan" as numbers, so the finite check is what keeps them out
    // of waits, limits and positions.
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// ---- What a script can ask about (print, expect, until) ----

// One WHAT's question as its row reads it.
struct WhatQuery {
    Harness& harness;
    std::string_view argument;               // its NAME, TAG or KEY ("" for a WHAT without one)
    std::string& error;                      // why there is no answer, when there is none
    platform::Scene* scene = nullptr;        // the running scene, for a WHAT that needs one
    platform::GameObject* object = nullptr;  // the object NAME leads to, for a WHAT of an object
};

// One WHAT: its name, the word that follows it, what must be there before it can be read (without a
// scene it reads "(no scene)", without its object "(no object)") and how it is read.
struct What {
    enum class Needs { Nothing, Scene, Object };
    std::string_view name;
    std::string_view argument;  // "NAME", "TAG" or "KEY"; "" for none
    Needs needs;
    // Harness::value calls this after meeting `needs`, so a reader may use `scene` or `object`
    // without a null check when its row asked for them. An absence worth showing, such as "(no
    // camera)", is an ordinary answer; nullopt means there is no answer at all and `error` holds
    // the reason.
    std::optional<std::string> (*read)(const WhatQuery&);
    std::size_t words() const { return argument.empty() ? 1 : 2; }
};

std::string flag(bool on) { return on ? "true" : "false"; }

// Whole pixels that hold every drawn one of the object's box, origin bottom-left as for `touch`.
std::optional<std::string> drawnBox(const WhatQuery& q) {
    // Asking for a box draws a fresh frame, so the answer matches the game's present state even if
    // nothing has been stepped since the last change.
    const auto* boxes = q.harness.drawnBoxes(q.error);
    if (!boxes) return std::nullopt;
    const auto found = boxes->find(q.object->id());
    if (found == boxes->end()) return std::string("(not drawn)");
    const platform::Rect& r = found->second.pixels;
    const float h = static_cast<float>(q.harness.engine().screenHeight());
    const auto whole = [](float v) { return Harness::formatFloat(v); };
    // The drawn box measures y from the top, so y is subtracted from the screen height and the two
    // edges change places. With a height of 600 and a box from y 100.2 to 150.5, the bottom is
    // floor(449.5) = 449 and the top is ceil(499.8) = 500. Rounding outwards keeps partly covered
    // pixels inside.
    return whole(std::floor(r.min.x)) + " " + whole(std::floor(h - r.max.y)) + " " + whole(std::ceil(r.max.x)) + " " +
           whole(std::ceil(h - r.min.y));
}

std::optional<std::string> storeValue(const WhatQuery& q) {
    platform::SettingsStore& store = q.harness.engine().store();
    if (!store.hasKey(q.argument)) return std::string("(none)");
    // The store is not asked for a key's type. Instead getString gets a fallback that ordinary
    // text would not equal; getting it back is taken to mean that the key holds no text, and the
    // value is then read as an int.
    const std::string asText = store.getString(q.argument, "\x01");
    if (asText != "\x01") return escapeBreaks(asText);
    return std::to_string(store.getInt(q.argument, 0));
}

using Needs = What::Needs;
// One row is enough to add a question: value checks its words and needs, whatList puts it in the
// error message, and print, expect and until accept it. The name must be unique, since whatNamed
// takes the first row that matches.
const What kWhats[] = {
    {"text", "NAME", Needs::Object,
     [](const WhatQuery& q) -> std::optional<std::string> {
         auto* text = q.object->get<platform::TextWidget>();
         return text ? escapeBreaks(text->text) : std::string("(no text widget)");
     }},
    {"active", "NAME", Needs::Object,
     [](const WhatQuery& q) -> std::optional<std::string> { return flag(q.object->activeSelf()); }},
    {"fill", "NAME", Needs::Object,
     [](const WhatQuery& q) -> std::optional<std::string> {
         auto* image = q.object->get<platform::ImageWidget>();
         return image ? Harness::formatFloat(image->fill()) : std::string("(no image widget)");
     }},
    {"alpha", "NAME", Needs::Object,
     [](const WhatQuery& q) -> std::optional<std::string> {
         auto* group = q.object->get<platform::GroupAlpha>();
         return group ? Harness::formatFloat(group->alpha) : std::string("(no group alpha)");
     }},
    {"pos", "NAME", Needs::Object,
     [](const WhatQuery& q) -> std::optional<std::string> {
         const platform::Vec3 p = q.object->transform().position();
         // The two numbers form one answer with a space in it, so a script has to quote them to
         // compare, as in expect pos Ball "1 2.5". Unquoted they would count as two words and the
         // line would be refused. The same goes for `colour` and `box`.
         return Harness::formatFloat(p.x) + " " + Harness::formatFloat(p.y);
     }},
    {"colour", "NAME", Needs::Object,
     [](const WhatQuery& q) -> std::optional<std::string> {
         auto* text = q.object->get<platform::TextWidget>();
         if (!text) return std::string("(no text widget)");
         const platform::Color c = text->color;
         return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) + " " + std::to_string(c.a);
     }},
    {"box", "NAME", Needs::Object, drawnBox},
    {"count", "TAG", Needs::Scene,
     [](const WhatQuery& q) -> std::optional<std::string> {
         return std::to_string(q.scene->countWithTag(q.argument));
     }},
    {"timescale", "", Needs::Nothing,
     [](const WhatQuery& q) -> std::optional<std::string> {
         return Harness::formatFloat(q.harness.engine().time().timeScale());
     }},
    {"zoom", "", Needs::Scene,
     [](const WhatQuery& q) -> std::optional<std::string> {
         platform::Camera* cam = q.scene->mainCamera();
         return cam ? Harness::formatFloat(cam->orthographicSize) : std::string("(no camera)");
     }},
    {"scene", "", Needs::Nothing,
     [](const WhatQuery& q) -> std::optional<std::string> {
         platform::Scene* scene = q.harness.engine().activeScene();
         return scene ? scene->name() : std::string("(none)");
     }},
    {"paused", "", Needs::Nothing,
     [](const WhatQuery& q) -> std::optional<std::string> { return flag(q.harness.engine().sceneHeld()); }},
    {"store", "KEY", Needs::Nothing, storeValue},
};

const What* whatNamed(std::string_view name) {
    for (const What& what : kWhats)
        if (what.name == name) return &what;
    return nullptr;
}

// "text NAME, active NAME, ... or store KEY".
std::string whatList() {
    // Built from the table so that the message cannot fall behind it. Entries are joined by
    // commas, with "or" before the last one.
    std::string list;
    for (std::size_t i = 0; i < std::size(kWhats); ++i) {
        if (i > 0) list += i + 1 == std::size(kWhats) ? " or " : ", ";
        list += kWhats[i].name;
        if (!kWhats[i].argument.empty()) list += " " + std::string(kWhats[i].argument);
    }
    return list;
}

// Prints the object and then its children, two spaces deeper for each level. Destroyed children
// are left out together with everything below them. The state shown is the object's own
// activeSelf, the same one the `active` question reads.
void printTree(const platform::GameObject& o, int depth, std::ostream& out) {
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << o.name();
    if (!o.tag().empty()) out << " [" << o.tag() << "]";
    out << (o.activeSelf() ? " active" : " inactive") << '\n';
    for (const platform::GameObject* c : o.children())
        if (!c->destroyed()) printTree(*c, depth + 1, out);
}

}  // namespace

// Gives the shortest text that reads back as the same float, so 0.1f shows as "0.1" and 2.0f as
// "2". Scripts compare these strings exactly, which makes this format part of what an expect or
// until line relies on.
std::string Harness::formatFloat(float value) {
    char buffer[64];
    auto [p, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return "nan";
    std::string s(buffer, p);
    // Negative zero equals zero as a number but not as text; without this an expected "0" would
    // fail against "-0".
    if (s == "-0") s = "0";
    return s;
}

// Splits at spaces, tabs and carriage returns; the last matter because getline leaves one at the
// end of each line in a file with Windows line endings. A word that starts with a quote runs to
// the next quote and may hold spaces or be empty. Returns false when that quote is missing, and
// the lists are then only partly filled.
bool Harness::splitWords(std::string_view line, std::vector<std::string>& words, std::vector<bool>* quoted) {
    words.clear();
    if (quoted) quoted->clear();
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size()) break;
        std::string word;
        // Recorded before the quotes are dropped, because afterwards "3" and 3 look alike and the
        // set command has to tell them apart.
        if (quoted) quoted->push_back(line[i] == '"');
        if (line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) return false;
            word = std::string(line.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        }
        words.push_back(std::move(word));
    }
    return true;
}

Harness::Harness(platform::Engine& engine) : engine_(engine) {}

// Defined here, where OffscreenFrame is a complete type, as deleting the frame requires.
Harness::~Harness() = default;

// Draws the present state into an off-screen frame and returns where each object landed, keyed by
// object id. The map belongs to the frame's renderer, not to the caller. Returns null when the
// frame cannot be opened.
const std::unordered_map<std::uint64_t, platform::Canvas::DrawnBox>* Harness::drawnBoxes(std::string& error) {
    const int width = engine_.screenWidth(), height = engine_.screenHeight();
    if (!frame_) frame_ = std::make_unique<platform::OffscreenFrame>();
    // The frame is made on the first request, so scripts that never ask for a box do not pay for
    // it. It is kept for later requests and opened again only when the screen size has changed,
    // since boxes must be in the pixels of the present screen.
    if (!frame_->isOpen() || frame_->width() != width || frame_->height() != height) {
        if (!frame_->open(width, height, font_, error)) return nullptr;
    }
    frame_->setBands(1);  // the drawing threads would only cost a script more than they save it
    // Has to be switched on before render, so that this very drawing records the boxes read below.
    frame_->sceneRenderer().setKeepsDrawnBoxes(true);
    frame_->render(engine_);
    return &frame_->sceneRenderer().drawnBoxes();
}

// Runs one frame and is the one place where queued input reaches the game. With the auto-player
// on, it supplies the input instead, and the script's own touches and keys stay queued until it is
// switched off. Once the game has asked to quit, this does nothing.
void Harness::step() {
    if (engine_.quitRequested()) return;
    platform::Input& input = engine_.input();
    if (botOn_ && bot_) {
        bot_(engine_);
    } else {
        std::vector<Touch> touches;
        if (touchDown_ || touchEnding_) {
            Touch t;
            t.fingerId = 0;
            t.position = touchAt_;
            // The release wins over the other two phases. The script lines touch, frames 2,
            // release, frames 1 give Began, Moved and Ended, one in each frame.
            t.phase = touchEnding_ ? TouchPhase::Ended : (touchBegan_ ? TouchPhase::Began : TouchPhase::Moved);
            touches.push_back(t);
        }
        input.setTouches(std::move(touches));
        for (Key k : keysNext_) input.pressKey(k);
    }
    // The step length is fixed and does not follow the clock, so the game time that passes depends
    // on the number of frames and not on the speed of the machine.
    engine_.frame(kHarnessFrameSeconds);
    if (!(botOn_ && bot_)) {
        // Keys go up again after the frame, so each key command is a press of one frame. Clearing
        // the touch flags here makes a finger that stays down report Moved next time and keeps
        // Ended from being sent twice.
        for (Key k : keysNext_) input.releaseKey(k);
        keysNext_.clear();
        touchBegan_ = false;
        touchEnding_ = false;
    }
}

void Harness::frames(std::int64_t count) {
    for (std::int64_t i = 0; i < count && !engine_.quitRequested(); ++i) step();
}

std::int64_t Harness::framesFor(double seconds) {
    // Rounds up, so a wait is not cut short: 7.2 frames become 8. The small subtraction absorbs
    // floating-point error, so that a product of 7.0000000001 gives 7 frames and not 8. Zero
    // seconds gives zero frames.
    return static_cast<std::int64_t>(std::ceil(seconds * kHarnessFramesPerSecond - 1e-6));
}

void Harness::wait(double seconds) { frames(framesFor(seconds)); }

// Puts the finger down or, if it is already down, moves it; a drag is therefore several touch
// commands with frames between them. Without a frame in between, only the last position is seen.
void Harness::touch(platform::Vec2 pixels) {
    if (!touchDown_) touchBegan_ = true;
    touchDown_ = true;
    touchEnding_ = false;
    touchAt_ = pixels;
}

// Queues the end of the touch at its last position. The game sees it on the next step, so a script
// needs a frame after this before it checks the effect. Without a finger down it does nothing.
void Harness::release() {
    if (!touchDown_) return;
    touchDown_ = false;
    touchBegan_ = false;
    touchEnding_ = true;
}

// Keys queued before the same step go down together in that frame.
void Harness::key(Key key) { keysNext_.push_back(key); }

// Clicks a control directly, without a touch and without running a frame. A plain name tries each
// object of that name until one is active and takes input, so an inactive namesake does not get in
// the way. A name with a slash is a path and means one object only.
bool Harness::press(std::string_view objectName, std::string& error) {
    const bool isPath = objectName.find('/') != std::string_view::npos;
    const auto clickIn = [&](platform::Scene& scene) {
        platform::GameObject* target = isPath ? findIn(scene, objectName) : nullptr;
        for (platform::GameObject* o : scene.objects()) {
            // A path that leads nowhere leaves `target` null, which equals no object in the list,
            // so the press ends in the usual error.
            if (isPath ? o != target : o->name() != objectName) continue;
            if (!o->activeInHierarchy()) continue;
            if (auto* control = o->get<platform::Control>(); control && control->takesInput()) {
                control->click();
                return true;
            }
        }
        return false;
    };
    // A player cannot reach the scene while the overlay (an advertisement card) covers it.
    if (engine_.overlayShowing()) {
        if (clickIn(engine_.overlay())) return true;
        error = "no active control on an object named \"" + std::string(objectName) +
                "\" on the advertisement card that covers the screen";
        return false;
    }
    platform::Scene* scene = engine_.activeScene();
    if (!scene) {
        error = "no scene is loaded";
        return false;
    }
    if (clickIn(*scene)) return true;
    error = "no active control on an object named \"" + std::string(objectName) + "\"";
    return false;
}

// Shorthand for callers who need no reason: an unclosed quote and a question that cannot be
// answered both come back as nullopt.
std::optional<std::string> Harness::value(std::string_view what) {
    std::vector<std::string> words;
    std::string error;
    if (!splitWords(what, words)) return std::nullopt;
    return value(words, error);
}

// Finds the row for the first word, checks the number of words, then fetches the scene and object
// the row needs before calling its reader.
std::optional<std::string> Harness::value(const std::vector<std::string>& what, std::string& error) {
    const What* row = what.empty() ? nullptr : whatNamed(what[0]);
    if (!row || what.size() != row->words()) {
        error = "expected a WHAT: " + whatList();
        return std::nullopt;
    }
    WhatQuery query{*this, what.size() > 1 ? std::string_view(what[1]) : std::string_view(), error};
    // A missing scene or object is an answer and not an error. This lets until keep asking while
    // an object does not exist yet, and lets a script check its absence with expect text Title
    // "(no object)".
    if (row->needs != What::Needs::Nothing) {
        query.scene = engine_.activeScene();
        if (!query.scene) return std::string("(no scene)");
    }
    if (row->needs == What::Needs::Object) {
        query.object = findObject(query.argument);
        if (!query.object) return std::string("(no object)");
    }
    return row->read(query);
}

// Follows a path one step at a time. "Panel/2/Label" finds Panel in the scene, takes its child at
// index 2, counted from zero, and then that child's first child called Label. Returns null as soon
// as a step leads nowhere or to a destroyed object.
platform::GameObject* Harness::findIn(platform::Scene& scene, std::string_view path) {
    std::size_t slash = path.find('/');
    platform::GameObject* object = scene.find(path.substr(0, slash));
    while (object && slash != std::string_view::npos) {
        const std::size_t next = path.find('/', slash + 1);
        // On the last step there is no further slash, and passing npos as the length takes the
        // rest of the path.
        const std::string_view step = path.substr(slash + 1, next == std::string_view::npos ? next : next - slash - 1);
        slash = next;
        long long index = -1;
        platform::GameObject* found = nullptr;
        // A step that reads as a whole number is always an index, so a child whose name is "2"
        // cannot be reached by that name. A negative index or one past the end finds nothing.
        if (parseInt(step, index)) {
            if (index >= 0 && static_cast<std::size_t>(index) < object->children().size())
                found = &object->child(index);
        } else {
            for (platform::GameObject* c : object->children())
                if (c->name() == step) {
                    found = c;
                    break;
                }
        }
        object = found && !found->destroyed() ? found : nullptr;
    }
    return object;
}

platform::GameObject* Harness::findObject(std::string_view path) {
    // The overlay is searched first, so a name found there hides the same name in the scene. This
    // happens whether or not the overlay is showing, unlike in press.
    if (platform::GameObject* o = findIn(engine_.overlay(), path)) return o;
    platform::Scene* scene = engine_.activeScene();
    return scene ? findIn(*scene, path) : nullptr;
}

std::string Harness::tree() {
    std::ostringstream out;
    platform::Scene* scene = engine_.activeScene();
    if (!scene) return "(no scene)\n";
    out << "scene " << scene->name() << '\n';
    // The scene's list is filtered to objects without a parent, since printTree reaches the others
    // through their parents and would otherwise print them twice.
    for (platform::GameObject* o : scene->objects())
        if (!o->parent()) printTree(*o, 1, out);
    if (engine_.overlayShowing()) {
        out << "overlay\n";
        for (platform::GameObject* o : engine_.overlay().objects())
            if (!o->parent()) printTree(*o, 1, out);
    }
    return out.str();
}

// ---- The script's commands ----

// A script line as its command sees it.
struct Harness::Line {
    // Mostly references, so a Line must not outlive the runLine call that made it. `command` stays
    // null until the name has been found, and usage may only be called after that.
    Harness& harness;
    const std::vector<std::string>& words;  // the command's name first
    const std::vector<bool>& quoted;        // whether each word was written in double quotes
    std::ostream& out;
    std::ostream& err;
    const std::string& fileName;
    int number;
    const Command* command = nullptr;

    const std::string& operator[](std::size_t i) const { return words[i]; }
    /// Reports "FILE:LINE: message" and returns `code`.
    int fail(int code, const std::string& message) const {
        err << fileName << ':' << number << ": " << message << '\n';
        return code;
    }
    /// The command's usage as the error (a script error).
    int usage() const;
};

// One command of the script: its name, the words it takes, its help text (the usage a line that does not
// fit it is told) and what it does.
struct Harness::Command {
    enum class Shape {
        Exactly,    // exactly `words` words after the name
        AfterWhat,  // a WHAT (see kWhats), then `words` words
    };
    std::string_view name;
    Shape shape;
    // For AfterWhat this leaves out the WHAT itself, whose length depends on its row: expect has 1
    // here, for its VALUE.
    std::size_t words;
    /// It may come before the game's first scene opens (it prepares the run: set, scene, bot, ads); any
    /// other command opens it first unless a scene was chosen.
    bool beforeFirstScene;
    std::string_view usage;
    int (*run)(const Line&);
};

int Harness::Line::usage() const { return fail(kScriptError, std::string(command->usage)); }

namespace {

constexpr std::pair<const char*, Key> kKeys[] = {
    // clang-format off
    {"left", Key::Left},   {"right", Key::Right},   {"up", Key::Up},       {"down", Key::Down},
    {"space", Key::Space}, {"escape", Key::Escape}, {"back", Key::Escape}, {"enter", Key::Enter},
    {"start", Key::Start}, {"padx", Key::PadX},     {"pady", Key::PadY}};
constexpr const char* kKeyNames = "left, right, up, down, space, escape (or back), enter, start, padx or pady";

// print, expect and until: the WHAT's words and how they read.
struct Asked {
    std::vector<std::string> what;
    std::string text;  // the WHAT as written, words joined by spaces
    // clang-format on
};
// Takes the WHAT out of the line, leaving the command's own words: expect text Title Hello gives
// the words text and Title, joined as "text Title" for messages. words[1] must name a known WHAT
// with its argument present, because the row is used unchecked; runLine makes sure of both
// beforehand.
Asked askedOf(const std::vector<std::string>& words) {
    const What* row = whatNamed(words[1]);
    Asked asked{{words.begin() + 1, words.begin() + 1 + static_cast<std::ptrdiff_t>(row->words())}, {}};
    for (const auto& word : asked.what) asked.text += (asked.text.empty() ? "" : " ") + word;
    return asked;
}

}  // namespace

const Harness::Command* Harness::commandNamed(std::string_view name) {
    using Shape = Command::Shape;
    // Static, so the pointer handed back stays valid after the call.
    static const Command kCommands[] = {
        {"set", Shape::Exactly, 2, true, "usage: set KEY INT | set KEY \"TEXT\"",
         [](const Line& l) -> int {
             if (l[1].empty()) return l.fail(kScriptError, "set needs a key that is not empty");
             for (std::size_t i = 1; i < l.words.size(); ++i)
                 if (!l.quoted[i] && l[i].find('"') != std::string::npos)
                     return l.fail(kScriptError, "set: a quote goes round a whole word, not inside one: " + l[i]);
             // The value is a text only when it is written in quotes.
             if (l.quoted[2]) {
                 // The quotes decide the type: set level "3" stores a text and set level 3 stores
                 // an int.
                 l.harness.engine_.store().setString(l[1], l[2]);
             } else {
                 long long v = 0;
                 // Parsed as long long first, so that a value outside the 32-bit range is reported
                 // rather than cut down by the cast below.
                 if (!parseInt(l[2], v) || v < INT32_MIN || v > INT32_MAX)
                     return l.fail(kScriptError, "bad number: " + l[2]);
                 l.harness.engine_.store().setInt(l[1], static_cast<int>(v));
             }
             return kRunOk;
         }},
        {"scene", Shape::Exactly, 1, true, "usage: scene NAME",
         [](const Line& l) -> int {
             if (!l.harness.engine_.hasScene(l[1])) return l.fail(kScriptError, "unknown scene: " + l[1]);
             // Tells runLine that the script has made its choice, so later commands do not open
             // the game's first scene.
             l.harness.sceneChosen_ = true;
             l.harness.engine_.loadScene(l[1]);
             return kRunOk;
         }},
        {"wait", Shape::Exactly, 1, false, "usage: wait SECONDS (a number from 0 to 1e12)",
         [](const Line& l) -> int {
             double s = 0;
             // The upper limit also keeps the frame count that framesFor works out within 64 bits.
             if (!parseDouble(l[1], s) || s < 0 || s > kMaxScriptSeconds) return l.usage();
             l.harness.wait(s);
             return kRunOk;
         }},
        {"frames", Shape::Exactly, 1, false, "usage: frames N (N >= 0)",
         [](const Line& l) -> int {
             long long f = 0;
             // The upper limit keeps the cast to int in range.
             if (!parseInt(l[1], f) || f < 0 || f > 100000000) return l.usage();
             l.harness.frames(static_cast<int>(f));
             return kRunOk;
         }},
        {"touch", Shape::Exactly, 2, false, "usage: touch X Y",
         [](const Line& l) -> int {
             double x = 0, y = 0;
             if (!parseDouble(l[1], x) || !parseDouble(l[2], y)) return l.usage();
             // A number such as 1e300 is finite as a double but does not fit a float, which is
             // what positions use.
             if (!std::isfinite(static_cast<float>(x)) || !std::isfinite(static_cast<float>(y)))
                 return l.fail(kScriptError, "touch X Y: a pixel position out of range: " + l[1] + " " + l[2]);
             l.harness.touch({static_cast<float>(x), static_cast<float>(y)});
             return kRunOk;
         }},
        {"release", Shape::Exactly, 0, false, "usage: release",
         [](const Line& l) -> int {
             l.harness.release();
             return kRunOk;
         }},
        {"key", Shape::Exactly, 1, false,
         "usage: key NAME (left, right, up, down, space, escape (or back), enter, start, padx or pady)",
         [](const Line& l) -> int {
             for (const auto& [name, k] : kKeys)
                 if (l[1] == name) {
                     l.harness.key(k);
                     return kRunOk;
                 }
             return l.fail(kScriptError, "unknown key: " + l[1] + " (" + kKeyNames + ")");
         }},
        {"focus", Shape::Exactly, 1, false, "usage: focus lost|gained",
         [](const Line& l) -> int {
             if (l[1] != "lost" && l[1] != "gained") return l.usage();
             l.harness.engine_.setFocused(l[1] == "gained");
             return kRunOk;
         }},
        {"press", Shape::Exactly, 1, false, "usage: press NAME",
         [](const Line& l) -> int {
             std::string error;
             // A failed check and not a script error: the line is well formed, but the game was
             // not in a state where the control could be pressed.
             if (!l.harness.press(l[1], error)) return l.fail(kCheckFailed, error);
             return kRunOk;
         }},
        {"bot", Shape::Exactly, 1, true, "usage: bot on|off",
         [](const Line& l) -> int {
             if (l[1] != "on" && l[1] != "off") return l.usage();
             if (!l.harness.bot_) return l.fail(kScriptError, "this build has no auto-player");
             l.harness.botOn_ = l[1] == "on";
             return kRunOk;
         }},
        {"ads", Shape::Exactly, 2, true, "usage: ads fill SECONDS|never (SECONDS a number >= 0)",
         [](const Line& l) -> int {
             double seconds = 0;
             const bool never = l[2] == "never";
             if (l[1] != "fill" || (!never && (!parseDouble(l[2], seconds) || seconds < 0))) return l.usage();
             platform::HouseAdService* ads = l.harness.engine_.houseAds();
             if (!ads) return l.fail(kScriptError, "this run's advertising service has no fill to set");
             // A negative time stands for never, as it does for --ads-fill.
             ads->setFillSeconds(never ? -1.0 : seconds);
             return kRunOk;
         }},
        {"tree", Shape::Exactly, 0, false, "usage: tree",
         [](const Line& l) -> int {
             l.out << l.harness.tree() << std::flush;
             return kRunOk;
         }},
        {"print", Shape::AfterWhat, 0, false, "usage: print WHAT",
         [](const Line& l) -> int {
             const Asked asked = askedOf(l.words);
             std::string error;
             auto v = l.harness.value(asked.what, error);
             if (!v) return l.fail(kScriptError, error);
             l.out << asked.text << " = " << *v << std::endl;  // seen at once, even if the run is killed
             return kRunOk;
         }},
        {"expect", Shape::AfterWhat, 1, false, "usage: expect WHAT VALUE",
         [](const Line& l) -> int {
             const Asked asked = askedOf(l.words);
             // The line's length has been checked by now, so the last word is the expected value,
             // and a value with spaces arrives as one quoted word.
             const std::string& expected = l.words.back();
             std::string error;
             auto v = l.harness.value(asked.what, error);
             if (!v) return l.fail(kScriptError, error);
             if (*v != expected)
                 return l.fail(kCheckFailed, "expected " + asked.text + " = " + expected + ", got " + *v);
             return kRunOk;
         }},
        {"until", Shape::AfterWhat, 2, false, "usage: until WHAT VALUE SECONDS",
         [](const Line& l) -> int {
             const Asked asked = askedOf(l.words);
             const std::string& expected = l.words[l.words.size() - 2];
             double limit = 0;
             if (!parseDouble(l.words.back(), limit) || limit < 0 || limit > kMaxScriptSeconds)
                 return l.fail(kScriptError, "bad number of seconds: " + l.words.back() + " (a number from 0 to 1e12)");
             const std::int64_t maxFrames = framesFor(limit);
             std::string error;
             // Asks before stepping, so a value that is already right costs no frame and a limit
             // of 0 asks exactly once. With maxFrames at 3 there are up to four questions and
             // three steps, so the state after the last frame is still checked.
             for (std::int64_t i = 0;; ++i) {
                 auto v = l.harness.value(asked.what, error);
                 if (!v) return l.fail(kScriptError, error);
                 if (*v == expected) return kRunOk;
                 // The quit check is needed because step does nothing after a quit; the remaining
                 // rounds would only repeat the same answer.
                 if (i >= maxFrames || l.harness.engine_.quitRequested())
                     return l.fail(kCheckFailed, asked.text + " never showed " + expected + " within " +
                                                     l.words.back() + " s (last: " + *v + ")");
                 l.harness.step();
             }
         }},
    };
    for (const Command& command : kCommands)
        if (command.name == name) return &command;
    return nullptr;
}

int Harness::runLine(std::string_view rawLine, std::ostream& out, std::ostream& err, const std::string& fileName,
                     int lineNumber) {
    std::vector<std::string> words;
    std::vector<bool> wordQuoted;
    // Built before the words exist so that an unclosed quote can be reported with file and line.
    // It refers to both lists and sees them once splitWords has filled them.
    Line l{*this, words, wordQuoted, out, err, fileName, lineNumber};
    std::string_view line = rawLine;
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
        // A '#' inside quotes is text, not a comment.
        bool quoted = false;
        std::size_t cut = std::string_view::npos;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '"') quoted = !quoted;
            if (line[i] == '#' && !quoted) {
                cut = i;
                break;
            }
        }
        (void)hash;
        if (cut != std::string_view::npos) line = line.substr(0, cut);
    }
    if (!splitWords(line, words, &wordQuoted)) return l.fail(kScriptError, "unclosed quote");
    // Blank lines and lines with only a comment end here, before they could open the first scene.
    if (words.empty()) return kRunOk;
    const Command* command = commandNamed(words[0]);
    if (!sceneChosen_ && !(command && command->beforeFirstScene)) {
        // The script goes on without having chosen a scene: the game opens as it would for a player.
        sceneChosen_ = true;
        // A scene that is already active is kept. Since the flag is set just above, this happens
        // at most once, before the first command that acts on the running game.
        if (!engine_.activeScene() && !firstScene_.empty()) engine_.loadScene(firstScene_);
    }
    if (!command) return l.fail(kScriptError, "unknown command: " + words[0]);
    l.command = command;
    const std::size_t n = words.size() - 1;
    if (command->shape == Command::Shape::Exactly) {
        if (n != command->words) return l.usage();
    } else {
        // A WHAT, then the command's own words.
        if (n < 1) return l.usage();
        const What* what = whatNamed(words[1]);
        if (!what) return l.fail(kScriptError, "unknown WHAT: " + words[1]);
        // For until text Title Go 5 there are 4 words after the name: 2 for the WHAT and 2 for the
        // command. For expect paused true it is 1 and 1.
        if (n != what->words() + command->words) return l.usage();
    }
    return command->run(l);
}

// Runs the script to its end or to the first line that fails, and returns that line's code.
int Harness::runScript(std::istream& script, const std::string& fileName, std::ostream& out, std::ostream& err) {
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        // An editor may start a UTF-8 file with a byte-order mark; it is not part of the first command.
        if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        const int code = runLine(line, out, err, fileName, number);
        if (code != kRunOk) return code;
        // Looked at after every line, once the line itself has succeeded, so a line's own failure
        // takes precedence over the game's exit code. The lines after a quit are not run.
        if (engine_.quitRequested()) {
            if (!engine_.quitMessage().empty())
                err << fileName << ':' << number << ": the game ended the run: " << engine_.quitMessage() << '\n';
            return engine_.exitCode();
        }
    }
    // getline stops in the same way at the end of the file and on a read error. Without this
    // check, a script that broke off halfway would count as passed.
    if (script.bad()) {
        err << fileName << ':' << number << ": the script could not be read\n";
        return kScriptError;
    }
    return kRunOk;
}

}  // namespace app
