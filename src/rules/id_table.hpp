#pragma once
// The container of the id-keyed rule tables: records in file order (walking
// the table is deterministic) plus an id -> position index. A later record
// with an id already present replaces the earlier one in place.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vanto::rules {

template <class Record, class Id = std::uint32_t>
class IdTable {
public:
    // Adds or replaces; returns the stored record.
    Record& insert(Id id, Record record) {
        auto [it, added] = index_.try_emplace(id, records_.size());
        if (added) {
            ids_.push_back(id);
            records_.push_back(std::move(record));
            return records_.back();
        }
        records_[it->second] = std::move(record);
        return records_[it->second];
    }

    // Room for n records without moving them again.
    void reserve(std::size_t n) {
        records_.reserve(n);
        ids_.reserve(n);
        index_.reserve(n);
    }

    // The record of `id`, or null; an empty table finds nothing.
    const Record* find(Id id) const {
        auto it = index_.find(id);
        return it == index_.end() ? nullptr : &records_[it->second];
    }
    bool contains(Id id) const { return index_.contains(id); }

    std::size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }
    // Records and their ids in file order.
    const std::vector<Record>& records() const { return records_; }
    const std::vector<Id>& ids() const { return ids_; }
    auto begin() const { return records_.begin(); }
    auto end() const { return records_.end(); }

private:
    std::vector<Record> records_;
    std::vector<Id> ids_;
    std::unordered_map<Id, std::size_t> index_;
};

}  // namespace vanto::rules
