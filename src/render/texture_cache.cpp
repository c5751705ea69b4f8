#include "render/texture_cache.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/log.hpp"
#include "platform/panic.hpp"

namespace vanto::render {

namespace cache_detail {

constexpr std::string_view kTarget = "VantoClient::render::scene";

// Unbounded multi-producer multi-consumer queue that can be closed.
template <class T>
class Channel {
public:
    bool send(T value) {
        {
            std::lock_guard lock(mutex_);
            if (closed_) return false;
            queue_.push_back(std::move(value));
        }
        ready_.notify_all();
        return true;
    }
    // Waits until at least `count` values wait in the queue; false on timeout or once closed.
    bool wait_for_count(std::size_t count, std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        ready_.wait_for(lock, timeout, [&] { return closed_ || queue_.size() >= count; });
        return queue_.size() >= count;
    }
    // Waits for the next value; nothing once closed and drained.
    std::optional<T> receive() {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return closed_ || !queue_.empty(); });
        return pop_locked();
    }
    std::optional<T> try_receive() {
        std::lock_guard lock(mutex_);
        return pop_locked();
    }
    void close() {
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
        }
        ready_.notify_all();
    }
    bool closed() const {
        std::lock_guard lock(mutex_);
        return closed_;
    }

private:
    std::optional<T> pop_locked() {
        if (queue_.empty()) return std::nullopt;
        T value = std::move(queue_.front());
        queue_.pop_front();
        return value;
    }
    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<T> queue_;
    bool closed_ = false;
};

struct DecodeJob {
    std::string key;
    std::string name;
};

struct DecodeResult {
    std::string key;
    std::optional<DecodedTexture> texture;
    std::uint64_t bytes = 0;  // counted against the budget until collected
};

std::uint64_t decoded_bytes(const std::optional<DecodedTexture>& texture) {
    std::uint64_t n = 0;
    if (texture)
        for (const auto& level : texture->levels) n += level.pixels.size();
    return n;
}

// Decoded bytes held by the workers, shared by all of them.
class DecodeBudget {
public:
    explicit DecodeBudget(std::uint64_t limit) : limit_(limit) {}
    // Waits while the held bytes are at the limit; false once closed.
    bool wait_for_room() {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [&] { return closed_ || held_ < limit_; });
        return !closed_;
    }
    void hold(std::uint64_t bytes) {
        std::lock_guard lock(mutex_);
        held_ += bytes;
    }
    void release(std::uint64_t bytes) {
        {
            std::lock_guard lock(mutex_);
            held_ -= std::min(held_, bytes);
        }
        room_.notify_all();
    }
    void close() {
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
        }
        room_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable room_;
    std::uint64_t limit_;
    std::uint64_t held_ = 0;
    bool closed_ = false;
};

}  // namespace cache_detail

struct TextureCache::Pool {
    explicit Pool(std::uint64_t budget) : budget(budget) {}
    cache_detail::Channel<cache_detail::DecodeJob> jobs;
    cache_detail::Channel<cache_detail::DecodeResult> results;
    cache_detail::DecodeBudget budget;
    std::atomic<unsigned> live_workers{0};
    std::vector<std::thread> threads;
};

unsigned decode_worker_count(unsigned processors) {
    const unsigned p = processors == 0 ? 2 : processors;
    return std::clamp(p - 1, 1u, kMaxDecodeWorkers);
}

TextureCacheOptions default_texture_cache_options() {
    TextureCacheOptions o;
    o.processor_count = std::thread::hardware_concurrency();
    return o;
}

TextureCache::TextureCache(std::shared_ptr<const TextureFiles> files, MtfKeys keys, TextureUploader& uploader,
                           TextureCacheOptions options)
    : files_(std::move(files)), keys_(std::move(keys)), uploader_(uploader), options_(std::move(options)) {
    if (!options_.clock) options_.clock = [] { return std::chrono::steady_clock::now(); };
    if (!options_.start_thread) options_.start_thread = spawn_thread;
    if (!options_.decoder) {
        // Workers share one read-only copy of the files and keys; the cache
        // outlives them (its destructor joins them).
        options_.decoder = [files = files_, keys = &keys_](std::string_view name) {
            return decode_texture(*files, name, *keys);
        };
    }
}

