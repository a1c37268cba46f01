/*
 * Runs simulated rewarded and interstitial advertisements from load to close. The game holds a
 * handle that owns the advertisement's state, while the service keeps weak references and moves
 * loads forward in pump. Showing a loaded advertisement builds a card in the overlay and holds the
 * scene; a behaviour on the card runs its countdown and reports back to the service. Reward and
 * close are only queued at that moment, and the game's handlers run from the next pump. The
 * service allows one card at a time, and each hold on the scene is matched by one release.
 */
#include "platform/core/HouseAds.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/Widgets.h"

namespace platform {

const char* adKindName(AdKind kind) { return kind == AdKind::Rewarded ? "rewarded" : "interstitial"; }

// One advertisement's state, shared by its handle and (weakly) by the service.
class HouseAd {
public:
    // The usual path is Idle, Loading, Loaded, Shown. A new load restarts it from any state but
    // Destroyed, which is final.
    enum class State { Idle, Loading, Loaded, Shown, Destroyed };

    // A plain pointer used by load, show, destroy and unregister, so the service must outlive any
    // handle the game still calls.
    HouseAdService* service = nullptr;
    Advertisement* handle = nullptr;  // the game's handle; lives exactly as long as this state
    AdKind kind = AdKind::Rewarded;
    std::uint64_t number = 0;
    State state = State::Idle;
    double loadStartedAt = 0.0;  // real time
    Advertisement::Handler onReward;
    Advertisement::Handler onClosed;

    void load() {
        if (state == State::Destroyed) return;
        state = State::Loading;
        loadStartedAt = service->engine_.time().realTime();
        service->trace(*this, "load");
    }
    void show() { service->show(*this); }
    // Reached through interstitial handles alone. A card already on screen stays until it is
    // closed, but with onClosed emptied pump finds no handler and drops the notice.
    void destroy() {
        if (state == State::Destroyed) return;
        state = State::Destroyed;
        onClosed = {};
        service->trace(*this, "destroy");
    }
    // Emptying the handler also silences a notice that is already queued, because pump reads the
    // handler at delivery.
    void unregister(Advertisement::Handler& handler, const char* which) {
        handler = {};
        service->trace(*this, std::string("unregister ") + which);
    }
};

namespace {

// Colours of the card's frame; the art inside is the game's.
constexpr Color kShade{6, 4, 14, 235};
constexpr Color kCardColor{22, 18, 40, 255};
constexpr Color kCardEdge{255, 255, 255, 60};
constexpr Color kBadgeColor{255, 200, 50, 255};
constexpr Color kInk{20, 16, 30, 255};
constexpr Color kLight{255, 255, 255, 255};
constexpr Color kMuted{200, 196, 220, 255};
constexpr Color kCloseEarly{70, 64, 96, 255};
constexpr Color kCloseReady{64, 196, 92, 255};

// Card layout, UI reference units.
constexpr float kCardMaxWidth = 1900.0f;
constexpr float kCardMargin = 70.0f;
constexpr float kCardHeight = 960.0f;
constexpr float kFooterHeight = 190.0f;  // the close control, 150 tall (9 mm on a phone), and its margins

// Adapts the shared state to the rewarded interface. It holds the lasting strong reference, so
// when the game drops the handle the state expires and pump removes its entry.
class HouseRewarded final : public RewardedAd {
public:
    explicit HouseRewarded(std::shared_ptr<HouseAd> ad) : ad_(std::move(ad)) { ad_->handle = this; }
    // pump tests this pointer before it passes the handle to a handler, so it must not outlast the
    // handle.
    ~HouseRewarded() override { ad_->handle = nullptr; }
    void load(const AdRequest&) override { ad_->load(); }
    bool isLoaded() const override { return ad_->state == HouseAd::State::Loaded; }
    void show() override { ad_->show(); }
    void registerClosed(Handler handler) override { ad_->onClosed = std::move(handler); }
    void unregisterClosed() override { ad_->unregister(ad_->onClosed, "closed"); }
    void registerReward(Handler handler) override { ad_->onReward = std::move(handler); }
    void unregisterReward() override { ad_->unregister(ad_->onReward, "reward"); }

private:
    std::shared_ptr<HouseAd> ad_;
};

// The interstitial counterpart of HouseRewarded: the same ownership and handle rules, with destroy
// in place of a reward handler.
class HouseInterstitial final : public InterstitialAd {
public:
    explicit HouseInterstitial(std::shared_ptr<HouseAd> ad) : ad_(std::move(ad)) { ad_->handle = this; }
    ~HouseInterstitial() override { ad_->handle = nullptr; }
    void load(const AdRequest&) override { ad_->load(); }
    bool isLoaded() const override { return ad_->state == HouseAd::State::Loaded; }
    void show() override { ad_->show(); }
    void registerClosed(Handler handler) override { ad_->onClosed = std::move(handler); }
    void unregisterClosed() override { ad_->unregister(ad_->onClosed, "closed"); }
    void destroy() override { ad_->destroy(); }

private:
    std::shared_ptr<HouseAd> ad_;
};

GameObject& uiBox(Scene& overlay, std::string name, GameObject* parent, Vec2 size, Vec2 anchor, Vec2 pivot,
                  Vec2 position) {
    GameObject& object = overlay.createObject(std::move(name), parent);
    object.add<UiRect>(size, anchor, pivot);
    object.transform().setLocalPosition({position.x, position.y, 0.0f});
    return object;
}

}  // namespace

// Runs a shown card on real time, which stands while the window is away: the countdown, the reward, the
// close control.
class HouseAdCardBehaviour final : public Behaviour {
public:
    HouseAdService* service = nullptr;
    AdKind kind = AdKind::Rewarded;
    TextWidget* countdown = nullptr;
    GameObject* close = nullptr;
    TextWidget* closeLabel = nullptr;
    ImageWidget* closeLook = nullptr;
    HouseAdArtFollow art;

