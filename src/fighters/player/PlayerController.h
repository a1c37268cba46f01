#pragma once
// The player's fighter: kicks to either side from touches and keys, takes hits, dies, and uses the two
// powers of the full ultimate meter (the super kick and slow motion).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "match/Player.h"
#include "match/Signal.h"
#include "platform/core/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Physics.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/SoundPlayer.h"
#include "platform/core/Widgets.h"
#include "platform/sound/Audio.h"

namespace match {
class Fight;
}  // namespace match
namespace presentation {
class CameraShake;
}  // namespace presentation

namespace fighters {

class PlayerController : public platform::Behaviour, public match::Player {
public:
    float jumpForce = 0.0f;
    float speed = 0.0f;
    bool isLeftSide = true;
    bool isKicking = false;
    bool isKickingEnemy = false;
    bool isKickingWeapon = false;
    platform::ImageWidget* slowMoImage = nullptr;
    platform::StateAnimator* animator = nullptr;
    std::vector<platform::Transform*> attackPos;  ///< one per kick number
    platform::LayerMask enemy = 0;
    platform::LayerMask weapon = 0;
    float attackRange = 0.0f;
    int kickNumber = 0;
    platform::Template bloodPoint;
    platform::ImageWidget* healthBar = nullptr;
    platform::Touch touch;
    platform::GameObject* superKickButton = nullptr;
    platform::GameObject* slowMoButton = nullptr;
    std::vector<platform::SoundClipRef> punchesSound;
    std::vector<platform::SoundClipRef> hitsSound;
    std::vector<platform::SoundClipRef> hurtsSound;
    platform::SoundClipRef superKickSound;
    platform::SoundClipRef slowMoSound;

    void KickRight();
    void KickLeft();
    void OnKicking();
    void OnKickingWeapon();
    void TakeDamage(platform::Vec2 pointHitten, bool isEnemyLeftSide) override;
    void SuperKick();
    void SlowMoKick();

    void onFirstFrame() override;
    void onFrame() override;

private:
    platform::Routine OnKickingEnd();
    platform::Routine DamageDelay();
    /// `zoomed`: the hit zoomed the camera in, and the end of the freeze zooms it back out.
    platform::Routine FreezeTime(bool zoomed);
    platform::Routine PlayerDeath();
    platform::Routine OnSuperKickEnd();
    platform::Routine SlowMoTimer();
    void kick(bool right);
    void turn();
    void powerGrant();
    void showSlowMotion();
    std::string stateName(std::string_view suffix) const;
    /// Whether the base layer's current state is N + `suffix` with a normalized time of at least `atLeast`.
    bool isCurrentState(std::string_view suffix, float atLeast) const;
    bool isCurrentStateNamed(std::string_view suffix) const;
    void play(std::string_view suffix);
    void setVelocity(platform::Vec2 velocity);
    /// One clip of four, drawn at random, as a one-shot on the fighter's sound player.
    /// One of `clips`, heard from world x `atX` (left or right of the middle of the view).
    void playOneShot(const std::vector<platform::SoundClipRef>& clips, float atX);
    /// World position of the running kick's attack point.
    platform::Vec2 attackPoint() const;
    /// A level-end menu, gift offer or loading cover is up.
    bool menuBackdropShown() const;
    /// Less health is left than a blow costs: the fighter is down.
    bool isFallen() const;
    void showHealth();

    platform::RigidBody* rb = nullptr;
    float maxHealth = 5.0f;
    presentation::CameraShake* cameraShake = nullptr;
    match::Fight* fight = nullptr;
    std::vector<match::Subscription> following;
    platform::SoundPlayer* audioSource = nullptr;
    // The frame in which the last kick, and the last super kick, played through (0: none yet).
    std::uint64_t kickEndedInFrame = 0;
    std::uint64_t superKickEndedInFrame = 0;
    // Enemies (object ids) that a super kick slowed and that no cancel has sped up again.
    std::vector<std::uint64_t> slowedBySuperKick;
};

}  // namespace fighters
