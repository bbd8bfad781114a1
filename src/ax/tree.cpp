// The tree dump: a breadth-first walk whose levels are read in runs.
#include "ax/tree.h"

#include <algorithm>
#include <array>
#include <deque>

#include "ax/json_writer.h"
#include "platform/operation.h"
#include "platform/output.h"

namespace drovane {

namespace {

struct Pending {
    ElementRef element;
    int level = 0;
};

constexpr std::string_view kChildren = "AXChildren";

// The reads of a node record followed by its children.
constexpr auto kNodeAndChildren = [] {
    std::array<std::string_view, kNodeAttributeCount + 1> names{};
    std::copy(std::begin(kNodeAttributes), std::end(kNodeAttributes), names.begin());
    names.back() = kChildren;
    return names;
}();

}  // namespace

// Breadth-first from the application element, which is never a record
// itself. The queue is the same one-pair-at-a-time walk, only taken off in
// runs: all pairs at the front that share a level and fit in what is left of
// the budget are read in one round trip, then handled in order, so records,
// their numbering and the order of the queued children are exactly those of
// the single-step walk.
std::vector<NodeRecord> axTreeRecords(int32_t pid, int64_t maxNodes) {
    std::vector<NodeRecord> out;
    if (maxNodes <= 0) return out;
    const auto budget = static_cast<uint64_t>(maxNodes);

    const platform::Operation operation(platform::ReadHint{.treeRecords = static_cast<size_t>(budget)});
    std::deque<Pending> queue;
    queue.push_back({platform::axApplication(pid), 0});
    std::vector<ElementRef> run;

    while (!queue.empty() && out.size() < budget) {
        const int level = queue.front().level;
        const bool isApplication = level == 0;
        const uint64_t room = isApplication ? 1 : budget - out.size();

        run.clear();
        while (!queue.empty() && queue.front().level == level && run.size() < room) {
            run.push_back(std::move(queue.front().element));
            queue.pop_front();
        }

        // Children of the pairs that fill the budget could never become
        // records, so they are not asked for; nor are those that would queue
        // behind pairs already due to fill it.
        const bool expand = level <= kExpansionLimit &&
                            (isApplication || out.size() + run.size() + queue.size() < budget);
        std::span<const std::string_view> names;
        if (isApplication) {
            names = std::span(&kChildren, 1);
        } else if (expand) {
            names = kNodeAndChildren;
        } else {
            names = kNodeAttributes;
        }
        const Reads reads = readMany(run, names);
        const std::span<const platform::Read> all = reads;

        for (size_t k = 0; k < run.size(); ++k) {
            const std::span<const platform::Read> mine = all.subspan(k * names.size(), names.size());
            if (!isApplication) {
                NodeRecord record = nodeFrom(mine, static_cast<int64_t>(out.size()));
                record.depth = level;
                out.push_back(std::move(record));
            }
            // A child is queued only while it can still become a record: the
            // pairs ahead of it (the rest of this run and the queue) would
            // otherwise fill the budget first. So the queue never holds more
            // than the budget, however many children an application reports.
            const auto hasRoom = [&] {
                return out.size() + (run.size() - k - 1) + queue.size() < budget;
            };
            if (expand && hasRoom()) {
                for (ElementRef& child : childrenFrom(mine.back())) {
                    if (!hasRoom()) break;
                    queue.push_back({std::move(child), level + 1});
                }
            }
        }
        // The run's elements are released here, before the next round trip.
        run.clear();
    }
    return out;
}

std::string axTreeJson(int32_t pid, int64_t maxNodes) {
    return writeNodes(axTreeRecords(pid, maxNodes)).value_or("[]");
}

void axTree(int32_t pid, int64_t maxNodes) { printLine(axTreeJson(pid, maxNodes)); }

}  // namespace drovane
