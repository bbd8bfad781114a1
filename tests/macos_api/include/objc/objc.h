// These declarations exist only for the Linux compile check of the macOS
// backend (the macos_backend_compiles test). They are written from Apple's
// public documentation of each signature and hold only what the backend
// uses; the real build uses the SDK's headers and never sees this file.
#pragma once

extern "C" {

typedef struct objc_object* id;
typedef struct objc_class* Class;
typedef struct objc_selector* SEL;

// BOOL is a true boolean on arm64 and a signed char on x86_64.
#if defined(__arm64__) || defined(__aarch64__)
typedef bool BOOL;
#else
typedef signed char BOOL;
#endif

SEL sel_registerName(const char* str);

}  // extern "C"
