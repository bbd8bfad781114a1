// drovane-sim: the tool over a simulated desktop, for hosts and tests that
// have no desktop to drive. The scene comes from the file named by
// DROVANE_SIM_SCENE (none: the empty desktop); what the tool does is
// appended as JSON lines to the file named by DROVANE_SIM_RECORD.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/sim/sim.h"

#if __has_include("command/run.h")
#include "command/run.h"
#else
namespace drovane {
int runTool(int argc, char** argv);
}
#endif

namespace {

constexpr int kSceneUnusable = 3;

bool readFile(const char* path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return false;
    *text = std::move(buffer).str();
    return true;
}

int sceneError(const std::string& why) {
    nlohmann::json entry = nlohmann::json::object();
    entry["op"] = "scene-error";
    entry["why"] = why;
    drovane::sim::appendRecord(entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    return kSceneUnusable;
}

}  // namespace

int main(int argc, char** argv) {
    const char* recordPath = std::getenv("DROVANE_SIM_RECORD");
    if (recordPath && *recordPath) drovane::sim::setRecordFile(recordPath);
    const char* scenePath = std::getenv("DROVANE_SIM_SCENE");
    if (scenePath && *scenePath) {
        std::string text;
        if (!readFile(scenePath, &text)) return sceneError("cannot read the scene file");
        std::string why;
        if (text.empty()) why = "the scene file is empty";
        if (text.empty() || !drovane::sim::load(text, &why)) return sceneError(why);
        // The record goes to the file; holding it in memory too would only
        // grow over a long session.
        drovane::sim::keepRecord(false);
    }
    return drovane::runTool(argc, argv);
}
