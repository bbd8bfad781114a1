// The help and version requests.
#include "command/usage.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace drovane {
namespace {

using Args = std::vector<std::string>;

TEST(Usage, OnlyTheExactFirstArgumentAsksAboutTheProgram) {
    struct Case {
        Args args;
        InformationRequest request;
    };
    const Case cases[] = {
        {{"drovane", "--help"}, InformationRequest::help},
        {{"drovane", "-h"}, InformationRequest::help},
        {{"drovane", "--version"}, InformationRequest::version},
        {{"drovane", "--help", "axtree"}, InformationRequest::help},
        {{"drovane", "--version", "--help"}, InformationRequest::version},
        {{"drovane"}, InformationRequest::none},
        {{"drovane", "axtree", "--help"}, InformationRequest::none},
        {{"drovane", "--HELP"}, InformationRequest::none},
        {{"drovane", "-help"}, InformationRequest::none},
        {{"drovane", "help"}, InformationRequest::none},
        {{"drovane", "-v"}, InformationRequest::none},
        {{"drovane", "--version=1"}, InformationRequest::none},
        {{"drovane", " --version"}, InformationRequest::none},
        {{"drovane", ""}, InformationRequest::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.size() > 1 ? c.args[1] : "(none)");
        EXPECT_EQ(informationRequestOf(c.args), c.request);
    }
}

TEST(Usage, TheTextCarriesTheProgramsNameAndItsOwnSections) {
    const ToolIdentity other{.name = "other-tool", .about = "About it.", .more = "Its own part."};
    const std::string text = usageText(other);
    EXPECT_EQ(text.rfind("Usage: other-tool [SUBCOMMAND [ARGUMENTS]]\nAbout it.\n", 0), 0u) << text;
    EXPECT_NE(text.find("\n\nIts own part.\n\n"), std::string::npos) << text;
    EXPECT_NE(text.find("See other-tool(1)"), std::string::npos) << text;
    EXPECT_EQ(usageText(drovaneIdentity()).find("\n\n\n"), std::string::npos)
        << "no empty section where drovane adds none";
}

}  // namespace
}  // namespace drovane
