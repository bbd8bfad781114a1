#include "support.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "input/key_codes.h"
#include "platform/sim/sim.h"

namespace drovane::fuzz {

const std::string_view kDesktopScene = R"({
  "pointer": {"x": 512.7, "y": -384.2},
  "apps": [
    {"pid": 812, "element": "app",
     "hitTest": [{"rect": [0, 0, 100, 100], "element": "win"},
                 {"rect": [100, 0, 100, 100], "element": "cell"},
                 {"rect": [200, 0, 100, 100], "element": "txt"},
                 {"rect": [-1e9, -1e9, 2e9, 2e9], "element": "button"}]},
    {"pid": 0, "element": "app0", "hitTest": [{"rect": [0, 0, 1000, 1000], "element": "zero"}]},
    {"pid": -3, "element": "appNeg", "hitTestError": -25204}
  ],
  "elements": {
    "app": {"attributes": {"AXRole": "AXApplication", "AXTitle": "Mailer",
                           "AXWindows": [{"element": "win"}, {"element": "win2"}],
                           "AXChildren": [{"element": "win"}, {"element": "win2"}],
                           "AXFocusedUIElement": {"element": "field"}},
            "writable": {"AXFrontmost": 0}},
    "win": {"attributes": {"AXRole": "AXWindow", "AXTitle": "New contact",
                           "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [400, 300]},
                           "AXParent": {"element": "app"},
                           "AXChildren": [{"element": "btn"}, {"element": "table"},
                                          {"element": "area"}]},
            "actions": {"AXRaise": 0}},
    "win2": {"attributes": {"AXRole": "AXWindow", "AXPosition": {"point": [100, 50]},
                            "AXSize": {"size": [-50, 20]}, "AXParent": {"element": "app"}},
             "actions": {"AXRaise": -25200}},
    "btn": {"attributes": {"AXRole": "AXButton", "AXTitle": "OK",
                           "AXPosition": {"point": [40, 40]}, "AXSize": {"size": [20, 20]},
                           "AXParent": {"element": "win"}},
            "actions": {"AXPress": 0}},
    "table": {"attributes": {"AXRole": "AXTable", "AXPosition": {"point": [100, 0]},
                             "AXSize": {"size": [100, 100]}, "AXParent": {"element": "win"},
                             "AXChildren": [{"element": "row"}]},
              "actions": {"AXShowMenu": 0}},
    "row": {"attributes": {"AXRole": "AXRow", "AXPosition": {"point": [100, 0]},
                           "AXSize": {"size": [100, 100]}, "AXParent": {"element": "table"},
                           "AXChildren": [{"element": "cell"}]},
            "actions": {"AXOpen": 0}, "writable": {"AXSelected": 0}},
    "cell": {"attributes": {"AXRole": "AXCell", "AXDescription": "a cell",
                            "AXPosition": {"point": [100, 0]}, "AXSize": {"size": [100, 100]},
                            "AXParent": {"element": "row"}}},
    "area": {"attributes": {"AXRole": "AXScrollArea", "AXPosition": {"point": [200, 0]},
                            "AXSize": {"size": [100, 100]}, "AXParent": {"element": "win"},
                            "AXVerticalScrollBar": {"element": "bar"},
                            "AXChildren": [{"element": "txt"}]}},
    "txt": {"attributes": {"AXRole": "AXStaticText", "AXValue": "text",
                           "AXPosition": {"point": [200, 0]}, "AXSize": {"size": [50, 50]},
                           "AXParent": {"element": "area"}}},
    "bar": {"attributes": {"AXRole": "AXScrollBar", "AXValue": 0.5}, "writable": {"AXValue": 0}},
    "field": {"attributes": {"AXRole": "AXTextField", "AXValue": "xy\u0301"},
              "writable": {"AXValue": 0}},
    "button": {"attributes": {"AXRole": "AXButton", "AXParent": {"element": "button"}},
               "actions": {"AXScrollUpByPage": 0, "AXPick": 0}},
    "app0": {"attributes": {"AXWindows": [{"element": "window0"}],
                            "AXFocusedUIElement": {"element": "field0"}},
             "writable": {"AXFrontmost": 0}},
    "window0": {"attributes": {"AXPosition": {"point": [0, 0]}, "AXSize": {"size": [10, 10]}},
                "actions": {"AXRaise": 0}},
    "zero": {"attributes": {"AXRole": "AXCell"}, "actions": {"AXPress": -25200, "AXOpen": 0}},
    "field0": {"attributes": {"AXValue": 7}, "writable": {"AXValue": 0}},
    "appNeg": {"attributes": {"AXFocusedUIElement": {"element": "fieldNeg"}}},
    "fieldNeg": {"attributes": {"AXValue": "-"}, "writable": {"AXValue": -25200}}
  },
  "windows": [
    {"kCGWindowNumber": 41, "kCGWindowOwnerPID": 812, "kCGWindowOwnerName": "Mailer",
     "kCGWindowName": "New contact", "kCGWindowLayer": 0,
     "kCGWindowBounds": {"dict": {"X": 0, "Y": 0, "Width": 400, "Height": 300}}}
  ]
})";

