#pragma once
// The advertising service: rewarded advertisements (with earned-reward and closed notifications) and
// interstitial advertisements (with a closed notification). Notifications arrive on the game thread,
// from the engine's frame (AdService::pump), never from inside a call of the game.

#include <functional>
#include <memory>
#include <string>

namespace platform {

/// Event data of a notification; the game ignores it.
struct AdEventArgs {
    std::string type;
    int amount = 0;
};

class Advertisement {
public:
    using Handler = std::function<void(Advertisement& sender, const AdEventArgs& args)>;
    virtual ~Advertisement() = default;
    /// Starts loading; isLoaded() becomes true when it has arrived.
    virtual void load() = 0;
    /// Answers at once.
    virtual bool isLoaded() const = 0;
    /// Presents the advertisement over the game; ignored when not loaded.
    virtual void show() = 0;
    /// Registers the handler of the closed notification (replacing any earlier one); empty: unregisters.
    virtual void setClosedHandler(Handler handler) = 0;
};

class RewardedAd : public Advertisement {
public:
    /// Registers the earned-reward notification's handler; empty: unregisters.
    virtual void setRewardHandler(Handler handler) = 0;
};

class InterstitialAd : public Advertisement {
public:
    /// Releases the advertisement; it never notifies again.
    virtual void destroy() = 0;
};

class AdService {
public:
    virtual ~AdService() = default;
    /// Starts the service; `done` is called from a later pump().
    virtual void initialize(std::function<void()> done) = 0;
    virtual std::shared_ptr<RewardedAd> createRewardedAd(const std::string& adUnitId) = 0;
    virtual std::shared_ptr<InterstitialAd> createInterstitialAd(const std::string& adUnitId) = 0;
    /// Delivers due notifications; once per frame.
    virtual void pump(float realSeconds) = 0;
};

/// A service that never fills: advertisements never load. The default until a real service is set.
std::unique_ptr<AdService> createNoFillAdService();

}  // namespace platform
