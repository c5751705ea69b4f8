#include <gtest/gtest.h>

#include <fmt/core.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/log.hpp"
#include "render/texture_cache.hpp"
#include "render/texture_fixtures.hpp"

namespace vanto::render {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct FakeTexture : UploadedTexture {
    std::uint32_t width = 0;
    int id = 0;
};

struct FakeUploader : TextureUploader {
    int uploads = 0;
    std::function<void()> on_upload;
    std::shared_ptr<const UploadedTexture> upload(const DecodedTexture& t) override {
        ++uploads;
        if (on_upload) on_upload();
        auto out = std::make_shared<FakeTexture>();
        out->width = t.levels.empty() ? 0 : t.levels[0].width;
        out->id = uploads;
        return out;
    }
};

// A decoder under the test's control: records the names asked, can be held
// at a gate, and answers names beginning with "missing" with nothing.
struct ScriptedDecoder {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> names;
    bool gate_open = true;
    int finished = 0;
    std::uint8_t alpha_kind = kAlphaTested;

    std::optional<DecodedTexture> operator()(std::string_view name) {
        std::unique_lock lock(mutex);
        names.emplace_back(name);
        changed.notify_all();
        changed.wait(lock, [&] { return gate_open; });
        ++finished;
        changed.notify_all();
        if (name.starts_with("missing")) return std::nullopt;
        DecodedTexture t;
        t.levels.push_back(MipLevel{std::uint32_t(name.size()), 1, std::vector<std::uint8_t>(name.size() * 4, 0)});
        t.alpha_kind = alpha_kind;
        return t;
    }
    void set_gate(bool open) {
        std::lock_guard lock(mutex);
        gate_open = open;
        changed.notify_all();
    }
    void wait_finished(int n) {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, 30s, [&] { return finished >= n; })) << "decodes did not finish";
    }
    void wait_started(std::size_t n) {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, 30s, [&] { return names.size() >= n; })) << "decodes did not start";
    }
    std::vector<std::string> asked() {
        std::lock_guard lock(mutex);
        return names;
    }
};

struct Rig {
    std::shared_ptr<test::MemoryTextureFiles> files = std::make_shared<test::MemoryTextureFiles>();
    FakeUploader uploader;
    ScriptedDecoder decoder;
    Clock::time_point now{};
    std::unique_ptr<TextureCache> cache;

    explicit Rig(unsigned processors = 4, bool low_end = false) {
        TextureCacheOptions o;
        o.processor_count = processors;
        o.low_end = low_end;
        o.clock = [this] { return now; };
        o.decoder = [this](std::string_view name) { return decoder(name); };
        cache = std::make_unique<TextureCache>(files, test::test_mtf_keys(), uploader, std::move(o));
    }
    // Collects until `name` has a slot (workers finish in their own time).
    void collect_until(std::string_view name) {
        for (int i = 0; i < 100000 && !cache->find(name); ++i) {
            cache->collect_decoded_textures();
            if (!cache->find(name)) std::this_thread::yield();
        }
        ASSERT_TRUE(cache->find(name)) << name;
    }
};

TEST(TextureCache, WorkerCountFollowsTheProcessorCount) {
    const std::pair<unsigned, unsigned> cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 2}, {4, 3}, {16, 3}};
    for (auto [processors, workers] : cases) {
        EXPECT_EQ(decode_worker_count(processors), workers) << processors;
        Rig rig(processors);
        rig.cache->set_async_decoding(true);
        rig.cache->request_texture("a.dds");
        EXPECT_EQ(rig.cache->worker_count(), workers) << processors;
    }
}

