// The window list: the window server's answer, converted at the edge, read
// by the shared rules for loose window entries.
#include <string>
#include <vector>

#include "backend_fixture.h"
#include "platform/platform.h"

namespace drovane {
namespace {

using platform::WindowInfo;

std::string windowsText(const std::optional<std::vector<WindowInfo>>& windows) {
    if (!windows) return "no list";
    std::string text;
    for (const WindowInfo& w : *windows) {
        if (!text.empty()) text += "; ";
        text += "id " + std::to_string(w.id) + " pid " + std::to_string(w.pid) + " owner \"" +
                w.owner + "\" title \"" + w.title + "\" layer " + std::to_string(w.layer) +
                " at " + fake::numberText(w.bounds.x) + "," + fake::numberText(w.bounds.y) +
                " size " + fake::numberText(w.bounds.width) + "x" +
                fake::numberText(w.bounds.height);
    }
    return text;
}

class WindowList : public MacosBackend {
protected:
    // The entries of a window as the window server keys them.
    using Fields = std::vector<std::pair<std::string, CFTypeRef>>;

    CFTypeRef text(const char* utf8) { return keep(fake::string(std::string_view(utf8))); }
    CFTypeRef whole(int64_t value) { return keep(fake::integer(value)); }
    CFTypeRef real(double value) { return keep(fake::real(value)); }

    CFTypeRef bounds(CFTypeRef x, CFTypeRef y, CFTypeRef width, CFTypeRef height) {
        return entry({{"X", x}, {"Y", y}, {"Width", width}, {"Height", height}});
    }
    // A desktop window, with one field changed (null: left out).
    Fields window(const std::string& key = {}, CFTypeRef value = nullptr) {
        Fields fields = {
            {"kCGWindowNumber", whole(7)},
            {"kCGWindowOwnerPID", whole(812)},
            {"kCGWindowOwnerName", text("Finder")},
            {"kCGWindowName", text("Desktop")},
            {"kCGWindowLayer", whole(0)},
            {"kCGWindowBounds", bounds(real(10.5), whole(25), whole(1512), whole(957))},
        };
        std::erase_if(fields, [&](const auto& field) { return field.first == key; });
        if (value) fields.emplace_back(key, value);
        return fields;
    }
    CFTypeRef entry(const Fields& fields, fake::Entries others = {}) {
        for (const auto& [key, value] : fields) others.emplace_back(text(key.c_str()), value);
        return keep(fake::dictionary(others));
    }
    CFTypeRef list(std::initializer_list<CFTypeRef> items) { return keep(fake::array(items)); }
};

TEST_F(WindowList, ReadsTheWindowsOnScreenByTheSharedRules) {
    const std::string desktop =
        "id 7 pid 812 owner \"Finder\" title \"Desktop\" layer 0 at 10.5,25 size 1512x957";
    const struct {
        const char* what;
        CFTypeRef answer;
        std::string windows;
    } cases[] = {
        {"a window", list({entry(window())}), desktop},
        {"two windows, front to back",
         list({entry(window("kCGWindowNumber", whole(9))), entry(window())}),
         "id 9 pid 812 owner \"Finder\" title \"Desktop\" layer 0 at 10.5,25 size 1512x957; " +
             desktop},
        {"number as a whole real", list({entry(window("kCGWindowNumber", real(7.0)))}), desktop},
        {"number with a fraction: left out",
         list({entry(window("kCGWindowNumber", real(7.5))), entry(window())}), desktop},
        {"no number: left out", list({entry(window("kCGWindowNumber"))}), ""},
        {"no bounds: left out", list({entry(window("kCGWindowBounds"))}), ""},
        {"bounds with a string: left out",
         list({entry(window("kCGWindowBounds", bounds(text("0"), whole(0), whole(1), whole(1))))}),
         ""},
        {"bounds not a dictionary: left out", list({entry(window("kCGWindowBounds", whole(1)))}),
         ""},
        {"process beyond int64 takes 0",
         list({entry(window("kCGWindowOwnerPID", keep(fake::wideInteger(1ULL << 63))))}),
         "id 7 pid 0 owner \"Finder\" title \"Desktop\" layer 0 at 10.5,25 size 1512x957"},
        {"owner not a string takes \"\"", list({entry(window("kCGWindowOwnerName", whole(3)))}),
         "id 7 pid 812 owner \"\" title \"Desktop\" layer 0 at 10.5,25 size 1512x957"},
        {"no title takes \"\"", list({entry(window("kCGWindowName"))}),
         "id 7 pid 812 owner \"Finder\" title \"\" layer 0 at 10.5,25 size 1512x957"},
        {"layer as a real", list({entry(window("kCGWindowLayer", real(25.0)))}),
         "id 7 pid 812 owner \"Finder\" title \"Desktop\" layer 25 at 10.5,25 size 1512x957"},
        {"other keys, of any kind, change nothing",
         list({entry(window("kCGWindowAlpha", real(1)),
                     {{whole(1), text("a number key")},
                      {keep(fake::element("key")), text("an element key")}})}),
         desktop},
        {"no windows", list({}), ""},
        {"an entry that is not a dictionary: no list", list({entry(window()), whole(1)}),
         "no list"},
        {"an answer that is not a list: no list", entry(window()), "no list"},
        {"no answer: no list", nullptr, "no list"},
    };
    for (const auto& c : cases) {
        fake::reset();
        fake::setWindowList(c.answer);
        EXPECT_EQ(windowsText(platform::windowList()), c.windows) << c.what;
        // On-screen windows only, without desktop elements, from the top.
        const std::vector<std::string> call = {"CGWindowListCopyWindowInfo(17, 0)"};
        EXPECT_EQ(fake::quartzCalls(), call) << c.what;
    }
}

}  // namespace
}  // namespace drovane
