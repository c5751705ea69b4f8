// Adapter and surface choice: the low-end names, the surface format and alpha
// mode, the software-adapter fallback and the report block.
#include <gtest/gtest.h>

#include <vector>

#include "client/adapter_choice.hpp"
#include "platform/log.hpp"

namespace vanto::client {
namespace {

namespace gpu = platform::gpu;

TEST(LowEndAdapter, NamesOfMobileGpus) {
    struct Case {
        const char* name;
        bool low_end;
    };
    const Case cases[] = {
        {"Qualcomm(R) Adreno(TM) 618 GPU", true},
        {"Adreno 506", true},
        {"Adreno 600", true},
        {"Adreno 519", true},
        {"Adreno 520", false},
        {"Adreno 619", false},
        {"Adreno 630", false},
        {"Adreno (TM) 7", false},        // no three-digit number: the other tests apply
        {"Adreno 7 PowerVR", true},      // ... and this one names PowerVR
        {"Mali-G52 MC2", true},
        {"Mali-T760", true},
        {"Mali-400", true},
        {"mali-g31", true},
        {"Mali-G71 MP2", true},
        {"PowerVR Rogue GE8320", true},
        {"Mali-G76", false},
        {"Mali-", false},
        {"NVIDIA GeForce RTX 3060", false},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_low_end_adapter(c.name), c.low_end) << c.name;
}

TEST(LowEndAdapter, RuleStartsQualityLean) {
    log::Capture cap(log::Level::info);
    AdaptiveResolution ar;
    ar.tier = 1;
    ar.over_timer = 2.0f;
    ar.relax_timer = 1.5f;
    EXPECT_TRUE(apply_low_end_rule("Mali-G52 MC2", ar));
    EXPECT_TRUE(ar.low_end);
    EXPECT_EQ(ar.tier, 3);
    EXPECT_EQ(ar.over_timer, 0.0f);
    EXPECT_EQ(ar.relax_timer, 0.0f);
    EXPECT_TRUE(cap.contains("low-end device (Mali-G52 MC2, None MB): automatic quality starts lean"));

    AdaptiveResolution high;
    high.tier = 5;
    EXPECT_TRUE(apply_low_end_rule("Adreno 506", high));
    EXPECT_EQ(high.tier, 5);

    AdaptiveResolution other;
    EXPECT_FALSE(apply_low_end_rule("Adreno 630", other));
    EXPECT_FALSE(other.low_end);
}

TEST(SurfaceChoice, FormatAndAlphaMode) {
    using F = gpu::TextureFormat;
    using A = gpu::CompositeAlphaMode;
    struct FormatCase {
        std::vector<F> list;
        F chosen;
    };
    for (const auto& c : {FormatCase{{F::bgra8unorm_srgb, F::bgra8unorm, F::rgba16float}, F::bgra8unorm},
                          FormatCase{{F::rgba16float, F::rgba8unorm}, F::rgba8unorm},
                          FormatCase{{F::rgba8unorm_srgb, F::rgba8unorm, F::bgra8unorm}, F::rgba8unorm},
                          FormatCase{{F::rgba16float}, F::rgba16float}}) {
        EXPECT_EQ(choose_surface_format(c.list), c.chosen);
    }
    struct AlphaCase {
        std::vector<A> list;
        A chosen;
    };
    for (const auto& c : {AlphaCase{{A::auto_mode, A::pre_multiplied}, A::auto_mode},
                          AlphaCase{{A::post_multiplied, A::opaque}, A::opaque}}) {
        EXPECT_EQ(choose_alpha_mode(c.list), c.chosen);
    }
}

TEST(SurfaceChoice, ConfigurationKeepsSidesAtLeastOne) {
    gpu::SurfaceCapabilities caps{{gpu::TextureFormat::rgba16float, gpu::TextureFormat::bgra8unorm},
                                  {gpu::PresentMode::fifo},
                                  {gpu::CompositeAlphaMode::inherit}};
    auto c = surface_configuration(caps, 800, 0);
    EXPECT_EQ(c.width, 800u);
    EXPECT_EQ(c.height, 1u);
    EXPECT_EQ(c.format, gpu::TextureFormat::bgra8unorm);
    EXPECT_EQ(c.alpha_mode, gpu::CompositeAlphaMode::inherit);
    EXPECT_EQ(c.present_mode, gpu::PresentMode::auto_vsync);
    EXPECT_EQ(c.desired_maximum_frame_latency, 2u);
    EXPECT_EQ(c.usage, gpu::TextureUsage::render_attachment);
}

AdapterCandidate adapter_candidate(const char* name, gpu::DeviceType type, bool opens, int* opened = nullptr) {
    AdapterCandidate c;
    c.info.name = name;
    c.info.device_type = type;
    c.info.backend = gpu::Backend::vulkan;
    c.open = [opens, opened]() -> Result<gpu::Device> {
        if (opened) ++*opened;
        if (!opens) return fail("out of device memory");
        return gpu::create_trace_device();
    };
    return c;
}

TEST(DeviceChoice, HardwareAdapterWinsOverTheSoftwareOne) {
    int software_opened = 0;
    std::vector<AdapterCandidate> list{adapter_candidate("llvmpipe", gpu::DeviceType::cpu, true, &software_opened),
                                       adapter_candidate("Radeon", gpu::DeviceType::discrete_gpu, true)};
    std::vector<ReportEntry> report;
    auto chosen = open_device(list, 0, report);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->adapter, 1u);
    EXPECT_EQ(software_opened, 0);
    EXPECT_TRUE(report.empty());
}

TEST(DeviceChoice, RefusalsAreReportedAndTheSoftwareAdapterStays) {
    std::vector<AdapterCandidate> list{adapter_candidate("llvmpipe", gpu::DeviceType::cpu, true),
                                       adapter_candidate("Radeon", gpu::DeviceType::discrete_gpu, false),
                                       adapter_candidate("Far GPU", gpu::DeviceType::integrated_gpu, true)};
    list[2].supports_surface = false;
    std::vector<ReportEntry> report;
    auto chosen = open_device(list, 0, report);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->adapter, 0u);
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report[0].text, "Radeon (Vulkan) could not open: out of device memory");
}

