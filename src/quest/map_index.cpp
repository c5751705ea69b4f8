#include "quest/map_index.hpp"

#include <algorithm>
#include <system_error>

#include "platform/log.hpp"
#include "platform/panic.hpp"

namespace vanto::quest {

QuestMapIndex build_quest_map_index(const QuestMapJob& job, std::stop_token stop) {
    QuestMapIndex index;
    for (const auto& [id, file] : job.levels) {
        if (stop.stop_requested()) return index;
        if (file.empty()) continue;
        auto level = job.read_level ? job.read_level(job, file, stop) : land::load_level_file(job.root, file, job.keys);
        if (!level) continue;
        index.maps.insert_or_assign(id, QuestMapEntry{std::move(level->spawn_points), std::move(level->gates)});
    }
    index_crow_maps(index);
    log::info(kQuestRouteLog, "quest map index: {} maps", index.maps.size());
    return index;
}

// The crow look-up answers from a list made once, not from a walk over every
// spawn of every map at each decision.
void index_crow_maps(QuestMapIndex& index) {
    index.crow_maps.clear();
    for (const auto& [id, entry] : index.maps) {
        std::vector<std::uint32_t> crows;
        crows.reserve(entry.spawns.size());
        for (const land::SpawnPoint& s : entry.spawns) crows.push_back(s.crow_id);
        std::ranges::sort(crows);
        const auto [first, last] = std::ranges::unique(crows);
        crows.erase(first, last);
        for (std::uint32_t crow : crows) index.crow_maps[crow].push_back(id);
    }
    for (auto& [crow, maps] : index.crow_maps)
        std::ranges::sort(maps, [](land::MapId a, land::MapId b) { return a.value < b.value; });
}

QuestMapJob quest_map_job(const std::filesystem::path& root, const data::DataKeys& keys, const land::MapList& maps) {
    QuestMapJob job{root, keys, {}};
    for (const auto& [id, entry] : maps)
        if (entry.in_use) job.levels.emplace_back(id, entry.level_file);
    return job;
}

std::vector<land::MapId> maps_with_crow(const QuestMapIndex& index, std::uint32_t crow_id) {
    const auto it = index.crow_maps.find(crow_id);
    return it == index.crow_maps.end() ? std::vector<land::MapId>{} : it->second;
}

QuestRouteWorker::QuestRouteWorker() : slot_(std::make_shared<Slot>()) {}

QuestRouteWorker::~QuestRouteWorker() {
    stop_.request_stop();
    if (thread_.joinable()) thread_.join();
}

SharedQuestMapIndex QuestRouteWorker::published() const {
    const std::lock_guard hold(slot_->lock);
    return slot_->index;
}

bool QuestRouteWorker::started() const { return started_; }

void QuestRouteWorker::publish(QuestMapIndex index) {
    auto shared = std::make_shared<const QuestMapIndex>(std::move(index));
    const std::lock_guard hold(slot_->lock);
    slot_->index = std::move(shared);
}

bool QuestRouteWorker::may_start(std::chrono::steady_clock::time_point now) {
    if (started_) return false;
    return !failed_at_ || now - *failed_at_ >= kQuestRouteRetry;
}

void QuestRouteWorker::start(QuestMapJob job, std::chrono::steady_clock::time_point now) {
    try {
        // The job moves into the thread; only the slot is shared.
        thread_ = spawn_thread("quest-map-index", [slot = slot_, job = std::move(job), stop = stop_.get_token()] {
            auto index = std::make_shared<const QuestMapIndex>(build_quest_map_index(job, stop));
            if (stop.stop_requested()) return;  // a part of the maps, for a stage that is gone
            const std::lock_guard hold(slot->lock);
            // An index published meanwhile (a fixture's) stays: the worker
            // finishing late must not swap the routes under a walk in progress.
            if (!slot->index) slot->index = std::move(index);
        });
        started_ = true;
    } catch (const std::system_error& e) {
        // The index stays "not ready"; the way is asked for again later.
        failed_at_ = now;
        log::warn(kQuestRouteLog, "quest map index: the worker did not start: {}", e.what());
    }
}

}  // namespace vanto::quest
