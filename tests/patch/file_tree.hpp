#pragma once
// Every file below a release folder with its content, markers left out: two
// installs are the same release when these are equal.
#include <filesystem>
#include <map>
#include <string>

#include "platform/files.hpp"

namespace vanto::patch::fixture {

inline std::map<std::string, std::string> release_tree(const std::filesystem::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
        if (!e.is_regular_file()) continue;
        const std::string rel = std::filesystem::relative(e.path(), folder).generic_string();
        if (rel == ".complete" || rel == ".manifest.json") continue;
        auto b = platform::read_file(e.path());
        out[rel] = std::string(b->begin(), b->end());
    }
    return out;
}

}  // namespace vanto::patch::fixture
