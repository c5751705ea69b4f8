#pragma once
// Scene textures by name, decoded once for the life of the renderer: either at
// once on the calling thread or by a small pool of decode workers whose
// results are uploaded at the start of each frame within a time budget. The
// GPU upload is behind `TextureUploader`, so the cache itself touches no GPU.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "render/mtf.hpp"
#include "render/texture_files.hpp"
#include "render/texture_load.hpp"

namespace vanto::render {

// An uploaded texture as the GPU layer keeps it (it derives from this).
class UploadedTexture {
public:
    virtual ~UploadedTexture() = default;
};

class TextureUploader {
public:
    virtual ~TextureUploader() = default;
    // Uploads all levels; a null result leaves the name missing.
    virtual std::shared_ptr<const UploadedTexture> upload(const DecodedTexture& texture) = 0;
    // The same for a texture the cache no longer needs: an uploader may take
    // its pixels instead of copying them.
    virtual std::shared_ptr<const UploadedTexture> upload_owned(DecodedTexture&& texture) { return upload(texture); }
};

// A finished name: loaded (texture set) or missing (texture null).
struct TextureSlot {
    std::shared_ptr<const UploadedTexture> texture;
    std::uint8_t alpha_kind = kAlphaOpaque;
    bool missing() const { return texture == nullptr; }
};

inline constexpr unsigned kMaxDecodeWorkers = 3;
// Decoded bytes the workers may hold between them (decoded, not yet taken by
// a frame) before another decode starts: a slow frame or many large textures
// at once cannot pile up decoded images without bound. The peak stays below
// this plus one image per worker.
inline constexpr std::uint64_t kDecodeBytesInFlight = 256ull << 20;
inline constexpr std::chrono::microseconds kUploadBudget{5000};
inline constexpr std::chrono::microseconds kLowEndUploadBudget{3000};

// Workers for a reported processor count: one per processor beyond the first,
// at least one, at most three; a report of 0 counts as 2.
unsigned decode_worker_count(unsigned processors);

struct TextureCacheOptions {
    unsigned processor_count = 0;  // as the operating system reports it
    bool low_end = false;          // the 3 ms upload budget
    std::function<std::chrono::steady_clock::time_point()> clock;  // default: steady_clock
    // Decodes one name; default `decode_texture` over the cache's files and keys.
    std::function<std::optional<DecodedTexture>(std::string_view name)> decoder;
    // The shared budget of decoded bytes held by the workers.
    std::uint64_t decode_bytes_in_flight = kDecodeBytesInFlight;
    // Starts one named worker thread; default `spawn_thread`. May throw std::system_error.
    std::function<std::thread(std::string name, std::function<void()> body)> start_thread;
};

// The options of the running machine: its processor count, the steady clock.
TextureCacheOptions default_texture_cache_options();

class TextureCache {
public:
    TextureCache(std::shared_ptr<const TextureFiles> files, MtfKeys keys, TextureUploader& uploader,
                 TextureCacheOptions options);
    // Closes the job channel and waits for the workers (each finishes the decode it is in).
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Makes sure the name has, or will get, a slot. Never fails.
    void request_texture(std::string_view name);
    // Takes finished decodes and uploads them within the frame's budget; run
    // first in every frame.
    void collect_decoded_textures();
    // Waits until at least `count` decodes are finished and not yet collected,
    // or the timeout passes; false on timeout. For a loading screen that must
    // show its textures, and for tests.
    bool wait_for_decoded(std::size_t count, std::chrono::milliseconds timeout);
    // On only during a frame's own requests when the scene decodes in the background.
    void set_async_decoding(bool on) { async_ = on; }
    void set_low_end(bool low_end) { options_.low_end = low_end; }

    // The slot of a name (any letter case), or null when it has none yet.
    const TextureSlot* find(std::string_view name) const;
    // What a draw binds: the loaded texture, or null for the white texture.
    const UploadedTexture* texture_for_draw(std::string_view name) const;
    std::uint8_t alpha_kind(std::string_view name) const;

    std::uint64_t requests_pending_this_frame() const { return pending_this_frame_; }
    bool pool_started() const { return pool_ != nullptr; }
    unsigned worker_count() const;
    std::size_t slot_count() const { return slots_.size(); }

private:
    struct Pool;
    void decode_now(const std::string& key, std::string_view name);
    void insert(const std::string& key, std::optional<DecodedTexture> decoded);
    void start_pool();

    std::shared_ptr<const TextureFiles> files_;
    MtfKeys keys_;
    TextureUploader& uploader_;
    TextureCacheOptions options_;
    std::unordered_map<std::string, TextureSlot, LowerAsciiHash, LowerAsciiEqual> slots_;
    std::unordered_set<std::string, LowerAsciiHash, LowerAsciiEqual> pending_;
    std::unique_ptr<Pool> pool_;
    bool async_ = false;
    std::uint64_t pending_this_frame_ = 0;
};

}  // namespace vanto::render
