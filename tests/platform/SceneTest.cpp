/*
 * Drives a small engine through scene building, frames, activation, destruction and scene changes,
 * and checks the exact order of the calls that behaviours receive. Most tests build a scene inside
 * a load callback, where creation work is held back until the callback returns, then step frames
 * and compare a shared text log with the expected one. Probes write to that log, and empty markers
 * serve lookups by type. Because each entry carries the frame number, one comparison proves both
 * order and timing. The log and the "freed" flags are declared before the engine, so they outlive
 * the probes that write to them.
 */
#include "platform/core/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "EngineTestSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

using enginetest::Hooks;
using enginetest::TestEngine;
using platform::GameObject;
using platform::NextFrame;
using platform::Routine;
using platform::Scene;
using platform::Template;
using Log = std::vector<std::string>;

namespace {

// Writes "name.what@frame" for every lifecycle call; tells the test when it is freed.
struct Probe : platform::Behaviour {
    // The log is held by reference and the flag by raw pointer, so both must outlive the probe. A
    // null flag means that nobody is watching for its destruction.
    Probe(std::string name, Log& log, bool* freed = nullptr) : name_(std::move(name)), log_(log), freed_(freed) {}
    ~Probe() override {
        // Set from the destructor, so the flag reports the release of memory, which comes later
        // than the call to destroy().
        if (freed_) *freed_ = true;
    }
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onFirstFrame() override { note("first"); }
    void onFrame() override { note("frame"); }
    void note(std::string_view what) {
        // The frame number is read at the moment of the call. Work done before the first frame
        // therefore ends in "@0", and work done between frames carries the number of the last
        // frame run.
        log_.push_back(name_ + "." + std::string(what) + "@" + std::to_string(engine().time().frameCount()));
    }

private:
    std::string name_;
    Log& log_;
    bool* freed_;
};

// Does nothing itself, so lookups by type can be tested without adding entries to the log.
struct Marker : platform::Behaviour {};

// Notes "name@frame" at once and then once per frame, for ever.
Routine noteEveryFrame(Probe* probe, std::string what) {
    // The loop has no exit of its own: the routine stops only when something outside ends it, such
    // as the destruction of its owner or the unloading of the scene.
    for (;;) {
        probe->note(what);
        co_await NextFrame{};
    }
}

// The action is taken by value so that it lives in the coroutine's own frame. A reference to a
// temporary lambda would dangle by the time the routine resumes.
Routine afterOneFrame(std::function<void()> action) {
    co_await NextFrame{};
    action();
}

}  // namespace

TEST(Scene, LifecycleRunsCreateEnableThenFirstFrameThenFrameInCreationOrder) {
    Log log;
    TestEngine tx;
    tx.load([&](Scene& s) {
        GameObject& a = s.createObject("A");
        a.add<Probe>("a", log);
        GameObject& b = s.createObject("B");
        b.add<Probe>("b1", log);
        b.add<Probe>("b2", log);
        s.createObject("C", &a).add<Probe>("c", log);  // a child made after a later root
        EXPECT_TRUE(log.empty()) << "no lifecycle work while the scene is being built";
    });
    // The whole scene is processed behaviour by behaviour: one gets create and enable before the
    // next gets either. The order is that of creation, not of the tree, so "c" comes last although
    // its parent is the oldest object.
    EXPECT_EQ(log, (Log{"a.create@0", "a.enable@0", "b1.create@0", "b1.enable@0", "b2.create@0", "b2.enable@0",
                        "c.create@0", "c.enable@0"}));

    log.clear();
    tx.frames(2);
    // Frame 1 finishes the first-frame pass for all behaviours before any per-frame call, so
    // per-frame code can rely on its neighbours being set up. Frame 2 has no "first" entries.
    EXPECT_EQ(log, (Log{"a.first@1", "b1.first@1", "b2.first@1", "c.first@1", "a.frame@1", "b1.frame@1", "b2.frame@1",
                        "c.frame@1", "a.frame@2", "b1.frame@2", "b2.frame@2", "c.frame@2"}));
}