TEST(TextureCache, SynchronousRequestsShareOneSlotPerLowerCasedName) {
    Rig rig;
    rig.cache->request_texture("Grass.DDS");
    rig.cache->request_texture("grass.dds");
    rig.cache->request_texture("GRASS.dds");
    EXPECT_EQ(rig.decoder.asked(), (std::vector<std::string>{"Grass.DDS"}));
    EXPECT_EQ(rig.uploader.uploads, 1);
    EXPECT_EQ(rig.cache->slot_count(), 1u);
    ASSERT_NE(rig.cache->texture_for_draw("gRaSs.DdS"), nullptr);
    EXPECT_EQ(rig.cache->alpha_kind("grass.dds"), kAlphaTested);
    EXPECT_FALSE(rig.cache->pool_started());
}

TEST(TextureCache, AsynchronousRequestsCarryTheFirstSpelling) {
    Rig rig;
    rig.cache->set_async_decoding(true);
    rig.cache->request_texture("Grass.DDS");
    rig.cache->request_texture("grass.dds");
    rig.cache->set_async_decoding(false);
    rig.collect_until("grass.dds");
    EXPECT_EQ(rig.decoder.asked(), (std::vector<std::string>{"Grass.DDS"}));
    EXPECT_EQ(rig.uploader.uploads, 1);
}

TEST(TextureCache, MissingTexturesAreDecodedOnceAndLogOnce) {
    // The real decoder over an empty folder.
    auto files = std::make_shared<test::MemoryTextureFiles>();
    FakeUploader uploader;
    TextureCacheOptions o;
    o.processor_count = 2;
    TextureCache cache(files, test::test_mtf_keys(), uploader, o);
    log::Capture cap(log::Level::debug);
    for (int frame = 0; frame < 3; ++frame) {
        cache.collect_decoded_textures();
        cache.request_texture("Nowhere.dds");
        cache.request_texture("nowhere.DDS");
    }
    int lines = 0;
    for (const auto& line : cap.lines()) lines += line.find("3d texture not found: Nowhere.dds") != std::string::npos;
    EXPECT_EQ(lines, 1);
    ASSERT_NE(cache.find("nowhere.dds"), nullptr);
    EXPECT_TRUE(cache.find("nowhere.dds")->missing());
    EXPECT_EQ(cache.texture_for_draw("nowhere.dds"), nullptr);
    EXPECT_EQ(cache.alpha_kind("nowhere.dds"), kAlphaOpaque);
    EXPECT_EQ(uploader.uploads, 0);
    EXPECT_EQ(files->finds.size(), 1u);
}

TEST(TextureCache, WorkersDecodeWithTheRealLoader) {
    auto files = std::make_shared<test::MemoryTextureFiles>();
    files->add("leaf.dds", test::make_dds({.width = 8, .height = 4, .fourcc = "DXT5"}, std::vector<std::uint8_t>(32, 0)));
    files->add("bark.tga", test::make_tga(2, 2, 3, std::vector<std::uint8_t>(12, 40)));
    FakeUploader uploader;
    TextureCacheOptions o;
    o.processor_count = 4;
    TextureCache cache(files, test::test_mtf_keys(), uploader, o);
    cache.set_async_decoding(true);
    for (const char* name : {"Leaf.dds", "bark.tga", "gone.dds"}) cache.request_texture(name);
    cache.set_async_decoding(false);
    for (int i = 0; i < 1000000 && cache.slot_count() < 3; ++i) {
        cache.collect_decoded_textures();
        std::this_thread::yield();
    }
    ASSERT_EQ(cache.slot_count(), 3u);
    EXPECT_EQ(cache.alpha_kind("leaf.dds"), kAlphaBlended);
    EXPECT_EQ(dynamic_cast<const FakeTexture*>(cache.texture_for_draw("leaf.dds"))->width, 8u);
    EXPECT_EQ(cache.alpha_kind("bark.tga"), kAlphaOpaque);
    EXPECT_NE(cache.texture_for_draw("bark.tga"), nullptr);
    EXPECT_TRUE(cache.find("gone.dds")->missing());
}

