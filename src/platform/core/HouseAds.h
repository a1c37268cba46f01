#pragma once
// The house advertisements: the desktop's advertising service, which advertises the game itself so that
// the whole flow is real, visible and offline.
//
// A load completes after the fill delay (seconds of real time; 0: at the next service pump; negative:
// never). Showing puts a full-screen card, the overlay object "adOverlay", over the game and holds the
// scene beneath still (Engine::holdScene) until the card is closed with its control "AdClose". The card's
// waits run on real time, which stands while the window is away (focus lost, minimised, hidden):
//   rewarded      counts down kRewardSeconds ("Reward in 5…"), then reports the earned reward, and its
//                 close control turns into "CLOSE"; closed before that, only the close is reported.
//   interstitial  its close control appears after kInterstitialCloseSeconds.
// The back key (Escape) does what the close control does, once the control shows.
// The card's frame (backdrop, badge, countdown, close control) is drawn here; what it advertises is drawn
// by the game's card art (setCardArt) into the card's "adArt" object.
//
// Trace kind "ad": "initialize", "initialize complete", and "KIND N EVENT" for every advertisement
// (KIND rewarded or interstitial, N its number in creation order, EVENT create UNIT, load, loaded, show,
// reward, close, unregister reward, unregister closed, destroy).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/Ads.h"

namespace platform {

class Engine;
class Scene;
class GameObject;

enum class AdKind { Rewarded, Interstitial };
/// "rewarded" or "interstitial".
const char* adKindName(AdKind kind);

/// What a card advertises is left to the game: it gets the card's art area (a UI object) and which card it
/// is (the kind, and how many cards were shown before it, to vary what it shows).
struct HouseAdCard {
    AdKind kind = AdKind::Rewarded;
    std::uint64_t showing = 0;  ///< 0 for the first card shown in the run
};
/// What the art wants to hear of its card once drawn.
struct HouseAdArtFollow {
    /// A rewarded card's reward is earned (an art that asks the player to watch to the end stops asking).
    std::function<void()> rewardEarned;
};
using HouseAdCardArt = std::function<HouseAdArtFollow(Scene& overlay, GameObject& artArea, const HouseAdCard& card)>;

class HouseAd;

class HouseAdService final : public AdService {
public:
    static constexpr float kRewardSeconds = 5.0f;
    static constexpr float kInterstitialCloseSeconds = 2.0f;

    /// `fillSeconds` negative: loads never complete.
    HouseAdService(Engine& engine, double fillSeconds);
    ~HouseAdService() override;
    HouseAdService(const HouseAdService&) = delete;
    HouseAdService& operator=(const HouseAdService&) = delete;

    /// Sets the fill delay (negative: never). It applies to loads still under way too, counted from their
    /// start: one that has waited as long completes at the next pump.
    void setFillSeconds(double seconds) { fillSeconds_ = seconds; }
    double fillSeconds() const { return fillSeconds_; }
    void setCardArt(HouseAdCardArt art) { cardArt_ = std::move(art); }
    /// Whether a card is on screen.
    bool cardShowing() const { return card_ != nullptr; }

    void initialize(std::function<void()> done) override;
    std::shared_ptr<RewardedAd> createRewardedAd(const std::string& adUnitId) override;
    std::shared_ptr<InterstitialAd> createInterstitialAd(const std::string& adUnitId) override;
    void pump(float realSeconds) override;

private:
    friend class HouseAd;
    friend class HouseAdCardBehaviour;
    enum class Notice { Reward, Closed };
    struct Pending {
        std::weak_ptr<HouseAd> ad;
        Notice notice;
    };
    void trace(const HouseAd& ad, const std::string& event);
    void show(HouseAd& ad);
    /// The card of the advertisement being shown reached its reward.
    void rewardEarned();
    /// The card's close control was pressed.
    void closeCard();
    void buildCard(HouseAd& ad);

    Engine& engine_;
    double fillSeconds_;
    HouseAdCardArt cardArt_;
    std::uint64_t nextNumber_ = 1;
    std::uint64_t showings_ = 0;
    std::vector<std::weak_ptr<HouseAd>> ads_;
    std::vector<std::function<void()>> initialized_;
    std::vector<Pending> pending_;
    std::weak_ptr<HouseAd> shown_;
    GameObject* card_ = nullptr;
};

}  // namespace platform
