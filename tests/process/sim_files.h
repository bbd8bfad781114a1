// The files of a drovane-sim run: a scene in a fresh temporary folder and the
// record file beside it. The folder goes with the holder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "pipe_process.h"

namespace drovane {

// The environment of the plain tool in these tests: no display to reach, so
// it answers as over an empty desktop wherever the tests run.
inline const Environment kNoDesktop{{"DISPLAY", ""}, {"AT_SPI_BUS_ADDRESS", ""}};

struct SimFiles {
    std::filesystem::path dir;

    explicit SimFiles(std::string_view scene);
    SimFiles(const SimFiles&) = delete;
    SimFiles& operator=(const SimFiles&) = delete;
    ~SimFiles();

    // DROVANE_SIM_SCENE and DROVANE_SIM_RECORD naming the two files.
    Environment environment() const;
    // The record so far, one entry a line.
    std::vector<std::string> record() const;
};

}  // namespace drovane