    void onCreate() override { startRoutine(kind == AdKind::Rewarded ? RewardCountdown() : CloseDelay(), "card"); }
    // Back (Escape) closes the card as its close control would, once that shows; the game never sees it.
    void onFrame() override {
        Input& input = engine().input();
        if (!input.keyPressed(Key::Escape)) return;
        // The press is taken even while the close control is hidden, so Escape does nothing at all
        // during an interstitial's delay.
        input.consumeKey(Key::Escape);
        // closeCard destroys the root object this behaviour sits on, so no member may be used
        // after this call.
        if (close->activeSelf()) service->closeCard();
    }

private:
    // Rounds up so that a started second still counts: 2.5 gives "3", and "0" is not shown while
    // time remains.
    static std::string secondsLeft(float seconds) { return std::to_string(static_cast<int>(std::ceil(seconds))); }

    // The close control is usable from the start here; only its label and colour change once the
    // reward is earned.
    Routine RewardCountdown() {
        closeLabel->text = "CLOSE \u2013 NO REWARD";
        closeLook->color = kCloseEarly;
        for (float left = HouseAdService::kRewardSeconds; left > 0.0f; left -= 1.0f) {
            countdown->text = "Reward in " + secondsLeft(left) + "\u2026";
            // The last wait is cut to what is left, so the total is exact: 2.5 seconds would wait
            // 1, 1 and 0.5 under the labels 3, 2 and 1.
            co_await WaitSeconds{std::min(1.0f, left)};
        }
        countdown->text = "Reward earned!";
        // Empty when the game set no card art or its art does not want to hear of the reward;
        // calling an empty std::function would throw.
        if (art.rewardEarned) art.rewardEarned();
        service->rewardEarned();
        closeLabel->text = "CLOSE";
        closeLook->color = kCloseReady;
    }

