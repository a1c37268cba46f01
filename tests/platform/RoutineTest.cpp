/*
 * Pins down, frame by frame, when coroutine routines run, wait, resume and stop. The routines
 * write "name@frame" into one shared log, so a single comparison checks both the frame and the
 * order within it. A frame first runs the per-frame hooks of the behaviours and then the scene's
 * routines in the order they were started. Starting a scene routine already runs it to its first
 * wait, so its first note belongs to the frame of the start. Game time moves 1/60 s a frame at
 * time scale 1, from which the expected frame numbers follow.
 */
#include "platform/core/Routine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

using enginetest::Hooks;
using enginetest::TestEngine;
using platform::During;
using platform::Engine;
using platform::NextFrame;
using platform::Routine;
using platform::RoutineId;
using platform::RoutineName;
using platform::Scene;
using platform::WaitSeconds;
using platform::WaitUntil;
using Log = std::vector<std::string>;

namespace {

void note(Log* log, const std::string& what, Engine* engine) {
    log->push_back(what + "@" + std::to_string(engine->time().frameCount()));
}

// Notes "name@frame" `count` times, once per frame (count < 0: for ever), starting at once.
Routine noteFrames(Log* log, std::string name, int count, Engine* engine) {
    // With count 2 from frame 0 it notes in frames 0 and 1 and its body returns in frame 2, when
    // the last wait ends; with count 0 it never waits. `name` is taken by value so that it lives
    // in the coroutine; `log` and `engine` are only pointed to and must outlive it.
    for (int i = 0; count < 0 || i < count; ++i) {
        note(log, name, engine);
        co_await NextFrame{};
    }
}

// Leaves `*resumedInFrame` untouched until the wait is over, so a test that starts it at 0 can
// read 0 as "still waiting".
Routine waitThenNote(float seconds, std::uint64_t* resumedInFrame, Engine* engine) {
    co_await WaitSeconds{seconds};
    *resumedInFrame = engine->time().frameCount();
}

// Notes at once and once a frame; in its second step runs `action` and goes on.
Routine noteAndActInSecondStep(Log* log, std::string name, std::function<void()> action, Engine* engine) {
    note(log, name, engine);
    co_await NextFrame{};
    note(log, name, engine);
    action();
    // Goes on for ever unless something stops it, so if `action` stops this routine, the proof is
    // that no further note appears.
    for (;;) {
        co_await NextFrame{};
        note(log, name, engine);
    }
}

class RoutineTest : public ::testing::Test {
protected:
    // Some tests call this again to get a new scene for each case; it also points `host_` and
    // `other_` at the new objects. Host is created before Other, and its per-frame work comes
    // first.
    void SetUp() override {
        tx_.load([this](Scene& s) {
            host_ = &s.createObject("Host").add<Hooks>();
            other_ = &s.createObject("Other").add<Hooks>();
        });
    }
    Engine* engine() { return &tx_.engine(); }
    Scene& scene() { return tx_.scene(); }
    // Returns the routine's id, or 0 if it ended without waiting. `name` is what goes into the
    // log, `routineName` what stopRoutines() looks for; the two need not match.
    RoutineId start(Hooks* owner, std::string name, int count = -1, std::string routineName = {}) {
        return owner->startRoutine(noteFrames(&log_, std::move(name), count, engine()), std::move(routineName));
    }
    /// The frames a WaitSeconds started now takes to resume.
    std::uint64_t framesToResume(float seconds) {
        std::uint64_t resumed = 0;
        const std::uint64_t started = tx_.frameCount();
        host_->startRoutine(waitThenNote(seconds, &resumed, engine()));
        // Steps one frame at a time until the routine has written its frame; the limit keeps a
        // wait that never ends from hanging the test.
        for (int i = 0; i < 10000 && resumed == 0; ++i) tx_.frames(1);
        return resumed - started;
    }

