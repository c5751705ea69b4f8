#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gpu.hpp"
#include "render/frame_uniforms_gpu.hpp"
#include "render/land_buffers_gpu.hpp"
#include "render/land_draw_gpu.hpp"

namespace vanto::render {
namespace land_gpu_test {

namespace gpu = platform::gpu;

land::LandMesh two_group_land() {
    land::LandMesh m;
    for (int i = 0; i < 4; ++i) {
        m.positions.push_back({float(i), 0, 10});
        m.normals.push_back({0, 1, 0});
        m.colours.push_back({1, 0.5f, 0, 1});
        m.uvs.push_back({0, 0});
    }
    m.indices = {0, 1, 2, 0, 2, 3, 1, 2, 3};
    m.material_groups = {{"Water.DDS", 0, 3, 2, 4}, {"grass.dds", 3, 6, 0, 0}};
    return m;
}

TEST(BuildLandBuffers, LabelsUsagesAndContents) {
    gpu::Device device = gpu::create_trace_device();
    std::vector<std::string> requested;
    const auto land =
        build_land_buffers(device, [&](const std::string& k) { requested.push_back(k); }, two_group_land());
    ASSERT_TRUE(land) << land.error().message;
    EXPECT_EQ(land->vertex_buffer.label(), "land vb");
    EXPECT_EQ(land->vertex_buffer.usage(), gpu::BufferUsage::vertex);
    EXPECT_EQ(land->vertex_buffer.size(), 4u * 24u);
    EXPECT_EQ(land->index_buffer.label(), "land ib");
    EXPECT_EQ(land->index_buffer.usage(), gpu::BufferUsage::index);
    EXPECT_EQ(land->index_buffer.size(), 9u * 4u);
    EXPECT_EQ(land->triangle_count, 3u);
    EXPECT_EQ(requested, (std::vector<std::string>{"water.dds", "grass.dds"}));
    ASSERT_EQ(land->land_groups.size(), 2u);
    EXPECT_EQ(land->land_groups[0].texture_key, std::optional<std::string>("grass.dds"));  // opaque first
    EXPECT_TRUE(land->detail_groups.empty());
    EXPECT_EQ(land->piece_lists.size(), 2u);
}

TEST(BuildDetailBuffers, NoIndicesNoBuffersAndLabelsOtherwise) {
    gpu::Device device = gpu::create_trace_device();
    land::DetailMesh empty;
    const auto none = build_detail_buffers(device, {}, empty);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->has_value());

    land::DetailMesh d;
    d.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    d.normals = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    d.uvs = std::vector<land::Vec2>{{0, 0}, {1, 0}, {0, 1}};
    d.indices = std::vector<std::uint32_t>{0, 1, 2};
    land::MeshDrawItem item;
    item.index_count = 3;
    d.draw_items = std::vector<land::MeshDrawItem>{item};
    const auto built = build_detail_buffers(device, {}, d);
    ASSERT_TRUE(built && built->has_value());
    EXPECT_EQ((*built)->vertex_buffer.label(), "detail vb");
    EXPECT_EQ((*built)->vertex_buffer.size(), 3u * 32u);
    EXPECT_EQ((*built)->index_buffer.label(), "detail ib");
    EXPECT_EQ((*built)->detail_groups.size(), 1u);
}

struct SceneObjects {
    gpu::Device device = gpu::create_trace_device();
    gpu::BindGroupLayout globals_layout;
    gpu::Buffer globals;
    gpu::Sampler shadow_sampler;
    gpu::Sampler texture_sampler;
    gpu::BindGroupLayout material_layout;
    gpu::Buffer material_buffer;
    gpu::BindGroup material;
    gpu::BindGroupLayout texture_layout;
    gpu::BindGroup white;
    gpu::BindGroup grass;
    std::vector<gpu::RenderPipeline> scene_pipelines;
    gpu::RenderPipeline land_opaque, land_alpha;
    ShadowMapSlot shadow;

