// Node records from the reads of one element.
#include "ax/node.h"

namespace drovane {

namespace {

enum Slot : size_t { role, title, description, value, filename, actions, position, size };
static_assert(kNodeAttributes[Slot::title] == kLabelAttributes[0]);
static_assert(kNodeAttributes[Slot::filename] == kLabelAttributes[3]);
static_assert(kNodeAttributes[Slot::actions] == platform::kActionNames);

}  // namespace

NodeRecord nodeFrom(std::span<const platform::Read> reads, int64_t index) {
    NodeRecord record;
    record.i = index;
    record.role = stringFrom(reads[Slot::role]);
    record.label = labelFrom(reads.subspan(Slot::title, std::size(kLabelAttributes)));
    record.actions = actionsFrom(reads[Slot::actions]);
    record.frame = frameFrom(reads[Slot::position], reads[Slot::size]);
    return record;
}

NodeRecord axNode(const ElementRef& element, int64_t index) {
    const Reads reads = readMany(std::span(&element, 1), kNodeAttributes);
    return nodeFrom(reads, index);
}

std::vector<NodeRecord> axNodes(std::span<const ElementRef> elements, int64_t firstIndex) {
    const Reads reads = readMany(elements, kNodeAttributes);

    std::vector<NodeRecord> records;
    records.reserve(elements.size());
    const std::span<const platform::Read> all = reads;
    for (size_t k = 0; k < elements.size(); ++k) {
        records.push_back(nodeFrom(all.subspan(k * kNodeAttributeCount, kNodeAttributeCount),
                                   firstIndex + static_cast<int64_t>(k)));
    }
    return records;
}

}  // namespace drovane