    // Members are destroyed in reverse order, so this has to stay declared before `tx_`.
    Log log_;  // outlives the engine: routines write to it until the scene goes
    TestEngine tx_;
    Hooks* host_ = nullptr;
    Hooks* other_ = nullptr;
};

}  // namespace

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitAndEndsWhenItsBodyReturns) {
    const RoutineId id = start(host_, "a", 2);
    // No frame has run yet: the note was made inside startRoutine().
    EXPECT_EQ(log_, (Log{"a@0"}));
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(scene().routines().isRunning(id));
    EXPECT_EQ(host_->runningRoutines(), 1u);

    // Frame 1 brings the second note and frame 2 the return of the body; the third frame shows
    // that nothing follows.
    tx_.frames(3);
    EXPECT_EQ(log_, (Log{"a@0", "a@1"}));
    EXPECT_FALSE(scene().routines().isRunning(id));
    EXPECT_EQ(host_->runningRoutines(), 0u);

    EXPECT_EQ(start(host_, "none", 0), 0u) << "a routine that ends without waiting has no id";
    EXPECT_EQ(scene().routines().runningCount(), 0u);
}

TEST_F(RoutineTest, WaitSecondsCountsGameTime) {
    struct Case {
        float timeScale;
        float seconds;
        std::uint64_t minFrames, maxFrames;
    };
    // The frame count is seconds × 60 / timeScale, rounded up: 6 / 0.45 = 13.3 gives 14. At scale
    // 0.1 one more frame is allowed for rounding in the summed time. A wait of 0 s takes one frame
    // even when the game clock stands still.
    const Case cases[] = {
        // clang-format off
        {1.0f, 0.1f, 6, 6},      // 60 fps
        {1.0f, 0.5f, 30, 30},
        {0.45f, 0.1f, 14, 14},   // slow motion: 13.3 frames of game time
        {0.1f, 0.1f, 60, 61},    // hit freeze: about a second
        {1.0f, 0.0f, 1, 1},      // never in the frame the wait began
        {0.0f, 0.0f, 1, 1},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.timeScale) + ", " + std::to_string(c.seconds) + " s");
        // Set before the wait starts, and it stays set, so every case gives its own scale.
        tx_.time().setTimeScale(c.timeScale);
        const std::uint64_t frames = framesToResume(c.seconds);
        EXPECT_GE(frames, c.minFrames);
        EXPECT_LE(frames, c.maxFrames);
    }
}

TEST_F(RoutineTest, TimeScaleChangeDuringAWaitStretchesTheRest) {
    std::uint64_t resumed = 0;
    host_->startRoutine(waitThenNote(0.2f, &resumed, engine()));
    tx_.frames(6);  // 0.1 s at full speed
    ASSERT_EQ(resumed, 0u);
    tx_.time().setTimeScale(0.1f);  // the other 0.1 s now takes about 60 frames
    // Due about frame 6 + 60 = 66. These frames lead to 64, just short of it, and the next ten
    // pass it.
    tx_.frames(58);
    EXPECT_EQ(resumed, 0u);
    tx_.frames(10);
    EXPECT_GE(resumed, 65u);
    EXPECT_LE(resumed, 67u);
}

TEST_F(RoutineTest, RoutinesAdvanceInStartOrderAndNewOnesWaitForTheNextFrame) {
    host_->startRoutine(noteAndActInSecondStep(
        &log_, "A", [this] { start(other_, "E", 2); }, engine()));  // E starts inside A's step in frame 1
    // Three notes each, so that B and C still show their place in frame 2.
    start(other_, "B", 3);
    start(host_, "C", 3);
    host_->frame = [this] {
        if (tx_.frameCount() == 1) start(host_, "D", 2);  // during per-frame work, before the routines
    };
    EXPECT_EQ(log_, (Log{"A@0", "B@0", "C@0"}));
    log_.clear();
    tx_.frames(1);
    // Both new routines run to their first wait where they are started: D in the hook, before the
    // routines, and E in the middle of A's step. Neither gets a second step in the same frame.
    EXPECT_EQ(log_, (Log{"D@1", "A@1", "E@1", "B@1", "C@1"}));
    log_.clear();
    tx_.frames(1);
    // From now on start order decides, and D was started before E.
    EXPECT_EQ(log_, (Log{"A@2", "B@2", "C@2", "D@2", "E@2"}));
}

