// Whole nodes, gaps and foreign parents in cache rows.
#include "platform/linux/atspi/cache.h"

#include <gtest/gtest.h>

#include <string>

namespace drovane::platform::linux_desktop {
namespace {

ObjectRef ref(const std::string& path) { return ObjectRef{":1.5", "/o/" + path}; }

CacheRow row(const std::string& path, const std::string& parent, int32_t index, int32_t count) {
    CacheRow r;
    r.object = ref(path);
    r.parent = ref(parent);
    r.index = index;
    r.childCount = count;
    return r;
}

std::vector<ObjectRef> refs(std::initializer_list<std::string> paths) {
    std::vector<ObjectRef> out;
    for (const std::string& p : paths) out.push_back(ref(p));
    return out;
}

TEST(AtspiCache, ChildrenOfWholeNodesInIndexOrder) {
    // Listed out of order: the index, not the position, places a child.
    const std::vector<CacheRow> rows = {row("w", "root", 0, 3), row("c", "w", 2, 0),
                                        row("a", "w", 0, 0), row("b", "w", 1, 1),
                                        row("b1", "b", 0, 0)};
    const ChildLists lists = wholeChildren(rows);
    ASSERT_TRUE(lists.contains(ref("w")));
    EXPECT_EQ(lists.at(ref("w")), refs({"a", "b", "c"}));
    EXPECT_EQ(lists.at(ref("b")), refs({"b1"}));
    // Leaves are whole too: no child to read live.
    ASSERT_TRUE(lists.contains(ref("a")));
    EXPECT_TRUE(lists.at(ref("a")).empty());
    // The root is not a row of this cache: its children are read live.
    EXPECT_FALSE(lists.contains(ref("root")));
}

TEST(AtspiCache, GapsAreLeftToLiveReads) {
    struct Case {
        const char* what;
        std::vector<CacheRow> rows;
    };
    const Case cases[] = {
        {"a table reports -1 children", {row("t", "w", 0, -1), row("c", "t", 0, 0)}},
        {"fewer cached children than the count", {row("p", "w", 0, 3), row("a", "p", 0, 0), row("b", "p", 1, 0)}},
        {"a page names a parent that does not count it",
         {row("p", "w", 0, 1), row("a", "p", 0, 0), row("hidden", "p", 0, 0)}},
        {"an index twice", {row("p", "w", 0, 2), row("a", "p", 0, 0), row("b", "p", 0, 0)}},
        {"an index out of range", {row("p", "w", 0, 2), row("a", "p", 0, 0), row("b", "p", 5, 0)}},
        {"a negative index", {row("p", "w", 0, 1), row("a", "p", -1, 0)}},
        {"the node listed twice", {row("p", "w", 0, 1), row("p", "w", 0, 1), row("a", "p", 0, 0)}},
    };
    for (const Case& c : cases) {
        const ChildLists lists = wholeChildren(c.rows);
        EXPECT_FALSE(lists.contains(ref("p")) || lists.contains(ref("t"))) << c.what;
    }
}

TEST(AtspiCache, AnotherBusIsAnotherParent) {
    CacheRow child = row("a", "p", 0, 0);
    child.parent.bus = ":1.9";
    const std::vector<CacheRow> rows = {row("p", "w", 0, 1), child};
    EXPECT_FALSE(wholeChildren(rows).contains(ref("p")));
}

}  // namespace
}  // namespace drovane::platform::linux_desktop
