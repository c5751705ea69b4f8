// The scene and glow shaders on headless llvmpipe: every pipeline links,
// the uniform records have the layout the renderer writes, and small
// pixel tests of lighting, fog, alpha test, contact shadows and the blur.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <cstdlib>
#include <cstring>

#include "platform/gpu.hpp"
#include "render/scene_renderer.hpp"
#include "scene_gpu_fixture.hpp"

namespace vanto::render {
namespace {

namespace gpu = platform::gpu;
using scene_test::GlobalsRecord;
using scene_test::Pixel;
using scene_test::pixel_at;
using scene_test::QuadDraw;


TEST(SceneShaderGl, EveryPipelineCompilesAndLinks) {
    SCENE_TEST_NEED_RENDERER();
    // The shared renderer was created under an error scope; nothing was raised.
    SUCCEED();
}

TEST(SceneShaderGl, ABgraColourFormatCreatesCleanly) {
    SCENE_TEST_NEED_RENDERER();
    dev.push_error_scope(gpu::ErrorFilter::validation);
    auto queue = dev.queue();
    auto bgra = create_scene_renderer(dev, queue, gpu::TextureFormat::bgra8unorm);
    auto err = dev.pop_error_scope();
    EXPECT_FALSE(err) << err->message;
    EXPECT_EQ(bgra.colour_format, gpu::TextureFormat::bgra8unorm);
}

// The program a pipeline was linked into: the one current after a draw with
// it. Pipelines with the same stages share one program, labelled by one of
// them, so the label is checked against the labels that may share it.
GLuint linked_program(gpu::Device& dev, const SceneRenderer& r, const gpu::RenderPipeline& pipeline,
                      std::uint32_t samples, bool colour, bool depth, const std::vector<std::string>& sharing_labels) {
    auto enc = dev.create_command_encoder("probe");
    gpu::RenderPassDescriptor rp;
    rp.label = "probe";
    if (colour) {
        auto target = dev.create_texture({"probe", {4, 4, 1}, 1, samples, gpu::TextureFormat::rgba8unorm,
                                          gpu::TextureUsage::render_attachment});
        rp.color_attachments.push_back({target.create_view(), {}, gpu::LoadOp::clear, gpu::StoreOp::discard, {}});
    }
    if (depth) {
        auto target = dev.create_texture({"probe depth", {4, 4, 1}, 1, samples, gpu::TextureFormat::depth32float,
                                          gpu::TextureUsage::render_attachment});
        rp.depth_stencil_attachment =
            gpu::RenderPassDepthStencilAttachment{target.create_view(), gpu::LoadOp::clear, gpu::StoreOp::discard, 1.0f};
    }
    dev.push_error_scope(gpu::ErrorFilter::validation);
    auto pass = enc.begin_render_pass(rp);
    pass.set_pipeline(pipeline);
    auto material_buffer = dev.create_buffer({"probe material", kMaterialStride, gpu::BufferUsage::storage});
    auto material = dev.create_bind_group(
        {"probe material", r.material_layout, {gpu::BindGroupEntry::of_buffer(0, material_buffer)}});
    pass.set_bind_group(0, colour ? r.scene_globals_bind_group : r.shadow_caster_bind_group);
    pass.set_bind_group(1, material);
    pass.set_bind_group(2, r.white_texture.bind_group);
    auto vertices = dev.create_buffer({"probe vertices", 128, gpu::BufferUsage::vertex});
    pass.set_vertex_buffer(0, vertices);
    pass.draw(3);  // a degenerate triangle: all vertices at the origin
    pass.end();
    dev.queue().submit(enc.finish());
    auto err = dev.pop_error_scope();
    EXPECT_FALSE(err) << err->message;
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    if (program == 0) return 0;
    char label[64] = {};
    glGetObjectLabel(GL_PROGRAM, static_cast<GLuint>(program), sizeof label, nullptr, label);
    EXPECT_NE(std::find(sharing_labels.begin(), sharing_labels.end(), std::string(label)), sharing_labels.end())
        << "program of '" << pipeline.label() << "' is labelled '" << label << "'";
    return static_cast<GLuint>(program);
}

struct BlockLayout {
    GLint size = -1;
    std::map<std::string, GLint> offsets;
};

BlockLayout block_layout(GLuint program, const char* block) {
    BlockLayout out;
    GLuint index = glGetProgramResourceIndex(program, GL_UNIFORM_BLOCK, block);
    if (index == GL_INVALID_INDEX) return out;
    const GLenum size_prop = GL_BUFFER_DATA_SIZE;
    glGetProgramResourceiv(program, GL_UNIFORM_BLOCK, index, 1, &size_prop, 1, nullptr, &out.size);
    GLint count = 0;
    const GLenum count_prop = GL_NUM_ACTIVE_VARIABLES;
    glGetProgramResourceiv(program, GL_UNIFORM_BLOCK, index, 1, &count_prop, 1, nullptr, &count);
    std::vector<GLint> vars(static_cast<std::size_t>(count));
    const GLenum vars_prop = GL_ACTIVE_VARIABLES;
    glGetProgramResourceiv(program, GL_UNIFORM_BLOCK, index, 1, &vars_prop, count, nullptr, vars.data());
    for (GLint v : vars) {
        char name[128] = {};
        glGetProgramResourceName(program, GL_UNIFORM, static_cast<GLuint>(v), sizeof name, nullptr, name);
        GLint offset = -1;
        const GLenum offset_prop = GL_OFFSET;
        glGetProgramResourceiv(program, GL_UNIFORM, static_cast<GLuint>(v), 1, &offset_prop, 1, nullptr, &offset);
        std::string n = name;
        if (auto dot = n.find('.'); dot != std::string::npos) n = n.substr(dot + 1);
        if (auto bracket = n.find('['); bracket != std::string::npos) n = n.substr(0, bracket);
        out.offsets[n] = offset;
    }
    return out;
}

// The members of the first element of a storage block's record array, and
// the array's stride.
struct ArrayLayout {
    GLint stride = -1;
    std::map<std::string, GLint> offsets;
};

ArrayLayout record_array_layout(GLuint program, const char* block) {
    ArrayLayout out;
    GLuint index = glGetProgramResourceIndex(program, GL_SHADER_STORAGE_BLOCK, block);
    if (index == GL_INVALID_INDEX) return out;
    GLint count = 0;
    const GLenum count_prop = GL_NUM_ACTIVE_VARIABLES;
    glGetProgramResourceiv(program, GL_SHADER_STORAGE_BLOCK, index, 1, &count_prop, 1, nullptr, &count);
    std::vector<GLint> vars(static_cast<std::size_t>(count));
    const GLenum vars_prop = GL_ACTIVE_VARIABLES;
    glGetProgramResourceiv(program, GL_SHADER_STORAGE_BLOCK, index, 1, &vars_prop, count, nullptr, vars.data());
    for (GLint v : vars) {
        char name[128] = {};
        glGetProgramResourceName(program, GL_BUFFER_VARIABLE, static_cast<GLuint>(v), sizeof name, nullptr, name);
        const GLenum props[] = {GL_OFFSET, GL_TOP_LEVEL_ARRAY_STRIDE};
        GLint values[2] = {-1, -1};
        glGetProgramResourceiv(program, GL_BUFFER_VARIABLE, static_cast<GLuint>(v), 2, props, 2, nullptr, values);
        std::string n = name;  // e.g. "Materials.records[0].diffuse"
        if (auto dot = n.rfind('.'); dot != std::string::npos) n = n.substr(dot + 1);
        if (auto bracket = n.find('['); bracket != std::string::npos) n = n.substr(0, bracket);
        if (n == "_pad") continue;
        out.offsets[n] = values[0];
        out.stride = values[1];
    }
    return out;
}

TEST(SceneShaderGl, UniformRecordsHaveTheStd140LayoutTheRendererWrites) {
    SCENE_TEST_NEED_RENDERER();
    // vs reads the whole of both records; fs_eff and fs the material in the fragment stage.
    struct Probe {
        const gpu::RenderPipeline* pipeline;
        std::uint32_t samples;
        bool colour;
        std::vector<std::string> sharing;
    };
    const Probe probes[] = {
        {&r.scene_pipelines[0], 4, true, {"scene", "scene blend"}},
        {&r.land_opaque, 4, true, {"land"}},
        {&r.effect_pipelines[2], 4, true, {"effect"}},
        {&r.character_shadow, 1, false, {"character shadow", "map detail shadow", "land shadow"}},
    };
    for (const auto& p : probes) {
        SCOPED_TRACE(p.pipeline->label());
        GLuint program = linked_program(dev, r, *p.pipeline, p.samples, p.colour, true, p.sharing);
        ASSERT_NE(program, 0u);
        auto globals = block_layout(program, "Globals");
        EXPECT_EQ(globals.size, static_cast<GLint>(kGlobalsSize));
        ASSERT_EQ(globals.offsets.size(), kGlobalsFields.size());
        for (const auto& f : kGlobalsFields) EXPECT_EQ(globals.offsets[std::string(f.name)], GLint(f.offset)) << f.name;
        // The material records: one per kMaterialStride bytes, each laid out as the renderer writes it.
        auto material = record_array_layout(program, "Materials");
        EXPECT_EQ(material.stride, static_cast<GLint>(kMaterialStride));
        ASSERT_EQ(material.offsets.size(), kMaterialFields.size());
        for (const auto& f : kMaterialFields) EXPECT_EQ(material.offsets[std::string(f.name)], GLint(f.offset)) << f.name;
    }
    static_assert(offsetof(Material, glow) == 64 && offsetof(Material, light7_col) == 96);
}

QuadDraw lit_quad(const gpu::RenderPipeline& pipeline, float mode = kModeOpaque) {
    QuadDraw d;
    d.pipeline = &pipeline;
    d.material = scene_test::white_material(mode);
    // Ambient white: diffuse x ambient lights every vertex fully.
    d.globals.set("ambient", {1, 1, 1, 0});
    return d;
}

// Every pixel of a 4 x 4 result, or a failure naming the first that differs.
::testing::AssertionResult all_pixels_near(const std::vector<std::uint8_t>& px, Pixel want, int tolerance = 1) {
    if (px.size() != 4 * 4 * 4) return ::testing::AssertionFailure() << "no read-back";
    for (std::uint32_t y = 0; y < 4; ++y)
        for (std::uint32_t x = 0; x < 4; ++x) {
            auto p = pixel_at(px, 4, x, y);
            if (std::abs(p.r - want.r) > tolerance || std::abs(p.g - want.g) > tolerance ||
                std::abs(p.b - want.b) > tolerance || std::abs(p.a - want.a) > tolerance)
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is " << p << ", want " << want;
        }
    return ::testing::AssertionSuccess();
}

TEST(SceneShaderGl, OpaqueModeLightsWithAmbientAndForcesAlphaOne) {
    SCENE_TEST_NEED_RENDERER();
    auto d = lit_quad(r.scene_pipelines[0]);
    d.globals.set("ambient", {0.5f, 0.25f, 1.0f, 0});
    auto tex = scene_test::solid_texture(dev, r, {255, 255, 255, 10});
    d.texture = &tex.bind_group;
    EXPECT_TRUE(all_pixels_near(scene_test::draw_quad(d), {128, 64, 255, 255}));
}

TEST(SceneShaderGl, LandIsColouredByItsVertexColoursOnly) {
    SCENE_TEST_NEED_RENDERER();
    QuadDraw d;
    d.pipeline = &r.land_opaque;
    d.land_vertices = true;
    d.vertex_colour = {40, 80, 120, 255};
    d.material = scene_test::white_material();
    d.globals.set("ambient", {0, 0, 0, 0});  // no light at all: land ignores it
    EXPECT_TRUE(all_pixels_near(scene_test::draw_quad(d), {40, 80, 120, 255}));
}

TEST(SceneShaderGl, AlphaTestDiscardsBelow64And64Stays) {
    SCENE_TEST_NEED_RENDERER();
    struct Case {
        std::uint8_t alpha;
        bool kept;
    };
    for (const auto c : {Case{63, false}, Case{64, true}, Case{0, false}, Case{255, true}}) {
        SCOPED_TRACE(int(c.alpha));
        auto d = lit_quad(r.scene_pipelines[0], kModeAlphaTest);
        auto tex = scene_test::solid_texture(dev, r, {255, 255, 255, c.alpha});
        d.texture = &tex.bind_group;
        auto px = scene_test::draw_quad(d);
        EXPECT_TRUE(all_pixels_near(px, c.kept ? Pixel{255, 255, 255, c.alpha} : Pixel{0, 0, 0, 255}, 0));
    }
}

TEST(SceneShaderGl, VertexLightingFollowsTheFixedFunctionTerms) {
    SCENE_TEST_NEED_RENDERER();
    struct Case {
        const char* name;
        std::array<float, 4> light_dir;
        std::array<float, 4> glow;        // rgb, a: 1 ambient override, 2 modulation
        std::array<float, 4> light7_dir;  // the quad's normal is (0, 0, -1)
        std::array<float, 4> light7_col;
        float mode;
        Pixel want;
    };
    // diffuse 0.5 (alpha 0.5), emissive (0, 0.2, 0), ambient (0, 0, 0.4), light (1, 0, 0).
    const Case cases[] = {
        {"lit from the front", {0, 0, 1, 0}, {}, {}, {}, kModeOpaque, {128, 51, 51, 255}},
        {"lit from behind", {0, 0, -1, 0}, {}, {}, {}, kModeOpaque, {0, 51, 51, 255}},
        {"ambient override", {0, 0, -1, 0}, {0, 0.8f, 0, 1}, {}, {}, kModeOpaque, {0, 153, 0, 255}},
        {"texture-colour modulation", {0, 0, 1, 0}, {0.5f, 1, 1, 2}, {}, {}, kModeOpaque, {64, 51, 51, 255}},
        {"second light", {0, 0, -1, 0}, {}, {0, 0, 1, 0}, {0, 0, 1, 1}, kModeOpaque, {0, 51, 179, 255}},
        {"second light off", {0, 0, -1, 0}, {}, {0, 0, 1, 0}, {0, 0, 1, 0.4f}, kModeOpaque, {0, 51, 51, 255}},
        {"blend mode keeps the diffuse alpha", {0, 0, 1, 0}, {}, {}, {}, kModeBlend, {128, 51, 51, 128}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QuadDraw d;
        d.pipeline = &r.scene_pipelines[0];
        d.material = scene_test::white_material(c.mode);
        d.material.diffuse = {0.5f, 0.5f, 0.5f, 0.5f};
        d.material.emissive = {0, 0.2f, 0, 0};
        d.material.glow = c.glow;
        d.material.light7_dir = c.light7_dir;
        d.material.light7_col = c.light7_col;
        d.globals.set("ambient", {0, 0, 0.4f, 0});
        d.globals.set("light_diffuse", {1, 0, 0, 0});
        d.globals.set("light_dir", c.light_dir);
        EXPECT_TRUE(all_pixels_near(scene_test::draw_quad(d), c.want, 1));
    }
}

// The quad's corners all lie 2 units from this eye, so the per-vertex fog is uniform.
constexpr float kEyeZ = 0.5f - 1.41421356f;

TEST(SceneShaderGl, LinearFogFromStartToEnd) {
    SCENE_TEST_NEED_RENDERER();
    struct Case {
        const char* name;
        float fog_on;  // fog_color.a
        float start, end;
        std::uint8_t want;  // white surface, black fog
    };
    const Case cases[] = {
        {"halfway", 1, 1, 3, 128},
        {"start equals end divides by 1", 1, 1.5f, 1.5f, 128},
        {"start equals end at the point", 1, 2, 2, 255},
        {"beyond the end", 1, 0, 1, 0},
        {"fog off ignores the range", 0, 0, 0, 255},
        {"fog on from 0.5 of alpha", 0.5f, 0, 1, 0},
        {"fog alpha below 0.5 is off", 0.49f, 0, 1, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = lit_quad(r.scene_pipelines[0]);
        d.globals.set("eye", {0, 0, kEyeZ, 0});
        d.globals.set("fog_color", {0, 0, 0, c.fog_on});
        d.globals.set("fog_range", {c.start, c.end, 12, 0});
        EXPECT_TRUE(all_pixels_near(scene_test::draw_quad(d), {c.want, c.want, c.want, 255}, 2));
    }
}

TEST(SceneShaderGl, ContactShadowsDarkenNearTheirCentre) {
    SCENE_TEST_NEED_RENDERER();
    struct Case {
        const char* name;
        std::array<float, 4> blob;  // feet x, y, z, radius
        float count;
        std::uint8_t want;
    };
    // The quad spans x, y in [-1, 1] at z 0.5; strength 0.5 at a blob's centre.
    const Case cases[] = {
        {"inside 0.15 x radius", {0, 0, 0.5f, 100}, 1, 128},
        {"count 0 uses no blob", {0, 0, 0.5f, 100}, 0, 255},
        {"farther than the radius", {500, 0, 0.5f, 100}, 1, 255},
        {"more than 6 below the point", {0, 8, 0.5f, 100}, 1, 255},
        {"more than 9 above the point", {0, -11, 0.5f, 100}, 1, 255},
        {"5 below still darkens", {0, 5, 0.5f, 100}, 1, 128},
        {"a count above 32 reads only the record", {0, 0, 0.5f, 100}, 1000, 128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = lit_quad(r.scene_pipelines[0]);
        d.material.params[2] = 1.0f;  // receives shadows
        // Shadows on; the shadow projection puts every point outside the map (fully lit).
        d.globals.set("shadow_viewproj", {0, 0, 0, 0}, 3);
        d.globals.set("shadow_viewproj", {5, 0, 0.5f, 1}, 3);
        d.globals.set("shadow_strength", {1, 1, c.count, 0.5f});
        d.globals.set("blobs", c.blob, 0);
        // A count above one reads blobs that do nothing (radius 0 far away).
        for (std::uint32_t i = 1; i < kMaxContactShadows; ++i) d.globals.set("blobs", {1e4f, 0, 0, 1}, i);
        EXPECT_TRUE(all_pixels_near(scene_test::draw_quad(d), {c.want, c.want, c.want, 255}, 2));
    }
}

TEST(SceneShaderGl, ShadowsNeedBothTheGlobalStrengthAndTheReceiverFlag) {
    SCENE_TEST_NEED_RENDERER();
    for (auto [strength, receives] : {std::pair{0.0f, 1.0f}, std::pair{1.0f, 0.0f}}) {
        auto d = lit_quad(r.scene_pipelines[0]);
        d.material.params[2] = receives;
        d.globals.set("shadow_viewproj", {5, 0, 0.5f, 1}, 3);
        d.globals.set("shadow_strength", {strength, 1, 1, 0.5f});
        d.globals.set("blobs", {0, 0, 0.5f, 100}, 0);
        EXPECT_TRUE(all_pixels_near(scene_test::draw_quad(d), {255, 255, 255, 255}, 1));
    }
}

}  // namespace
}  // namespace vanto::render