TEST_F(RoutineTest, StopByIdAndByNameFromOutside) {
    struct Case {
        const char* name;
        // Gets the id of walk1 as well, since only the case that stops by id needs it.
        std::function<void(Hooks& host, RoutineId walk1)> stop;
        Log survivors;
    };
    const Case cases[] = {
        // clang-format off
        {"by id", [](Hooks& host, RoutineId walk1) { host.stopRoutine(walk1); },
         {"walk2", "throw", "otherWalk"}},
        {"by name, only the owner's", [](Hooks& host, RoutineId) { host.stopRoutines("walk"); },
         {"throw", "otherWalk"}},
        {"every routine of the owner", [](Hooks& host, RoutineId) { host.stopRoutines(); }, {"otherWalk"}},
        {"unknown id and name", [](Hooks& host, RoutineId) {
             // 0 is also what startRoutine() returns for a routine that ended at once, so stopping
             // it must do nothing.
             host.stopRoutine(0);
             host.stopRoutine(12345);
             host.stopRoutines("run");
         },
         {"walk1", "walk2", "throw", "otherWalk"}},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();  // a fresh scene for each case
        const RoutineId walk1 = start(host_, "walk1", -1, "walk");
        start(host_, "walk2", -1, "walk");
        start(host_, "throw", -1, "throw");
        // Has the same routine name but another owner, so no stop called on the host may touch it.
        start(other_, "otherWalk", -1, "walk");
        log_.clear();
        c.stop(*host_, walk1);
        // Counted before another frame runs: a stop takes effect at once, not at the next step.
        EXPECT_EQ(host_->runningRoutines() + other_->runningRoutines(), c.survivors.size());
        // Worked out from the current count, because a case need not begin at frame 0.
        const std::string next = "@" + std::to_string(tx_.frameCount() + 1);
        Log expected;
        for (const std::string& name : c.survivors) expected.push_back(name + next);
        tx_.frames(1);
        EXPECT_EQ(log_, expected);
    }
}

TEST_F(RoutineTest, StopFromInsideARoutine) {
    // Captured by reference below, because the ids are known only after the lambda has been made;
    // by the time it runs, in frame 1, all three are set.
    RoutineId self = 0, earlier = 0, later = 0;
    earlier = start(host_, "earlier");
    // Stops itself and the routines on either side of it in its second step (frame 1).
    self = host_->startRoutine(noteAndActInSecondStep(
                                   &log_, "self",
                                   [&] {
                                       host_->stopRoutine(later);
                                       // The step is not cut short when its routine is stopped:
                                       // the next line still runs, and `earlier` makes no note in
                                       // frame 2.
                                       host_->stopRoutine(self);
                                       host_->stopRoutine(earlier);
                                   },
                                   engine()),
                               "self");
    later = start(host_, "later");
    // Stops every routine named "victim" (its own name) in frame 1.
    other_->startRoutine(noteAndActInSecondStep(
                             &log_, "victim", [&] { other_->stopRoutines("victim"); }, engine()),
                         "victim");
    start(other_, "bystander");
    log_.clear();
    tx_.frames(3);
    // `earlier` had its turn in frame 1 before the stop, so that note stays; `later` had not and
    // has none.
    EXPECT_EQ(log_, (Log{"earlier@1", "self@1", "victim@1", "bystander@1", "bystander@2", "bystander@3"}))
        << "a stopped routine never steps again, even when its turn in that frame is still to come";
    EXPECT_EQ(scene().routines().runningCount(), 1u);
}

