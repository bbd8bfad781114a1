// Speaking sway's IPC: "i3-ipc", the payload's length and the message type
// (native byte order), then the payload; answers come framed the same way.
#include "platform/linux/wayland/sway/ipc.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace drovane::platform::linux_desktop {

namespace {

constexpr std::string_view kMagic = "i3-ipc";
constexpr size_t kHeaderSize = kMagic.size() + 2 * sizeof(uint32_t);
constexpr auto kPatience = std::chrono::milliseconds(2000);
// A whole tree of a busy desktop is far below this; more is not sway.
constexpr uint32_t kMaxPayload = 64u << 20;

int connectTo(const char* path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::strlen(path) >= sizeof address.sun_path) return -1;
    std::strcpy(address.sun_path, path);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool open(SwayIpc& ipc) {
    if (ipc.fd >= 0) return true;
    if (ipc.refused) return false;
    const char* path = std::getenv("SWAYSOCK");
    ipc.fd = path && *path ? connectTo(path) : -1;
    ipc.refused = ipc.fd < 0;
    return ipc.fd >= 0;
}

void drop(SwayIpc& ipc) {
    if (ipc.fd >= 0) close(ipc.fd);
    ipc.fd = -1;
}

bool sendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool receiveAll(int fd, char* data, size_t size, std::chrono::steady_clock::time_point deadline) {
    while (size > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t n = recv(fd, data, size, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

std::array<char, kHeaderSize> headerOf(uint32_t size, uint32_t type) {
    std::array<char, kHeaderSize> header{};
    std::memcpy(header.data(), kMagic.data(), kMagic.size());
    std::memcpy(header.data() + kMagic.size(), &size, sizeof size);
    std::memcpy(header.data() + kMagic.size() + sizeof size, &type, sizeof type);
    return header;
}

std::optional<std::string> exchange(int fd, uint32_t type, std::string_view payload) {
    const auto header = headerOf(static_cast<uint32_t>(payload.size()), type);
    if (!sendAll(fd, header.data(), header.size()) || !sendAll(fd, payload.data(), payload.size()))
        return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    // Events are never subscribed to on this connection, so the next answer
    // is the one to this request.
    std::array<char, kHeaderSize> answer{};
    if (!receiveAll(fd, answer.data(), answer.size(), deadline)) return std::nullopt;
    if (std::memcmp(answer.data(), kMagic.data(), kMagic.size()) != 0) return std::nullopt;
    uint32_t size = 0;
    uint32_t answered = 0;
    std::memcpy(&size, answer.data() + kMagic.size(), sizeof size);
    std::memcpy(&answered, answer.data() + kMagic.size() + sizeof size, sizeof answered);
    if (answered != type || size > kMaxPayload) return std::nullopt;
    std::string body(size, '\0');
    if (!receiveAll(fd, body.data(), body.size(), deadline)) return std::nullopt;
    return body;
}

}  // namespace

SwayIpc::~SwayIpc() { drop(*this); }

std::optional<std::string> swayRequest(SwayIpc& ipc, uint32_t type, std::string_view payload) {
    if (!open(ipc)) return std::nullopt;
    std::optional<std::string> answer = exchange(ipc.fd, type, payload);
    // A broken or out-of-step connection is not used again.
    if (!answer) drop(ipc);
    return answer;
}

bool swayReachable(SwayIpc& ipc) { return open(ipc); }

}  // namespace drovane::platform::linux_desktop
