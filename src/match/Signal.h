#pragma once
// A typed event of the fight: behaviours follow it with a slot, the one that makes it happen emits it.

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace match {

/// Keeps a slot connected while it lives: a behaviour holds one per event it follows, so a slot never runs
/// after its behaviour is gone, whichever of the two goes first.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::shared_ptr<bool> live) : live_(std::move(live)) {}
    Subscription(Subscription&&) noexcept = default;
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            end();
            live_ = std::move(other.live_);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { end(); }

    /// Disconnects the slot (also done by destruction).
    void end() {
        if (live_) *live_ = false;
        live_.reset();
    }

private:
    std::shared_ptr<bool> live_;
};

/// An event carrying `Args`. Slots run in the order they were connected; a slot connected while the event
/// is being emitted first runs at its next emission.
template <class... Args>
class Signal {
public:
    [[nodiscard]] Subscription connect(std::function<void(Args...)> slot) {
        auto live = std::make_shared<bool>(true);
        slots_.push_back({live, std::move(slot)});
        return Subscription(std::move(live));
    }

    void emit(const Args&... args) {
        ++emitting_;
        const std::size_t count = slots_.size();
        for (std::size_t i = 0; i < count; ++i) {
            // By value: a slot may connect another, which can move the list.
            const std::shared_ptr<bool> live = slots_[i].live;
            const std::function<void(Args...)> slot = slots_[i].slot;
            if (*live) slot(args...);
        }
        // Disconnected slots go once no emission (this one, or one that a slot started) walks the list.
        if (--emitting_ == 0) std::erase_if(slots_, [](const Slot& s) { return !*s.live; });
    }

private:
    struct Slot {
        std::shared_ptr<bool> live;
        std::function<void(Args...)> slot;
    };
    std::vector<Slot> slots_;
    int emitting_ = 0;
};

}  // namespace match