TEST_F(RoutineTest, RoutinesEndWithTheirOwnersDestruction) {
    enum class From { PerFrameWork, EarlierRoutine };
    for (From from : {From::PerFrameWork, From::EarlierRoutine}) {
        SCOPED_TRACE(from == From::PerFrameWork ? "destroyed in per-frame work" : "destroyed by an earlier routine");
        SetUp();
        auto destroyHost = [this] { scene().destroy(host_->gameObject()); };
        if (from == From::PerFrameWork)
            other_->frame = [this, destroyHost] {
                if (tx_.frameCount() == 1) destroyHost();
            };
        else other_->startRoutine(noteAndActInSecondStep(&log_, "killer", destroyHost, engine()));
        start(host_, "walk");
        std::uint64_t resumed = 0;
        // Would resume after three frames, well within the eleven run below.
        host_->startRoutine(waitThenNote(0.05f, &resumed, engine()));
        EXPECT_EQ(host_->runningRoutines(), 2u);
        log_.clear();

        tx_.frames(1);
        // The killer belongs to the other object and lives on; the host's two routines are gone in
        // either case.
        EXPECT_EQ(scene().routines().runningCount(), from == From::PerFrameWork ? 0u : 1u);
        tx_.frames(10);
        EXPECT_EQ(resumed, 0u) << "the waiting routine never resumes";
        // rfind with position 0 tests only whether the line starts with "walk". The note made at
        // the start was cleared, so not one may be left.
        for (const std::string& line : log_) EXPECT_EQ(line.rfind("walk", 0), std::string::npos) << line;
    }
}

namespace {

// Acts, waits until `*flag` is set (testing it once a frame), acts again.
Routine actWaitUntilAct(Log* log, const bool* flag, int* tests, Engine* engine) {
    note(log, "before", engine);
    // The condition captures the coroutine's own parameters, which live in its frame for as long
    // as the wait lasts.
    co_await WaitUntil{[&] {
        ++*tests;
        return *flag;
    }};
    note(log, "after", engine);
}

}  // namespace

TEST_F(RoutineTest, WaitUntilGoesOnInTheFirstFrameItsConditionHolds) {
    bool flag = false;
    int tests = 0;
    host_->startRoutine(actWaitUntilAct(&log_, &flag, &tests, engine()));
    // Six notes take it through frame 5, the frame in which the wait is to end.
    start(other_, "later", 6);  // started after: its turn in a frame comes after the waiting routine's
    EXPECT_EQ(tests, 1) << "tested at once";
    tx_.frames(3);
    EXPECT_EQ(tests, 4) << "then once a frame";
    other_->frame = [&] {
        // Set before the routines' turn in frame 5, so the waiting routine must see it in that
        // same frame and not in frame 6.
        if (tx_.frameCount() == 5) flag = true;  // per-frame work comes before the routines
    };
    tx_.frames(3);
    EXPECT_EQ(log_, (Log{"before@0", "later@0", "later@1", "later@2", "later@3", "later@4", "after@5", "later@5"}));
    // One test at the start and one in each of frames 1 to 5; frame 6 adds none.
    EXPECT_EQ(tests, 6) << "no test once it held";
    EXPECT_EQ(host_->runningRoutines(), 0u);

    log_.clear();
    // The flag is still set, so the whole body runs inside this call.
    host_->startRoutine(actWaitUntilAct(&log_, &flag, &tests, engine()));
    EXPECT_EQ(log_, (Log{"before@6", "after@6"})) << "a condition that already holds does not wait";
}