TEST(TextureCache, PendingNamesQueueOneJobAndCountEveryFrame) {
    Rig rig;
    rig.decoder.set_gate(false);
    for (int frame = 0; frame < 10; ++frame) {
        rig.cache->collect_decoded_textures();
        EXPECT_EQ(rig.cache->requests_pending_this_frame(), 0u);
        rig.cache->set_async_decoding(true);
        rig.cache->request_texture("slow.dds");
        rig.cache->request_texture("Slow.DDS");
        rig.cache->set_async_decoding(false);
        EXPECT_EQ(rig.cache->requests_pending_this_frame(), 2u);
    }
    rig.decoder.set_gate(true);
    rig.collect_until("slow.dds");
    EXPECT_EQ(rig.decoder.asked(), (std::vector<std::string>{"slow.dds"}));
    // Once the slot exists, a request costs nothing and counts nothing.
    rig.cache->collect_decoded_textures();
    rig.cache->set_async_decoding(true);
    rig.cache->request_texture("slow.dds");
    EXPECT_EQ(rig.cache->requests_pending_this_frame(), 0u);
}

TEST(TextureCache, LaterAsynchronousResultReplacesASynchronousSlot) {
    Rig rig;
    rig.decoder.set_gate(false);
    rig.cache->set_async_decoding(true);
    rig.cache->request_texture("both.dds");
    rig.decoder.wait_started(1);
    rig.cache->set_async_decoding(false);
    // The synchronous request cannot wait for the worker: it decodes again at once.
    std::thread opener([&] {
        rig.decoder.wait_started(2);
        rig.decoder.set_gate(true);
    });
    rig.cache->request_texture("both.dds");
    opener.join();
    const auto* first = dynamic_cast<const FakeTexture*>(rig.cache->texture_for_draw("both.dds"));
    ASSERT_NE(first, nullptr);
    const int first_id = first->id;
    rig.decoder.wait_finished(2);
    for (int i = 0; i < 100000 && rig.uploader.uploads < 2; ++i) {
        rig.cache->collect_decoded_textures();
        std::this_thread::yield();
    }
    const auto* second = dynamic_cast<const FakeTexture*>(rig.cache->texture_for_draw("both.dds"));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->id, first_id);
    EXPECT_EQ(rig.cache->slot_count(), 1u);
}

TEST(TextureCache, UploadsStopOnceTheFrameBudgetIsSpent) {
    struct Case {
        bool low_end;
        int per_frame;  // uploads of 2 ms each until more than the budget has passed
    };
    for (const Case c : {Case{false, 3}, Case{true, 2}}) {
        Rig rig(4, c.low_end);
        rig.uploader.on_upload = [&] { rig.now += 2ms; };
        rig.cache->set_async_decoding(true);
        for (int i = 0; i < 7; ++i) rig.cache->request_texture(fmt::format("t{}.dds", i));
        rig.cache->set_async_decoding(false);
        // All seven results posted and waiting (the budget itself runs on the fake clock).
        ASSERT_TRUE(rig.cache->wait_for_decoded(7, 30s));
        // Results sit in the channel; each frame takes what fits in its budget.
        std::vector<int> per_frame;
        for (int frame = 0; frame < 100000 && rig.uploader.uploads < 7; ++frame) {
            const int before = rig.uploader.uploads;
            rig.cache->collect_decoded_textures();
            if (rig.uploader.uploads > before) per_frame.push_back(rig.uploader.uploads - before);
            else std::this_thread::yield();
        }
        ASSERT_EQ(rig.uploader.uploads, 7);
        for (int n : per_frame) EXPECT_LE(n, c.per_frame) << c.low_end;
        EXPECT_EQ(*std::max_element(per_frame.begin(), per_frame.end()), c.per_frame) << c.low_end;
    }
}