TextureCache::~TextureCache() {
    if (!pool_) return;
    pool_->jobs.close();
    pool_->results.close();
    pool_->budget.close();
    for (auto& t : pool_->threads)
        if (t.joinable()) t.join();
}

unsigned TextureCache::worker_count() const { return pool_ ? pool_->live_workers.load() : 0; }

const TextureSlot* TextureCache::find(std::string_view name) const {
    auto it = slots_.find(name);
    return it == slots_.end() ? nullptr : &it->second;
}

const UploadedTexture* TextureCache::texture_for_draw(std::string_view name) const {
    const TextureSlot* slot = find(name);
    return slot ? slot->texture.get() : nullptr;
}

std::uint8_t TextureCache::alpha_kind(std::string_view name) const {
    const TextureSlot* slot = find(name);
    return slot && !slot->missing() ? slot->alpha_kind : kAlphaOpaque;
}

void TextureCache::insert(const std::string& key, std::optional<DecodedTexture> decoded) {
    TextureSlot slot;
    if (decoded) {
        const std::uint8_t alpha_kind = decoded->alpha_kind;
        slot.texture = uploader_.upload_owned(std::move(*decoded));
        if (slot.texture) slot.alpha_kind = alpha_kind;
    }
    slots_.insert_or_assign(key, std::move(slot));
}

void TextureCache::decode_now(const std::string& key, std::string_view name) {
    insert(key, options_.decoder(name));
}

void TextureCache::request_texture(std::string_view name) {
    if (slots_.contains(name)) return;
    std::string key = lower_ascii(name);
    if (!async_) {
        decode_now(key, name);
        return;
    }
    if (!pool_) start_pool();
    // With no worker running nothing would ever answer: decode here instead,
    // so a loading screen waiting for the name can close.
    if (pool_->live_workers.load() == 0) {
        pending_.erase(key);
        decode_now(key, name);
        return;
    }
    if (pending_.insert(key).second) {
        if (!pool_->jobs.send(cache_detail::DecodeJob{key, std::string(name)})) pending_.erase(key);
    }
    ++pending_this_frame_;
}

void TextureCache::start_pool() {
    pool_ = std::make_unique<Pool>(options_.decode_bytes_in_flight);
    const unsigned count = decode_worker_count(options_.processor_count);
    Pool* pool = pool_.get();
    auto decoder = options_.decoder;
    for (unsigned i = 0; i < count; ++i) {
        try {
            pool->live_workers.fetch_add(1);
            pool->threads.push_back(options_.start_thread(fmt::format("tex-decode-{}", i), [pool, decoder] {
                struct Leave {
                    Pool* pool;
                    ~Leave() { pool->live_workers.fetch_sub(1); }
                } leave{pool};
                while (auto job = pool->jobs.receive()) {
                    if (!pool->budget.wait_for_room()) return;
                    cache_detail::DecodeResult result{std::move(job->key), decoder(job->name), 0};
                    result.bytes = cache_detail::decoded_bytes(result.texture);
                    // Held before it is posted, so the next decode already sees it.
                    pool->budget.hold(result.bytes);
                    if (!pool->results.send(std::move(result))) return;
                }
            }));
        } catch (const std::system_error& e) {
            pool->live_workers.fetch_sub(1);
            log::warn(cache_detail::kTarget, "texture decode thread: {}", e.what());
        }
    }
}

bool TextureCache::wait_for_decoded(std::size_t count, std::chrono::milliseconds timeout) {
    return pool_ && pool_->results.wait_for_count(count, timeout);
}

void TextureCache::collect_decoded_textures() {
    pending_this_frame_ = 0;
    if (!pool_) return;
    const auto t0 = options_.clock();
    const auto budget = options_.low_end ? kLowEndUploadBudget : kUploadBudget;
    while (auto result = pool_->results.try_receive()) {
        pending_.erase(result->key);
        insert(result->key, std::move(result->texture));
        pool_->budget.release(result->bytes);
        auto elapsed = options_.clock() - t0;
        if (elapsed < decltype(elapsed)::zero()) elapsed = decltype(elapsed)::zero();
        if (elapsed > budget) break;
    }
}

}  // namespace vanto::render