TEST_F(RoutineTest, DuringHandsOutItsProgressEachFrameAndEndsWithOne) {
    struct Case {
        float timeScale;
        float seconds;
    };
    for (const Case c : {Case{1.0f, 0.1f}, Case{0.45f, 0.1f}, Case{1.0f, 0.0f}}) {
        SCOPED_TRACE("scale " + std::to_string(c.timeScale) + ", " + std::to_string(c.seconds) + " s");
        SetUp();
        tx_.time().setTimeScale(c.timeScale);
        std::vector<float> steps;
        std::uint64_t endedInFrame = 0;
        const std::uint64_t started = tx_.frameCount();
        // The lambda captures nothing and gets all it needs as parameters: those are copied into
        // the coroutine, while the lambda object itself is gone at the end of this statement.
        host_->startRoutine([](std::vector<float>* steps, float seconds, std::uint64_t* ended, Engine* e) -> Routine {
            co_await During{seconds, [steps](float progress) { steps->push_back(progress); }};
            *ended = e->time().frameCount();
        }(&steps, c.seconds, &endedInFrame, engine()));
        ASSERT_EQ(steps, (std::vector<float>{0.0f})) << "the first step comes at once";
        // More than enough for the longest case, 14 frames at scale 0.45.
        tx_.frames(200);
        EXPECT_EQ(endedInFrame - started, framesToResume(c.seconds)) << "as long as WaitSeconds of that time";
        // For 0.1 s at full speed that is 6 frames and 7 steps, counting the step at the start;
        // for 0 s it is 2 steps, 0 and 1.
        EXPECT_EQ(steps.size(), endedInFrame - started + 1) << "one step a frame";
        // Compared exactly: the last step must be 1 itself, not a sum that comes close to it.
        EXPECT_EQ(steps.back(), 1.0f);
        for (std::size_t i = 1; i < steps.size(); ++i) {
            EXPECT_GT(steps[i], steps[i - 1]);
            EXPECT_LE(steps[i], 1.0f);
        }
    }
}

TEST_F(RoutineTest, DuringStopsSteppingWhenItsRoutineIsStopped) {
    int steps = 0;
    const RoutineId id = host_->startRoutine([](int* steps) -> Routine {
        co_await During{1.0f, [steps](float) { ++*steps; }};
        *steps = 1000;
    }(&steps));
    tx_.frames(5);
    host_->stopRoutine(id);
    tx_.frames(100);
    // One step at the start and one in each of the five frames.
    EXPECT_EQ(steps, 6);
}

namespace {

Routine noteAfter(Log* log, std::string name, float seconds, Engine* engine) {
    // Skips the wait altogether for 0, because even WaitSeconds{0} would cost a frame.
    if (seconds > 0.0f) co_await WaitSeconds{seconds};
    note(log, name, engine);
}

// Acts, awaits two children one after the other, acts.
Routine parentOfTwo(Log* log, Engine* engine) {
    note(log, "parent", engine);
    co_await noteAfter(log, "child1", 0.05f, engine);
    note(log, "between", engine);
    co_await noteAfter(log, "child2", 0.0f, engine);  // ends without waiting: no wait at all
    co_await noteAfter(log, "child3", 0.05f, engine);
    note(log, "parent end", engine);
}

}  // namespace

TEST_F(RoutineTest, AwaitingAChildGoesOnInTheFrameTheChildEnds) {
    constexpr RoutineName kParent{"parent"};
    host_->startRoutine(parentOfTwo(&log_, engine()), kParent);
    EXPECT_EQ(host_->runningRoutines(kParent), 1u) << "a child counts as part of its parent";
    EXPECT_EQ(scene().routines().runningCount(), 1u);
    tx_.frames(20);
    // 0.05 s is three frames. When child1 ends in frame 3 the parent goes on at once, runs child2
    // through and starts child3, whose wait therefore begins in frame 3 and ends in frame 6.
    EXPECT_EQ(log_, (Log{"parent@0", "child1@3", "between@3", "child2@3", "child3@6", "parent end@6"}));
    EXPECT_EQ(host_->runningRoutines(), 0u);
}

TEST_F(RoutineTest, AChildTakesItsTurnWhereItsParentStands) {
    // The parent's second child starts after `later` was started: it still acts before `later` each frame,
    // as the same timeline written without children would.
    host_->startRoutine([](Log* log, Engine* engine) -> Routine {
        // Notes in frame 0 and returns in frame 1; the parent starts the second child in that same
        // step, hence "second@1" ahead of "later@1".
        co_await noteFrames(log, "first", 1, engine);
        co_await noteFrames(log, "second", 3, engine);
    }(&log_, engine()));
    start(other_, "later", 3);
    tx_.frames(5);
    EXPECT_EQ(log_, (Log{"first@0", "later@0", "second@1", "later@1", "second@2", "later@2", "second@3"}));
}

