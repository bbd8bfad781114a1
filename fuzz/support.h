// What the fuzz targets share: a fixed desktop for the command targets,
// standard output caught in memory, the checks that turn a broken promise
// into a crash libFuzzer reports, and the reference balance.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace drovane::fuzz {

// A small desktop on which every accessibility command of the loop can do
// real work: processes 812, 0 and -3, windows, a button, a table row, a
// scroll area with its bar and focused text fields.
extern const std::string_view kDesktopScene;

// Loads `scene` into the simulated desktop; a scene that does not load is a
// fault of the target itself. With `warnings`, the scene check's findings.
void loadScene(std::string_view scene, std::vector<std::string>* warnings = nullptr);

// Puts kDesktopScene in place with an empty record. Loading a scene is the
// larger part of a run, so it is loaded again only when an accepted write
// may have changed it since.
void useDesktopScene();

// Sets up what the tool makes at start-up (event source, key table), once.
void startTool();

// Runs `body` with standard output going to memory and returns what it
// printed.
std::string captureStdout(const std::function<void()>& body);

// Aborts with `what` on standard error when `ok` is false.
void require(bool ok, std::string_view what);

// Strict UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
bool isStrictUtf8(std::string_view text);

// Whether `text` is one strict JSON document that is valid UTF-8.
bool isStrictJson(std::string_view text);

// The accessibility kinds of the loop: a line with one of these kinds that
// decodes gets exactly one reply.
bool isAccessibilityKind(std::string_view kind);

// Every entry of the simulated desktop's record must be one JSON object.
void requireRecordIsJson();

// The reference balance of the simulated desktop at one moment: between two
// moments every element handle the tool got must have gone.
struct Balance {
    int64_t live = 0;
};
Balance balanceNow();
void requireBalanced(const Balance& before, std::string_view what);

}  // namespace drovane::fuzz
