#include "sim_files.h"

#include <cstdlib>
#include <fstream>

namespace drovane {

SimFiles::SimFiles(std::string_view scene) {
    std::string pattern = (std::filesystem::temp_directory_path() / "drovane-sim-XXXXXX").string();
    if (::mkdtemp(pattern.data())) dir = pattern;
    std::ofstream(dir / "scene.json") << scene;
}

SimFiles::~SimFiles() {
    std::error_code ignored;
    if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
}

Environment SimFiles::environment() const {
    return {{"DROVANE_SIM_SCENE", (dir / "scene.json").string()},
            {"DROVANE_SIM_RECORD", (dir / "record.jsonl").string()}};
}

std::vector<std::string> SimFiles::record() const {
    std::ifstream in(dir / "record.jsonl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace drovane