TEST_F(RoutineTest, AChildEndsWithItsParent) {
    enum class End { StopByName, StopAll, DestroyOwner };
    for (End end : {End::StopByName, End::StopAll, End::DestroyOwner}) {
        SCOPED_TRACE(static_cast<int>(end));
        SetUp();
        log_.clear();
        constexpr RoutineName kParent{"parent"};
        const std::uint64_t f = tx_.frameCount();
        host_->startRoutine(
            [](Log* log, Engine* engine) -> Routine {
                // An endless child, so the parent can never reach its last note in the normal way.
                co_await noteFrames(log, "child", -1, engine);
                note(log, "parent end", engine);
            }(&log_, engine()),
            kParent);
        tx_.frames(2);
        if (end == End::StopByName) host_->stopRoutines(kParent);
        if (end == End::StopAll) host_->stopRoutines();
        if (end == End::DestroyOwner) scene().destroy(host_->gameObject());
        tx_.frames(5);
        // Frames are counted from the start of this case, as the engine may already have run
        // others.
        const auto at = [f](std::uint64_t frame) { return "child@" + std::to_string(f + frame); };
        // The child's notes stop with the parent, and the parent does not take the child's end as
        // a reason to go on.
        EXPECT_EQ(log_, (Log{at(0), at(1), at(2)}));
        EXPECT_EQ(scene().routines().runningCount(), 0u);
    }
}

TEST_F(RoutineTest, NamedConstantsStartAndStopTheirRoutines) {
    constexpr RoutineName kWalk{"walk"};
    constexpr RoutineName kThrow{"throw"};
    host_->startRoutine(noteFrames(&log_, "walk", -1, engine()), kWalk);
    host_->startRoutine(noteFrames(&log_, "throw", -1, engine()), kThrow);
    EXPECT_EQ(host_->runningRoutines(kWalk), 1u);
    // Only the routine with this name stops; the other one of the same owner runs on.
    host_->stopRoutines(kWalk);
    EXPECT_EQ(host_->runningRoutines(kWalk), 0u);
    EXPECT_EQ(host_->runningRoutines(kThrow), 1u);
}

TEST_F(RoutineTest, TheNextTimedWakeIsTheFirstWaitingRoutinesInRealSeconds) {
    EXPECT_TRUE(std::isinf(engine()->secondsUntilTimedWake())) << "nothing waits yet";
    std::uint64_t first = 0, second = 0;
    host_->startRoutine(waitThenNote(2.0f, &first, engine()));
    other_->startRoutine(waitThenNote(0.5f, &second, engine()));
    start(host_, "every frame");  // a routine waiting for frames has no timed wake
    // The smaller of the two waits counts, not the one started first.
    EXPECT_NEAR(engine()->secondsUntilTimedWake(), 0.5, 1e-4);
    tx_.time().setTimeScale(0.25f);  // slow motion stretches real time
    // Half a second of game time at quarter speed takes 0.5 / 0.25 = 2 real seconds.
    EXPECT_NEAR(engine()->secondsUntilTimedWake(), 2.0, 1e-4);
    tx_.time().setTimeScale(0.0f);
    EXPECT_TRUE(std::isinf(engine()->secondsUntilTimedWake())) << "a stopped game clock wakes nothing";
    tx_.time().setTimeScale(1.0f);
    // A held scene (an advertisement over it, a pause) runs no routine, however soon one was due: the
    // window may sleep until the hold ends.
    engine()->holdScene();
    // 40 frames are 0.67 s, longer than the shorter wait, so this would wake it if the hold did
    // not stop it.
    tx_.frames(40);
    EXPECT_TRUE(std::isinf(engine()->secondsUntilTimedWake())) << "a held scene wakes nothing";
    EXPECT_EQ(second, 0u);
    engine()->releaseScene();
    // The held frames did not count towards the wait: all of its 0.5 s is left.
    EXPECT_NEAR(engine()->secondsUntilTimedWake(), 0.5, 1e-3);
    tx_.frames(31);
    EXPECT_NE(second, 0u);
    // 31 frames are just over the half second, so the second routine is done and the first has 2 −
    // 0.517, about 1.483 s, to go.
    EXPECT_NEAR(engine()->secondsUntilTimedWake(), 2.0 - 31.0 / 60.0, 1e-3);
}

