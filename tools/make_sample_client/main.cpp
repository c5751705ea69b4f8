// make_sample_client <folder>: writes the sample client root into the folder.
#include <iostream>

#include "sample/sample_client.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_sample_client <folder>\n";
        return 2;
    }
    auto written = vanto::sample::write_sample_client(argv[1]);
    if (!written) {
        std::cerr << "make_sample_client: " << written.error().full() << "\n";
        return 1;
    }
    std::cout << "sample client written to " << argv[1] << "\n";
    return 0;
}
