// drovane-sim: the tool over a simulated desktop, for hosts and tests that
// have no desktop to drive. The scene comes from the file named by
// DROVANE_SIM_SCENE (none: the empty desktop); what the tool does is
// appended as JSON lines to the file named by DROVANE_SIM_RECORD, with every
// read too when DROVANE_SIM_TRACE is set.
//
// Unlike drovane, this is a test program a person runs: a scene or record
// file it cannot use is reported on standard error, naming the file and the
// place in it.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "command/run.h"
#include "platform/sim/sim.h"
#include "platform/sim/sim_usage.h"

namespace {

constexpr int kUsable = 0;
constexpr int kUnusable = 3;

void printLine(FILE* stream, const std::string& line) {
    std::fputs((line + "\n").c_str(), stream);
    std::fflush(stream);
}

// The whole file, or the reason it cannot be read (a directory included).
bool readFile(const char* path, std::string* text, std::string* why) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *why = std::strerror(errno);
        return false;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *why = std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        text->append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

// Loads the scene file, or says on standard error why it cannot. Its
// warnings are left in *warnings.
bool loadScene(const char* path, std::vector<std::string>* warnings) {
    std::string text;
    std::string why;
    if (!readFile(path, &text, &why)) {
        why = "cannot read the scene: " + why;
    } else if (text.empty()) {
        why = "the scene file is empty";
    } else if (drovane::sim::load(text, &why, warnings)) {
        return true;
    }
    printLine(stderr, std::string(path) + ": " + why);
    nlohmann::json entry = {{"op", "scene-error"}, {"why", why}};
    drovane::sim::appendRecord(entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    return false;
}

int checkScene(const char* path) {
    std::vector<std::string> warnings;
    if (!loadScene(path, &warnings)) return kUnusable;
    for (const std::string& warning : warnings) printLine(stdout, std::string(path) + ": " + warning);
    return kUsable;
}

bool isSet(const char* value) { return value && *value && std::string_view(value) != "0"; }

}  // namespace

int main(int argc, char** argv) {
    const std::string_view first = argc > 1 ? argv[1] : "";
    if (first == "--check-scene") {
        if (argc != 3) {
            printLine(stderr, "usage: drovane-sim --check-scene FILE");
            return kUnusable;
        }
        return checkScene(argv[2]);
    }
    const std::vector<std::string> args(argv, argv + argc);
    if (drovane::informationRequestOf(args) != drovane::InformationRequest::none)
        return drovane::runTool(argc, argv, drovane::sim::simIdentity());

    const char* recordPath = std::getenv("DROVANE_SIM_RECORD");
    if (recordPath && *recordPath && !drovane::sim::setRecordFile(recordPath)) {
        printLine(stderr, std::string(recordPath) + ": cannot open the record file for appending: " +
                              std::strerror(errno));
        return kUnusable;
    }
    drovane::sim::traceReads(isSet(std::getenv("DROVANE_SIM_TRACE")));
    const char* scenePath = std::getenv("DROVANE_SIM_SCENE");
    if (scenePath && *scenePath) {
        std::vector<std::string> warnings;
        if (!loadScene(scenePath, &warnings)) return kUnusable;
        for (const std::string& warning : warnings)
            printLine(stderr, std::string(scenePath) + ": warning: " + warning);
        // The record goes to the file; holding it in memory too would only
        // grow over a long session.
        drovane::sim::keepRecord(false);
    }
    return drovane::runTool(argc, argv, drovane::sim::simIdentity());
}
