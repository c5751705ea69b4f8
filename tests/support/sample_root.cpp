#include "support/sample_root.hpp"

#include <unistd.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "sample/sample_client.hpp"

namespace vanto::test {
namespace {

struct SampleRoot {
    std::filesystem::path path;
    explicit SampleRoot(std::string_view name) {
        path = std::filesystem::temp_directory_path() /
               ("vanto-sample-" + std::string(name) + "-" + std::to_string(::getpid()));
        if (!sample::write_sample_client(path)) path.clear();
    }
    ~SampleRoot() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

}  // namespace

const std::filesystem::path& shared_sample_client_root(std::string_view name) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<SampleRoot>, std::less<>> roots;
    std::lock_guard lock(mutex);
    auto it = roots.find(name);
    if (it == roots.end()) it = roots.emplace(std::string(name), std::make_unique<SampleRoot>(name)).first;
    return it->second->path;
}

std::string copy_sample_client(const std::filesystem::path& root) {
    const std::filesystem::path& source = shared_sample_client_root("copy-source");
    if (source.empty()) return "the sample client could not be written";
    std::error_code ec;
    std::filesystem::copy(source, root,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                          ec);
    if (ec) return "copying the sample client into " + root.string() + ": " + ec.message();
    return {};
}

}  // namespace vanto::test
