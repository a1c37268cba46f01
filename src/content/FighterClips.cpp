#include "content/FighterClips.h"

#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "match/StateNames.h"

namespace content {

using rig::Pose;

// Compares names exactly, in list order, so the first of two equal names wins. Returns null when
// nothing matches, so callers must check. The pointer refers to an element of this set and is good
// only while the set lives and its clips are left alone.
const RigClip* ClipSet::find(const std::string& name) const {
    for (const RigClip& clip : clips)
        if (clip.name() == name) return &clip;
    return nullptr;
}

namespace {

// ---- How a clip is written down ----
//
// Every clip is a table of named poses and a timeline of keys that name them. A pose starts from an
// earlier one and changes some of its values; what it leaves out stays as it was. Limb angles are in
// degrees (RigPose.h): a leg is {hip, knee, ankle}, an arm {shoulder, elbow}.

// A fighter's guard, and how it breathes: `bob` (0 at rest, about 0.05 at the bottom of a breath) lowers
// the body by that much and moves the lean and each shoulder by its rate times the bob.
struct Stance {
    platform::Vec2 root;
    float torso = 0.0f;
    float head = 0.0f;
    rig::ArmAngles nearArm, farArm;
    float nearFootX = 0.0f, farFootX = 0.0f;  // where the feet stand, object-local x
    float torsoPerBob = 0.0f, nearShoulderPerBob = 0.0f, farShoulderPerBob = 0.0f;
};

// The player's fighting stance: lead (far) foot forward, rear (near) foot back, guard up.
constexpr Stance kPlayerStance{.root = {0.0f, -0.12f},
                               .torso = 8.0f,
                               .head = -4.0f,
                               .nearArm = {22.0f, 132.0f},
                               .farArm = {55.0f, 88.0f},
                               .nearFootX = 0.4f,
                               .farFootX = -0.36f,
                               .torsoPerBob = 30.0f,
                               .nearShoulderPerBob = -15.0f,
                               .farShoulderPerBob = -20.0f};

// A street brawler's looser stance: fists lower, weight forward.
constexpr Stance kEnemyStance{.root = {0.0f, -0.1f},
                              .torso = 14.0f,
                              .head = -8.0f,
                              .nearArm = {14.0f, 124.0f},
                              .farArm = {48.0f, 92.0f},
                              .nearFootX = 0.3f,
                              .farFootX = -0.3f,
                              .torsoPerBob = 20.0f,
                              .nearShoulderPerBob = -20.0f,
                              .farShoulderPerBob = -25.0f};

Pose stanceAt(const Stance& s, float bob) {
    Pose p;
    p.root = {s.root.x, s.root.y - bob};
    p.torso = s.torso + bob * s.torsoPerBob;
    p.head = s.head;
    p.nearArm = {s.nearArm.shoulder + bob * s.nearShoulderPerBob, s.nearArm.elbow};
    p.farArm = {s.farArm.shoulder + bob * s.farShoulderPerBob, s.farArm.elbow};
    rig::plantFeet(p, s.nearFootX, s.farFootX);
    return p;
}

// Feet put back on the ground after a pose's changes (its root and turn decide where the legs reach).
struct Feet {
    enum Kind { Free, Both, Far } kind = Free;
    float nearX = 0.0f, farX = 0.0f;  // object-local x of each foot's centre
};
constexpr Feet plantBoth(float nearX, float farX) { return {Feet::Both, nearX, farX}; }
// The far (standing) foot only: the near leg does something else.
constexpr Feet plantFar(float x) { return {Feet::Far, x, x}; }

constexpr std::optional<platform::Vec2> at(float x, float y) { return platform::Vec2{x, y}; }
constexpr std::optional<rig::ArmAngles> arm(float shoulder, float elbow) { return rig::ArmAngles{shoulder, elbow}; }
constexpr std::optional<rig::LegAngles> leg(float hip, float knee, float ankle) {
    return rig::LegAngles{hip, knee, ankle};
}

// One named pose. The values it gives are set first, then the feet are planted, then the legs it gives
// are set (over the planted ones).
struct PoseRow {
    std::string_view name;
    // What it starts from: "" a body standing straight with its limbs hanging; "stance" the clip's stance
    // (breathing by `bob`); otherwise a pose above it in the table.
    std::string_view from;
    float bob = 0.0f;
    std::optional<platform::Vec2> root{};
    std::optional<float> spin{}, turn{}, torso{}, head{};
    std::optional<rig::ArmAngles> nearArm{}, farArm{};
    std::optional<rig::LegAngles> nearLeg{}, farLeg{};
    std::optional<float> pain{}, aura{};
    Feet feet{};
};

// One key of a clip's timeline: reach the pose named `pose` in `seconds` with `ease`; `impact` marks the
// key at which the strike lands.
struct KeyRow {
    std::string_view pose;
    float seconds;
    Ease ease = Ease::InOut;
    // Keys are written as positional lists, so a key that sets this must also spell out its ease.
    // The order of these fields cannot change without touching the lists.
    bool impact = false;
};
constexpr bool kImpact = true;

struct ClipRow {
    std::string_view name;
    bool loop;
    TrailLimb trail;
    const Stance& stance;
    std::span<const PoseRow> poses;
    std::span<const KeyRow> keys;
};

// Whether `name` is the stance or a pose among the first `count` rows of `poses`.
constexpr bool names(std::span<const PoseRow> poses, std::size_t count, std::string_view name) {
    if (name == "stance") return true;
    for (std::size_t i = 0; i < count; ++i)
        if (poses[i].name == name) return true;
    return false;
}

// Every pose starts from one above it, every key names a pose, at most one key is the impact.
constexpr bool wellFormed(const ClipRow& clip) {
    for (std::size_t i = 0; i < clip.poses.size(); ++i) {
        const PoseRow& row = clip.poses[i];
        if (row.name.empty() || names(clip.poses, i, row.name)) return false;
        if (!row.from.empty() && !names(clip.poses, i, row.from)) return false;
        if (row.bob != 0.0f && row.from != "stance") return false;
    }
    int impacts = 0;
    for (const KeyRow& key : clip.keys) {
        if (!names(clip.poses, clip.poses.size(), key.pose)) return false;
        impacts += key.impact ? 1 : 0;
    }
    return !clip.keys.empty() && impacts <= 1;
}

// ---- Player ----

constexpr PoseRow kPlayerIdlePoses[] = {
    {.name = "breath", .from = "stance", .bob = 0.05f},
};
constexpr KeyRow kPlayerIdleKeys[] = {{"stance", 0.5f}, {"breath", 0.5f}};

// Front snap kick with the rear leg: knee up, snap out at the waist, snap back.
constexpr PoseRow kPlayerKick1Poses[] = {
    {.name = "chamber",
     .from = "stance",
     .root = at(-0.05f, -0.06f),
     .torso = -6.0f,
     .nearArm = arm(-10.0f, 120.0f),
     .farArm = arm(60.0f, 95.0f),
     .nearLeg = leg(100.0f, 115.0f, 20.0f),
     .feet = plantFar(-0.36f)},
    {.name = "strike",
     .from = "chamber",
     .root = at(-0.1f, -0.04f),
     .torso = -16.0f,
     .head = 4.0f,
     .nearArm = arm(-35.0f, 90.0f),
     .farArm = arm(75.0f, 70.0f),
     .nearLeg = leg(90.0f, 2.0f, 25.0f),
     .feet = plantFar(-0.36f)},
    {.name = "hold", .from = "strike", .torso = -14.0f, .nearLeg = leg(92.0f, 6.0f, 25.0f), .feet = plantFar(-0.36f)},
};
constexpr KeyRow kPlayerKick1Keys[] = {
    {"stance", 0.05f, Ease::Out},
    {"chamber", 0.06f, Ease::Out},
    {"strike", 0.07f, Ease::InOut, kImpact},
    {"hold", 0.07f, Ease::InOut},
    {"chamber", 0.08f},
    {"stance", 0.03f},
};

// High roundhouse: pivot, lean away and whip the rear leg round at head height.
constexpr PoseRow kPlayerKick2Poses[] = {
    {.name = "chamber",
     .from = "stance",
     .root = at(0.02f, -0.06f),
     .turn = 0.9f,
     .torso = -18.0f,
     .head = 10.0f,
     .nearArm = arm(-30.0f, 80.0f),
     .farArm = arm(70.0f, 100.0f),
     .nearLeg = leg(118.0f, 125.0f, 50.0f),
     .feet = plantFar(-0.3f)},
    {.name = "strike",
     .from = "chamber",
     .root = at(0.02f, -0.02f),
     .turn = 0.95f,
     .torso = -38.0f,
     .head = 26.0f,
     .nearArm = arm(-55.0f, 30.0f),
     .farArm = arm(85.0f, 80.0f),
     .nearLeg = leg(126.0f, 4.0f, 70.0f),
     .feet = plantFar(-0.3f)},
    {.name = "hold", .from = "strike", .nearLeg = leg(123.0f, 10.0f, 70.0f), .feet = plantFar(-0.3f)},
};
constexpr KeyRow kPlayerKick2Keys[] = {
    {"stance", 0.06f, Ease::Out},
    {"chamber", 0.07f, Ease::Out},
    {"strike", 0.08f, Ease::InOut, kImpact},
    {"hold", 0.1f},
    {"chamber", 0.08f},
    {"stance", 0.03f},
};

// Spinning back kick: turn the back to the target, look over the shoulder, drive the heel out.
constexpr PoseRow kPlayerKick3Poses[] = {
    {.name = "wind",
     .from = "stance",
     .root = at(0.0f, -0.1f),
     .turn = 0.1f,
     .torso = 20.0f,
     .nearArm = arm(40.0f, 120.0f),
     .farArm = arm(20.0f, 120.0f),
     .nearLeg = leg(20.0f, 70.0f, 10.0f),
     .feet = plantFar(-0.3f)},
    {.name = "chamber",
     .from = "wind",
     .root = at(0.0f, -0.06f),
     .turn = -1.0f,
     .torso = 30.0f,
     .head = -30.0f,
     .nearArm = arm(30.0f, 120.0f),
     .farArm = arm(60.0f, 90.0f),
     .nearLeg = leg(-20.0f, 120.0f, 0.0f),
     .feet = plantFar(-0.25f)},
    {.name = "strike",
     .from = "chamber",
     .root = at(-0.05f, -0.02f),
     .torso = 48.0f,
     .head = -52.0f,
     .nearArm = arm(60.0f, 100.0f),
     .farArm = arm(100.0f, 60.0f),
     .nearLeg = leg(-104.0f, 2.0f, 0.0f),
     .feet = plantFar(-0.25f)},
    {.name = "hold", .from = "strike", .nearLeg = leg(-100.0f, 8.0f, 0.0f), .feet = plantFar(-0.25f)},
    {.name = "back", .from = "chamber", .turn = 0.2f},
};
constexpr KeyRow kPlayerKick3Keys[] = {
    {"stance", 0.05f},
    {"wind", 0.07f, Ease::Linear},
    {"chamber", 0.06f, Ease::Out},
    {"strike", 0.09f, Ease::InOut, kImpact},
    {"hold", 0.08f},
    {"back", 0.07f},
    {"stance", 0.02f},
};

// Flying jump kick: crouch, spring, lead with the rear foot, tuck the other knee.
constexpr PoseRow kPlayerKick4Poses[] = {
    {.name = "crouch",
     .from = "stance",
     .root = at(0.0f, -0.32f),
     .torso = 22.0f,
     .nearArm = arm(-30.0f, 90.0f),
     .farArm = arm(20.0f, 100.0f),
     .feet = plantBoth(0.36f, -0.36f)},
    {.name = "tuck",
     .from = "crouch",
     .root = at(-0.05f, 0.35f),
     .torso = 5.0f,
     .nearArm = arm(-50.0f, 60.0f),
     .farArm = arm(100.0f, 60.0f),
     .nearLeg = leg(100.0f, 140.0f, 40.0f),
     .farLeg = leg(70.0f, 140.0f, 40.0f)},
    {.name = "strike",
     .from = "tuck",
     .root = at(-0.15f, 0.5f),
     .torso = -22.0f,
     .head = 12.0f,
     .nearArm = arm(-70.0f, 30.0f),
     .farArm = arm(80.0f, 85.0f),
     .nearLeg = leg(74.0f, 0.0f, 15.0f),
     .farLeg = leg(35.0f, 150.0f, 40.0f)},
    {.name = "hold", .from = "strike", .root = at(-0.15f, 0.45f), .nearLeg = leg(78.0f, 4.0f, 15.0f)},
    {.name = "land", .from = "crouch", .root = at(0.0f, -0.25f), .feet = plantBoth(0.36f, -0.36f)},
};
constexpr KeyRow kPlayerKick4Keys[] = {
    {"stance", 0.04f},
    {"crouch", 0.06f, Ease::Out},
    {"tuck", 0.06f, Ease::Out},
    {"strike", 0.1f, Ease::InOut, kImpact},
    {"hold", 0.08f},
    {"land", 0.06f},
    {"stance", 0.02f},
};

// Hit reaction: head snaps back, body recoils, then recovers. Half way through it is still fully
// recoiled (the defeat menu freezes the fighter there).
constexpr PoseRow kPlayerDamagePoses[] = {
    {.name = "hit",
     .from = "stance",
     .root = at(0.2f, -0.1f),
     .torso = -28.0f,
     .head = -28.0f,
     .nearArm = arm(-35.0f, 70.0f),
     .farArm = arm(125.0f, 25.0f),
     .farLeg = leg(45.0f, 85.0f, 30.0f),
     .pain = 1.0f,
     .feet = plantBoth(0.55f, -0.15f)},
    {.name = "sag",
     .from = "hit",
     .root = at(0.24f, -0.16f),
     .torso = -20.0f,
     .head = -18.0f,
     .farArm = arm(100.0f, 45.0f),
     .farLeg = leg(40.0f, 80.0f, 30.0f),
     .feet = plantBoth(0.55f, -0.15f)},
    {.name = "recover", .from = "stance", .pain = 0.6f},
};
constexpr KeyRow kPlayerDamageKeys[] = {
    {"stance", 0.04f, Ease::Out}, {"hit", 0.24f}, {"sag", 0.14f}, {"recover", 0.06f}, {"stance", 0.02f},
};

// The super kick: a deep, glowing wind-up, a spring into a forward somersault and a long flying kick.
constexpr PoseRow kPlayerSuperPoses[] = {
    {.name = "gather",
     .from = "stance",
     .root = at(0.0f, -0.42f),
     .torso = 32.0f,
     .head = -18.0f,
     .nearArm = arm(-60.0f, 60.0f),
     .farArm = arm(-40.0f, 70.0f),
     .aura = 0.7f,
     .feet = plantBoth(0.42f, -0.42f)},
    {.name = "spring",
     .from = "gather",
     .root = at(0.0f, 0.35f),
     .torso = -6.0f,
     .head = 0.0f,
     .nearArm = arm(172.0f, 6.0f),
     .farArm = arm(165.0f, 10.0f),
     .nearLeg = leg(-12.0f, 12.0f, 70.0f),
     .farLeg = leg(8.0f, 20.0f, 70.0f),
     .aura = 0.85f},
    {.name = "tuck",
     .from = "spring",
     .root = at(0.0f, 0.6f),
     .spin = 180.0f,
     .torso = 30.0f,
     .nearArm = arm(85.0f, 70.0f),
     .farArm = arm(80.0f, 70.0f),
     .nearLeg = leg(120.0f, 150.0f, 40.0f),
     .farLeg = leg(110.0f, 150.0f, 40.0f),
     .aura = 0.9f},
    {.name = "unfold",
     .from = "tuck",
     .spin = 345.0f,
     .torso = 10.0f,
     .nearLeg = leg(100.0f, 120.0f, 30.0f),
     .farLeg = leg(60.0f, 140.0f, 30.0f)},
    {.name = "strike",
     .from = "unfold",
     .root = at(-0.2f, 0.55f),
     .spin = 360.0f,
     .torso = -26.0f,
     .head = 14.0f,
     .nearArm = arm(-70.0f, 15.0f),
     .farArm = arm(98.0f, 4.0f),
     .nearLeg = leg(78.0f, 0.0f, 20.0f),
     .farLeg = leg(28.0f, 145.0f, 40.0f),
     .aura = 1.0f},
    {.name = "hold",
     .from = "strike",
     .root = at(-0.25f, 0.5f),
     .farArm = arm(102.0f, 8.0f),
     .nearLeg = leg(82.0f, 3.0f, 20.0f)},
    {.name = "land",
     .from = "gather",
     .root = at(0.0f, -0.3f),
     .spin = 360.0f,
     .aura = 0.2f,
     .feet = plantBoth(0.4f, -0.4f)},
    {.name = "end", .from = "stance", .spin = 360.0f},
};
constexpr KeyRow kPlayerSuperKeys[] = {
    {"stance", 0.06f},
    {"gather", 0.16f},
    {"spring", 0.1f, Ease::Out},
    {"tuck", 0.12f, Ease::Linear},
    {"unfold", 0.08f, Ease::Out},
    {"strike", 0.28f, Ease::InOut, kImpact},
    {"hold", 0.1f},
    {"land", 0.1f},
    {"end", 0.02f},
};

constexpr ClipRow kPlayerClips[] = {
    {match::state::kPlayerIdle, true, TrailLimb::None, kPlayerStance, kPlayerIdlePoses, kPlayerIdleKeys},
    {match::state::kPlayerKick1, false, TrailLimb::NearFoot, kPlayerStance, kPlayerKick1Poses, kPlayerKick1Keys},
    {match::state::kPlayerKick2, false, TrailLimb::NearFoot, kPlayerStance, kPlayerKick2Poses, kPlayerKick2Keys},
    {match::state::kPlayerKick3, false, TrailLimb::NearFoot, kPlayerStance, kPlayerKick3Poses, kPlayerKick3Keys},
    {match::state::kPlayerKick4, false, TrailLimb::NearFoot, kPlayerStance, kPlayerKick4Poses, kPlayerKick4Keys},
    {match::state::kPlayerDamage, false, TrailLimb::None, kPlayerStance, kPlayerDamagePoses, kPlayerDamageKeys},
    {match::state::kPlayerKickSuper, false, TrailLimb::NearFoot, kPlayerStance, kPlayerSuperPoses, kPlayerSuperKeys},
};

// ---- Enemies ----

constexpr PoseRow kEnemyIdlePoses[] = {
    {.name = "breath", .from = "stance", .bob = 0.045f},
};
constexpr KeyRow kEnemyIdleKeys[] = {{"stance", 0.4f}, {"breath", 0.4f}};

// Contact, passing, contact with the other foot, passing.
constexpr PoseRow kEnemyRunPoses[] = {
    {.name = "run", .from = "", .torso = 16.0f, .head = -10.0f},
    {.name = "contactA",
     .from = "run",
     .root = at(0.0f, -0.1f),
     .nearArm = arm(-45, 75),
     .farArm = arm(55, 85),
     .nearLeg = leg(42, 12, 5),
     .farLeg = leg(-38, 50, 30)},
    {.name = "passA",
     .from = "run",
     .root = at(0.0f, 0.02f),
     .nearArm = arm(5, 90),
     .farArm = arm(15, 90),
     .nearLeg = leg(0, 40, 20),
     .farLeg = leg(65, 105, 20)},
    {.name = "contactB",
     .from = "run",
     .root = at(0.0f, -0.1f),
     .nearArm = arm(55, 85),
     .farArm = arm(-45, 75),
     .nearLeg = leg(-38, 50, 30),
     .farLeg = leg(42, 12, 5)},
    {.name = "passB",
     .from = "run",
     .root = at(0.0f, 0.02f),
     .nearArm = arm(15, 90),
     .farArm = arm(5, 90),
     .nearLeg = leg(65, 105, 20),
     .farLeg = leg(0, 40, 20)},
};
constexpr KeyRow kEnemyRunKeys[] = {{"contactA", 0.125f}, {"passA", 0.125f}, {"contactB", 0.125f}, {"passB", 0.125f}};

// An enemy's lunging kick: slowly into the chamber, out fast, held at full reach (where it lands), and
// back the way it came.
constexpr KeyRow kEnemyKickKeys[] = {
    {"stance", 0.05f},
    {"chamber", 0.12f, Ease::Out},
    {"strike", 0.06f, Ease::Out},
    {"hold", 0.14f, Ease::InOut, kImpact},
    {"strike", 0.1f},
    {"chamber", 0.08f},
    {"stance", 0.0f},
};

// Lunging push kick to the body. The kick is out from about 40% to 70% of the state.
constexpr PoseRow kEnemyKick2Poses[] = {
    {.name = "chamber",
     .from = "stance",
     .root = at(-0.05f, -0.04f),
     .torso = -4.0f,
     .nearArm = arm(-20.0f, 100.0f),
     .farArm = arm(70.0f, 80.0f),
     .nearLeg = leg(100.0f, 118.0f, 20.0f),
     .feet = plantFar(-0.3f)},
    {.name = "strike",
     .from = "chamber",
     .root = at(-0.12f, -0.02f),
     .torso = -18.0f,
     .nearArm = arm(-50.0f, 60.0f),
     .farArm = arm(95.0f, 40.0f),
     .nearLeg = leg(86.0f, 2.0f, 10.0f),
     .feet = plantFar(-0.3f)},
    {.name = "hold", .from = "strike", .nearLeg = leg(88.0f, 8.0f, 10.0f), .feet = plantFar(-0.3f)},
};

// Lunging roundhouse to the head.
constexpr PoseRow kEnemyKick3Poses[] = {
    {.name = "chamber",
     .from = "stance",
     .root = at(0.0f, -0.05f),
     .turn = 0.88f,
     .torso = -16.0f,
     .head = 8.0f,
     .nearArm = arm(-30.0f, 90.0f),
     .farArm = arm(60.0f, 100.0f),
     .nearLeg = leg(112.0f, 120.0f, 50.0f),
     .feet = plantFar(-0.28f)},
    {.name = "strike",
     .from = "chamber",
     .root = at(0.05f, -0.02f),
     .turn = 0.85f,
     .torso = -34.0f,
     .head = 22.0f,
     .nearArm = arm(-60.0f, 40.0f),
     .farArm = arm(80.0f, 80.0f),
     .nearLeg = leg(128.0f, 6.0f, 70.0f),
     .feet = plantFar(-0.28f)},
    {.name = "hold", .from = "strike", .nearLeg = leg(125.0f, 12.0f, 70.0f), .feet = plantFar(-0.28f)},
};

// Overhead throw: reach back, whip the arm over, let go at kThrowReleaseTime.
constexpr PoseRow kEnemyThrowPoses[] = {
    {.name = "windup",
     .from = "stance",
     .root = at(0.1f, -0.12f),
     .torso = -16.0f,
     .head = 10.0f,
     .nearArm = arm(-150.0f, 65.0f),
     .farArm = arm(85.0f, 15.0f),
     .feet = plantBoth(0.42f, -0.3f)},
    {.name = "swing",
     .from = "windup",
     .root = at(-0.05f, -0.14f),
     .torso = 18.0f,
     .head = -8.0f,
     .nearArm = arm(150.0f, -15.0f),
     .farArm = arm(20.0f, 60.0f),
     .feet = plantBoth(0.3f, -0.38f)},
    {.name = "release",
     .from = "swing",
     .torso = 26.0f,
     .nearArm = arm(100.0f, -4.0f),
     .farArm = arm(-10.0f, 50.0f),
     .feet = plantBoth(0.3f, -0.38f)},
};
constexpr KeyRow kEnemyThrowKeys[] = {
    {"stance", 0.2f},
    {"windup", 0.14f, Ease::Out},
    {"swing", 0.12f, Ease::Out},
    {"release", 0.04f, Ease::InOut, kImpact},
};

// Knocked flying backwards: limbs trail forward, the body arches; held while the enemy flies off.
constexpr PoseRow kEnemyDamage1Poses[] = {
    {.name = "hit",
     .from = "",
     .root = at(0.1f, 0.0f),
     .torso = -34.0f,
     .head = -30.0f,
     .nearArm = arm(130.0f, 30.0f),
     .farArm = arm(150.0f, 20.0f),
     .nearLeg = leg(45.0f, 40.0f, 40.0f),
     .farLeg = leg(25.0f, 70.0f, 40.0f),
     .pain = 1.0f},
    {.name = "arch",
     .from = "hit",
     .spin = -25.0f,
     .torso = -46.0f,
     .head = -24.0f,
     .nearArm = arm(165.0f, 15.0f),
     .farArm = arm(175.0f, 25.0f),
     .nearLeg = leg(70.0f, 25.0f, 50.0f),
     .farLeg = leg(50.0f, 60.0f, 50.0f)},
    {.name = "limp",
     .from = "arch",
     .spin = -32.0f,
     .nearArm = arm(150.0f, 40.0f),
     .farArm = arm(185.0f, 35.0f),
     .nearLeg = leg(62.0f, 35.0f, 50.0f)},
};
constexpr KeyRow kEnemyDamage1Keys[] = {{"hit", 0.12f, Ease::Out}, {"arch", 0.3f}, {"limp", 0.18f}};

// Sent spinning head over heels, arms and legs flailing; loops for as long as the flight lasts.
constexpr PoseRow kEnemyDamage2Poses[] = {
    {.name = "tumble", .from = "", .torso = -20.0f, .head = -20.0f, .pain = 1.0f},
    {.name = "upright",
     .from = "tumble",
     .spin = 0.0f,
     .nearArm = arm(150, 20),
     .farArm = arm(-120, 30),
     .nearLeg = leg(60, 40, 40),
     .farLeg = leg(-20, 60, 40)},
    {.name = "quarter",
     .from = "tumble",
     .spin = -90.0f,
     .nearArm = arm(-140, 40),
     .farArm = arm(160, 10),
     .nearLeg = leg(-10, 70, 40),
     .farLeg = leg(70, 30, 40)},
    {.name = "upsideDown",
     .from = "tumble",
     .spin = -180.0f,
     .nearArm = arm(120, 50),
     .farArm = arm(-100, 40),
     .nearLeg = leg(80, 20, 40),
     .farLeg = leg(10, 80, 40)},
    {.name = "threeQuarters",
     .from = "tumble",
     .spin = -270.0f,
     .nearArm = arm(-160, 20),
     .farArm = arm(140, 30),
     .nearLeg = leg(20, 60, 40),
     .farLeg = leg(60, 50, 40)},
    // The first pose one full turn on, reached in an instant: the loop wraps without a jump.
    {.name = "turnedRound", .from = "upright", .spin = -360.0f},
};
constexpr KeyRow kEnemyDamage2Keys[] = {
    // clang-format off
    {"upright", 0.15f, Ease::Linear},
    {"quarter", 0.15f, Ease::Linear},
    {"upsideDown", 0.15f, Ease::Linear},
    {"threeQuarters", 0.15f, Ease::Linear},
    {"turnedRound", 0.001f, Ease::Linear},
    // clang-format on
};

constexpr ClipRow kEnemyClips[] = {
    {match::state::kEnemyRun, true, TrailLimb::None, kEnemyStance, kEnemyRunPoses, kEnemyRunKeys},
    {match::state::kEnemyIdle, true, TrailLimb::None, kEnemyStance, kEnemyIdlePoses, kEnemyIdleKeys},
    {match::state::kEnemyKick2, false, TrailLimb::NearFoot, kEnemyStance, kEnemyKick2Poses, kEnemyKickKeys},
    {match::state::kEnemyKick3, false, TrailLimb::NearFoot, kEnemyStance, kEnemyKick3Poses, kEnemyKickKeys},
    {match::state::kEnemyThrow, false, TrailLimb::NearHand, kEnemyStance, kEnemyThrowPoses, kEnemyThrowKeys},
    {match::state::kEnemyDamage1, false, TrailLimb::None, kEnemyStance, kEnemyDamage1Poses, kEnemyDamage1Keys},
    {match::state::kEnemyDamage2, true, TrailLimb::None, kEnemyStance, kEnemyDamage2Poses, kEnemyDamage2Keys},
};

constexpr bool allWellFormed(std::span<const ClipRow> clips) {
    for (const ClipRow& clip : clips)
        if (!wellFormed(clip)) return false;
    return true;
}
static_assert(allWellFormed(kPlayerClips) && allWellFormed(kEnemyClips));

// ---- From the tables to clips ----

Pose poseFrom(const PoseRow& row, Pose p) {
    if (row.root) p.root = *row.root;
    if (row.spin) p.spin = *row.spin;
    if (row.turn) p.turn = *row.turn;
    if (row.torso) p.torso = *row.torso;
    if (row.head) p.head = *row.head;
    if (row.nearArm) p.nearArm = *row.nearArm;
    if (row.farArm) p.farArm = *row.farArm;
    if (row.pain) p.pain = *row.pain;
    if (row.aura) p.aura = *row.aura;
    if (row.feet.kind == Feet::Both) {
        rig::plantFeet(p, row.feet.nearX, row.feet.farX);
    } else if (row.feet.kind == Feet::Far) {
        const rig::LegAngles nearLeg = p.nearLeg;
        rig::plantFeet(p, row.feet.farX, row.feet.farX);
        p.nearLeg = nearLeg;
    }
    if (row.nearLeg) p.nearLeg = *row.nearLeg;
    if (row.farLeg) p.farLeg = *row.farLeg;
    return p;
}

RigClip build(const ClipRow& row) {
    std::vector<std::pair<std::string_view, Pose>> poses{{"stance", stanceAt(row.stance, 0.0f)}};
    const auto named = [&poses](std::string_view name) -> const Pose& {
        for (const auto& [n, pose] : poses)
            if (n == name) return pose;
        return poses.front().second;  // not reached: the tables are checked when they are compiled
    };
    for (const PoseRow& pose : row.poses) {
        const Pose start = pose.from.empty()       ? Pose{}
                           : pose.from == "stance" ? stanceAt(row.stance, pose.bob)
                                                   : named(pose.from);
        poses.emplace_back(pose.name, poseFrom(pose, start));
    }
    RigClip clip(std::string(row.name), row.loop);
    clip.setTrail(row.trail);
    for (const KeyRow& key : row.keys) {
        const int index = clip.add(named(key.pose), key.seconds, key.ease);
        if (key.impact) clip.setImpactKey(index);
    }
    return clip;
}

ClipSet buildSet(std::span<const ClipRow> rows) {
    ClipSet set;
    for (const ClipRow& row : rows) set.clips.push_back(build(row));
    return set;
}

}  // namespace

const ClipSet& playerClips() {
    static const ClipSet set = buildSet(kPlayerClips);
    return set;
}

const ClipSet& enemyClips() {
    static const ClipSet set = buildSet(kEnemyClips);
    return set;
}

}  // namespace content