TEST(TextureCache, WorkersHoldNoMoreDecodedBytesThanTheirBudget) {
    // One worker, a budget of 16 bytes: a result of 4 texels (16 bytes) fills
    // it, so the next decode waits until a frame has taken that result.
    auto files = std::make_shared<test::MemoryTextureFiles>();
    FakeUploader uploader;
    ScriptedDecoder decoder;
    TextureCacheOptions o;
    o.processor_count = 2;
    o.decode_bytes_in_flight = 16;
    o.decoder = [&](std::string_view name) { return decoder(name); };
    // Each upload spends a whole frame's upload time, so a frame takes one result.
    Clock::time_point now{};
    o.clock = [&] { return now; };
    uploader.on_upload = [&] { now += kUploadBudget + 1ms; };
    TextureCache cache(files, test::test_mtf_keys(), uploader, std::move(o));
    cache.set_async_decoding(true);
    for (const char* name : {"abcd", "efgh", "ijkl"}) cache.request_texture(name);
    ASSERT_TRUE(cache.wait_for_decoded(1, 30s));
    EXPECT_EQ(decoder.asked(), (std::vector<std::string>{"abcd"}));
    EXPECT_FALSE(cache.wait_for_decoded(2, 0ms));

    // Each collected result makes room for exactly the next decode.
    for (std::size_t done = 1; done < 3; ++done) {
        cache.collect_decoded_textures();
        ASSERT_TRUE(cache.wait_for_decoded(1, 30s));
        EXPECT_EQ(decoder.asked().size(), done + 1);
    }
    cache.collect_decoded_textures();
    EXPECT_TRUE(cache.find("ijkl"));
    EXPECT_EQ(uploader.uploads, 3);

    // Missing names hold nothing, so they never wait for a frame.
    for (const char* name : {"missing1", "missing2", "missing3"}) cache.request_texture(name);
    ASSERT_TRUE(cache.wait_for_decoded(3, 30s));
}

TEST(TextureCache, ClockGoingBackwardsCountsAsNoTimeSpent) {
    Rig rig;
    rig.uploader.on_upload = [&] { rig.now -= 1h; };
    rig.cache->set_async_decoding(true);
    for (int i = 0; i < 5; ++i) rig.cache->request_texture(fmt::format("b{}.dds", i));
    rig.decoder.wait_finished(5);
    // All five results are in the channel once decoded; give the sends a moment.
    for (int i = 0; i < 100000 && rig.uploader.uploads < 5; ++i) {
        rig.cache->collect_decoded_textures();
        std::this_thread::yield();
    }
    EXPECT_EQ(rig.uploader.uploads, 5);
}

TEST(TextureCache, WithoutWorkersRequestsDecodeAtOnce) {
    auto files = std::make_shared<test::MemoryTextureFiles>();
    FakeUploader uploader;
    ScriptedDecoder decoder;
    TextureCacheOptions o;
    o.processor_count = 16;
    o.decoder = [&](std::string_view name) { return decoder(name); };
    int attempts = 0;
    o.start_thread = [&](std::string, std::function<void()>) -> std::thread {
        ++attempts;
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    };
    TextureCache cache(files, test::test_mtf_keys(), uploader, o);
    log::Capture cap(log::Level::debug);
    cache.set_async_decoding(true);
    cache.request_texture("now.dds");
    EXPECT_EQ(attempts, 3);
    EXPECT_TRUE(cap.contains("texture decode thread: "));
    EXPECT_EQ(cache.worker_count(), 0u);
    ASSERT_NE(cache.texture_for_draw("now.dds"), nullptr);
    EXPECT_EQ(cache.requests_pending_this_frame(), 0u);
}

TEST(TextureCache, ShutdownWaitsForTheDecodeInProgress) {
    auto rig = std::make_unique<Rig>(2);
    rig->decoder.set_gate(false);
    rig->cache->set_async_decoding(true);
    rig->cache->request_texture("late.dds");
    rig->cache->request_texture("later.dds");
    rig->decoder.wait_started(1);
    rig->decoder.set_gate(true);
    rig->cache.reset();  // closes the channels and joins the worker
    // The worker finished the decode it was in; nothing runs after the join.
    const int finished = rig->decoder.finished;
    EXPECT_GE(finished, 1);
    EXPECT_EQ(rig->decoder.asked().size(), std::size_t(finished));
}

}  // namespace
}  // namespace vanto::render