    Routine CloseDelay() {
        // Hiding the control also blocks Escape, since onFrame checks the same active flag.
        close->setActive(false);
        for (float left = HouseAdService::kInterstitialCloseSeconds; left > 0.0f; left -= 1.0f) {
            countdown->text = "Close in " + secondsLeft(left) + "\u2026";
            co_await WaitSeconds{std::min(1.0f, left)};
        }
        countdown->text = "";
        close->setActive(true);
    }
};

HouseAdService::HouseAdService(Engine& engine, double fillSeconds) : engine_(engine), fillSeconds_(fillSeconds) {}

HouseAdService::~HouseAdService() {
    // Gives back the hold that show took, in case the service goes away with a card still up.
    if (card_) engine_.releaseScene();
}

void HouseAdService::trace(const HouseAd& ad, const std::string& event) {
    engine_.trace("ad", std::string(adKindName(ad.kind)) + " " + std::to_string(ad.number) + " " + event);
}

void HouseAdService::initialize(std::function<void()> done) {
    engine_.trace("ad", "initialize");
    // A missing callback becomes one that does nothing, so pump can call every entry unchecked and
    // still trace the completion.
    initialized_.push_back(done ? std::move(done) : [] {});
}

std::shared_ptr<RewardedAd> HouseAdService::createRewardedAd(const std::string& adUnitId) {
    auto ad = std::make_shared<HouseAd>();
    ad->service = this;
    ad->kind = AdKind::Rewarded;
    // Both kinds draw from one counter: a rewarded advertisement created first is 1, an
    // interstitial created next is 2.
    ad->number = nextNumber_++;
    // Stores a weak reference, and must come before the pointer is moved into the handle below.
    ads_.push_back(ad);
    trace(*ad, "create " + adUnitId);
    return std::make_shared<HouseRewarded>(std::move(ad));
}

std::shared_ptr<InterstitialAd> HouseAdService::createInterstitialAd(const std::string& adUnitId) {
    auto ad = std::make_shared<HouseAd>();
    ad->service = this;
    ad->kind = AdKind::Interstitial;
    ad->number = nextNumber_++;
    ads_.push_back(ad);
    trace(*ad, "create " + adUnitId);
    return std::make_shared<HouseInterstitial>(std::move(ad));
}

void HouseAdService::pump(float) {
    // Initialisations started in this frame complete here, like loads with a fill of 0.
    std::vector<std::function<void()>> initialized;
    // Swapping first lets a callback call initialize again without disturbing this loop; the new
    // request completes at the next pump.
    initialized.swap(initialized_);
    for (auto& done : initialized) {
        engine_.trace("ad", "initialize complete");
        done();
    }

    const double now = engine_.time().realTime();
    std::erase_if(ads_, [](const std::weak_ptr<HouseAd>& ad) { return ad.expired(); });
    if (fillSeconds_ >= 0.0) {
        for (const auto& weak : ads_) {
            const auto ad = weak.lock();
            if (!ad || ad->state != HouseAd::State::Loading) continue;
            // The small tolerance absorbs rounding in the subtraction. With a fill of 1.5 and a
            // start at 10.0, a pump at 11.4 skips the load and one at 11.5 completes it.
            if (now - ad->loadStartedAt + 1e-6 < fillSeconds_) continue;
            ad->state = HouseAd::State::Loaded;
            trace(*ad, "loaded");
        }
    }

    // Handlers may show, load, unregister or create advertisements; what they cause waits for the next pump.
    std::vector<Pending> due;
    due.swap(pending_);
    for (const Pending& p : due) {
        const auto ad = p.ad.lock();
        // Drops the notice if the game has let go of the advertisement since it was queued.
        if (!ad || !ad->handle) continue;
        // Copied because the handler may unregister or replace itself, which would otherwise
        // destroy the function while it runs.
        const Advertisement::Handler handler = p.notice == Notice::Reward ? ad->onReward : ad->onClosed;
        if (!handler) continue;
        AdEventArgs args;
        if (p.notice == Notice::Reward) {
            args.type = "coins";
            args.amount = 1;
        }
        handler(*ad->handle, args);
    }
}

// Does nothing unless the advertisement is Loaded, so each showing needs its own load. When
// another card is up the state stays Loaded, and the game can try again later.
void HouseAdService::show(HouseAd& ad) {
    if (ad.state != HouseAd::State::Loaded) return;
    if (card_) {
        engine_.log().warning(std::string("a ") + adKindName(ad.kind) +
                              " advertisement was shown while another one is on screen; it is not shown");
        return;
    }
    ad.state = HouseAd::State::Shown;
    // Only a reference arrives here, so the owning pointer is looked up in ads_ to give shown_
    // something that can expire.
    for (const auto& weak : ads_)
        if (const auto shared = weak.lock(); shared.get() == &ad) shown_ = shared;
    trace(ad, "show");
    buildCard(ad);
    engine_.holdScene();
}

// Called by the card's countdown. The reward is queued before any close of the same card, so the
// game hears of the reward first.
void HouseAdService::rewardEarned() {
    const auto ad = shown_.lock();
    if (!ad) return;
    trace(*ad, "reward");
    pending_.push_back({ad, Notice::Reward});
}

void HouseAdService::closeCard() {
    // A second call finds no card and returns, which keeps releaseScene to one call per holdScene.
    if (!card_) return;
    engine_.overlay().destroy(*card_);
    card_ = nullptr;
    engine_.releaseScene();
    // Looked up only after the card is gone and the scene released, so the game resumes even if it
    // has dropped the handle.
    const auto ad = shown_.lock();
    shown_.reset();
    if (!ad) return;
    trace(*ad, "close");
    pending_.push_back({ad, Notice::Closed});
}

void HouseAdService::buildCard(HouseAd& ad) {
    Scene& overlay = engine_.overlay();
    const Vec2 screen = UiRect::referenceSize(engine_);

    // The whole screen is the card's (the engine gives the overlay every touch); the game shows only faintly
    // behind it.
    GameObject& root = overlay.createObject("adOverlay");
    root.add<UiRect>(UiRect::stretched());
    root.add<ImageWidget>(kShade, ImageWidget::Shape::Rect);

    const float width = std::min(kCardMaxWidth, screen.x - 2.0f * kCardMargin);
    // Half the side margin is kept above and below. On a 1920 by 1080 reference screen the card is
    // 1780 wide (1920 - 140) and 960 tall, as 1080 - 70 = 1010 exceeds the maximum.
    const float height = std::min(kCardHeight, screen.y - 2.0f * kCardMargin * 0.5f);
    GameObject& card = uiBox(overlay, "adCard", &root, {width, height}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f});
    auto& plate = card.add<ImageWidget>(kCardColor, ImageWidget::Shape::RoundedRect);
    plate.cornerRadius = 36.0f;
    plate.outlineColor = kCardEdge;
    plate.outlineWidth = 4.0f;