TEST(Scene, BehaviourOnAnInactiveObjectIsCreatedOnlyWhenActivated) {
    Log log;
    TestEngine tx;
    GameObject* hidden = nullptr;
    GameObject* parent = nullptr;
    tx.load([&](Scene& s) {
        hidden = &s.createObject("Hidden");
        hidden->add<Probe>("h", log);
        // Deactivated after the probe was attached but before the build ends, which is early
        // enough to hold back its creation work.
        hidden->setActive(false);
        parent = &s.createObject("Parent");
        parent->setActive(false);
        // The child's own flag stays on; only the inactive parent keeps it from starting.
        s.createObject("Child", parent).add<Probe>("c", log);
    });
    tx.frames(2);
    EXPECT_TRUE(log.empty());

    hidden->setActive(true);
    // Activation outside a frame runs create and enable inside setActive itself, so the entries
    // carry frame 2, the last one run.
    EXPECT_EQ(log, (Log{"h.create@2", "h.enable@2"}));
    log.clear();
    tx.frames(1);
    EXPECT_EQ(log, (Log{"h.first@3", "h.frame@3"}));

    log.clear();
    hidden->setActive(false);
    tx.frames(1);
    EXPECT_TRUE(log.empty()) << "no per-frame work while inactive";
    hidden->setActive(true);
    tx.frames(1);
    // Frame 4 ran while the object was inactive and left no entry. The first-frame call is not
    // repeated on reactivation, so frame 5 goes straight to per-frame work.
    EXPECT_EQ(log, (Log{"h.enable@4", "h.frame@5"})) << "enable again on every activation, created once";

    log.clear();
    parent->setActive(true);
    EXPECT_EQ(log, (Log{"c.create@5", "c.enable@5"})) << "activating a parent activates its children";
}

