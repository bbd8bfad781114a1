// sway's IPC socket (SWAYSOCK): one connection, kept, over which requests
// go one at a time with a bounded wait for each answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace drovane::platform::linux_desktop {

struct SwayIpc {
    int fd = -1;
    bool refused = false;  // the socket could not be reached; not tried again

    SwayIpc() = default;
    SwayIpc(const SwayIpc&) = delete;
    SwayIpc& operator=(const SwayIpc&) = delete;
    ~SwayIpc();
};

// The request types the tool sends.
inline constexpr uint32_t kSwayRunCommand = 0;
inline constexpr uint32_t kSwayGetTree = 4;

// Sends one request and returns the answer's payload (JSON), or nothing
// when there is no socket, it broke (it is closed, and opened anew on the
// next request) or the answer did not come within two seconds.
std::optional<std::string> swayRequest(SwayIpc& ipc, uint32_t type, std::string_view payload);

// Whether sway's IPC socket is named and answers a connection.
bool swayReachable(SwayIpc& ipc);

}  // namespace drovane::platform::linux_desktop
