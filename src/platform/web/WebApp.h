#pragma once
// The web front end (emscripten): the game on a page's canvas. The canvas fills the page at the device's
// pixel ratio; touches and the mouse reach the engine as on the desktop; a frame runs on each of the
// browser's animation frames, so the loop never blocks the page; the data folder lives in IndexedDB.

#include <filesystem>
#include <functional>
#include <string>

namespace platform {

class Engine;

struct WebOptions {
    /// TrueType font for all text (preloaded into the page's file system); empty: the default path.
    std::string fontPath;
    /// Runs each frame after the input is fed and before Engine::frame (may be empty).
    std::function<void()> beforeFrame;
    /// The page is being hidden (another tab, the phone's home screen, a closing tab): the game must stop
    /// its world and save now, because no further frame may ever come.
    std::function<void()> onHidden;
    /// The page is visible again after onHidden.
    std::function<void()> onShown;
};

/// Mounts the IndexedDB-backed folder `folder` in the page's file system and reads its saved content from
/// IndexedDB; calls `ready` once that is done (from a later browser task), with an empty `error` or the
/// reason the folder is not persistent (the game then runs on the in-memory folder).
void openPersistentFolder(const std::filesystem::path& folder, std::function<void(const std::string& error)> ready);

/// Pushes the persistent folder's changes to IndexedDB now (in the background: the page's file system is
/// already written). Calls made while a push runs are folded into one more push after it.
void syncPersistentFolder();

/// Shows a message over the game on the page (and on the browser's console).
void showPageMessage(const std::string& text);

/// Starts the game's frames on the page. Returns at once; the frames run from the browser's animation
/// frames until the engine asks to quit. Returns non-zero, after printing why, when the canvas, renderer
/// or font cannot be had.
int startWeb(Engine& engine, WebOptions options);

}  // namespace platform
