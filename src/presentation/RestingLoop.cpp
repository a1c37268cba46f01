#include "presentation/RestingLoop.h"

#include <string>

#include "platform/core/Animation.h"

namespace presentation {

platform::StateAnimator* RestingLoop::animator() { return gameObject().get<platform::StateAnimator>(); }

void RestingLoop::onEnable() {
    platform::StateAnimator* a = animator();
    if (!a || a->currentStateName().empty()) return;
    const std::string state = a->currentStateName();
    a->play(state);
    a->setSpeed(1.0f);
}

void RestingLoop::onFrame() {
    platform::StateAnimator* a = animator();
    // At the end of a loop the pose is the one the move starts from: a natural place to hold.
    if (a && a->speed() != 0.0f && a->normalizedTime() >= static_cast<float>(loops)) a->setSpeed(0.0f);
}

}  // namespace presentation
