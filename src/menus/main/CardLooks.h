#pragma once
// The looks of a fighter card or of a zone card, made with the card: one of them shows at a time.

#include "platform/core/GameObject.h"

namespace menus {

class CardLooks : public platform::Component {
public:
    platform::GameObject* open = nullptr;      ///< a fighter card not chosen, or an open zone
    platform::GameObject* selected = nullptr;  ///< the chosen fighter or zone
    platform::GameObject* locked = nullptr;    ///< a fighter not bought yet, or a zone not open yet
};

}  // namespace menus
