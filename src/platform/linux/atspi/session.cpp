// The operation in progress and the waves that fill its memo.
#include "platform/linux/atspi/session.h"

#include <iterator>

#include "platform/linux/atspi/call.h"
#include "platform/linux/atspi/connection.h"
#include "platform/linux/atspi/state.h"

namespace drovane::platform::linux_desktop {

AtspiState& atspiState() {
    static AtspiState state;
    return state;
}

Session& session() { return atspiState().session; }

void beginOperation(ReadHint hint) {
    AtspiState& state = atspiState();
    state.session = Session{};
    state.session.hint = hint;
    state.operationOpen = true;
}

void endOperation() {
    AtspiState& state = atspiState();
    state.session = Session{};
    state.connectFailed = false;
    state.operationOpen = false;
}

bool operationOpen() { return atspiState().operationOpen; }

void forgetFacts(Session& s) { s.memo = Memo{}; }

std::vector<CallResult> fetchWantedWith(Session& s, std::vector<MessageHandle>& extra) {
    std::vector<Want> wants;
    wants.swap(s.memo.wants);
    const bool reachable = accessibilityBus() != nullptr;
    std::vector<MessageHandle> calls;
    std::vector<size_t> sent;
    calls.reserve(wants.size() + extra.size());
    for (size_t i = 0; i < wants.size(); ++i) {
        if (!reachable) {
            storeFailure(s.memo, wants[i], AxError::cannotComplete);
            continue;
        }
        MessageHandle message = newCallFor(wants[i]);
        if (!message) {
            storeFailure(s.memo, wants[i], AxError::invalidElement);
            continue;
        }
        calls.push_back(std::move(message));
        sent.push_back(i);
    }
    const size_t own = calls.size();
    for (MessageHandle& message : extra) calls.push_back(std::move(message));
    std::vector<CallResult> results = sendCalls(s.silent, calls);
    for (size_t k = 0; k < sent.size(); ++k) {
        const Want& want = wants[sent[k]];
        if (results[k].ok) {
            storeReply(s.memo, want, results[k].reply.get());
        } else {
            storeFailure(s.memo, want, attributeError(results[k].failure));
        }
    }
    return std::vector<CallResult>(std::make_move_iterator(results.begin() + static_cast<ptrdiff_t>(own)),
                                   std::make_move_iterator(results.end()));
}

bool fetchWanted(Session& s) {
    if (s.memo.wants.empty()) return false;
    std::vector<MessageHandle> none;
    fetchWantedWith(s, none);
    return true;
}

}  // namespace drovane::platform::linux_desktop
