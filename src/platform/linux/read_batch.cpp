// readBatch: every attribute of every element of a batch, from the memo.
//
// The missing facts are fetched in as few waves as the reads' dependencies
// allow (usually one; two when a read depends on the role).
#include <algorithm>
#include <vector>

#include "platform/linux/atspi/attributes.h"
#include "platform/linux/atspi/cache_fetch.h"
#include "platform/linux/atspi/element.h"
#include "platform/linux/atspi/prefetch.h"
#include "platform/linux/atspi/session.h"
#include "platform/linux/atspi/stand_ins.h"
#include "platform/platform.h"

namespace drovane::platform {

using namespace linux_desktop;

namespace {

// An operation that reads a tree takes each application from its cache, and
// sends the reads of the records below ahead.
void prepareTreeReads(Session& s, std::span<const ObjectRef> objects) {
    if (s.hint.treeRecords == 0) return;
    for (const ObjectRef& object : objects) ensureCache(s, object.bus);
    prefetchBelow(s, objects);
}

}  // namespace

void readBatch(std::span<const ElementRef> elements, std::span<const std::string_view> names,
               std::span<Read> out) {
    const size_t perElement = names.size();
    if (perElement == 0) return;
    const size_t count = std::min(elements.size(), out.size() / perElement);
    const OwnOperation operation;
    Session& s = session();

    std::vector<ObjectRef> objects(count);
    for (size_t e = 0; e < count; ++e)
        if (elements[e]) objects[e] = objectOf(s, *elements[e]);
    prepareTreeReads(s, objects);

    std::vector<bool> done(count * perElement, false);
    size_t remaining = count * perElement;
    for (size_t e = 0; e < count; ++e) {
        if (elements[e] && answeredByX(*elements[e], objects[e])) {
            for (size_t n = 0; n < perElement; ++n) {
                out[e * perElement + n] = standInRead(s, *elements[e], names[n]);
                done[e * perElement + n] = true;
                --remaining;
            }
            continue;
        }
        if (elements[e] && !objects[e].bus.empty()) continue;
        const AxError error = elements[e] ? AxError::cannotComplete : AxError::illegalArgument;
        for (size_t n = 0; n < perElement; ++n) {
            out[e * perElement + n] = Read{error, {}};
            done[e * perElement + n] = true;
            --remaining;
        }
    }
    constexpr int kMaxRounds = 8;
    for (int round = 0; round <= kMaxRounds && remaining > 0; ++round) {
        const size_t before = remaining;
        for (size_t e = 0; e < count; ++e) {
            for (size_t n = 0; n < perElement; ++n) {
                const size_t slot = e * perElement + n;
                if (done[slot]) continue;
                std::optional<Read> read = attributeRead(s, *elements[e], objects[e], names[n]);
                if (!read) continue;
                out[slot] = std::move(*read);
                done[slot] = true;
                --remaining;
            }
        }
        if (remaining == 0 || round == kMaxRounds) break;
        // A read that settles its own calls (the focus) may have fetched what
        // the others queued: another round then answers them.
        if (!fetchWanted(s) && remaining == before) break;
    }
    for (size_t slot = 0; slot < count * perElement; ++slot) {
        if (!done[slot]) out[slot] = Read{AxError::cannotComplete, {}};
    }
}

}  // namespace drovane::platform
