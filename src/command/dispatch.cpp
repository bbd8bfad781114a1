// The table of command kinds and the operation each runs.
#include "command/dispatch.h"

#include <array>
#include <string_view>

#include "ax/actions.h"
#include "ax/raise.h"
#include "ax/scroll.h"
#include "ax/text_entry.h"
#include "input/keyboard.h"
#include "input/pointer.h"

namespace drovane {

namespace {

using Reply = std::optional<bool>;
using platform::Point;

// Input commands hand their pid on as decoded (absent stays absent, and the
// target rule decides); accessibility commands pass 0 for an absent one.
int32_t pidOrZero(const Cmd& c) { return c.pid.value_or(0); }

std::optional<Point> windowOf(const Cmd& c) { return windowOrigin(c.winX, c.winY); }

struct Row {
    std::string_view kind;
    Reply (*run)(const Cmd& c, Point at);
};

constexpr std::array<Row, 15> kRows{{
    {"move",
     [](const Cmd& c, Point at) -> Reply {
         movePointer(at, c.pid);
         return {};
     }},
    {"click",
     [](const Cmd& c, Point at) -> Reply {
         click(at, c.pid, MouseButton::left, 1);
         return {};
     }},
    {"doubleclick",
     [](const Cmd& c, Point at) -> Reply {
         click(at, c.pid, MouseButton::left, 2);
         return {};
     }},
    {"rightclick",
     [](const Cmd& c, Point at) -> Reply {
         click(at, c.pid, MouseButton::right, 1);
         return {};
     }},
    {"drag",
     [](const Cmd& c, Point at) -> Reply {
         // The end point falls back on the start point after its own
         // defaults.
         drag(at, {c.toX.value_or(at.x), c.toY.value_or(at.y)}, c.pid);
         return {};
     }},
    {"scroll",
     [](const Cmd& c, Point at) -> Reply {
         scroll(at, c.wheel.value_or(0), c.pid);
         return {};
     }},
    {"text",
     [](const Cmd& c, Point) -> Reply {
         if (c.value) typeText(*c.value, c.pid);
         return {};
     }},
    {"key",
     [](const Cmd& c, Point) -> Reply {
         if (c.name) pressKey(*c.name, c.pid, c.mods);
         return {};
     }},
    {"axclick",
     [](const Cmd& c, Point at) -> Reply {
         return axClick(pidOrZero(c), at, windowOf(c));
     }},
    {"axdouble",
     [](const Cmd& c, Point at) -> Reply {
         return axDoubleClick(pidOrZero(c), at, windowOf(c));
     }},
    {"axmenu",
     [](const Cmd& c, Point at) -> Reply {
         return axShowMenu(pidOrZero(c), at, windowOf(c));
     }},
    {"axscroll",
     [](const Cmd& c, Point at) -> Reply {
         return axScroll(pidOrZero(c), at, c.wheel.value_or(0), windowOf(c));
     }},
    {"axtext",
     [](const Cmd& c, Point) -> Reply {
         return axType(pidOrZero(c), c.value ? std::string_view(*c.value) : std::string_view(),
                       Backspace::no);
     }},
    {"axbackspace",
     [](const Cmd& c, Point) -> Reply {
         return axType(pidOrZero(c), std::string_view(), Backspace::yes);
     }},
    {"raise",
     [](const Cmd& c, Point at) -> Reply { return axRaise(pidOrZero(c), at); }},
}};

}  // namespace

std::optional<bool> dispatch(const Cmd& cmd) {
    const Point at{cmd.x.value_or(0), cmd.y.value_or(0)};
    for (const Row& row : kRows) {
        if (row.kind == cmd.kind) return row.run(cmd, at);
    }
    return std::nullopt;
}

}  // namespace drovane
