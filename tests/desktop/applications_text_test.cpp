// Text entry through accessibility ("axtext", "axbackspace") in applications
// people use: GTK 4, a Qt 5 editor, LibreOffice Writer and Firefox, each
// checked against what the application holds afterwards, read back through
// pyatspi (tests/desktop/focused_text.py). The applications start once for
// the whole program, since browsers start slowly.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "desktop_support.h"

namespace drovane::desktop {
namespace {

// Whether accessibility can change the application's text: Firefox answers
// true to every EditableText call and changes nothing.
enum class Writable : bool { no = false, yes = true };

// Which process holds the application: the one started, or its child (the
// LibreOffice launcher starts soffice.bin).
enum class Holder : bool { started = false, child = true };

struct TextApplication {
    std::string_view name;
    std::string program;  // the cases are skipped when it is not installed
    std::vector<std::string> args;
    std::string_view role;   // of the focused element that holds the text
    std::string focusFirst;  // the editable element given the focus first, if any
    Writable writable = Writable::yes;
    Holder holder = Holder::started;
};

// The private places of the applications, named once for the program.
struct Places {
    std::string page = scratchPath("text-page.html");
    std::string firefoxProfile = scratchPath("firefox");
    std::string officeProfile = scratchPath("libreoffice");
};

const Places& places() {
    static const Places named;
    return named;
}

// The slow starters first: a window that appears takes the focus from the
// others, so the quick ones are driven once every window is up.
std::vector<TextApplication> applications() {
    return {
        {"Firefox",
         "/usr/bin/firefox-esr",
         {"--no-remote", "-profile", places().firefoxProfile, "file://" + places().page},
         "entry",
         "field",
         Writable::no,
         Holder::started},
        // The document's paragraph at the cursor: EditableText and Text
        // under the role "paragraph".
        {"LibreOffice Writer",
         "/usr/bin/soffice",
         {"--writer", "--norestore", "--nologo", "-env:UserInstallation=file://" + places().officeProfile},
         "paragraph",
         "",
         Writable::yes,
         Holder::child},
        {"GTK 4", "/usr/bin/gtk4-widget-factory", {}, "text", "", Writable::yes, Holder::started},
        {"Qt 5 editor", "/usr/bin/featherpad", {}, "text", "", Writable::yes, Holder::started},
    };
}

bool installed(const TextApplication& app) { return access(app.program.c_str(), X_OK) == 0; }

// The applications, started together once; each is stopped by pid when the
// program ends.
std::map<std::string_view, Fixture>& running() {
    static std::map<std::string_view, Fixture> started = [] {
        std::map<std::string_view, Fixture> made;
        std::ofstream(places().page) << "<!doctype html><html><head><title>Drovane Text Page</title></head>"
                                        "<body><input aria-label=\"field\" value=\"abc\"></body></html>\n";
        std::filesystem::create_directories(places().firefoxProfile);
        for (const TextApplication& app : applications()) {
            if (!installed(app)) continue;
            // GTK 4.8 registers with the bus only with the cairo renderer under
            // Xvfb; Firefox turns its accessibility on with the variable;
            // LibreOffice draws with GTK 3, whose bridge registers it.
            std::vector<std::string> args = {"GSK_RENDERER=cairo", "GNOME_ACCESSIBILITY=1", "SAL_USE_VCLPLUGIN=gtk3",
                                             app.program};
            args.insert(args.end(), app.args.begin(), app.args.end());
            made.emplace(app.name, startProgram("/usr/bin/env", args));
        }
        return made;
    }();
    return started;
}

// The text of the innermost focused element of `role`, as the application
// holds it; null while there is none.
json focusedText(int32_t pid, std::string_view role, const std::string& focusFirst = "") {
    const std::string focus = focusFirst.empty() ? "" : " --focus " + focusFirst;
    const json found =
        parsed(shellOutput("/usr/bin/python3 " + sourceDir() + "/focused_text.py " + std::to_string(pid) + focus));
    json text;
    if (!found.is_array()) return text;
    for (const json& element : found)
        if (element.value("role", "") == role) text = element["text"];
    return text;
}

// Activates the application's window, so that its toolkit marks the focus.
void activate(int32_t pid) {
    shellOutput("wmctrl -lp | awk '$3 == " + std::to_string(pid) + " {print $1}' | head -n 1 | xargs -r wmctrl -i -a");
}

std::string replies(int32_t pid, const std::vector<std::string>& kinds, const std::string& value = "") {
    std::string input;
    for (const std::string& kind : kinds) {
        json command = {{"kind", kind}, {"pid", pid}};
        if (kind == "axtext") command["value"] = value;
        input += commandLine(command);
    }
    const ProcessResult r = runDrovane({}, input);
    EXPECT_EQ(r.err, "");
    return r.out;
}

// The process that holds the application: the started one, or its first
// child once there is one (-1 until then), whichever thread started it.
int32_t holderPid(const TextApplication& app) {
    const int32_t started = running().at(app.name).pid;
    if (app.holder == Holder::started) return started;
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(started) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        int32_t child = -1;
        if (std::ifstream(task.path() / "children") >> child) return child;
    }
    return -1;
}

class ApplicationsText : public ::testing::TestWithParam<TextApplication> {};

TEST_P(ApplicationsText, TypesAndErasesInTheFocusedField) {
    const TextApplication& app = GetParam();
    if (!installed(app)) GTEST_SKIP() << app.program << " is not installed";
    int32_t pid = -1;
    json before;
    ASSERT_TRUE(eventually(
        [&] {
            pid = holderPid(app);
            activate(pid);
            before = focusedText(pid, app.role, app.focusFirst);
            return before.is_string();
        },
        90s))
        << app.name << ": no focused " << app.role;
    const std::string start = before.get<std::string>();
    const std::string typed = "é😀 ok";
    const bool writable = app.writable == Writable::yes;

    EXPECT_EQ(replies(pid, {"axtext"}, typed), writable ? "1\n" : "0\n") << app.name;
    const std::string afterText = writable ? start + typed : start;
    EXPECT_TRUE(eventually([&] { return focusedText(pid, app.role) == afterText; }, 3s))
        << app.name << " holds " << focusedText(pid, app.role).dump();

    // The last character goes, whole (the emoji's four bytes in the middle
    // stay intact); where nothing can be written the reply says so.
    EXPECT_EQ(replies(pid, {"axbackspace"}), writable || start.empty() ? "1\n" : "0\n") << app.name;
    const std::string erased = writable ? start + "é😀 o" : start;
    EXPECT_TRUE(eventually([&] { return focusedText(pid, app.role) == erased; }, 3s))
        << app.name << " holds " << focusedText(pid, app.role).dump();
}

INSTANTIATE_TEST_SUITE_P(Applications, ApplicationsText, ::testing::ValuesIn(applications()),
                         [](const ::testing::TestParamInfo<TextApplication>& param) {
                             std::string name;
                             for (const char c : param.param.name)
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

}  // namespace
}  // namespace drovane::desktop