// An object made or activated during frame 1 runs its creation work at once and its first-frame work in
// frame 2, whichever phase of frame 1 made it.
TEST(Scene, ObjectMadeDuringAFrameStartsInTheNextFrame) {
    // The three phases of a frame that can run game code, crossed with the two ways of bringing an
    // object to life, give the six cases below.
    enum class When { FirstFrame, Frame, Routine };
    enum class How { Instantiate, Activate };
    struct Case {
        const char* name;
        When when;
        How how;
    };
    const Case cases[] = {
        {"instantiated in first-frame work", When::FirstFrame, How::Instantiate},
        {"instantiated in per-frame work", When::Frame, How::Instantiate},
        {"instantiated in a routine", When::Routine, How::Instantiate},
        {"activated in first-frame work", When::FirstFrame, How::Activate},
        {"activated in per-frame work", When::Frame, How::Activate},
        {"activated in a routine", When::Routine, How::Activate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        TestEngine tx;
        tx.load([&](Scene& s) {
            // Created first, so its hooks run ahead of the target's turn in the same pass. Without
            // the next-frame rule the target would be picked up later in that very pass.
            auto& maker = s.createObject("Maker").add<Hooks>();
            // Made before the target, so that the target comes later in every pass of frame 1.
            GameObject& dormant = s.createObject("Dormant");
            // Uses the same name as the instantiated probe so that one expected log fits all
            // cases. When the case instantiates, this object stays inactive and writes nothing.
            dormant.add<Probe>("t", log);
            dormant.setActive(false);
            const Template tmpl{"T", [&log](Scene& scene) -> GameObject& {
                                    GameObject& o = scene.createObject("T");
                                    o.add<Probe>("t", log);
                                    return o;
                                }};
            // Runs long after the load callback has returned, so it captures pointers and a copy
            // of the template rather than references to the callback's locals.
            auto make = [scene = &s, target = &dormant, tmpl, how = c.how] {
                if (how == How::Instantiate) scene->instantiate(tmpl, {1.0f, 2.0f, 0.0f});
                else target->setActive(true);
            };
            if (c.when == When::FirstFrame) maker.firstFrame = make;
            // The per-frame hook runs in all three frames, so it needs the check for frame 1. The
            // first-frame hook runs once and needs none.
            if (c.when == When::Frame)
                maker.frame = [&tx, make] {
                    if (tx.frameCount() == 1) make();
                };
            // The routine starts during creation in frame 0 and suspends at once, so its action
            // runs in the routine phase of frame 1.
            if (c.when == When::Routine) maker.create = [m = &maker, make] { m->startRoutine(afterOneFrame(make)); };
        });
        tx.frames(3);
        // In frame 1 only create and enable appear; the first-frame and per-frame calls both wait
        // for frame 2.
        EXPECT_EQ(log, (Log{"t.create@1", "t.enable@1", "t.first@2", "t.frame@2", "t.frame@3"}));
    }
}

TEST(Scene, InstantiatePlacesTheRootAndRunsCreationAtOnce) {
    Log log;
    TestEngine tx;
    // The scene is loaded empty so that instantiate is called after the build, when creation work
    // is no longer held back.
    Scene& scene = tx.load([](Scene&) {});
    const Template tmpl{"Enemy", [&log](Scene& s) -> GameObject& {
                            GameObject& root = s.createObject("Enemy");
                            // A rotation that differs from the default, to show below that
                            // instantiate replaces the template root's own placement.
                            root.transform().setLocalRotation(30.0f);
                            root.add<Probe>("root", log);
                            s.createObject("Hand", &root).add<Probe>("hand", log);
                            return root;
                        }};
    GameObject& made = scene.instantiate(tmpl, {3.0f, -1.0f, 0.5f});
    EXPECT_EQ(made.transform().position(), (platform::Vec3{3.0f, -1.0f, 0.5f}));
    EXPECT_EQ(made.transform().localRotation(), 0.0f);
    // The child made by the template is started too, after its root, and all of it before
    // instantiate returns.
    EXPECT_EQ(log, (Log{"root.create@0", "root.enable@0", "hand.create@0", "hand.enable@0"}));
}

TEST(Scene, DestroyedObjectDisappearsAtOnceAndIsFreedAtTheEndOfTheFrame) {
    Log log;
    bool victimFreed = false, bladeFreed = false;
    TestEngine tx;
    GameObject* victim = nullptr;
    GameObject* blade = nullptr;
    bool checkedInFrame = false;
    Scene& scene = tx.load([&](Scene& s) {
        // The killer is the oldest object, so in frame 2 it acts before the victim and the blade
        // get their per-frame calls.
        auto& killer = s.createObject("Killer").add<Hooks>();
        victim = &s.createObject("Victim");
        victim->setTag("Enemy");
        Probe& probe = victim->add<Probe>("v", log, &victimFreed);
        victim->add<Marker>();
        // Starting a routine runs it up to its first wait immediately, even during the build. That
        // is why "v.routine@0" comes before "v.create@0" in the log.
        probe.startRoutine(noteEveryFrame(&probe, "routine"));
        blade = &s.createObject("Blade", victim);
        blade->setTag("Weapon");
        blade->add<Probe>("blade", log, &bladeFreed);
        // The pointers are copied into the hook here, so victim and blade must already be assigned
        // at this point.
        killer.frame = [&tx, &checkedInFrame, &victimFreed, victim, blade, &s = s, &probe = probe] {
            // The hook also runs in frames 3 and 4, when the victim has been freed, so it must not
            // touch the pointers then.
            if (tx.frameCount() != 2) return;
            s.destroy(*victim);
            EXPECT_TRUE(victim->destroyed());
            EXPECT_TRUE(blade->destroyed()) << "children go with their parent";
            EXPECT_EQ(s.findWithTag("Enemy"), nullptr);
            EXPECT_EQ(s.countWithTag("Enemy"), 0u);
            EXPECT_TRUE(s.findAllWithTag("Weapon").empty());
            EXPECT_EQ(s.findObjectOfType<Marker>(), nullptr);
            EXPECT_EQ(s.find("Victim"), nullptr);
            const std::vector<GameObject*> living = s.objects();
            EXPECT_EQ(std::count(living.begin(), living.end(), victim), 0);
            EXPECT_EQ(probe.runningRoutines(), 0u);
            // Still a valid object until the frame ends.
            EXPECT_EQ(victim->name(), "Victim");
            EXPECT_EQ(victim->get<Probe>(), &probe);
            EXPECT_FALSE(victimFreed);
            s.destroy(*victim);  // a second time is harmless
            s.destroy(*blade);
            // Proves that the hook reached its end; otherwise the checks inside it could be
            // skipped without the test failing.
            checkedInFrame = true;
        };
    });
    tx.frames(1);
    // "v.routine@1" comes last because waiting routines resume after the per-frame pass.
    EXPECT_EQ(log, (Log{"v.routine@0", "v.create@0", "v.enable@0", "blade.create@0", "blade.enable@0", "v.first@1",
                        "blade.first@1", "v.frame@1", "blade.frame@1", "v.routine@1"}));
    log.clear();
    tx.frames(3);
    EXPECT_TRUE(checkedInFrame);
    EXPECT_TRUE(log.empty()) << "no per-frame work or routine step after destruction, even later in that frame";
    EXPECT_TRUE(victimFreed);
    EXPECT_TRUE(bladeFreed);
    // Only the killer is left.
    EXPECT_EQ(scene.objects().size(), 1u);
    EXPECT_EQ(scene.routines().runningCount(), 0u);
}

TEST(Scene, DestroyedBeforeItsFirstFrameGetsNoFrameWork) {
    Log log;
    bool freed = false;
    TestEngine tx;
    Scene& scene = tx.load([](Scene&) {});
    const Template tmpl{"T", [&](Scene& s) -> GameObject& {
                            GameObject& o = s.createObject("T");
                            o.add<Probe>("t", log, &freed);
                            return o;
                        }};
    // Destroyed between frames, after creation work but before the first-frame pass of frame 1.
    scene.destroy(scene.instantiate(tmpl, {}));
    tx.frames(2);
    EXPECT_EQ(log, (Log{"t.create@0", "t.enable@0"}));
    EXPECT_TRUE(freed);
}

TEST(Scene, RoutineThatDestroysItsOwnerEndsSafely) {
    Log log;
    bool freed = false;
    TestEngine tx;
    Scene& scene = tx.load([&](Scene& s) {
        GameObject& o = s.createObject("Self");
        Probe& p = o.add<Probe>("p", log, &freed);
        // The routine belongs to the probe it destroys, so its own code is still running when its
        // owner goes. The object must stay allocated until this step returns.
        p.startRoutine(afterOneFrame([scene = &s, owner = &o, probe = &p] {
            scene->destroy(*owner);
            probe->note("after-destroy");  // the rest of this step runs; the object is still valid
            // A destroyed owner accepts no new routine: the id returned is 0 and the action never
            // runs.
            EXPECT_EQ(probe->startRoutine(afterOneFrame([probe] { probe->note("never"); })), 0u);
        }));
    });
    tx.frames(3);
    EXPECT_EQ(log, (Log{"p.create@0", "p.enable@0", "p.first@1", "p.frame@1", "p.after-destroy@1"}));
    EXPECT_TRUE(freed);
    EXPECT_EQ(scene.routines().runningCount(), 0u);
    EXPECT_TRUE(scene.objects().empty());
}

TEST(Scene, LookupsSkipInactiveAndDestroyedObjects) {
    TestEngine tx;
    GameObject *inactive = nullptr, *underInactive = nullptr, *first = nullptr, *second = nullptr;
    Scene& scene = tx.load([&](Scene& s) {
        auto enemy = [&s](const char* name, GameObject* parent = nullptr) -> GameObject& {
            GameObject& o = s.createObject(name, parent);
            o.setTag("Enemy");
            o.add<Marker>();
            return o;
        };
        // Three enemies that lookups must skip are made before the two they must find, so a missed
        // check would show up as a wrong first result.
        inactive = &enemy("Inactive");
        inactive->setActive(false);
        GameObject& hiddenParent = s.createObject("HiddenParent");
        hiddenParent.setActive(false);
        underInactive = &enemy("UnderInactive", &hiddenParent);
        s.destroy(enemy("Destroyed"));
        first = &enemy("First");
        // Has the marker but not the tag, so it must stay out of the tag results.
        s.createObject("Untagged").add<Marker>();
        second = &enemy("Second");
    });
    EXPECT_EQ(scene.findWithTag("Enemy"), first);
    EXPECT_EQ(scene.findAllWithTag("Enemy"), (std::vector<GameObject*>{first, second}));
    EXPECT_EQ(scene.countWithTag("Enemy"), 2u);
    EXPECT_EQ(scene.findObjectOfType<Marker>(), first->get<Marker>());
    EXPECT_EQ(scene.findWithTag("Player"), nullptr);
    // By name, inactive objects are found too; destroyed ones are not.
    EXPECT_EQ(scene.find("Inactive"), inactive);
    EXPECT_EQ(scene.find("UnderInactive"), underInactive);
    EXPECT_EQ(scene.find("Destroyed"), nullptr);

    first->setActive(false);
    EXPECT_EQ(scene.findWithTag("Enemy"), second);
    EXPECT_EQ(scene.countWithTag("Enemy"), 1u);
    // The enemy was active in itself, so switching on its parent is enough. It is older than
    // "Second" and therefore comes first in the list.
    underInactive->parent()->setActive(true);
    EXPECT_EQ(scene.findAllWithTag("Enemy"), (std::vector<GameObject*>{underInactive, second}));
}

TEST(Scene, TagLookupsFollowRetaggingInCreationOrder) {
    TestEngine tx;
    GameObject *older = nullptr, *newer = nullptr, *plain = nullptr;
    Scene& scene = tx.load([&](Scene& s) {
        older = &s.createObject("Older");
        newer = &s.createObject("Newer");
        newer->setTag("Enemy");
        plain = &s.createObject("Plain");
        plain->setTag("Weapon");
    });
    older->setTag("Enemy");  // tagged after a younger object: still found first
    EXPECT_EQ(scene.findAllWithTag("Enemy"), (std::vector<GameObject*>{older, newer}));
    newer->setTag("Weapon");
    EXPECT_EQ(scene.findAllWithTag("Enemy"), (std::vector<GameObject*>{older}));
    // The newcomer to this tag is placed by its age, not by when it was tagged, so it precedes
    // "Plain".
    EXPECT_EQ(scene.findAllWithTag("Weapon"), (std::vector<GameObject*>{newer, plain}));
    plain->setTag("");
    EXPECT_EQ(scene.countWithTag("Weapon"), 1u);
    EXPECT_EQ(scene.findWithTag(""), plain) << "the empty tag is every untagged object's";
    scene.destroy(*older);
    tx.frames(1);  // frees it
    // Looks the tag up after the object's memory is gone, so a leftover pointer in the tag's
    // records would matter here.
    EXPECT_EQ(scene.countWithTag("Enemy"), 0u);
    newer->setTag("Enemy");
    EXPECT_EQ(scene.findWithTag("Enemy"), newer);
}

TEST(Scene, ComponentAttachedAfterAFailedLookupIsFound) {
    TestEngine tx;
    GameObject* object = nullptr;
    tx.load([&](Scene& s) { object = &s.createObject("Object"); });
    // This miss comes first on purpose: a result remembered from it must not hide the component
    // added next.
    EXPECT_EQ(object->get<Marker>(), nullptr);
    Marker& marker = object->add<Marker>();
    EXPECT_EQ(object->get<Marker>(), &marker);
    EXPECT_EQ(object->get<platform::Behaviour>(), &marker) << "a base type finds it too";
    EXPECT_EQ(tx.engine().activeScene()->findObjectOfType<Marker>(), &marker);
}

TEST(Scene, LeavingASceneFreesEverythingInIt) {
    Log log;
    bool freedA = false, freedB = false;
    TestEngine tx;
    tx.load([&](Scene& s) {
        GameObject& a = s.createObject("A");
        Probe& p = a.add<Probe>("a", log, &freedA);
        p.startRoutine(noteEveryFrame(&p, "routine"));
        s.createObject("B", &a).add<Probe>("b", log, &freedB);
    });
    tx.frames(2);
    // Loading a second scene replaces the first, including a child object and a routine that would
    // otherwise run for ever.
    tx.load([](Scene& s) { s.createObject("Other"); });
    EXPECT_TRUE(freedA);
    EXPECT_TRUE(freedB);
    EXPECT_EQ(tx.scene().objects().size(), 1u);
}