// A stepped routine acts in its owner's turn of the frame, between the behaviours before and after it and
// before the scene's routines; set() does not run it, the owner's first step does.
TEST_F(RoutineTest, ASteppedRoutineActsInItsOwnersTurn) {
    platform::SteppedRoutine stepped;
    host_->frame = [&] {
        note(&log_, "host", engine());
        stepped.step();
    };
    other_->frame = [&] { note(&log_, "other", engine()); };
    start(other_, "scene");
    stepped.set(noteFrames(&log_, "stepped", 2, engine()), scene());
    EXPECT_TRUE(stepped.running());
    // Only the scene routine has a note: set() runs nothing, unlike startRoutine().
    EXPECT_EQ(log_, (Log{"scene@0"}));
    tx_.frames(3);
    // In frame 3 the stepped routine is resumed once more, leaves its loop and returns without a
    // note.
    EXPECT_EQ(log_, (Log{"scene@0", "host@1", "stepped@1", "other@1", "scene@1", "host@2", "stepped@2", "other@2",
                         "scene@2", "host@3", "other@3", "scene@3"}));
    EXPECT_FALSE(stepped.running()) << "its body has returned";
    EXPECT_EQ(scene().routines().runningCount(), 1u) << "the scene's routines know nothing of it";
    // The hook refers to `stepped`, a local that is gone when the test body ends, while the engine
    // lives on in the fixture.
    host_->frame = nullptr;
}

// A stepped routine's waits count the game clock as any routine's do, but only the owner's steps move it: a
// frame in which the owner is inactive goes by without it. It may end or replace itself from inside.
TEST_F(RoutineTest, ASteppedRoutineWaitsInItsOwnersSteps) {
    platform::SteppedRoutine stepped;
    host_->frame = [&] { stepped.step(); };
    std::uint64_t resumed = 0;
    stepped.set(waitThenNote(0.1f, &resumed, engine()), scene());
    tx_.frames(1);  // the first step: the wait begins in frame 1
    tx_.frames(5);
    EXPECT_EQ(resumed, 0u);
    tx_.frames(1);
    // The wait begins with the first step, in frame 1, not with set() in frame 0: 1 + 6 = 7.
    EXPECT_EQ(resumed, 7u) << "six frames of 1/60 s after the frame it began in, as a scene routine";

    stepped.set(noteFrames(&log_, "walk", -1, engine()), scene());
    tx_.frames(2);
    // Frames 10 to 12 pass without a call of step(), so the walk's next note after frame 9 is in
    // frame 13.
    host_->gameObject().setActive(false);
    tx_.frames(3);
    host_->gameObject().setActive(true);
    tx_.frames(1);
    EXPECT_EQ(log_, (Log{"walk@8", "walk@9", "walk@13"}));

    // From inside: the first routine stops itself in its second step, the second replaces itself by a third.
    log_.clear();
    stepped.set(noteAndActInSecondStep(
                    &log_, "A", [&] { stepped.stop(); }, engine()),
                scene());
    // The first step is in frame 14 and the stop in frame 15; frame 16 calls step() with nothing
    // left to run.
    tx_.frames(3);
    EXPECT_FALSE(stepped.running());
    stepped.set(noteAndActInSecondStep(
                    &log_, "B", [&] { stepped.set(noteFrames(&log_, "C", -1, engine()), scene()); }, engine()),
                scene());
    tx_.frames(3);
    EXPECT_TRUE(stepped.running());
    // B sets C during its step in frame 18, but C first runs at the owner's next step, in frame
    // 19. B's own loop never notes again.
    EXPECT_EQ(log_, (Log{"A@14", "A@15", "B@17", "B@18", "C@19"}));
    host_->frame = nullptr;
}
