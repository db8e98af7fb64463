/*
 * Joins the C++ side to the browser page through small JavaScript functions. Calls outward go
 * straight to the page object, the console or local storage, and strings that come back are
 * malloc'd in JavaScript and freed once copied here. Calls inward do no game work: the page's two
 * exported entry points only leave events in a queue and a graphics change in a single slot, and
 * the game empties both when it next asks.
 */
#include "engine/backend/web/page.hpp"

#include <emscripten.h>

#include <cstdlib>

namespace eng::web {

namespace {

std::vector<PageEvent>& queue() {
    static std::vector<PageEvent> events;
    return events;
}

GraphicsChange g_graphics = GraphicsChange::None;

// Strings from the page come back as malloc'd UTF-8 (null: none).
std::string adopt(char* text) {
    if (!text) return {};
    std::string s(text);
    std::free(text);
    return s;
}

// clang-format off
EM_JS(char*, dm_js_query, (), {
    var s = (typeof location !== "undefined" && location.search) ? location.search : "";
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});

// The heap views are indexed by element, not by byte: the address of the ints is shifted by 2 (4
// bytes each), that of the double by 3. Without a page object the size is 1200 x 800 at ratio 1.
EM_JS(void, dm_js_page_size, (int* out, double* ratio), {
    var size = Module.dmPage ? Module.dmPage.size() : { width: 1200, height: 800, ratio: 1 };
    HEAP32[out >> 2] = size.width;
    HEAP32[(out >> 2) + 1] = size.height;
    HEAPF64[ratio >> 3] = size.ratio;
});

EM_JS(void, dm_js_console, (const char* line), {
    console.log(UTF8ToString(line));
});

EM_JS(int, dm_js_open, (const char* url), {
    return Module.dmPage && Module.dmPage.openInNewTab(UTF8ToString(url)) ? 1 : 0;
});

EM_JS(void, dm_js_ended, (), {
    if (Module.dmPage) Module.dmPage.ended();
});

// 0: storage unusable; 1: no such key; 2: found (the text in *out, malloc'd).
EM_JS(int, dm_js_storage_read, (const char* key, char** out), {
    try {
        var v = window.localStorage.getItem(UTF8ToString(key));
        // Only null means a missing key; a stored empty string goes on and counts as found.
        if (v === null) return 1;
        var n = lengthBytesUTF8(v) + 1;
        var p = _malloc(n);
        stringToUTF8(v, p, n);
        HEAP32[out >> 2] = p;
        return 2;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, dm_js_storage_write, (const char* key, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

}  // namespace

std::vector<std::pair<std::string, std::string>> queryParameters() {
    std::string q = adopt(dm_js_query());
    std::vector<std::pair<std::string, std::string>> out;
    if (!q.empty() && q[0] == '?') q.erase(0, 1);
    // Runs on each name and value after the split, so an encoded %26 or %3D stays inside its value
    // instead of cutting it.
    auto decode = [](const std::string& s) {
        std::string r;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '+') {
                r += ' ';
            } else if (s[i] == '%' && i + 2 < s.size()) {
                char hex[3] = {s[i + 1], s[i + 2], 0};
                char* end = nullptr;
                long v = std::strtol(hex, &end, 16);
                // Both characters must have been read as hex: %41 gives 65, an 'A', and skips two
                // places, while %zz keeps its % as it stands.
                if (end == hex + 2) {
                    r += static_cast<char>(v);
                    i += 2;
                } else {
                    r += s[i];
                }
            } else {
                r += s[i];
            }
        }
        return r;
    };
    std::size_t start = 0;
    while (!q.empty()) {
        std::size_t amp = q.find('&', start);
        std::string part = q.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
        if (!part.empty()) {
            // Only the first '=' splits: a=b=c gives the name a and the value b=c.
            std::size_t eq = part.find('=');
            if (eq == std::string::npos)
                out.emplace_back(decode(part), "");
            else
                out.emplace_back(decode(part.substr(0, eq)), decode(part.substr(eq + 1)));
        }
        if (amp == std::string::npos) break;
        start = amp + 1;
    }
    return out;
}

PageSize pageSize() {
    int wh[2] = {0, 0};
    double ratio = 1.0;
    dm_js_page_size(wh, &ratio);
    // A ratio of zero, below zero or NaN becomes 1, so callers can divide by it.
    return {wh[0], wh[1], ratio > 0.0 ? ratio : 1.0};
}

void consoleLine(const std::string& line) {
    dm_js_console(line.c_str());
}

bool openInNewTab(const std::string& url) {
    return dm_js_open(url.c_str()) != 0;
}

void showEnded() {
    dm_js_ended();
}

std::vector<PageEvent> takeEvents() {
    std::vector<PageEvent> out;
    out.swap(queue());
    return out;
}

extern "C" EMSCRIPTEN_KEEPALIVE void dm_page_event(int kind, int pointer, float x, float y) {
    // Checked before the cast, with BackUp (5) as the upper bound: a kind added after it is
    // dropped here until the bound moves.
    if (kind < 0 || kind > static_cast<int>(PageEvent::Kind::BackUp)) return;
    queue().push_back(PageEvent{static_cast<PageEvent::Kind>(kind), pointer, x, y});
}

GraphicsChange takeGraphicsChange() {
    const GraphicsChange c = g_graphics;
    g_graphics = GraphicsChange::None;
    return c;
}

extern "C" EMSCRIPTEN_KEEPALIVE void dm_page_graphics(int restored) {
    // The latest word holds: a loss and its restoring both before the next frame come to a fresh context.
    g_graphics = restored ? GraphicsChange::Restored : GraphicsChange::Lost;
}

StoredText readStorage(const std::string& key) {
    // Stays null unless the read returns 2; adopt then turns it into an empty text.
    char* text = nullptr;
    int r = dm_js_storage_read(key.c_str(), &text);
    StoredText out;
    out.ok = r != 0;
    out.found = r == 2;
    out.text = adopt(text);
    return out;
}

bool writeStorage(const std::string& key, const std::string& text) {
    return dm_js_storage_write(key.c_str(), text.c_str()) != 0;
}

}  // namespace eng::web
