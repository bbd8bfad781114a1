// Control of the simulated desktop: load a scene, inject failures, read back
// what the tool did. Used by the tests, the benchmarks and drovane-sim.
//
// The scene and record formats are described in docs/simulator.md.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace drovane::sim {

// Replaces the desktop with the scene given as JSON text; the empty desktop
// when `sceneJson` is empty. Returns false (and leaves the empty desktop)
// when the scene is malformed, with a reason in *why. Clears the record,
// every counter but the reference balance, and every injected failure, and
// turns on keeping the record.
//
// With `warnings`, a scene that loads also gets what it probably gets wrong,
// one line per finding, each naming its place: values of a shape the tool
// cannot use, role, action and attribute names it does not know, hit-test
// entries that can never answer.
bool load(std::string_view sceneJson, std::string* why = nullptr,
          std::vector<std::string>* warnings = nullptr);
// The empty desktop: no applications, no windows, pointer at (0, 0),
// trusted false. Clears the record, counters and injected failures like
// load(), but leaves keeping the record as it was.
void reset();

// What the tool did, one JSON object per entry, in order.
const std::vector<std::string>& record();
void clearRecord();
// Whether record() keeps entries. load() turns it on; the plain tool never
// loads a scene and so keeps nothing however long it runs. Turning it off
// clears the record.
void keepRecord(bool keep);
// When set, every record entry is also appended, as one line, to this file
// (drovane-sim), opened for appending. Empty turns it off. False when the
// file cannot be opened (nothing is then written).
bool setRecordFile(const std::string& path);
// Adds an entry of the caller's own (one JSON object) to the record.
void appendRecord(std::string entry);
// With reads traced, every attribute read, action-name read, hit-test and
// window-list request also goes into the record with its result. Off by
// default; a scene load leaves it as it is.
void traceReads(bool on);

// Reference accounting: the element handles the tool holds now, every one
// it got through the seam (not cleared by load(), since handles may outlive
// a scene). The scene's own are not counted.
int64_t liveReferences();

// Platform round trips (each non-empty readBatch call, write, action,
// element-at-position and window-list request counts one) and single
// attribute reads (every entry of a batch, action names included).
int64_t queries();
int64_t reads();
void clearCounters();

// Failure injection. Fallible calls are numbered from 0 in the order they
// happen after the call below: every attribute read of a batch, every
// attribute write, action, element-at-position and window-list request.
// The call numbered `n` fails (error -25204, or no list for the window
// list). A negative n turns injection off. fallibleCalls() tells how many
// have happened, so a sweep knows when it has covered an operation.
void failCall(int64_t n);
int64_t fallibleCalls();
// Event creations are numbered the same way; the one numbered `n` returns
// no event.
void failEventCreation(int64_t n);
int64_t eventCreations();

}  // namespace drovane::sim
