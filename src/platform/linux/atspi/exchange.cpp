// One wave of calls: sent all at once, each answered or timed out.
#include "platform/linux/atspi/exchange.h"

#include <time.h>

namespace drovane::platform::linux_desktop {

namespace {

// A wave's own bound on waiting, past the calls' limits: should sd-bus ever
// fail to report a timed-out call, the wave still ends.
constexpr uint64_t kGraceMicroseconds = 500'000;

uint64_t nowMicroseconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1'000'000 + static_cast<uint64_t>(ts.tv_nsec) / 1000;
}

struct Wave;

struct Pending {
    Wave* wave = nullptr;
    size_t index = 0;
};

struct Wave {
    std::vector<CallResult>& results;
    std::vector<MessageHandle>& calls;
    SilentPeers& silent;
    std::vector<bool> finished;
    size_t outstanding = 0;
    size_t done = 0;
};

const char* destinationOf(sd_bus_message* call) {
    const char* destination = sd_bus_message_get_destination(call);
    return destination ? destination : "";
}

void finish(Wave& wave, size_t index, CallResult result) {
    if (wave.finished[index]) return;
    wave.finished[index] = true;
    if (!result.ok && peerLost(result.failure))
        wave.silent.insert(destinationOf(wave.calls[index].get()));
    wave.results[index] = std::move(result);
    ++wave.done;
}

int onReply(sd_bus_message* reply, void* userdata, sd_bus_error*) {
    auto* pending = static_cast<Pending*>(userdata);
    Wave& wave = *pending->wave;
    CallResult result;
    const sd_bus_error* error = sd_bus_message_get_error(reply);
    if (error) {
        result.failure = failureOfError(error->name ? error->name : "");
    } else {
        result.ok = true;
        result.reply.reset(sd_bus_message_ref(reply));
    }
    --wave.outstanding;
    finish(wave, pending->index, std::move(result));
    return 0;
}

}  // namespace

std::vector<CallResult> exchange(sd_bus* bus, std::vector<MessageHandle>& calls,
                                 SilentPeers& silent, WaveReport& report) {
    const size_t total = calls.size();
    std::vector<CallResult> results(total);
    if (total == 0) return results;
    Wave wave{results, calls, silent, std::vector<bool>(total, false)};
    std::vector<Pending> pendings(total);
    std::vector<SlotHandle> slots(total);
    size_t next = 0;
    uint64_t lastSend = nowMicroseconds();

    const auto sendMore = [&] {
        while (next < total && wave.outstanding < kMaxInFlight) {
            const size_t i = next++;
            if (report.broken || silent.contains(destinationOf(calls[i].get()))) {
                finish(wave, i, CallResult{{}, false, CallFailure::unanswered});
                continue;
            }
            pendings[i] = Pending{&wave, i};
            sd_bus_slot* slot = nullptr;
            const int r = sd_bus_call_async(bus, &slot, calls[i].get(), onReply, &pendings[i],
                                            kCallTimeoutMicroseconds);
            if (r < 0) {
                finish(wave, i, CallResult{{}, false, CallFailure::other});
                continue;
            }
            slots[i].reset(slot);
            ++wave.outstanding;
            ++report.sent;
            lastSend = nowMicroseconds();
        }
    };

    sendMore();
    while (wave.done < total) {
        const int r = sd_bus_process(bus, nullptr);
        if (r < 0) {
            report.broken = true;
            break;
        }
        sendMore();
        // A timed-out call's callback leaves sd_bus_process() answering 0;
        // waiting then would block for good, so completion is checked first.
        if (wave.done == total) break;
        if (r > 0) continue;
        if (nowMicroseconds() > lastSend + kCallTimeoutMicroseconds + kGraceMicroseconds) break;
        if (sd_bus_wait(bus, kCallTimeoutMicroseconds / 4) < 0) {
            report.broken = true;
            break;
        }
    }
    // Calls left unanswered are cancelled with their slots and fail as
    // unanswered, their peers remembered as silent.
    slots.clear();
    for (size_t i = 0; i < total; ++i) {
        if (!wave.finished[i]) finish(wave, i, CallResult{{}, false, CallFailure::unanswered});
    }
    return results;
}

}  // namespace drovane::platform::linux_desktop
