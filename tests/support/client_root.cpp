#include "support/client_root.hpp"

#include <fstream>
#include <stdexcept>
#include <string>

namespace vanto::test {
namespace fs = std::filesystem;

fs::path ClientRoot::write(std::string_view relative, std::span<const std::uint8_t> bytes) {
    fs::path p = path() / fs::path(relative);
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + p.string());
    return p;
}

fs::path ClientRoot::write(std::string_view relative, std::string_view text) {
    return write(relative, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

fs::path ClientRoot::make_folder(std::string_view relative) {
    fs::path p = path() / fs::path(relative);
    fs::create_directories(p);
    return p;
}

fs::path ClientRoot::link(std::string_view relative, const fs::path& target) {
    fs::path p = path() / fs::path(relative);
    fs::create_directories(p.parent_path());
    fs::create_symlink(target, p);
    return p;
}

}  // namespace vanto::test
