#include "audio/named_sound.hpp"

#include <algorithm>
#include <cmath>

namespace vanto::audio {

std::uint64_t fnv_fold_u64(std::uint64_t state, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
        state ^= (v >> (8 * i)) & 0xFF;
        state *= 0x100000001b3ull;
    }
    return state;
}

int saturating_pan(float v, int most) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<float>(most)) return most;
    if (v <= -static_cast<float>(most)) return -most;
    return static_cast<int>(v);
}

std::uint64_t hash_name(std::string_view name) {
    std::uint64_t h = 0;
    for (unsigned char b : name) h = h * 131 + b;
    std::uint64_t f = 0xcbf29ce484222325ull;
    const auto feed = [&f](std::uint64_t v) { f = fnv_fold_u64(f, v); };
    feed(static_cast<std::uint64_t>(name.size()));
    feed(h);
    return f | 1;
}

void NamedSoundTable::register_named_sound(std::string_view key, std::string_view file) {
    if (file.empty() || file == "null") return;
    std::lock_guard lock(mutex_);
    // The first registration of a key stands: a second game entry leaves the table as it was.
    files_.try_emplace(std::string(key), std::string(file));
}

std::string NamedSoundTable::find(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto it = files_.find(std::string(key));
    return it == files_.end() ? std::string() : it->second;
}

void NamedSoundTable::clear() {
    std::lock_guard lock(mutex_);
    files_.clear();
}

NamedSoundTable& named_sound_table() {
    static NamedSoundTable table;
    return table;
}

void play_named_sound(const NamedSoundTable& table, SoundOutput& out, std::string_view key) {
    const std::string file = table.find(key);
    if (file.empty()) return;
    const bool weather = key == "rain" || key == "thunder";
    out.play_sound(hash_name(key), file, weather ? kSoundCategoryWeather : kSoundCategoryEffect, key == "rain", 1.0f,
                   0.0f);
}

namespace named_sound_detail {

struct SilentOutput final : SoundOutput {
    void play_sound(std::uint64_t, std::string_view, std::uint8_t, bool, float, float) override {}
};

struct OutputSlot {
    std::mutex mutex;
    std::shared_ptr<SoundOutput> output = std::make_shared<SilentOutput>();
    bool silent = true;
};

OutputSlot& output_slot() {
    static OutputSlot slot;
    return slot;
}

}  // namespace named_sound_detail

std::shared_ptr<SoundOutput> sound_output() {
    auto& slot = named_sound_detail::output_slot();
    std::lock_guard lock(slot.mutex);
    return slot.output;
}

void set_sound_output(std::shared_ptr<SoundOutput> output) {
    auto& slot = named_sound_detail::output_slot();
    std::lock_guard lock(slot.mutex);
    slot.silent = !output;
    slot.output = output ? std::move(output) : std::make_shared<named_sound_detail::SilentOutput>();
}

bool set_sound_output_unless_set(std::shared_ptr<SoundOutput> output) {
    auto& slot = named_sound_detail::output_slot();
    std::lock_guard lock(slot.mutex);
    if (!slot.silent || !output) return false;
    slot.silent = false;
    slot.output = std::move(output);
    return true;
}

void SoundListenerRecord::place(const SoundListener& listener) {
    std::lock_guard lock(mutex_);
    locks_.fetch_add(1, std::memory_order_relaxed);
    listener_ = listener;
}

void SoundListenerRecord::clear() {
    std::lock_guard lock(mutex_);
    locks_.fetch_add(1, std::memory_order_relaxed);
    listener_.reset();
}

std::optional<SoundListener> SoundListenerRecord::get() const {
    std::lock_guard lock(mutex_);
    locks_.fetch_add(1, std::memory_order_relaxed);
    return listener_;
}

SoundListenerRecord::Reading SoundListenerRecord::read() const {
    std::lock_guard lock(mutex_);
    locks_.fetch_add(1, std::memory_order_relaxed);
    return {listener_, levels_};
}

void SoundListenerRecord::set_levels(const SoundLevels& levels) {
    std::lock_guard lock(mutex_);
    locks_.fetch_add(1, std::memory_order_relaxed);
    levels_ = levels;
}

SoundListenerRecord& shared_sound_listener() {
    static SoundListenerRecord record;
    return record;
}

void clear_listener() { shared_sound_listener().clear(); }

namespace named_sound_detail {
std::mutex& music_lock() {
    static std::mutex m;
    return m;
}
std::string& music_name() {
    static std::string name;
    return name;
}
}  // namespace named_sound_detail

std::string current_bgm_name() {
    std::lock_guard lock(named_sound_detail::music_lock());
    return named_sound_detail::music_name();
}

void note_bgm_name(std::string_view name) {
    std::lock_guard lock(named_sound_detail::music_lock());
    named_sound_detail::music_name() = std::string(name);
}

bool note_bgm_name_unless_playing(std::string_view name, const std::function<bool()>& playing) {
    std::lock_guard lock(named_sound_detail::music_lock());
    std::string& noted = named_sound_detail::music_name();
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    const bool same = noted.size() == name.size() &&
                      std::equal(noted.begin(), noted.end(), name.begin(),
                                 [&](char a, char b) { return lower(a) == lower(b); });
    if (same && playing()) return true;
    noted = std::string(name);
    return false;
}

void stop_bgm() {
    note_bgm_name({});
    sound_output()->stop_music();
}

void play_bgm(std::string_view name) {
    auto out = sound_output();
    if (!out->keeps_music_name()) note_bgm_name(name);
    out->play_music(name);
}

}  // namespace vanto::audio
