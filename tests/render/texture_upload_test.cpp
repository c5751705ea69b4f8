// The scene renderer's texture cache on the GPU: decoded textures sampled back
// on the headless device, the white texture for names that are not available,
// the per-frame upload budget with a test clock, the frame's request order and
// the built-in images without any lookup set by the test.
#include <gtest/gtest.h>

#include <fmt/core.h>
#include <stb_image.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/gpu.hpp"
#include "platform/log.hpp"
#include "render/builtin_images.hpp"
#include "render/scene_renderer.hpp"
#include "render/texture_fixtures.hpp"
#include "render/texture_load.hpp"
#include "render/texture_upload.hpp"
#include "scene_gpu_fixture.hpp"

namespace vanto::render {
namespace {

namespace gpu = platform::gpu;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test::Bytes;

std::size_t count_lines(const log::Capture& cap, std::string_view text) {
    auto lines = cap.lines();
    return std::size_t(std::count_if(lines.begin(), lines.end(),
                                     [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

// A decoder in front of the real one that holds the name "gate" until opened,
// so a test knows every job queued before it has been answered.
struct GatedDecoder {
    std::mutex mutex;
    std::condition_variable changed;
    bool at_gate = false;
    bool open = false;

    void wait_at_gate() {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, 30s, [&] { return at_gate; })) << "the worker never reached the gate";
    }
    void open_gate() {
        std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
};

// The shared renderer with a cache of its own over in-memory files and a test
// clock that moves by `step` each time the cache reads it. The renderer's
// cache and settings are put back afterwards.
struct CacheRig {
    SceneRenderer& r;
    gpu::Device& dev;
    gpu::Queue queue;
    std::shared_ptr<test::MemoryTextureFiles> files = std::make_shared<test::MemoryTextureFiles>();
    Clock::time_point now{};
    Clock::duration step{};
    GatedDecoder gate;
    RendererSettings saved;

    CacheRig(SceneRenderer& renderer, gpu::Device& device, unsigned processors = 2)
        : r(renderer), dev(device), queue(device.queue()), saved(renderer.settings) {
        TextureCacheOptions o;
        o.processor_count = processors;
        o.clock = [this] {
            auto t = now;
            now += step;
            return t;
        };
        o.decoder = [this, keys = test::test_mtf_keys()](std::string_view name) -> std::optional<DecodedTexture> {
            if (name == "gate") {
                std::unique_lock lock(gate.mutex);
                gate.at_gate = true;
                gate.changed.notify_all();
                gate.changed.wait(lock, [&] { return gate.open; });
                return std::nullopt;
            }
            return decode_texture(*files, name, keys);
        };
        attach_texture_files(r, dev, queue, files, test::test_mtf_keys(), std::move(o));
    }
    ~CacheRig() {
        gate.open_gate();
        r.texture_cache.reset();
        r.settings = saved;
    }
    const GpuTextureUploader& uploader() const { return r.texture_cache->uploader; }
    // Collects frames until `name` has a slot (workers finish in their own time).
    void collect_until(std::string_view name) {
        for (int i = 0; i < 100000 && !r.texture_cache->cache.find(name); ++i) {
            collect_decoded_textures(r, dev, queue);
            if (!r.texture_cache->cache.find(name)) std::this_thread::yield();
        }
        ASSERT_TRUE(r.texture_cache->cache.find(name)) << name;
    }
};

// Draws the texture over a 4 x 4 target, one texel per pixel, lit so that the
// picture is the texture itself.
std::vector<std::uint8_t> draw_texture(SceneRenderer& r, const GpuTexture& texture) {
    scene_test::QuadDraw d;
    d.pipeline = &r.scene_pipelines[0];
    d.material = scene_test::white_material(kModeOpaque);
    d.globals.set("ambient", {1, 1, 1, 0});
    d.texture = &texture.bind_group;
    return scene_test::draw_quad(d);
}

Bytes quadrant_pixels(int channels) {
    const std::uint8_t colours[4][4] = {{200, 10, 20, 255}, {30, 180, 40, 128}, {50, 60, 220, 64}, {250, 240, 5, 0}};
    Bytes px;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            for (int c = 0; c < channels; ++c) px.push_back(colours[(y / 2) * 2 + x / 2][c]);
    return px;
}

TEST(TextureUploadGl, DecodedTexturesAreSampledBackAsTheirPixels) {
    SCENE_TEST_NEED_RENDERER();
    CacheRig rig(r, dev);
    // One DXT1 block with four colours (no transparency: c0 > c1), each row a different index pattern.
    rig.files->add("block.dds", test::make_dds({.width = 4, .height = 4, .mip_count = 1, .fourcc = "DXT1"},
                                               test::colour_block(0xF800, 0x001F, 0xE41B4EB1u)));
    rig.files->add("Quads.png", test::make_png(4, 4, 3, quadrant_pixels(3)));
    rig.files->add("leaf.tga", test::make_tga(4, 4, 4, quadrant_pixels(4)));
    struct Case {
        const char* name;
        std::uint32_t mip_levels;
        std::uint8_t alpha_kind;
    };
    // A DDS with only its top level gets the chain built on the processor, like the others.
    for (const auto& c : {Case{"block.dds", 3, kAlphaOpaque}, Case{"QUADS.PNG", 3, kAlphaOpaque},
                          Case{"leaf.tga", 3, kAlphaTested}}) {
        SCOPED_TRACE(c.name);
        dev.push_error_scope(gpu::ErrorFilter::validation);
        request_texture(r, dev, rig.queue, c.name);
        const GpuTexture& t = texture_for_draw(r, c.name);
        ASSERT_NE(&t, &r.white_texture);
        EXPECT_EQ(t.texture.width(), 4u);
        EXPECT_EQ(t.texture.height(), 4u);
        EXPECT_EQ(t.texture.descriptor().mip_level_count, c.mip_levels);
        EXPECT_EQ(t.texture.format(), gpu::TextureFormat::rgba8unorm);
        EXPECT_EQ(texture_alpha_kind(r, c.name), c.alpha_kind);
        EXPECT_EQ(t.alpha_kind, c.alpha_kind);

        // Level 0 on the GPU is what the decoder made of the file: read
        // through the texture's view with a sampler held to level 0.
        auto decoded = decode_texture(*rig.files, c.name, test::test_mtf_keys());
        ASSERT_TRUE(decoded);
        const auto& top = decoded->levels[0].pixels;
        GpuTexture level0 = t;
        level0.bind_group = dev.create_bind_group(
            {"level 0", r.texture_layout,
             {gpu::BindGroupEntry::of_view(0, t.view),
              gpu::BindGroupEntry::of_sampler(1, dev.create_sampler({.label = "level 0", .lod_max_clamp = 0.0f, .compare = std::nullopt})),
              gpu::BindGroupEntry::of_view(2, t.view)}});
        auto px = draw_texture(r, level0);
        ASSERT_EQ(px.size(), 64u);
        for (std::uint32_t y = 0; y < 4; ++y)
            for (std::uint32_t x = 0; x < 4; ++x) {
                const std::uint8_t* want = &top[(y * 4 + x) * 4];
                // The opaque mode writes colour only; alpha comes out as drawn.
                auto got = scene_test::pixel_at(px, 4, x, y);
                EXPECT_EQ((std::array<int, 3>{got.r, got.g, got.b}), (std::array<int, 3>{want[0], want[1], want[2]}))
                    << x << "," << y;
            }
        auto err = dev.pop_error_scope();
        EXPECT_FALSE(err) << err->message;
    }
    EXPECT_EQ(rig.uploader().upload_count(), 3u);
    EXPECT_EQ(rig.r.texture_cache->cache.slot_count(), 3u);

    // Draws bind the cache's own bind group: a flat image comes out as its colour.
    rig.files->add("flat.png", test::make_png(4, 4, 3, [] {
                       Bytes px;
                       for (int i = 0; i < 16; ++i) px.insert(px.end(), {12, 34, 210});
                       return px;
                   }()));
    dev.push_error_scope(gpu::ErrorFilter::validation);
    request_texture(r, dev, rig.queue, "flat.png");
    auto px = draw_texture(r, texture_for_draw(r, "flat.png"));
    ASSERT_EQ(px.size(), 64u);
    for (std::uint32_t y = 0; y < 4; ++y)
        for (std::uint32_t x = 0; x < 4; ++x)
            EXPECT_EQ(scene_test::pixel_at(px, 4, x, y), (scene_test::Pixel{12, 34, 210, 255})) << x << "," << y;
    auto err = dev.pop_error_scope();
    EXPECT_FALSE(err) << err->message;
}

TEST(TextureUploadGl, StoredDxtLevelsReachTheirMipLevels) {
    SCENE_TEST_NEED_RENDERER();
    CacheRig rig(r, dev);
    // 8 x 8 with its whole chain stored: each level one flat colour of its own.
    const std::uint16_t colours[4] = {0xF800, 0x07E0, 0x001F, 0xFFE0};
    Bytes data;
    const int blocks[4] = {4, 1, 1, 1};
    for (int level = 0; level < 4; ++level)
        for (int b = 0; b < blocks[level]; ++b) {
            auto block = test::colour_block(colours[level], 0, 0);
            data.insert(data.end(), block.begin(), block.end());
        }
    rig.files->add("chain.dds", test::make_dds({.width = 8, .height = 8, .mip_count = 4, .fourcc = "DXT1"}, data));
    auto decoded = decode_texture(*rig.files, "chain.dds", test::test_mtf_keys());
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->levels.size(), 4u);

    request_texture(r, dev, rig.queue, "chain.dds");
    const GpuTexture& t = texture_for_draw(r, "chain.dds");
    ASSERT_NE(&t, &r.white_texture);
    ASSERT_EQ(t.texture.descriptor().mip_level_count, 4u);
    for (std::uint32_t level = 0; level < 4; ++level) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        dev.push_error_scope(gpu::ErrorFilter::validation);
        gpu::SamplerDescriptor only;
        only.label = "one level";
        only.lod_min_clamp = only.lod_max_clamp = float(level);
        GpuTexture view = t;
        view.bind_group = dev.create_bind_group({"one level", r.texture_layout,
                                                 {gpu::BindGroupEntry::of_view(0, t.view),
                                                  gpu::BindGroupEntry::of_sampler(1, dev.create_sampler(only)),
                                                  gpu::BindGroupEntry::of_view(2, t.view)}});
        auto px = draw_texture(r, view);
        ASSERT_EQ(px.size(), 64u);
        const auto& want = decoded->levels[level].pixels;
        for (std::uint32_t i = 0; i < 16; ++i) {
            auto got = scene_test::pixel_at(px, 4, i % 4, i / 4);
            EXPECT_EQ((std::array<int, 3>{got.r, got.g, got.b}), (std::array<int, 3>{want[0], want[1], want[2]})) << i;
        }
        auto err = dev.pop_error_scope();
        EXPECT_FALSE(err) << err->message;
    }
}

TEST(TextureUploadGl, MissingNamesDrawTheWhiteTexture) {
    SCENE_TEST_NEED_RENDERER();
    CacheRig rig(r, dev);
    rig.files->add("broken.png", Bytes{0x89, 'P', 'N', 'G', 1, 2, 3});
    log::Capture cap(log::Level::debug);
    for (int frame = 0; frame < 3; ++frame) {
        const std::vector<std::string> names{"nowhere.dds", "NoWhere.DDS", "broken.png"};
        request_frame_textures(r, dev, rig.queue, names);
    }
    EXPECT_EQ(count_lines(cap, "3d texture not found: nowhere.dds"), 1u);
    EXPECT_EQ(count_lines(cap, "3d texture not found: NoWhere.DDS"), 0u);
    EXPECT_EQ(count_lines(cap, "3d texture not found: broken.png"), 1u);
    EXPECT_EQ(rig.uploader().upload_count(), 0u);
    for (const char* name : {"nowhere.dds", "broken.png", "never-requested.dds", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(&texture_for_draw(r, name), &r.white_texture);
        EXPECT_EQ(texture_alpha_kind(r, name), kAlphaOpaque);
    }
    ASSERT_NE(r.texture_cache->cache.find("nowhere.dds"), nullptr);
    EXPECT_TRUE(r.texture_cache->cache.find("nowhere.dds")->missing());

    dev.push_error_scope(gpu::ErrorFilter::validation);
    auto px = draw_texture(r, texture_for_draw(r, "nowhere.dds"));
    ASSERT_EQ(px.size(), 64u);
    for (std::uint32_t y = 0; y < 4; ++y)
        for (std::uint32_t x = 0; x < 4; ++x)
            EXPECT_EQ(scene_test::pixel_at(px, 4, x, y), (scene_test::Pixel{255, 255, 255, 255})) << x << "," << y;
    auto err = dev.pop_error_scope();
    EXPECT_FALSE(err) << err->message;
}

TEST(TextureUploadGl, UploadsStopOnceTheFrameBudgetIsSpent) {
    SCENE_TEST_NEED_RENDERER();
    struct Case {
        bool low_end;
        Clock::duration step;       // the clock's move per reading
        std::size_t first, second;  // slots after the first and the second frame
    };
    // The cache reads the clock once before collecting and once after each
    // upload, and stops once the time spent is over the budget (not at it).
    const Case cases[] = {
        {false, 2ms, 3, 5},      // 2, 4, 6 > 5
        {false, 2500us, 3, 5},   // 2.5, 5 (not over), 7.5
        {false, 6ms, 1, 2},      // a frame collects at least one result
        {true, 2ms, 2, 4},       // 2, 4 > 3
        {true, 1500us, 3, 5},    // 1.5, 3 (not over), 4.5
        {false, 0ms, 5, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "low end " << c.low_end << ", step " << c.step.count());
        CacheRig rig(r, dev, 2);  // one worker, so results arrive in request order
        std::vector<std::string> names;
        for (int i = 0; i < 5; ++i) {
            names.push_back(fmt::format("t{}.png", i));
            rig.files->add(names.back(), test::make_png(2, 2, 3, Bytes(12, std::uint8_t(40 * i))));
        }
        names.push_back("gate");
        r.settings.low_end_gpu = c.low_end;
        r.settings.background_decoding = true;
        request_frame_textures(r, dev, rig.queue, names);
        EXPECT_EQ(texture_requests_pending(r), 6u);
        EXPECT_EQ(r.texture_cache->cache.slot_count(), 0u);
        ASSERT_NO_FATAL_FAILURE(rig.gate.wait_at_gate());  // t0 .. t4 are answered

        rig.step = c.step;
        dev.push_error_scope(gpu::ErrorFilter::validation);
        collect_decoded_textures(r, dev, rig.queue);
        EXPECT_EQ(r.texture_cache->cache.slot_count(), c.first);
        EXPECT_EQ(texture_requests_pending(r), 0u);
        collect_decoded_textures(r, dev, rig.queue);
        EXPECT_EQ(r.texture_cache->cache.slot_count(), c.second);
        EXPECT_EQ(rig.uploader().upload_count(), c.second);
        auto err = dev.pop_error_scope();
        EXPECT_FALSE(err) << err->message;
        // Collected in request order, each a texture of its own.
        for (std::size_t i = 0; i < c.second; ++i) {
            const GpuTexture& t = texture_for_draw(r, names[i]);
            EXPECT_NE(&t, &r.white_texture) << names[i];
            EXPECT_EQ(t.texture.descriptor().mip_level_count, 2u) << names[i];
        }
        for (std::size_t i = c.second; i < 5; ++i) EXPECT_EQ(&texture_for_draw(r, names[i]), &r.white_texture);
    }
}

TEST(TextureUploadGl, FrameRequestsDecodeInTheBackgroundOnlyWhenTheRendererSaysSo) {
    SCENE_TEST_NEED_RENDERER();
    CacheRig rig(r, dev, 4);
    rig.files->add("grass.png", test::make_png(2, 2, 3, Bytes(12, 90)));
    rig.files->add("rock.png", test::make_png(2, 2, 3, Bytes(12, 30)));

    // Without the flag (the lobby's scenes) a frame's requests load at once.
    const std::vector<std::string> lobby{"Rock.PNG", ""};
    request_frame_textures(r, dev, rig.queue, lobby);
    EXPECT_NE(&texture_for_draw(r, "rock.png"), &r.white_texture);
    EXPECT_FALSE(r.texture_cache->cache.pool_started());
    EXPECT_EQ(r.texture_cache->cache.slot_count(), 1u);  // the empty name is no request

    // With it (the game world) they go to the workers and show up in a later frame.
    r.settings.background_decoding = true;
    const std::vector<std::string> world{"Grass.PNG", "grass.png", "rock.png"};
    request_frame_textures(r, dev, rig.queue, world);
    EXPECT_TRUE(r.texture_cache->cache.pool_started());
    EXPECT_EQ(r.texture_cache->cache.worker_count(), 3u);
    EXPECT_EQ(&texture_for_draw(r, "grass.png"), &r.white_texture);
    EXPECT_EQ(texture_requests_pending(r), 2u);  // both spellings count, one job
    ASSERT_NO_FATAL_FAILURE(rig.collect_until("grass.png"));
    EXPECT_NE(&texture_for_draw(r, "GRASS.png"), &r.white_texture);
    EXPECT_EQ(rig.uploader().upload_count(), 2u);

    // Requests made outside a frame (the map builders) decode at once even
    // with the flag set.
    rig.files->add("land.png", test::make_png(1, 1, 3, Bytes(3, 1)));
    request_texture(r, dev, rig.queue, "land.png");
    EXPECT_NE(&texture_for_draw(r, "land.png"), &r.white_texture);

    // Builders handed the bare cache upload to the renderer's device too.
    rig.files->add("detail.png", test::make_png(1, 1, 3, Bytes(3, 2)));
    rig.files->add("water.png", test::make_png(1, 1, 3, Bytes(3, 3)));
    dev.push_error_scope(gpu::ErrorFilter::validation);
    scene_texture_cache(r, dev, rig.queue).request_texture("detail.png");
    r.texture_cache->cache.request_texture("water.png");
    auto err = dev.pop_error_scope();
    EXPECT_FALSE(err) << err->message;
    EXPECT_EQ(texture_for_draw(r, "detail.png").texture.width(), 1u);
    EXPECT_EQ(texture_for_draw(r, "water.png").texture.width(), 1u);
}

TEST(BuiltinImagesByDefault, ChatUiIsFoundWithNoLookupGiven) {
    for (bool null_lookup : {false, true}) {
        SCOPED_TRACE(null_lookup ? "a null lookup" : "no lookup given");
        for (const char* name : {"@chat-ui.png", "@native-gold.png"}) {
            auto bytes = null_lookup ? builtin_image_bytes(name, nullptr) : builtin_image_bytes(name);
            ASSERT_TRUE(bytes) << name;
            int w = 0, h = 0, comp = 0;
            ASSERT_TRUE(stbi_info_from_memory(bytes->data(), int(bytes->size()), &w, &h, &comp)) << name;
            EXPECT_EQ(std::uint32_t(w), find_builtin_image(name)->width) << name;
            EXPECT_EQ(std::uint32_t(h), find_builtin_image(name)->height) << name;
        }
    }
}

TEST(TextureUploadGl, BuiltInImagesLoadWithoutAttachedFilesAndBeforeTheClientsOwn) {
    SCENE_TEST_NEED_RENDERER();
    auto queue = dev.queue();
    const RendererSettings saved = r.settings;
    {
        // Nothing attached yet: the renderer still draws its built-in images.
        r.texture_cache.reset();
        log::Capture cap(log::Level::debug);
        request_texture(r, dev, queue, "@chat-ui.png");
        EXPECT_TRUE(cap.contains("no texture files attached"));
        const GpuTexture& t = texture_for_draw(r, "@chat-ui.png");
        ASSERT_NE(&t, &r.white_texture);
        EXPECT_EQ(t.texture.width(), 256u);
        EXPECT_EQ(t.texture.height(), 128u);
        EXPECT_EQ(t.texture.descriptor().mip_level_count, 9u);
        EXPECT_EQ(texture_alpha_kind(r, "@chat-ui.png"), kAlphaTested);  // an RGBA PNG
    }
    for (const char* name : {"@chat-ui.png", "@Chat-UI.png"}) {
        // A client file of the built-in name is never looked up; another spelling is the client's own.
        SCOPED_TRACE(name);
        const bool built_in = std::string_view(name) == "@chat-ui.png";
        CacheRig rig(r, dev);
        rig.files->add("@chat-ui.png", test::make_png(1, 1, 3, Bytes{1, 2, 3}));
        rig.files->add("@Chat-UI.png", test::make_png(1, 1, 3, Bytes{4, 5, 6}));
        request_texture(r, dev, rig.queue, name);
        EXPECT_EQ(texture_for_draw(r, name).texture.width(), built_in ? 256u : 1u);
        std::lock_guard lock(rig.files->record_mutex);
        EXPECT_EQ(rig.files->finds, built_in ? std::vector<std::string>{} : std::vector<std::string>{name});
    }
    r.texture_cache.reset();
    r.settings = saved;
}

}  // namespace
}  // namespace vanto::render
