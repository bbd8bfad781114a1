// Listing the registry's applications and asking the bus daemon for the
// process of each, all at once.
#include "platform/linux/atspi/applications.h"

#include "platform/linux/atspi/call.h"
#include "platform/linux/atspi/names.h"

namespace drovane::platform::linux_desktop {

namespace {

void listApplications(Session& s) {
    Applications& apps = s.applications;
    if (apps.listed) return;
    apps.listed = true;
    std::vector<MessageHandle> first;
    first.push_back(newMethodCall(ObjectRef{atspi_name::kRegistry, atspi_name::kRootPath},
                                  atspi_name::kAccessible, "GetChildren"));
    if (!first.back()) return;
    std::vector<CallResult> listed = sendCalls(s.silent, first);
    if (!listed[0].ok) return;
    std::optional<std::vector<ObjectRef>> applications = readObjectRefs(listed[0].reply.get());
    if (!applications) return;
    apps.registryAnswered = true;

    // The bus daemon knows each connection's process: asking it, all at
    // once, leaves a hung application out of the lookup.
    const ObjectRef daemon{atspi_name::kBusDaemon, atspi_name::kBusDaemonPath};
    std::vector<std::string> names;
    std::vector<MessageHandle> calls;
    for (const ObjectRef& application : *applications) {
        MessageHandle message = withArguments(
            newMethodCall(daemon, atspi_name::kBusDaemon, "GetConnectionUnixProcessID"), "s",
            application.bus.c_str());
        if (!message) continue;
        names.push_back(application.bus);
        calls.push_back(std::move(message));
    }
    std::vector<CallResult> pids = sendCalls(s.silent, calls);
    for (size_t i = 0; i < pids.size(); ++i) {
        if (!pids[i].ok) continue;
        std::optional<uint32_t> pid = readUint(pids[i].reply.get());
        if (!pid) continue;
        const auto process = static_cast<int32_t>(*pid);
        apps.busOfPid.try_emplace(process, names[i]);
        apps.pidOfBus.try_emplace(names[i], process);
    }
}

}  // namespace

const Applications& applicationsOf(Session& s) {
    listApplications(s);
    return s.applications;
}

std::string busOfProcess(Session& s, int32_t pid) {
    const Applications& apps = applicationsOf(s);
    const auto found = apps.busOfPid.find(pid);
    return found == apps.busOfPid.end() ? std::string() : found->second;
}

std::optional<int32_t> processOfBus(Session& s, const std::string& bus) {
    const Applications& apps = applicationsOf(s);
    const auto found = apps.pidOfBus.find(bus);
    if (found == apps.pidOfBus.end()) return std::nullopt;
    return found->second;
}

}  // namespace drovane::platform::linux_desktop
