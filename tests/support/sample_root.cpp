#include "support/sample_root.hpp"

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "sample/sample_client.hpp"
#include "support/temp_folders.hpp"

namespace vanto::test {
namespace {

namespace fs = std::filesystem;

// The folder this build of the running program keeps its written sample in:
// beside the program, named after it, its size and its time, so a program
// built again writes a new one; `builds` is what the folders of every build
// of the program begin with. Empty when the program cannot be found.
struct SampleCache {
    fs::path folder;
    std::string builds;
};
SampleCache sample_cache_for_this_program() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    const auto size = fs::file_size(exe, ec);
    if (ec) return {};
    const auto stamp = fs::last_write_time(exe, ec);
    if (ec) return {};
    const auto ticks = static_cast<std::uint64_t>(stamp.time_since_epoch().count());
    SampleCache c;
    c.builds = exe.filename().string() + "-";
    c.folder = exe.parent_path() / "sample-cache" / (c.builds + std::to_string(size) + "-" + std::to_string(ticks));
    return c;
}

// The sample client written into `root`. Writing it (sounds encoded, pictures
// compressed, every file synced) costs over a second of processor time under
// the sanitizers, in every process of the suite: the first process of a
// program's build writes it once beside the program, the others copy that.
// The written folder comes into place whole, by one rename, so a process never
// copies a half-written one; when two write at once, the second rename finds
// the first's folder and its own goes. Any failure of the cache falls back to
// writing into `root` directly.
bool fill_sample_client(const fs::path& root) {
    const SampleCache found = sample_cache_for_this_program();
    const fs::path& cache = found.folder;
    std::error_code ec;
    if (!cache.empty() && !fs::is_directory(cache, ec)) {
        fs::create_directories(cache.parent_path(), ec);
        const fs::path part = cache.parent_path() / (cache.filename().string() + ".part-" + std::to_string(::getpid()));
        fs::remove_all(part, ec);
        if (sample::write_sample_client(part)) {
            fs::rename(part, cache, ec);
            // Those of older builds of this program, and what their writers
            // left half done, are no longer anyone's (a process still copying
            // one falls back to writing its own).
            std::vector<fs::path> old;
            for (const auto& e : fs::directory_iterator(cache.parent_path(), ec))
                if (const std::string n = e.path().filename().string();
                    n.starts_with(found.builds) && !n.starts_with(cache.filename().string()))
                    old.push_back(e.path());
            for (const fs::path& o : old) fs::remove_all(o, ec);
        }
        fs::remove_all(part, ec);
    }
    if (!cache.empty() && fs::is_directory(cache, ec)) {
        fs::copy(cache, root, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
        if (!ec) return true;
        fs::remove_all(root, ec);
    }
    return static_cast<bool>(sample::write_sample_client(root));
}

// Held as a temporary folder of the process (support/temp_folders.hpp) for the
// whole time it may be on disk, so a process ending without destructors
// removes it too; what a failed write left goes at once.
struct SampleRoot {
    std::filesystem::path path;
    explicit SampleRoot(std::string_view name) {
        path = std::filesystem::temp_directory_path() /
               ("vanto-sample-" + std::string(name) + "-" + std::to_string(::getpid()));
        hold_temp_folder(path);
        if (!fill_sample_client(path)) remove();
    }
    ~SampleRoot() { remove(); }
    SampleRoot(const SampleRoot&) = delete;
    SampleRoot& operator=(const SampleRoot&) = delete;

private:
    void remove() {
        if (path.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
        release_temp_folder(path);
        path.clear();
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
