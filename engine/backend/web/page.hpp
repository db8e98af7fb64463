// The page around the game in a browser: what the engine asks of the page, and what the page feeds in.
//
// Design note
// - The page (app/web/page/page.js) owns everything a browser does by itself: the canvas filling the
//   viewport, the browser's pointer events (one finger plays; scrolling, zooming, pull-to-refresh, text
//   selection and the long-press menu are turned off), the history entry that turns the browser's or
//   phone's back button into the game's back key, starting audio on the first touch, full screen. It
//   hands pointer and back events to `takeEvents` through a queue, read once per frame on the main
//   thread, so input reaches the engine exactly where the desktop's does (the SDL event translator).
// - Everything here is a thin call into the page's `Module.dmPage` object; outside a browser (the native
//   build) this folder is not compiled.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace eng::web {

// The page's query parameters in order; a parameter without a value has an empty one.
std::vector<std::pair<std::string, std::string>> queryParameters();

// The canvas size in CSS pixels and the device's pixel ratio (device pixels per CSS pixel).
struct PageSize {
    int cssWidth = 0;
    int cssHeight = 0;
    double pixelRatio = 1.0;
};
PageSize pageSize();

// One line on the browser's console.
void consoleLine(const std::string& line);

// Opens an http or https address in a new tab, with no way back to this page (noopener).
bool openInNewTab(const std::string& url);

// The game has ended (the exit dialog's yes): the page keeps the last picture with a "play again" button.
void showEnded();

// Pointer and back-key events from the page, in the order they happened.
struct PageEvent {
    enum class Kind { Down = 0, Move = 1, Up = 2, Cancel = 3, BackDown = 4, BackUp = 5 };
    Kind kind = Kind::Move;
    int pointer = 0;  // the browser's pointerId
    float x = 0.0f;   // fractions of the canvas, 0..1 from the left
    float y = 0.0f;   // 0..1 from the top
};
std::vector<PageEvent> takeEvents();
// Called by the page for each event (exported to JavaScript).
extern "C" void dm_page_event(int kind, int pointer, float x, float y);

// What became of the page's WebGL context since the last call: the browser took it away (`Lost`) or
// gave a fresh one back (`Restored`, whether or not a loss was seen first).
enum class GraphicsChange { None, Lost, Restored };
GraphicsChange takeGraphicsChange();
// Called by the page: 0 when the context is lost, 1 when it is back (exported to JavaScript).
extern "C" void dm_page_graphics(int restored);

// The browser's local storage, as text under a key. `ok` is false when the storage cannot be used
// (turned off, full, or throwing), which is told apart from a key that is not there (`found` false).
struct StoredText {
    bool ok = false;
    bool found = false;
    std::string text;
};
StoredText readStorage(const std::string& key);
bool writeStorage(const std::string& key, const std::string& text);

}  // namespace eng::web
