// An application's accessible top levels paired with its X windows, whose
// frames stand for theirs: toolkits report a top level's extents as the
// client area (Qt 5, Firefox), relative to the window (GTK 4), unknown
// (Java), or give a filler for it (Qt 6).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/atspi/session.h"
#include "platform/linux/atspi/toolkit.h"

namespace drovane::platform::linux_desktop {

struct TopLevel {
    ObjectRef object;
    ProcessWindow window;
};

// Whether a top level is on screen, as far as its toolkit says.
bool shown(const Facts& top);

// The X windows of `pid`, read once per operation.
const std::vector<ProcessWindow>& xWindowsOf(Session& s, int32_t pid);

// The top levels of the application on `bus` (of process `pid`) that have
// an X window, in the application's order; none while facts are still to
// be fetched (they are queued then).
std::optional<std::vector<TopLevel>> pairedTopLevels(Session& s, int32_t pid, const std::string& bus);

// The X window of `o` when it is a paired top level. The outer none: facts
// still to be fetched; the inner none: `o` is no top level with a window.
std::optional<std::optional<ProcessWindow>> xWindowOfTopLevel(Session& s, int32_t pid, const ObjectRef& o);

// The top level (a child of the application's root) that holds `o`, by its
// parents. The outer none: parents still to be fetched; the inner none: the
// chain breaks before a top level.
std::optional<std::optional<ObjectRef>> topLevelOf(Session& s, const ObjectRef& o);

// Where a toolkit's window-relative extents start on screen for `top`: its
// X client window's origin, past the margin the toolkit keeps around the
// top level inside that window (its shadow or resize border), taken as
// even on both sides.
Point localOrigin(const ProcessWindow& window, const Extents& reported);

// Whether the extents of the application of `pid` are relative to its
// windows: as its toolkit's habits say on X11 and for X clients shown
// through XWayland; always for a Wayland client, which knows nothing of
// where its window is on screen.
bool windowRelativeExtents(Session& s, std::optional<int32_t> pid, const ToolkitHabits& habits);

// Where the extents below the top level `top`, paired with `window`, start
// on screen. On X11, localOrigin. On Wayland every toolkit reports from its
// surface's origin: the window's own geometry, unless the surface is
// larger than that (GTK 3 and Chromium draw their shadows inside it), when
// the geometry begins at the first element below the top level that has
// its size, or else where the top level's children begin. None while facts
// are still to be fetched.
std::optional<Point> windowOrigin(Session& s, const ObjectRef& top, const ProcessWindow& window);

// The screen point at which the extents of `o` start: (0, 0) where the
// toolkit reports screen coordinates, the origin of its top level where
// they are window-relative. The outer none: facts still to be fetched; the
// inner none: window-relative extents whose window is not known.
std::optional<std::optional<Point>> extentsOrigin(Session& s, int32_t pid, const ObjectRef& o);

}  // namespace drovane::platform::linux_desktop
