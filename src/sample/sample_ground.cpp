#include "sample/sample_ground.hpp"

#include <array>
#include <string_view>
#include <system_error>

#include "platform/files.hpp"
#include "sample/sample_effects.hpp"

namespace vanto::sample {

Result<void> write_sample_coins(const std::filesystem::path& root) {
    const auto folder = root / "data" / "object";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return fail(folder.string() + ": " + ec.message());
    constexpr std::array<std::string_view, 3> kNames{"Money_1.X", "Money_2.X", "Money_3.X"};
    for (std::uint32_t i = 0; i < kNames.size(); ++i) {
        if (auto r = platform::write_file_atomic(folder / kNames[i], x_triangles_text(i + 1, 0)); !r) return r;
    }
    return {};
}

}  // namespace vanto::sample
