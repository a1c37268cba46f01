/*
 * Prepares an engine to run the game: setUpGame registers the scenes, gives the card art to the
 * house advertisements where the engine has that service, and applies the options read through the
 * same engine.
 */
#include "app/Game.h"

#include <charconv>
#include <memory>

#include "fighters/player/AutoPlayer.h"
#include "platform/core/HouseAds.h"
#include "progress/PlayerOptions.h"
#include "progress/SavedKeys.h"
#include "scenes/GameScenes.h"
#include "scenes/HouseAdCards.h"

namespace app {

platform::AppIdentity gameIdentity() {
    return {.name = "Sidekick", .organisation = "Sidekick", .fontVariable = "SIDEKICK_FONT"};
}

void setUpGame(platform::Engine& engine) {
    scenes::registerGameScenes(engine);
    if (platform::HouseAdService* ads = engine.houseAds()) ads->setCardArt(scenes::houseAdCardArt());
    progress::applyOptions(engine, progress::readOptions(engine));
}

void applyStoreSettings(platform::Engine& engine, const std::vector<std::pair<std::string, std::string>>& sets) {
    for (const auto& [key, value] : sets) {
        int number = 0;
        auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
        // The number must use up the whole value, so "12" is stored as an int, while "12x", "+5"
        // and a number too large for int are stored as text.
        if (!progress::isTextKey(key) && !value.empty() && ec == std::errc() && p == value.data() + value.size())
            engine.store().setInt(key, number);
        else engine.store().setString(key, value);
    }
}

std::function<void(platform::Engine&)> makeAutoPlayer() {
    auto bot = std::make_shared<fighters::AutoPlayer>();
    return [bot](platform::Engine& engine) { (*bot)(engine); };
}

}  // namespace app
