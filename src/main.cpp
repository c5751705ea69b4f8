#include "client/entry.hpp"

int main(int argc, char** argv) { return vanto::client::run_client(argc, argv); }