    SceneObjects() {
        device.push_error_scope(gpu::ErrorFilter::validation);
        build();
        const auto error = device.pop_error_scope();
        EXPECT_FALSE(error.has_value()) << error->message;
    }
    void build() {
        using E = gpu::BindGroupLayoutEntry;
        const auto vf = gpu::ShaderStage::vertex | gpu::ShaderStage::fragment;
        globals_layout = device.create_bind_group_layout(
            {"globals", {E::uniform_buffer(0, vf), E::texture_2d(1, vf, gpu::TextureSampleType::depth),
                         E::sampler_of(2, vf, gpu::SamplerBindingType::comparison)}});
        globals = device.create_buffer({"scene globals", 752, gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst});
        gpu::SamplerDescriptor sd;
        sd.label = "shadow";
        sd.compare = gpu::CompareFunction::less_equal;
        shadow_sampler = device.create_sampler(sd);
        texture_sampler = device.create_sampler({});
        material_layout = device.create_bind_group_layout({"material", {E::storage_buffer(0, vf, true)}});
        material_buffer = device.create_buffer({"materials", 4096, gpu::BufferUsage::storage});
        material = device.create_bind_group({"material", material_layout, {gpu::BindGroupEntry::of_buffer(0, material_buffer)}});
        texture_layout = device.create_bind_group_layout({"texture", {E::texture_2d(0, vf), E::sampler_of(1, vf)}});
        white = make_texture_group("white");
        grass = make_texture_group("grass.dds");
        const char* shader = "#ifdef VANTO_VERTEX\nvoid main(){gl_Position=vec4(0);}\n#endif\n"
                             "#ifdef VANTO_FRAGMENT\nlayout(location=0) out vec4 o; void main(){o=vec4(1);}\n#endif\n";
        const gpu::ShaderModule module = device.create_shader_module({"scene", shader});
        const gpu::PipelineLayout layout =
            device.create_pipeline_layout({"scene", {globals_layout, material_layout, texture_layout}});
        auto pipeline = [&](const char* label) {
            gpu::RenderPipelineDescriptor d;
            d.label = label;
            d.layout = layout;
            d.vertex = {module, "vs", {}};
            d.fragment = gpu::FragmentState{module, "fs", {gpu::ColorTargetState{}}};
            return device.create_render_pipeline(d);
        };
        scene_pipelines = {pipeline("scene opaque"), pipeline("scene alpha")};
        land_opaque = pipeline("land opaque");
        land_alpha = pipeline("land alpha");
        create_shadow_map(device, shadow, initial_shadow_map_size, binding());
    }
    gpu::BindGroup make_texture_group(const char* label) {
        gpu::TextureDescriptor td;
        td.label = label;
        td.usage = gpu::TextureUsage::texture_binding;
        const gpu::Texture t = device.create_texture(td);
        return device.create_bind_group({label,
                                         texture_layout,
                                         {gpu::BindGroupEntry::of_view(0, t.create_view()),
                                          gpu::BindGroupEntry::of_sampler(1, texture_sampler)}});
    }
    SceneGlobalsBinding binding() const { return {globals_layout, globals, shadow_sampler}; }
    LandPassResources resources() const {
        LandPassResources r;
        r.scene_globals = shadow.globals_bind_group;
        r.land_opaque = land_opaque;
        r.land_alpha = land_alpha;
        r.scene_pipelines = scene_pipelines;
        r.material = material;
        r.texture = [this](const std::optional<std::string>& key) { return key == "grass.dds" ? grass : white; };
        return r;
    }
    // The trace lines of one render pass that `record` fills.
    template <class F>
    std::vector<std::string> record_pass(F&& record) {
        gpu::TextureDescriptor td;
        td.label = "target";
        td.usage = gpu::TextureUsage::render_attachment;
        const gpu::Texture target = device.create_texture(td);
        device.push_error_scope(gpu::ErrorFilter::validation);
        gpu::CommandEncoder enc = device.create_command_encoder("scene");
        gpu::RenderPassEncoder pass = enc.begin_render_pass({"scene", {{target.create_view(), {}, gpu::LoadOp::clear, gpu::StoreOp::store, {}}}, std::nullopt});
        record(pass);
        pass.end();
        gpu::Queue queue = device.queue();
        gpu::clear_trace(device);
        queue.submit(enc.finish());
        const auto error = device.pop_error_scope();
        EXPECT_FALSE(error.has_value()) << error->message;
        std::vector<std::string> lines = gpu::trace_lines(device);
        // Keep the pass's own commands.
        std::erase_if(lines, [](const std::string& l) {
            return l.starts_with("submit") || l.starts_with("begin_render_pass") || l == "end_pass";
        });
        return lines;
    }
};

TEST(DrawLandGroupsGpu, RecordsBindingsOffsetsAndDrawsPerLayer) {
    SceneObjects scene;
    const auto land = build_land_buffers(scene.device, {}, two_group_land());
    ASSERT_TRUE(land);
    const LandPassResources res = scene.resources();
    const std::vector<std::uint32_t> materials = {3, 5};
    std::vector<IndexRange> scratch;
    const auto opaque = scene.record_pass(
        [&](gpu::RenderPassEncoder& pass) { draw_land_groups(pass, 0, res, &*land, materials, nullptr, scratch); });
    // The record array is bound with the mesh set; each draw picks its record by its first instance.
    EXPECT_EQ(opaque, (std::vector<std::string>{"set_bind_group 0 'scene globals + shadow' []",
                                                "set_bind_group 1 'material' []",
                                                "set_vertex_buffer 0 'land vb' 0 96",
                                                "set_index_buffer 'land ib' uint32 0 36", "set_pipeline 'land opaque'",
                                                "set_bind_group 2 'grass.dds' []", "draw_indexed 6 1 3 0 3"}));
    const auto blended = scene.record_pass(
        [&](gpu::RenderPassEncoder& pass) { draw_land_groups(pass, 1, res, &*land, materials, nullptr, scratch); });
    EXPECT_EQ(blended, (std::vector<std::string>{"set_bind_group 0 'scene globals + shadow' []",
                                                 "set_bind_group 1 'material' []",
                                                 "set_vertex_buffer 0 'land vb' 0 96",
                                                 "set_index_buffer 'land ib' uint32 0 36", "set_pipeline 'land alpha'",
                                                 "set_bind_group 2 'white' []", "draw_indexed 3 1 0 0 5"}));
    // Without material records nothing is recorded.
    LandPassResources no_material = res;
    no_material.material = {};
    const auto none = scene.record_pass([&](gpu::RenderPassEncoder& pass) {
        draw_land_groups(pass, 0, no_material, &*land, materials, nullptr, scratch);
    });
    EXPECT_TRUE(none.empty());
}

TEST(ShadowMapGpu, RecreatedOnlyWhenTheWantedSizeChanges) {
    SceneObjects scene;
    EXPECT_EQ(scene.shadow.texture.width(), 1536u);
    const gpu::Texture first = scene.shadow.texture;
    EXPECT_FALSE(ensure_shadow_map(scene.device, scene.shadow, 1536, scene.binding()));
    EXPECT_TRUE(scene.shadow.texture == first);
    EXPECT_TRUE(ensure_shadow_map(scene.device, scene.shadow, 2048, scene.binding()));
    const gpu::TextureDescriptor& d = scene.shadow.texture.descriptor();
    EXPECT_EQ(d.label, "character shadow depth");
    EXPECT_EQ(d.size.width, 2048u);
    EXPECT_EQ(d.size.height, 2048u);
    EXPECT_EQ(d.format, gpu::TextureFormat::depth32float);
    EXPECT_EQ(d.usage, gpu::TextureUsage::texture_binding | gpu::TextureUsage::render_attachment);
    EXPECT_EQ(scene.shadow.globals_bind_group.label(), "scene globals + shadow");
    EXPECT_EQ(scene.shadow.size, 2048u);
    EXPECT_FALSE(ensure_shadow_map(scene.device, scene.shadow, 2048, scene.binding()));
}

TEST(WriteGlobals, OneWriteOfTheWholeRecord) {
    SceneObjects scene;
    Globals g{};
    g.eye = {1, 2, 3, 1};
    gpu::Queue queue = scene.device.queue();
    gpu::clear_trace(scene.device);
    write_globals(queue, scene.globals, g);
    EXPECT_EQ(gpu::trace_lines(scene.device), (std::vector<std::string>{"write_buffer 'scene globals' 0 752"}));
}

TEST(PrepareFrameUniforms, QualityChangeResizesTheMapEvenWithoutAShadowThisFrame) {
    SceneObjects scene;
    gpu::Queue queue = scene.device.queue();
    RendererSettings settings;
    sync_renderer_settings(settings, 2, true);
    SceneExtras extras;
    extras.shadow_focus_flag = 0;
    gpu::clear_trace(scene.device);
    const FrameUniforms f = prepare_frame_uniforms(scene.device, queue, settings, scene.shadow, scene.binding(),
                                                   Mat4::identity(), LightRecord{{0, -1, 0}, {1, 1, 1}, {}}, &extras);
    EXPECT_FALSE(f.shadow_on);
    EXPECT_EQ(scene.shadow.size, 2048u);
    EXPECT_EQ(scene.shadow.texture.width(), 2048u);
    EXPECT_EQ(gpu::trace_lines(scene.device),
              (std::vector<std::string>{"create_texture 'character shadow depth' 2048x2048 mips 1 samples 1 Depth32Float",
                                        "write_buffer 'scene globals' 0 752"}));
    // Quality 0 keeps the map it has.
    sync_renderer_settings(settings, 0, true);
    const gpu::Texture kept = scene.shadow.texture;
    prepare_frame_uniforms(scene.device, queue, settings, scene.shadow, scene.binding(), Mat4::identity(),
                           LightRecord{{0, -1, 0}, {1, 1, 1}, {}}, &extras);
    EXPECT_TRUE(scene.shadow.texture == kept);
}

}  // namespace land_gpu_test
}  // namespace vanto::render
