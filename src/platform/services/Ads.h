#pragma once
// The advertising service, shaped like a phone's: rewarded advertisements (with earned-reward and closed
// notifications) and interstitial advertisements (with a closed notification), made for an ad unit
// identifier, loaded with a request and shown over the game.
//
// Notifications reach the game on the game thread only, from the engine's frame (AdService::pump, after
// the scene's frame), never from inside a call of the game. A notification whose handler was unregistered
// before that point is dropped.

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace platform {

/// Event data of a notification (the reward's type and amount); the game may ignore it.
struct AdEventArgs {
    std::string type;
    int amount = 0;
};

/// What a load asks for. The default request has no options.
struct AdRequest {};

class Advertisement {
public:
    using Handler = std::function<void(Advertisement& sender, const AdEventArgs& args)>;
    virtual ~Advertisement() = default;
    /// Starts loading; isLoaded() becomes true when the advertisement has arrived (a later frame).
    virtual void load(const AdRequest& request) = 0;
    /// Answers at once.
    virtual bool isLoaded() const = 0;
    /// Presents the advertisement over the game. Ignored when it is not loaded; a loaded advertisement is
    /// shown once (it is not loaded afterwards).
    virtual void show() = 0;
    /// Registers the handler of the closed notification, replacing any earlier one.
    virtual void registerClosed(Handler handler) = 0;
    virtual void unregisterClosed() = 0;
};

class RewardedAd : public Advertisement {
public:
    /// Registers the handler of the earned-reward notification, replacing any earlier one. For one showing
    /// the reward notification, if it comes, comes before the closed one.
    virtual void registerReward(Handler handler) = 0;
    virtual void unregisterReward() = 0;
};

class InterstitialAd : public Advertisement {
public:
    /// Releases the advertisement: it never loads, shows or notifies again.
    virtual void destroy() = 0;
};

class AdService {
public:
    virtual ~AdService() = default;
    /// Starts the service; `done` (may be empty) is called from a later pump().
    virtual void initialize(std::function<void()> done) = 0;
    virtual std::shared_ptr<RewardedAd> createRewardedAd(const std::string& adUnitId) = 0;
    virtual std::shared_ptr<InterstitialAd> createInterstitialAd(const std::string& adUnitId) = 0;
    /// A request with no options.
    virtual AdRequest buildDefaultRequest() const { return {}; }
    /// A rewarded advertisement for `adUnitId` with both notifications registered, loading with the default
    /// request.
    std::shared_ptr<RewardedAd> loadRewardedAd(const std::string& adUnitId, Advertisement::Handler onReward,
                                               Advertisement::Handler onClosed) {
        std::shared_ptr<RewardedAd> ad = createRewardedAd(adUnitId);
        ad->registerReward(std::move(onReward));
        ad->registerClosed(std::move(onClosed));
        ad->load(buildDefaultRequest());
        return ad;
    }
    /// Completes loads and delivers due notifications; the engine calls it once per frame.
    virtual void pump(float realSeconds) = 0;
};

}  // namespace platform
