// The fight's presentation around the fighter: the camera follows it, the background strip never ends,
// the music's pitch follows the time scale, slow motion tints the screen, and the fight's sounds come from
// the side they happen on.

#include <memory>
#include <string>
#include <vector>

#include "FightFixture.h"
#include "platform/core/Camera.h"
#include "platform/sound/Audio.h"
#include "presentation/BackgroundMusic.h"
#include "presentation/ScrollingBackground.h"
#include "presentation/SoundPan.h"

using presentation::BackgroundMusic;
using presentation::ScrollingBackground;

namespace {

// Records every sound started, with its pan.
struct PanRecorder final : platform::AudioBackend {
    using AudioBackend::play;
    struct Played {
        std::string clip;
        float pan;
    };
    std::vector<Played> played;
    platform::VoiceId play(const platform::SoundClipRef& clip, const platform::VoiceOptions& options) override {
        played.push_back({clip ? clip->name : std::string(), options.pan});
        return static_cast<platform::VoiceId>(played.size());
    }
    void stop(platform::VoiceId) override {}
    void setPitch(platform::VoiceId, float) override {}
    bool isPlaying(platform::VoiceId) const override { return false; }
    void setChannelVolume(platform::SoundChannel, float) override {}
    void pauseAll() override {}
    void resumeAll() override {}
};

class FightPresentationTest : public FightTest {
protected:
    void moveFighterTo(float x) {
        const platform::Vec3 p = fighter()->transform().position();
        fighter()->transform().setPosition({x, p.y, p.z});
        harness->step();
    }
    std::vector<ScrollingBackground*> tiles() {
        std::vector<ScrollingBackground*> out;
        for (platform::GameObject* o : scene().objects())
            if (auto* t = o->get<ScrollingBackground>(); t && o->activeInHierarchy()) out.push_back(t);
        return out;
    }
};

TEST_F(FightPresentationTest, ATileJumpsThreeWidthsOnlyOnceTheCameraIsMoreThanOneAndAHalfWidthsAway) {
    startFight();
    auto strip = tiles();
    ASSERT_EQ(strip.size(), 3u);
    // The leftmost tile of the strip, and the camera x at exactly 1.5 widths right of its centre.
    ScrollingBackground* left = strip.front();
    for (ScrollingBackground* t : strip)
        if (t->transform().position().x < left->transform().position().x) left = t;
    const float centre = left->transform().position().x;
    const float width = left->length;
    ASSERT_GT(width, 0.0f);
    const float edge = centre + 1.5f * width;

    moveFighterTo(edge);
    EXPECT_EQ(scene().mainCamera()->transform().position().x, edge) << "the camera follows the fighter";
    EXPECT_EQ(left->transform().position().x, centre) << "exactly 1.5 widths away: no jump";

    moveFighterTo(edge + 0.05f);
    EXPECT_FLOAT_EQ(left->transform().position().x, centre + 3.0f * width);
    EXPECT_EQ(left->transform().position().z, 0.0f);
    // Now every tile lies within 1.5 widths of the camera: the strip stays as it is.
    std::vector<float> xs;
    for (ScrollingBackground* t : strip) xs.push_back(t->transform().position().x);
    harness->frames(3);
    for (std::size_t i = 0; i < strip.size(); ++i) EXPECT_EQ(strip[i]->transform().position().x, xs[i]);
}

TEST_F(FightPresentationTest, TheMusicPitchFollowsTheTimeScale) {
    startFight();
    auto* music = find<BackgroundMusic>();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->audioSource->pitch(), 1.0f);
    const platform::Vec3 p = fighter()->transform().position();
    fighter()->TakeDamage({p.x + 0.5f, p.y}, true);  // a hit freeze
    harness->step();
    EXPECT_FLOAT_EQ(music->audioSource->pitch(), 0.1f);
    run("until timescale 1 2");
    harness->step();
    EXPECT_EQ(music->audioSource->pitch(), 1.0f);
}

TEST_F(FightPresentationTest, SlowMotionTintsTheScreenWhileTheWorldIsSlowedFadingByRealTime) {
    startFight();
    EXPECT_EQ(value("alpha slowMotionCue"), "0");
    const platform::Vec3 p = fighter()->transform().position();
    fighter()->TakeDamage({p.x + 0.5f, p.y}, true);  // a hit freeze is no slow motion
    run("frames 10\nexpect alpha slowMotionCue 0\nuntil timescale 1 2");

    fighter()->SlowMoKick();
    run("frames 6");  // a tenth of a second: part of the way in, at the slowed world's scale as at any other
    EXPECT_NEAR(std::stof(value("alpha slowMotionCue")), 0.4f, 0.01f);
    run("wait 0.2\nexpect alpha slowMotionCue 1");
    run("wait 5\nexpect alpha slowMotionCue 1");  // as long as the slow motion lasts
    run("until timescale 1 12\nframes 6");
    EXPECT_NEAR(std::stof(value("alpha slowMotionCue")), 0.6f, 0.01f);
    run("wait 0.2\nexpect alpha slowMotionCue 0");
}

TEST_F(FightPresentationTest, KicksHitsAndHurtsAreHeardFromTheSideTheyHappenOn) {
    startFight();
    auto recorder = std::make_unique<PanRecorder>();
    PanRecorder& audio = *recorder;
    engine->setAudio(std::move(recorder));
    const auto pansSince = [&](std::size_t from, bool* anyLeft, bool* anyRight) {
        for (std::size_t i = from; i < audio.played.size(); ++i) {
            EXPECT_LE(std::abs(audio.played[i].pan), presentation::kMaxSoundPan) << audio.played[i].clip;
            if (audio.played[i].pan < -0.05f) *anyLeft = true;
            if (audio.played[i].pan > 0.05f) *anyRight = true;
        }
    };
    for (const int side : {-1, +1}) {
        SCOPED_TRACE(side < 0 ? "left" : "right");
        clearEnemies();
        run("wait 1");
        placeStillEnemy(fighterX() + side * 1.6f);
        const std::size_t from = audio.played.size();
        run(side < 0 ? "key left" : "key right");
        run("wait 1");
        EXPECT_EQ(damagedEnemies(), 1) << "the kick struck";
        bool left = false, right = false;
        pansSince(from, &left, &right);
        EXPECT_GE(audio.played.size() - from, 3u) << "the kick, the hit and the hurt";
        EXPECT_EQ(left, side < 0);
        EXPECT_EQ(right, side > 0);
    }
}

}  // namespace