    // Fills the card above the footer. A 1780 by 960 card gives 1740 by 750, starting 20 below the
    // top edge and ending 190 above the bottom, where the footer begins.
    GameObject& art = uiBox(overlay, "adArt", &card, {width - 40.0f, height - kFooterHeight - 20.0f}, {0.5f, 1.0f},
                            {0.5f, 1.0f}, {0.0f, -20.0f});

    GameObject& badge = uiBox(overlay, "adBadge", &card, {130.0f, 76.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {40.0f, -40.0f});
    badge.add<ImageWidget>(kBadgeColor, ImageWidget::Shape::RoundedRect).cornerRadius = 16.0f;
    GameObject& badgeText = uiBox(overlay, "adBadgeText", &badge, {130.0f, 76.0f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {});
    auto& badgeLabel = badgeText.add<TextWidget>("AD", 56.0f, kInk);
    badgeLabel.shadow = false;

    GameObject& countdownObject = uiBox(overlay, "AdCountdown", &card, {900.0f, 80.0f}, {0.0f, 0.0f}, {0.0f, 0.5f},
                                        {50.0f, kFooterHeight * 0.5f});
    auto& countdown = countdownObject.add<TextWidget>("", 56.0f, kMuted);
    countdown.align = TextAlign::Left;

    GameObject& close =
        uiBox(overlay, "AdClose", &card, {620.0f, 150.0f}, {1.0f, 0.0f}, {1.0f, 0.5f}, {-40.0f, kFooterHeight * 0.5f});
    auto& closeLook = close.add<ImageWidget>(kCloseReady, ImageWidget::Shape::RoundedRect);
    closeLook.cornerRadius = 60.0f;
    // Pressing the control and pressing Escape both end in closeCard.
    close.add<Control>([this] { closeCard(); });
    GameObject& closeText = uiBox(overlay, "AdCloseLabel", &close, {600.0f, 90.0f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {});
    auto& closeLabel = closeText.add<TextWidget>("CLOSE", 56.0f, kLight);

    // The counter is shared by both kinds and read before it is raised, so the first card gets 0.
    const HouseAdCard info{ad.kind, showings_++};
    HouseAdArtFollow follow;
    if (cardArt_) {
        follow = cardArt_(overlay, art, info);
    } else {
        // Placeholder when no card art is set; follow then stays empty.
        art.add<TextWidget>("Your advertisement here", 90.0f, kLight);
    }

    // These fields must be filled before the creation work at the end of this method, because
    // onCreate picks the routine by kind and the routine writes through the pointers.
    auto& behaviour = root.add<HouseAdCardBehaviour>();
    behaviour.service = this;
    behaviour.kind = ad.kind;
    behaviour.countdown = &countdown;
    behaviour.close = &close;
    behaviour.closeLabel = &closeLabel;
    behaviour.closeLook = &closeLook;
    behaviour.art = std::move(follow);
    card_ = &root;
    // The card's own creation work (its countdown) starts now, not at the next frame.
    overlay.instantiate(Template{"adCardStart", [&root](Scene&) -> GameObject& { return root; }}, {});
}

}  // namespace platform
