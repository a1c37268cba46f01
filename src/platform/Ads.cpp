/*
 * Provides an advertising service that never has an advertisement to show: its advertisements stay
 * unloaded, ignore show() and drop their handlers, so no reward or closed notification comes from
 * them. Only the initialization callback is delivered, from pump().
 */
#include "platform/Ads.h"

#include <utility>

namespace platform {

namespace {
class NoFillRewarded final : public RewardedAd {
public:
    void load() override {}
    bool isLoaded() const override { return false; }
    void show() override {}
    void setClosedHandler(Handler) override {}
    void setRewardHandler(Handler) override {}
};
class NoFillInterstitial final : public InterstitialAd {
public:
    void load() override {}
    bool isLoaded() const override { return false; }
    void show() override {}
    void setClosedHandler(Handler) override {}
    void destroy() override {}
};
class NoFillService final : public AdService {
public:
    void initialize(std::function<void()> done) override { pending_ = std::move(done); }
    std::shared_ptr<RewardedAd> createRewardedAd(const std::string&) override { return std::make_shared<NoFillRewarded>(); }
    std::shared_ptr<InterstitialAd> createInterstitialAd(const std::string&) override {
        return std::make_shared<NoFillInterstitial>();
    }
    void pump(float) override {
        // The exchange empties pending_ before the call, so the callback runs once, and one that
        // calls initialize() again is kept for the next pump.
        if (pending_) std::exchange(pending_, {})();
    }

private:
    std::function<void()> pending_;
};
}  // namespace

std::unique_ptr<AdService> createNoFillAdService() { return std::make_unique<NoFillService>(); }

}  // namespace platform