TEST(DeviceChoice, FinalRefusalIsTheDeviceFailure) {
    std::vector<AdapterCandidate> list{adapter_candidate("GeForce", gpu::DeviceType::discrete_gpu, false)};
    std::vector<ReportEntry> report;
    auto chosen = open_device(list, 0, report);
    ASSERT_FALSE(chosen);
    EXPECT_EQ(chosen.error().message, "device");
    EXPECT_TRUE(report.empty());  // a hardware adapter is not searched past
    EXPECT_FALSE(open_device({}, 0, report));
}

TEST(AdapterReport, BlockAndSoftwareWarning) {
    AdapterReportFacts f;
    f.info = {"llvmpipe (LLVM 15.0.6, 256 bits)", 0x10005, 0, gpu::DeviceType::cpu, "Mesa", "4.5 (Core Profile) Mesa 22.3.6",
              gpu::Backend::gl};
    f.max_texture_2d = 16384;
    f.caps = {{gpu::TextureFormat::rgba8unorm, gpu::TextureFormat::rgba8unorm_srgb},
              {gpu::PresentMode::auto_vsync, gpu::PresentMode::fifo},
              {gpu::CompositeAlphaMode::opaque}};
    f.config.format = gpu::TextureFormat::rgba8unorm;
    f.config.alpha_mode = gpu::CompositeAlphaMode::opaque;
    f.window_width = 1280;
    f.window_height = 0;
    f.scale_factor = 1.25;
    f.client_root = "/games/kyn";
    f.interface_controls = 412;
    std::vector<ReportEntry> report;
    add_adapter_report(report, f);
    ASSERT_EQ(report.size(), 2u);
    EXPECT_EQ(report[0].text,
              "adapter: llvmpipe (LLVM 15.0.6, 256 bits) (Gl, Cpu) vendor 0x10005 device 0x0000\n"
              "driver: Mesa 4.5 (Core Profile) Mesa 22.3.6\n"
              "max texture 16384 | surface formats [Rgba8Unorm, Rgba8UnormSrgb] | alpha [Opaque] -> Opaque | present "
              "[AutoVsync, Fifo]\n"
              "chosen format Rgba8Unorm | window 1280x0 scale 1.25 | GPU skinning false\n"
              "client root: /games/kyn | interface controls 412");
    EXPECT_EQ(report[1], (ReportEntry{true, "no graphics driver: the picture is drawn by the CPU (software renderer)"}));
    EXPECT_EQ(kSoftwareRendererWarning.size(), 71u);

    f.info.device_type = gpu::DeviceType::discrete_gpu;
    f.info.vendor = 0x10de;
    report.clear();
    add_adapter_report(report, f);
    ASSERT_EQ(report.size(), 1u);
    EXPECT_NE(report[0].text.find("vendor 0x10de"), std::string::npos);
}

TEST(AdapterReport, DriverMessageNamesTheAdapter) {
    auto text = driver_missing_message("Microsoft Basic Render Driver");
    EXPECT_EQ(text.rfind("This PC has no graphics driver installed, so Windows is drawing the game with the processor "
                         "(\"Microsoft Basic Render Driver\").\n\nThe game will be extremely slow",
                         0),
              0u);
    EXPECT_NE(text.find("\n\nFix: install the graphics driver for this PC's graphics chip (Intel, AMD or NVIDIA):\n- "
                        "Settings > Update & Security > Windows Update > Check for updates (also open \"View optional "
                        "updates\" > Driver updates), or\n- download it from the PC / motherboard maker or from "),
              std::string::npos);
    EXPECT_NE(text.find("\n\nDevice Manager > Display adapters shows \"Microsoft Basic Display Adapter\" until the driver "
                        "is installed. Restart the PC afterwards, then start the game again."),
              std::string::npos);
}

}  // namespace
}  // namespace vanto::client
