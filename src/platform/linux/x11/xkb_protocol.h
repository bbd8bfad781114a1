// The XKB protocol header of xcb, which names a struct field `explicit`: a
// C++ keyword, so the name is changed around the include. Included instead
// of <xcb/xkb.h> everywhere.
#pragma once

#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wkeyword-macro"
#endif
#define explicit xkb_explicit
#include <xcb/xkb.h>
#undef explicit
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
