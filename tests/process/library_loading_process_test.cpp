// Which shared libraries the real drovane loads: the accessibility and
// keymap libraries only for the commands that use them. The dynamic
// loader's own trace (LD_DEBUG=files, on standard error) names every
// library it maps, at start or through dlopen.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pipe_process.h"
#include "sim_files.h"

namespace drovane {
namespace {

std::string loaderTrace(const std::vector<std::string>& args) {
    Environment environment = kNoDesktop;
    environment.emplace_back("LD_DEBUG", "files");
    const ProcessResult result = runProcess(DROVANE_BIN, args, "", environment);
    EXPECT_EQ(result.exitStatus, 0);
    return result.err;
}

bool mentions(const std::string& trace, const std::string& library) {
    return trace.find(library) != std::string::npos;
}

TEST(LibraryLoading, OneShotCommandsLoadNeitherSdBusNorXkb) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--version"}, {"cursor"}, {"windows"}}) {
        const std::string trace = loaderTrace(args);
        EXPECT_FALSE(mentions(trace, "libsystemd")) << args[0] << "\n" << trace;
        EXPECT_FALSE(mentions(trace, "libxkbcommon")) << args[0] << "\n" << trace;
        // The static build keeps only the C library shared; the others
        // link the C++ runtime dynamically, which brings libm.
        if (DROVANE_STATIC_BUILD && std::string(DROVANE_BACKEND_NAME) == "linux") {
            EXPECT_FALSE(mentions(trace, "libm.so")) << args[0] << "\n" << trace;
            EXPECT_FALSE(mentions(trace, "libstdc++")) << args[0] << "\n" << trace;
        }
    }
}

// The trace does show a library loaded on demand: the accessibility bus is
// looked for (and here not found) through libsystemd.
TEST(LibraryLoading, AccessibilityLoadsSdBus) {
    if (std::string(DROVANE_BACKEND_NAME) != "linux") GTEST_SKIP() << "no bus in this backend";
    const std::string trace = loaderTrace({"axtree", "1"});
    EXPECT_TRUE(mentions(trace, "libsystemd.so.0")) << trace;
    EXPECT_FALSE(mentions(trace, "libxkbcommon")) << trace;
}

}  // namespace
}  // namespace drovane
