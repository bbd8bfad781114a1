// -h, --help and --version of both programs through the real binaries: the
// text on standard output, exit 0, the input left unread, and every other
// first argument still starting the loop.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pipe_process.h"
#include "sim_files.h"

namespace drovane {
namespace {

// Input that the answer must leave unread: the loop would reply "0" to it.
const std::string kUnreadInput = R"({"kind":"axclick"})" "\n";
const std::string kLoopReply = "0\n";

constexpr size_t kTerminalWidth = 80;

struct Program {
    std::string path;
    std::string name;
    Environment environment;
    std::vector<std::string> mentions;  // what its --help must name
};

const std::vector<std::string> kSharedMentions = {
    "windows", "axtree", "axprobe", "raise", "axclick", "axdouble", "axmenu", "trusted", "cursor",
    "-h, --help", "--version"};

Program drovaneProgram() {
    Program p{DROVANE_BIN, "drovane", kNoDesktop, kSharedMentions};
    p.mentions.push_back("drovane(1)");
    return p;
}

Program simProgram() {
    Program p{DROVANE_SIM_BIN, "drovane-sim", {}, kSharedMentions};
    for (const char* mention : {"drovane-sim(1)", "--check-scene FILE", "DROVANE_SIM_SCENE",
                                "DROVANE_SIM_RECORD", "DROVANE_SIM_TRACE=1"}) {
        p.mentions.push_back(mention);
    }
    return p;
}

ProcessResult run(const Program& program, const std::vector<std::string>& args) {
    return runProcess(program.path, args, kUnreadInput, program.environment);
}

void expectReadableHelp(const Program& program, const std::string& help) {
    EXPECT_EQ(help.rfind("Usage: " + program.name + " ", 0), 0u) << help;
    for (const std::string& mention : program.mentions) {
        EXPECT_NE(help.find(mention), std::string::npos) << "no " << mention << " in\n" << help;
    }
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), kTerminalWidth) << line;
    }
}

enum class Answer { help, version, loop };

TEST(InformationProcess, FirstArgumentsOfBothPrograms) {
    for (const Program& program : {drovaneProgram(), simProgram()}) {
        SCOPED_TRACE(program.name);
        const ProcessResult reference = run(program, {"--help"});
        ASSERT_EQ(reference.exitStatus, 0);
        EXPECT_FALSE(reference.out.ends_with("\n" + kLoopReply)) << "the loop ran after the help";
        expectReadableHelp(program, reference.out);

        struct Case {
            std::vector<std::string> args;
            Answer answer;
        };
        const Case cases[] = {
            {{"--help"}, Answer::help},
            {{"-h"}, Answer::help},
            {{"--help", "axtree", "812"}, Answer::help},
            {{"--version"}, Answer::version},
            {{"--version", "--help"}, Answer::version},
            // Anything else keeps its meaning: these start the loop.
            {{"--HELP"}, Answer::loop},
            {{"-help"}, Answer::loop},
            {{"--version=1"}, Answer::loop},
            {{"axtre", "812"}, Answer::loop},
            {{"", "--help"}, Answer::loop},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.args.front());
            const ProcessResult r = run(program, c.args);
            switch (c.answer) {
                case Answer::help: EXPECT_EQ(r.out, reference.out); break;
                case Answer::version: EXPECT_EQ(r.out, program.name + " " DROVANE_VERSION "\n"); break;
                case Answer::loop: EXPECT_EQ(r.out, kLoopReply); break;
            }
            EXPECT_EQ(r.exitStatus, 0);
            EXPECT_EQ(r.err, "");
        }
    }
}

}  // namespace
}  // namespace drovane
