#pragma once
// The GPU half of the first resume: the device and surface for the main
// window, the low-end check of touch devices, the surface configuration, the
// adapter block of the graphics report and the software-renderer notice.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "client/ui_scale.hpp"
#include "platform/error.hpp"
#include "platform/gpu.hpp"

namespace vanto::platform {
class Window;
}

namespace vanto::client {

inline constexpr std::string_view kSoftwareRendererWarning =
    "no graphics driver: the picture is drawn by the CPU (software renderer)";
inline constexpr std::string_view kDriverMissingTitle = "Kyn Vastrelon - graphics driver missing";

// One text for the graphics report. The first entry of a run creates the
// report; later ones are appended, warnings through the report's warning road.
struct ReportEntry {
    bool warning = false;
    std::string text;
    friend bool operator==(const ReportEntry&, const ReportEntry&) = default;
};

// Whether an adapter name is one of the mobile GPUs that start automatic
// quality lean.
bool is_low_end_adapter(std::string_view name);

// Applies the low-end rule when it matches: logs the notice and moves the
// automatic quality to its lean tier. Returns whether it matched.
bool apply_low_end_rule(std::string_view adapter_name, AdaptiveResolution& adaptive);

// The first 8-bit format without sRGB encoding, else the first listed
// (undefined for an empty list).
platform::gpu::TextureFormat choose_surface_format(std::span<const platform::gpu::TextureFormat> formats);
// Opaque when offered, else the first listed (opaque for an empty list).
platform::gpu::CompositeAlphaMode choose_alpha_mode(std::span<const platform::gpu::CompositeAlphaMode> modes);

// The configuration for the capabilities and the window's inner size (a zero
// side becomes 1).
platform::gpu::SurfaceConfiguration surface_configuration(const platform::gpu::SurfaceCapabilities& caps,
                                                          std::uint32_t width, std::uint32_t height);

struct ConfiguredSurface {
    platform::gpu::SurfaceConfiguration config;
    platform::gpu::SurfaceCapabilities caps;
};
// Reads the capabilities, chooses, configures the surface.
ConfiguredSurface configure_surface(platform::gpu::Surface& surface, const platform::gpu::Device& device,
                                    std::uint32_t width, std::uint32_t height);

struct AdapterReportFacts {
    platform::gpu::AdapterInfo info;
    std::uint32_t max_texture_2d = 0;
    platform::gpu::SurfaceCapabilities caps;
    platform::gpu::SurfaceConfiguration config;
    std::int64_t window_width = 0;  // as queried, before the zero-to-one correction
    std::int64_t window_height = 0;
    double scale_factor = 1.0;
    bool gpu_skinning = false;
    std::string client_root;
    std::size_t interface_controls = 0;
};
// The adapter block of the graphics report (five lines).
std::string format_adapter_block(const AdapterReportFacts& facts);

// The text of the software-renderer message box.
std::string driver_missing_message(std::string_view adapter_name);

// Body of the notice thread: shows the box and returns when it is closed;
// without a display it shows nothing.
void show_driver_missing_box(const std::string& text);

// Starts the notice thread without waiting for it.
void start_driver_missing_notice(std::string adapter_name);

// An adapter the device may be opened on.
struct AdapterCandidate {
    platform::gpu::AdapterInfo info;
    bool supports_surface = true;
    std::function<Result<platform::gpu::Device>()> open;
};

struct ChosenDevice {
    platform::gpu::Device device;
    std::size_t adapter = 0;  // index into the candidates
};

// Opens the device. `requested` is the adapter the platform offers first for
// the surface; when it is a software renderer every other adapter that can
// present is tried in order before it, and each refusal becomes a report
// line. An error ("device") when the final adapter refuses.
Result<ChosenDevice> open_device(std::span<const AdapterCandidate> candidates, std::size_t requested,
                                 std::vector<ReportEntry>& report);

// The resume's report entries after the device exists: the adapter block,
// then for a software renderer the warning line.
void add_adapter_report(std::vector<ReportEntry>& report, const AdapterReportFacts& facts);

}  // namespace vanto::client
