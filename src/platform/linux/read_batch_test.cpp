// readBatch against the fake application: records composed from its
// answers, a silent or odd application, and what an operation keeps.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "platform/linux/atspi/element.h"
#include "platform/linux/atspi/exchange.h"
#include "platform/linux/atspi/state.h"
#include "platform/linux/fake_peer.h"
#include "platform/operation.h"

namespace drovane::platform::linux_desktop::fake {
namespace {

const std::string* textOf(const Read& read) { return stringIn(read.value); }

std::vector<std::string> namesIn(const Read& read) {
    std::vector<std::string> names;
    if (const List* list = listIn(read.value))
        for (const Value& item : *list) names.push_back(stringIn(item) ? *stringIn(item) : "?");
    return names;
}

uint64_t callsSent() { return atspiState().callsSent; }

TEST_F(FakePeer, RecordsAreComposedFromTheApplicationsAnswers) {
    const Operation operation;
    const ElementRef application = axApplication(getpid());
    const ElementRef window = windowOf(application);
    ASSERT_TRUE(window);
    const std::vector<Read> level = readAll(window, kRecord);
    EXPECT_EQ(*textOf(level[0]), "AXWindow");
    EXPECT_EQ(*textOf(level[1]), "Main");
    EXPECT_EQ(level[4].error, AxError::attributeUnsupported);  // no file names here
    EXPECT_EQ(namesIn(level[5]), std::vector<std::string>{"AXRaise"});
    const Boxed* at = boxedIn(level[6].value);
    ASSERT_TRUE(at);
    EXPECT_EQ(at->shape, Boxed::Shape::point);
    EXPECT_EQ(at->first, 10);
    const std::vector<ElementRef> kids = elementsIn(level[8]);
    ASSERT_EQ(kids.size(), 2U);

    const std::vector<Read> leaves = readAll(kids, kRecord);
    const size_t entry = std::size(kRecord);
    EXPECT_EQ(*textOf(leaves[0]), "AXButton");
    EXPECT_EQ(*textOf(leaves[1]), "Go");
    EXPECT_EQ(namesIn(leaves[5]), std::vector<std::string>{"AXPress"});
    EXPECT_EQ(*textOf(leaves[entry + 0]), "AXTextField");
    EXPECT_EQ(*textOf(leaves[entry + 3]), "hello");
    EXPECT_TRUE(namesIn(leaves[entry + 5]).empty());

    const std::string_view parent[] = {"AXParent"};
    const std::vector<Read> up = readAll(kids[0], parent);
    ASSERT_TRUE(elementIn(up[0].value));
    EXPECT_TRUE(sameElement(*elementIn(up[0].value), window));
    // The registry's desktop is no parent.
    EXPECT_EQ(readAll(application, parent)[0].error, AxError::noValue);
}

// An application element names the application whose bus the process has.
TEST_F(FakePeer, AnApplicationElementIsItsApplicationsRoot) {
    const ElementRef byProcess = axApplication(getpid());
    const ElementRef byBus = elementOf(ObjectRef{application().name(), kRoot});
    struct Case {
        const char* what;
        ElementRef a;
        ElementRef b;
        bool same;
    };
    const Case cases[] = {
        {"the process and its bus", byProcess, byBus, true},
        {"two handles of one process", byProcess, axApplication(getpid()), true},
        {"another process", byProcess, axApplication(getpid() + 100000), false},
        {"another object of the bus", byProcess, elementOf(ObjectRef{application().name(), "/w"}), false},
        {"no element", byProcess, ElementRef(), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sameElement(c.a, c.b), c.same) << c.what;
        EXPECT_EQ(sameElement(c.b, c.a), c.same) << c.what;
        if (c.same) {
            EXPECT_EQ(elementHash(c.a), elementHash(c.b)) << c.what;
        }
    }
}

// A stopped application costs one timeout for everything in flight; every
// later call to it in the same operation fails without being sent.
TEST_F(FakePeer, AnUnansweringApplicationCostsOneTimeout) {
    const Operation operation;
    const ElementRef window = windowOf(axApplication(getpid()));
    ASSERT_TRUE(window);
    application().setMood(Mood::silent);
    const auto started = std::chrono::steady_clock::now();
    const std::vector<Read> stalled = readAll(window, kRecord);
    const auto took = std::chrono::steady_clock::now() - started;
    for (const Read& read : stalled) EXPECT_NE(read.error, AxError::success);
    EXPECT_EQ(stalled[0].error, AxError::cannotComplete);
    // Within the call's limit, the wave's grace and a margin.
    EXPECT_LT(took, std::chrono::microseconds(kCallTimeoutMicroseconds) + std::chrono::seconds(2));

    const uint64_t sent = callsSent();
    const std::vector<Read> again = readAll(window, kRecord);
    for (size_t n = 0; n < std::size(kRecord); ++n) {
        // File names are unsupported whoever answers.
        if (kRecord[n] == "AXFilename") continue;
        EXPECT_EQ(again[n].error, AxError::cannotComplete) << kRecord[n];
    }
    EXPECT_EQ(callsSent(), sent);
    EXPECT_EQ(axPerformAction(window, "AXPress"), AxError::cannotComplete);
    EXPECT_EQ(callsSent(), sent);
}

TEST_F(FakePeer, MalformedAnswersAreFailedReadsAndLoopsAndFloodsAreLists) {
    struct Case {
        Mood mood;
        size_t children;  // of the window, when the read succeeds
    };
    const Case cases[] = {{Mood::wrongTypes, 0}, {Mood::loop, 2}, {Mood::many, 100'000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mood));
        const Operation operation;
        const ElementRef window = windowOf(axApplication(getpid()));
        ASSERT_TRUE(window);
        application().setMood(c.mood);
        const std::vector<Read> level = readAll(window, kRecord);
        if (c.mood == Mood::wrongTypes) {
            for (const Read& read : level) EXPECT_NE(read.error, AxError::success);
        } else {
            EXPECT_EQ(elementsIn(level[8]).size(), c.children);
        }
        application().setMood(Mood::normal);
    }
}

// What an operation learns is kept until it ends, and only then; a read
// outside any operation is an operation of its own.
TEST_F(FakePeer, AnOperationKeepsWhatItLearntUntilItEnds) {
    struct Case {
        const char* what;
        bool bracketed;
        bool askedAgain;  // whether the second read sends calls
    };
    const Case cases[] = {{"within one operation", true, false}, {"outside any operation", false, true}};
    const std::string_view names[] = {"AXRole", "AXTitle", "AXChildren"};
    const ElementRef window = elementOf(ObjectRef{application().name(), "/w"});
    for (const Case& c : cases) {
        std::optional<Operation> operation;
        if (c.bracketed) operation.emplace();
        const std::vector<Read> first = readAll(window, names);
        EXPECT_EQ(*textOf(first[0]), "AXWindow") << c.what;
        const uint64_t sent = callsSent();
        const std::vector<Read> second = readAll(window, names);
        EXPECT_EQ(*textOf(second[1]), "Main") << c.what;
        EXPECT_EQ(callsSent() > sent, c.askedAgain) << c.what;
    }
    // After the operation, everything is asked again.
    const uint64_t sent = callsSent();
    readAll(window, names);
    EXPECT_GT(callsSent(), sent);
}

// The backend keeps no element handle of its own: once the core drops what
// it read, the elements are gone, while the operation goes on.
TEST_F(FakePeer, NoElementHandleStaysWithTheBackend) {
    const Operation operation;
    std::vector<std::weak_ptr<const Element>> watched;
    {
        const ElementRef window = windowOf(axApplication(getpid()));
        ASSERT_TRUE(window);
        const std::string_view names[] = {"AXChildren", "AXParent", "AXFocusedUIElement"};
        const std::vector<Read> reads = readAll(window, names);
        EXPECT_EQ(reads[0].error, AxError::success);
        for (const ElementRef& child : elementsIn(reads[0])) watched.push_back(child);
        watched.push_back(window);
        ASSERT_EQ(watched.size(), 3U);
    }
    for (const std::weak_ptr<const Element>& element : watched) EXPECT_TRUE(element.expired());
}

// An operation that reads a tree takes the application from its cache and
// sends the reads of the records below ahead, as many as its hint allows.
TEST_F(FakePeer, ATreeOperationReadsAheadAsFarAsItsHintSays) {
    struct Case {
        size_t records;
        bool cacheAsked;
        bool leafAskedAhead;  // the button's frame, before the button is read
    };
    const Case cases[] = {{0, false, false}, {1, true, false}, {1500, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        application().recorded().clear();
        const Operation operation(ReadHint{.treeRecords = c.records});
        const ElementRef window = windowOf(axApplication(getpid()));
        ASSERT_TRUE(window);
        const std::vector<Read> level = readAll(window, kRecord);
        EXPECT_EQ(*textOf(level[1]), "Main");
        EXPECT_EQ(elementsIn(level[8]).size(), 2U);
        EXPECT_EQ(application().recorded().has("GetItems /org/a11y/atspi/cache"), c.cacheAsked);
        EXPECT_EQ(application().recorded().has("GetExtents /b"), c.leafAskedAhead);
    }
}

}  // namespace
}  // namespace drovane::platform::linux_desktop::fake
