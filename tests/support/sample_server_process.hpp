#pragma once
// The sample server program (tools/sample_server), started as run.sh starts
// it, on a free port of the loopback interface; stopped with the object.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace vanto::test {

struct ServerProcess {
    pid_t pid = -1;
    std::uint16_t port = 0;
    // What the server printed after its port line, kept to explain a failure.
    std::mutex printed_lock;
    std::string printed;
    std::thread drain;
    ~ServerProcess();
    std::string printed_tail(std::size_t lines);
};

// Beside the test program in the build folder.
std::filesystem::path sample_server_path();

// Starts it and reads its port (fails the test when it does not print one).
void start_sample_server(ServerProcess& server);

}  // namespace vanto::test
