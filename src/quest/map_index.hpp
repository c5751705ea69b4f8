#pragma once
// The quest map index: for every in-use map of the map list, where which crow
// spawns and which gate leads where, as the maps' level files say. Reading
// every level file takes too long for a frame, so one worker thread per game
// stage reads them all once, at the first need, and publishes the finished
// index; until then every question about other maps is "not ready". The
// index is read-only once published: route searches and crow look-ups read it
// on the main thread without a lock.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/keys.hpp"
#include "land/level.hpp"
#include "land/maps_list.hpp"

namespace vanto::quest {

inline constexpr std::string_view kQuestRouteLog = "VantoClient::quest::route";
// A worker that could not start is tried again at most this often.
inline constexpr std::chrono::seconds kQuestRouteRetry{10};

struct QuestMapEntry {
    std::vector<land::SpawnPoint> spawns;  // in the level file's order
    std::vector<land::LandGate> gates;
};

struct QuestMapIndex {
    std::unordered_map<land::MapId, QuestMapEntry, land::MapIdHash> maps;
    // Crow id to the ascending ids of the maps it spawns on, each once.
    std::unordered_map<std::uint32_t, std::vector<land::MapId>> crow_maps;
};
using SharedQuestMapIndex = std::shared_ptr<const QuestMapIndex>;

// What the worker reads: a copy of the client root and the data keys, and
// (map id, level file name) for each in-use map in the map list's order.
struct QuestMapJob {
    std::filesystem::path root{};
    data::DataKeys keys{};
    std::vector<std::pair<land::MapId, std::string>> levels{};
    // Reads one level file (it may give up early once a stop is asked for);
    // empty: land::load_level_file under `root`.
    std::function<Result<land::LevelData>(const QuestMapJob& job, std::string_view file, std::stop_token stop)>
        read_level{};
};

// The worker's body: every level that reads is kept (spawns and gates only;
// a later entry of one map id replaces the earlier), a level that is missing
// or fails is left out without a message. A stop asked for ends the reading
// between two files; the index is then incomplete and not to be published.
QuestMapIndex build_quest_map_index(const QuestMapJob& job, std::stop_token stop = {});

// Fills the index's crow look-up from its maps' spawn lists.
void index_crow_maps(QuestMapIndex& index);

// The job for the map list's in-use entries.
QuestMapJob quest_map_job(const std::filesystem::path& root, const data::DataKeys& keys, const land::MapList& maps);

// The ids of the maps the crow spawns on, ascending, each once.
std::vector<land::MapId> maps_with_crow(const QuestMapIndex& index, std::uint32_t crow_id);

// One game stage's index and its worker.
class QuestRouteWorker {
public:
    QuestRouteWorker();
    // Stops a worker still reading after the file it is in, and waits for it:
    // leaving the stage does not wait for every level file.
    ~QuestRouteWorker();
    QuestRouteWorker(const QuestRouteWorker&) = delete;
    QuestRouteWorker& operator=(const QuestRouteWorker&) = delete;

    // The published index; otherwise starts the worker once (a start that
    // failed is tried again after kQuestRouteRetry) and answers none. `job`
    // is made only when the worker starts.
    template <class MakeJob>
    SharedQuestMapIndex index(std::chrono::steady_clock::time_point now, MakeJob&& make_job) {
        if (SharedQuestMapIndex published = this->published()) return published;
        if (!may_start(now)) return nullptr;
        start(make_job(), now);
        return nullptr;
    }
    // The published index, without starting anything.
    SharedQuestMapIndex published() const;
    bool started() const;

    // The index as published (tests and the stage's own fixtures); a worker
    // still running keeps it rather than replacing it.
    void publish(QuestMapIndex index);

private:
    struct Slot {
        mutable std::mutex lock;
        SharedQuestMapIndex index;
    };
    bool may_start(std::chrono::steady_clock::time_point now);
    void start(QuestMapJob job, std::chrono::steady_clock::time_point now);

    std::shared_ptr<Slot> slot_;
    bool started_ = false;  // the main thread's own
    std::optional<std::chrono::steady_clock::time_point> failed_at_;
    std::stop_source stop_;
    std::thread thread_;
};

}  // namespace vanto::quest
