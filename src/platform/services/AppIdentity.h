#pragma once
// Who the application is, as the engine shows and keeps it. The game gives it in EngineConfig; the engine
// itself names no game.

#include <string>

namespace platform {

struct AppIdentity {
    /// Window and dialog titles, the analytics application, and the last part of the per-user data folder.
    std::string name = "Game";
    /// The publisher: the per-user data folder is ORGANISATION/NAME in the system's place for them.
    std::string organisation = "Game";
    /// Environment variable that may name a TrueType font file for all text; empty: none is read.
    std::string fontVariable{};
};

}  // namespace platform
