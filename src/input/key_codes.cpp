#include "input/key_codes.h"

namespace drovane {

KeyCodes makeKeyCodes() {
    return {
        {"return", 36},      // 0x24
        {"tab", 48},         // 0x30
        {"space", 49},       // 0x31
        {"delete", 51},      // 0x33, erases backwards
        {"esc", 53},         // 0x35
        {"left", 123},       // 0x7B
        {"right", 124},      // 0x7C
        {"down", 125},       // 0x7D
        {"up", 126},         // 0x7E
        {"page-up", 116},    // 0x74
        {"page-down", 121},  // 0x79
        {"home", 115},       // 0x73
        {"end", 119},        // 0x77
        {"fwd-delete", 117}, // 0x75
    };
}

}  // namespace drovane
