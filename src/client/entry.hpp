#pragma once

namespace vanto::client {

// The program: parses the command line, sets up logging and the panic hook,
// then takes one of the start-up roads. Returns the process exit status.
int run_client(int argc, char** argv);

}  // namespace vanto::client
