#pragma once
// The desktop front end: a resizable SDL window that feeds the engine touches (fingers and the held left
// mouse button), keys and game controllers (plugged in at any time), runs a frame per refresh and draws the
// running scene (see WindowDrawing.h for how, and for the idle frames that are neither drawn nor spun
// through), letterboxed when the window is taller than the game's layout. It follows the engine's
// fullscreen wish, and tells the engine when the window loses or regains the player's attention.

#include <functional>
#include <string>

#include "platform/desktop/WindowDrawing.h"

namespace platform {

class Engine;

struct DesktopOptions {
    int width = 1280;  ///< window size in screen points (landscape)
    int height = 720;
    bool fullscreen = false;
    /// Called when the player switches fullscreen with F11, so the choice can be kept.
    std::function<void(bool fullscreen)> onFullscreenChanged;
    /// TrueType font for all text; empty: the file the application's font variable names, then DejaVu Sans
    /// Bold.
    std::string fontPath;
    /// Who draws the frames: SDL's accelerated renderer or the game's own rasteriser.
    DrawingPath drawing = DrawingPath::Auto;
    /// Say on stderr which way the frames are drawn, once the window is open.
    bool sayDrawing = false;
    /// Called before runDesktop returns, and when the system sends the app to the background, so the game
    /// can save.
    std::function<void()> onClosing;
    /// Show the engine's quit message in a dialog (it waits for the player); off for unattended runs, where
    /// the message only goes to stderr.
    bool showQuitMessage = true;
};

/// Runs the window until it is closed, Escape (or the back key) goes untaken by the scene (see
/// Input::consumeKey) or the engine asks to quit. `beforeFrame` (may be
/// empty) runs each frame after the input is fed and before Engine::frame. Returns the engine's exit code,
/// or a non-zero code after printing the reason to stderr when the window, renderer or font cannot be had.
int runDesktop(Engine& engine, const DesktopOptions& options, const std::function<void()>& beforeFrame);

}  // namespace platform
