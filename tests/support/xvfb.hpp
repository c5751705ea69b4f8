#pragma once
// A private X server for the tests that drive real windows. The server picks a
// free display itself (-displayfd) and says which once it accepts connections,
// so two suites running at once never guess the same number, and nothing waits
// on a socket file that can exist before the server is ready.
#include <sys/types.h>

#include <chrono>
#include <expected>
#include <string>

namespace vanto::test {

// How long a server may take to come up on a loaded machine.
inline constexpr std::chrono::seconds kXvfbStartLimit{30};

struct XvfbServer {
    pid_t pid = -1;
    std::string display;  // ":N"

    XvfbServer() = default;
    XvfbServer(XvfbServer&& other) noexcept;
    XvfbServer& operator=(XvfbServer&& other) noexcept;
    ~XvfbServer();  // ends the server
};

// Starts `xvfb` (its path) with a screen of `screen` ("WxHxD"); the error says
// why it did not come up within kXvfbStartLimit.
std::expected<XvfbServer, std::string> start_xvfb(const std::string& xvfb, const std::string& screen);

}  // namespace vanto::test