namespace {
bool desktopInPlace = false;  // kDesktopScene is loaded and unchanged since
}  // namespace

void require(bool ok, std::string_view what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

void loadScene(std::string_view scene, std::vector<std::string>* warnings) {
    desktopInPlace = false;
    std::string why;
    if (!sim::load(scene, &why, warnings)) require(false, "scene does not load: " + why);
}

void useDesktopScene() {
    bool changed = !desktopInPlace;
    for (const std::string& entry : sim::record()) {
        const std::string_view e = entry;
        changed = changed || (e.starts_with(R"({"op":"write")") && e.ends_with(R"("result":0})"));
    }
    if (changed) {
        loadScene(kDesktopScene);
        desktopInPlace = true;
    }
    sim::clearRecord();
    sim::clearCounters();
}

void startTool() {
    static const bool started = [] {
        buildKeyCodes();
        return true;
    }();
    (void)started;
}

std::string captureStdout(const std::function<void()>& body) {
    // One memory file for the whole run, emptied before each use.
    static const int file = ::memfd_create("fuzz-stdout", MFD_CLOEXEC);
    require(file >= 0, "memfd_create");
    require(::ftruncate(file, 0) == 0 && ::lseek(file, 0, SEEK_SET) == 0, "empty the memory file");
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    require(saved >= 0 && ::dup2(file, STDOUT_FILENO) >= 0, "redirect standard output");
    body();
    std::fflush(stdout);
    require(::dup2(saved, STDOUT_FILENO) >= 0, "restore standard output");
    ::close(saved);

    std::string out;
    const off_t size = ::lseek(file, 0, SEEK_END);
    require(size >= 0, "size of the output");
    out.resize(static_cast<size_t>(size));
    size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::pread(file, out.data() + done, out.size() - done,
                                  static_cast<off_t>(done));
        require(n > 0, "read back the output");
        done += static_cast<size_t>(n);
    }
    return out;
}

bool isStrictUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        if (b0 < 0x80) {
            ++i;
            continue;
        }
        size_t length = 0;
        uint32_t cp = 0;
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            length = 2;
            cp = b0 & 0x1Fu;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            length = 3;
            cp = b0 & 0x0Fu;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            length = 4;
            cp = b0 & 0x07u;
        } else {
            return false;
        }
        if (text.size() - i < length) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if ((b & 0xC0u) != 0x80u) return false;
            cp = (cp << 6) | (b & 0x3Fu);
        }
        const uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

bool isStrictJson(std::string_view text) {
    if (!isStrictUtf8(text)) return false;
    return nlohmann::json::accept(text, /*ignore_comments=*/false);
}

bool isAccessibilityKind(std::string_view kind) {
    static constexpr std::array<std::string_view, 7> kKinds{
        "axclick", "axdouble", "axmenu", "axscroll", "axtext", "axbackspace", "raise"};
    for (std::string_view k : kKinds) {
        if (k == kind) return true;
    }
    return false;
}

void requireRecordIsJson() {
    for (const std::string& entry : sim::record()) {
        if (entry.empty() || entry.front() != '{' || !isStrictJson(entry)) {
            require(false, "a record entry is not one JSON object: " + entry);
        }
    }
}

Balance balanceNow() { return {sim::liveReferences()}; }

void requireBalanced(const Balance& before, std::string_view what) {
    const Balance now = balanceNow();
    if (now.live != before.live) {
        require(false, std::string(what) + ": reference balance " + std::to_string(before.live) +
                           " became " + std::to_string(now.live));
    }
}

}  // namespace drovane::fuzz
