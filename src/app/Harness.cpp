#include "app/Harness.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <istream>
#include <ostream>
#include <sstream>

#include "platform/Camera.h"
#include "platform/HouseAds.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "platform/sdl/OffscreenFrame.h"

namespace app {

using platform::Key;
using platform::Touch;
using platform::TouchPhase;

namespace {

std::string escapeBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

bool parseInt(std::string_view s, long long& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool parseDouble(std::string_view s, double& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// How many words a WHAT takes, or 0 for an unknown kind.
int whatLength(std::string_view kind) {
    if (kind == "text" || kind == "active" || kind == "fill" || kind == "alpha" || kind == "pos" || kind == "colour" ||
        kind == "box" || kind == "count" || kind == "store")
        return 2;
    if (kind == "timescale" || kind == "zoom" || kind == "scene" || kind == "paused") return 1;
    return 0;
}

void printTree(const platform::GameObject& o, int depth, std::ostream& out) {
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << o.name();
    if (!o.tag().empty()) out << " [" << o.tag() << "]";
    out << (o.activeSelf() ? " active" : " inactive") << '\n';
    for (const platform::GameObject* c : o.children())
        if (!c->destroyed()) printTree(*c, depth + 1, out);
}

}  // namespace

std::string Harness::formatFloat(float value) {
    char buffer[64];
    auto [p, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return "nan";
    std::string s(buffer, p);
    if (s == "-0") s = "0";
    return s;
}

bool Harness::splitWords(std::string_view line, std::vector<std::string>& words, std::vector<bool>* quoted) {
    words.clear();
    if (quoted) quoted->clear();
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size()) break;
        std::string word;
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

Harness::~Harness() = default;

const std::unordered_map<std::uint64_t, platform::Canvas::DrawnBox>* Harness::drawnBoxes(std::string& error) {
    const int width = engine_.screenWidth(), height = engine_.screenHeight();
    if (!frame_) frame_ = std::make_unique<platform::OffscreenFrame>();
    if (!frame_->isOpen() || frame_->width() != width || frame_->height() != height) {
        if (!frame_->open(width, height, font_, error)) return nullptr;
    }
    frame_->setBands(1);  // the drawing threads would only cost a script more than they save it
    frame_->sceneRenderer().setKeepsDrawnBoxes(true);
    frame_->render(engine_);
    return &frame_->sceneRenderer().drawnBoxes();
}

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
            t.phase = touchEnding_ ? TouchPhase::Ended : (touchBegan_ ? TouchPhase::Began : TouchPhase::Moved);
            touches.push_back(t);
        }
        input.setTouches(std::move(touches));
        for (Key k : keysNext_) input.pressKey(k);
    }
    engine_.frame(kHarnessFrameSeconds);
    if (!(botOn_ && bot_)) {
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
    return static_cast<std::int64_t>(std::ceil(seconds * kHarnessFramesPerSecond - 1e-6));
}

void Harness::wait(double seconds) { frames(framesFor(seconds)); }

void Harness::touch(platform::Vec2 pixels) {
    if (!touchDown_) touchBegan_ = true;
    touchDown_ = true;
    touchEnding_ = false;
    touchAt_ = pixels;
}

void Harness::release() {
    if (!touchDown_) return;
    touchDown_ = false;
    touchBegan_ = false;
    touchEnding_ = true;
}

void Harness::key(Key key) { keysNext_.push_back(key); }

bool Harness::press(std::string_view objectName, std::string& error) {
    const bool isPath = objectName.find('/') != std::string_view::npos;
    const auto clickIn = [&](platform::Scene& scene) {
        platform::GameObject* target = isPath ? findIn(scene, objectName) : nullptr;
        for (platform::GameObject* o : scene.objects()) {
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

std::optional<std::string> Harness::value(std::string_view what) {
    std::vector<std::string> words;
    std::string error;
    if (!splitWords(what, words)) return std::nullopt;
    return value(words, error);
}

std::optional<std::string> Harness::value(const std::vector<std::string>& what, std::string& error) {
    if (what.empty() || whatLength(what[0]) == 0 || static_cast<int>(what.size()) != whatLength(what[0])) {
        error = "expected a WHAT: text NAME, active NAME, fill NAME, alpha NAME, pos NAME, colour NAME, box NAME, count TAG, "
                "timescale, zoom, scene, paused or store KEY";
        return std::nullopt;
    }
    const std::string& kind = what[0];
    platform::Scene* scene = engine_.activeScene();
    if (kind == "scene") return scene ? scene->name() : std::string("(none)");
    if (kind == "timescale") return formatFloat(engine_.time().timeScale());
    if (kind == "paused") return std::string(engine_.sceneHeld() ? "true" : "false");
    if (kind == "store") {
        platform::SettingsStore& store = engine_.store();
        if (!store.hasKey(what[1])) return std::string("(none)");
        const std::string asText = store.getString(what[1], "\x01");
        if (asText != "\x01") return escapeBreaks(asText);
        return std::to_string(store.getInt(what[1], 0));
    }
    if (!scene) return std::string("(no scene)");
    if (kind == "zoom") {
        platform::Camera* cam = scene->mainCamera();
        return cam ? formatFloat(cam->orthographicSize) : std::string("(no camera)");
    }
    if (kind == "count") return std::to_string(scene->countWithTag(what[1]));

    platform::GameObject* object = findObject(what[1]);
    if (!object) return std::string("(no object)");
    if (kind == "active") return std::string(object->activeSelf() ? "true" : "false");
    if (kind == "pos") {
        const platform::Vec3 p = object->transform().position();
        return formatFloat(p.x) + " " + formatFloat(p.y);
    }
    if (kind == "box") {
        const auto* boxes = drawnBoxes(error);
        if (!boxes) return std::nullopt;
        const auto found = boxes->find(object->id());
        if (found == boxes->end()) return std::string("(not drawn)");
        // Whole pixels that hold every drawn one, origin bottom-left as for `touch`.
        const platform::Rect& r = found->second.pixels;
        const float h = static_cast<float>(engine_.screenHeight());
        const auto whole = [](float v) { return formatFloat(v); };
        return whole(std::floor(r.min.x)) + " " + whole(std::floor(h - r.max.y)) + " " + whole(std::ceil(r.max.x)) +
               " " + whole(std::ceil(h - r.min.y));
    }
    if (kind == "text") {
        auto* text = object->get<platform::TextWidget>();
        return text ? escapeBreaks(text->text) : std::string("(no text widget)");
    }
    if (kind == "colour") {
        auto* text = object->get<platform::TextWidget>();
        if (!text) return std::string("(no text widget)");
        const platform::Color c = text->color;
        return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) + " " + std::to_string(c.a);
    }
    if (kind == "fill") {
        auto* image = object->get<platform::ImageWidget>();
        return image ? formatFloat(image->fill()) : std::string("(no image widget)");
    }
    auto* group = object->get<platform::GroupAlpha>();  // alpha
    return group ? formatFloat(group->alpha) : std::string("(no group alpha)");
}

platform::GameObject* Harness::findIn(platform::Scene& scene, std::string_view path) {
    std::size_t slash = path.find('/');
    platform::GameObject* object = scene.find(path.substr(0, slash));
    while (object && slash != std::string_view::npos) {
        const std::size_t next = path.find('/', slash + 1);
        const std::string_view step = path.substr(slash + 1, next == std::string_view::npos ? next : next - slash - 1);
        slash = next;
        long long index = -1;
        platform::GameObject* found = nullptr;
        if (parseInt(step, index)) {
            if (index >= 0 && static_cast<std::size_t>(index) < object->children().size()) found = &object->child(index);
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
    if (platform::GameObject* o = findIn(engine_.overlay(), path)) return o;
    platform::Scene* scene = engine_.activeScene();
    return scene ? findIn(*scene, path) : nullptr;
}

std::string Harness::tree() {
    std::ostringstream out;
    platform::Scene* scene = engine_.activeScene();
    if (!scene) return "(no scene)\n";
    out << "scene " << scene->name() << '\n';
    for (platform::GameObject* o : scene->objects())
        if (!o->parent()) printTree(*o, 1, out);
    if (engine_.overlayShowing()) {
        out << "overlay\n";
        for (platform::GameObject* o : engine_.overlay().objects())
            if (!o->parent()) printTree(*o, 1, out);
    }
    return out.str();
}

int Harness::runLine(std::string_view rawLine, std::ostream& out, std::ostream& err, const std::string& fileName,
                     int lineNumber) {
    const auto fail = [&](int code, const std::string& message) {
        err << fileName << ':' << lineNumber << ": " << message << '\n';
        return code;
    };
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
    std::vector<std::string> w;
    std::vector<bool> wordQuoted;
    if (!splitWords(line, w, &wordQuoted)) return fail(kScriptError, "unclosed quote");
    if (w.empty()) return kRunOk;
    const std::string& cmd = w[0];
    const std::size_t n = w.size();
    if (!sceneChosen_ && cmd != "set" && cmd != "scene" && cmd != "bot" && cmd != "ads") {
        // The script goes on without having chosen a scene: the game opens as it would for a player.
        sceneChosen_ = true;
        if (!engine_.activeScene() && !firstScene_.empty()) engine_.loadScene(firstScene_);
    }

    if (cmd == "set") {
        if (n != 3) return fail(kScriptError, "usage: set KEY INT | set KEY \"TEXT\"");
        if (w[1].empty()) return fail(kScriptError, "set needs a key that is not empty");
        for (std::size_t i = 1; i < n; ++i)
            if (!wordQuoted[i] && w[i].find('"') != std::string::npos)
                return fail(kScriptError, "set: a quote goes round a whole word, not inside one: " + w[i]);
        // The value is a text only when it is written in quotes.
        if (wordQuoted[2]) {
            engine_.store().setString(w[1], w[2]);
        } else {
            long long v = 0;
            if (!parseInt(w[2], v) || v < INT32_MIN || v > INT32_MAX) return fail(kScriptError, "bad number: " + w[2]);
            engine_.store().setInt(w[1], static_cast<int>(v));
        }
        return kRunOk;
    }
    if (cmd == "scene") {
        if (n != 2) return fail(kScriptError, "usage: scene NAME");
        if (!engine_.hasScene(w[1])) return fail(kScriptError, "unknown scene: " + w[1]);
        sceneChosen_ = true;
        engine_.loadScene(w[1]);
        return kRunOk;
    }
    if (cmd == "wait") {
        double s = 0;
        if (n != 2 || !parseDouble(w[1], s) || s < 0 || s > kMaxScriptSeconds)
            return fail(kScriptError, "usage: wait SECONDS (a number from 0 to 1e12)");
        wait(s);
        return kRunOk;
    }
    if (cmd == "frames") {
        long long f = 0;
        if (n != 2 || !parseInt(w[1], f) || f < 0 || f > 100000000) return fail(kScriptError, "usage: frames N (N >= 0)");
        frames(static_cast<int>(f));
        return kRunOk;
    }
    if (cmd == "touch") {
        double x = 0, y = 0;
        if (n != 3 || !parseDouble(w[1], x) || !parseDouble(w[2], y)) return fail(kScriptError, "usage: touch X Y");
        if (!std::isfinite(static_cast<float>(x)) || !std::isfinite(static_cast<float>(y)))
            return fail(kScriptError, "touch X Y: a pixel position out of range: " + w[1] + " " + w[2]);
        touch({static_cast<float>(x), static_cast<float>(y)});
        return kRunOk;
    }
    if (cmd == "release") {
        if (n != 1) return fail(kScriptError, "usage: release");
        release();
        return kRunOk;
    }
    if (cmd == "key") {
        static constexpr std::pair<const char*, Key> kKeys[] = {
            {"left", Key::Left},   {"right", Key::Right}, {"up", Key::Up},       {"down", Key::Down},
            {"space", Key::Space}, {"escape", Key::Escape}, {"back", Key::Escape}, {"enter", Key::Enter}, {"start", Key::Start},
            {"padx", Key::PadX},   {"pady", Key::PadY}};
        constexpr const char* kKeyNames = "left, right, up, down, space, escape (or back), enter, start, padx or pady";
        if (n != 2) return fail(kScriptError, std::string("usage: key NAME (") + kKeyNames + ")");
        for (const auto& [name, k] : kKeys)
            if (w[1] == name) {
                key(k);
                return kRunOk;
            }
        return fail(kScriptError, "unknown key: " + w[1] + " (" + kKeyNames + ")");
    }
    if (cmd == "focus") {
        if (n != 2 || (w[1] != "lost" && w[1] != "gained")) return fail(kScriptError, "usage: focus lost|gained");
        engine_.setFocused(w[1] == "gained");
        return kRunOk;
    }
    if (cmd == "press") {
        if (n != 2) return fail(kScriptError, "usage: press NAME");
        std::string error;
        if (!press(w[1], error)) return fail(kCheckFailed, error);
        return kRunOk;
    }
    if (cmd == "bot") {
        if (n != 2 || (w[1] != "on" && w[1] != "off")) return fail(kScriptError, "usage: bot on|off");
        if (!bot_) return fail(kScriptError, "this build has no auto-player");
        botOn_ = w[1] == "on";
        return kRunOk;
    }
    if (cmd == "ads") {
        double seconds = 0;
        const bool never = n == 3 && w[2] == "never";
        if (n != 3 || w[1] != "fill" || (!never && (!parseDouble(w[2], seconds) || seconds < 0)))
            return fail(kScriptError, "usage: ads fill SECONDS|never (SECONDS a number >= 0)");
        platform::HouseAdService* ads = engine_.houseAds();
        if (!ads) return fail(kScriptError, "this run's advertising service has no fill to set");
        ads->setFillSeconds(never ? -1.0 : seconds);
        return kRunOk;
    }
    if (cmd == "tree") {
        if (n != 1) return fail(kScriptError, "usage: tree");
        out << tree() << std::flush;
        return kRunOk;
    }
    if (cmd == "print" || cmd == "expect" || cmd == "until") {
        const std::size_t extra = cmd == "print" ? 0 : (cmd == "expect" ? 1 : 2);
        if (n < 2) return fail(kScriptError, "usage: " + cmd + " WHAT" + (extra ? " VALUE" : "") + (extra == 2 ? " SECONDS" : ""));
        const int len = whatLength(w[1]);
        if (len == 0) return fail(kScriptError, "unknown WHAT: " + w[1]);
        if (n != 1 + static_cast<std::size_t>(len) + extra)
            return fail(kScriptError, "usage: " + cmd + " WHAT" + (extra ? " VALUE" : "") + (extra == 2 ? " SECONDS" : ""));
        const std::vector<std::string> what(w.begin() + 1, w.begin() + 1 + len);
        std::string whatText;
        for (const auto& word : what) whatText += (whatText.empty() ? "" : " ") + word;
        std::string error;
        if (cmd == "print") {
            auto v = value(what, error);
            if (!v) return fail(kScriptError, error);
            out << whatText << " = " << *v << std::endl;  // seen at once, even if the run is killed
            return kRunOk;
        }
        const std::string& expected = w[1 + static_cast<std::size_t>(len)];
        if (cmd == "expect") {
            auto v = value(what, error);
            if (!v) return fail(kScriptError, error);
            if (*v != expected) return fail(kCheckFailed, "expected " + whatText + " = " + expected + ", got " + *v);
            return kRunOk;
        }
        double limit = 0;
        if (!parseDouble(w.back(), limit) || limit < 0 || limit > kMaxScriptSeconds)
            return fail(kScriptError, "bad number of seconds: " + w.back() + " (a number from 0 to 1e12)");
        const std::int64_t maxFrames = framesFor(limit);
        for (std::int64_t i = 0;; ++i) {
            auto v = value(what, error);
            if (!v) return fail(kScriptError, error);
            if (*v == expected) return kRunOk;
            if (i >= maxFrames || engine_.quitRequested())
                return fail(kCheckFailed, whatText + " never showed " + expected + " within " + w.back() + " s (last: " + *v + ")");
            step();
        }
    }
    return fail(kScriptError, "unknown command: " + cmd);
}

int Harness::runScript(std::istream& script, const std::string& fileName, std::ostream& out, std::ostream& err) {
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        // An editor may start a UTF-8 file with a byte-order mark; it is not part of the first command.
        if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        const int code = runLine(line, out, err, fileName, number);
        if (code != kRunOk) return code;
        if (engine_.quitRequested()) {
            if (!engine_.quitMessage().empty())
                err << fileName << ':' << number << ": the game ended the run: " << engine_.quitMessage() << '\n';
            return engine_.exitCode();
        }
    }
    if (script.bad()) {
        err << fileName << ':' << number << ": the script could not be read\n";
        return kScriptError;
    }
    return kRunOk;
}

}  // namespace app
