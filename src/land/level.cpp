#include "land/level.hpp"

#include <fmt/core.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <utility>

#include "data/fsys.hpp"
#include "data/sfile.hpp"
#include "platform/byte_order.hpp"
#include "platform/log.hpp"

namespace vanto::land {

namespace level_detail {

constexpr std::string_view kLevelLogTarget = "VantoClient::land";

// Where a record with this version and size field ends, counted from its
// version field to its flag; 0 when the pair is not an effect record.
std::size_t effect_step(std::uint32_t version, std::uint32_t size_field) {
    if (version == 0x100 && size_field == 0x149) return 337;
    if (size_field == 0x165) {
        if (version == 0x101 || version == 0x102) return 365;
        if (version == 0x103) return 373;
    }
    return 0;
}

// The outcome of following a chain of effect records from one offset with no
// end of its own: where its last flag ends and how many records it holds, or
// that it breaks inside the range.
struct ChainOutcome {
    bool ends = false;
    std::size_t end = 0;
    std::size_t records = 0;  // capped just above the record limit
};

// Remembers the outcome per start offset. The outcome of a start is that of the
// record after it plus one, so a walk stops at the first offset already known
// and every record of a range is followed once per scan.
class ChainMemo {
public:
    explicit ChainMemo(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    ChainOutcome walk(std::size_t start) {
        std::vector<std::size_t> path;
        ChainOutcome tail;
        std::size_t at = start;
        for (;;) {
            if (auto it = known_.find(at); it != known_.end()) {
                tail = it->second;
                break;
            }
            const std::size_t n = bytes_.size();
            if (at > n || n - at < 8) break;  // broken
            const std::size_t step = effect_step(platform::u32_le_at(bytes_, at), platform::u32_le_at(bytes_, at + 4));
            if (step == 0 || n - at < step + 4) break;
            const std::uint32_t flag = platform::u32_le_at(bytes_, at + step);
            path.push_back(at);
            if (flag == 0) {
                tail = ChainOutcome{true, at + step + 4, 0};
                break;
            }
            if (flag != 1) {
                path.pop_back();
                break;
            }
            at += step + 4;
        }
        // Records on the path, last first, each adding one to the outcome after it.
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            tail.records = std::min(tail.records + 1, kMaxEffectChainRecords + 1);
            known_[*it] = tail;
        }
        if (path.empty()) known_[start] = tail;
        return tail;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::unordered_map<std::size_t, ChainOutcome> known_;
};

bool is_effect_name(std::string_view name) {
    if (name.size() < 4) return false;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u > 0x7E) return false;
    }
    std::string_view ext = name.substr(name.size() - 4);
    constexpr std::string_view kExt = ".egp";
    for (std::size_t i = 0; i < 4; ++i) {
        char c = ext[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kExt[i]) return false;
    }
    return true;
}

// The effect record at `p` (its version field), or none when a check fails.
std::optional<PlacedEffect> read_effect_record(std::span<const std::uint8_t> b, std::size_t p) {
    const std::size_t n = b.size();
    const std::uint32_t d = b[p];
    const std::uint32_t size_field = platform::u32_le_at(b, p + 4);
    if (size_field != (d == 0 ? 0x149u : 0x165u)) return std::nullopt;
    const std::size_t flag_at = d == 0 ? 337 : d == 3 ? 373 : 365;
    if (n - p < flag_at + 4) return std::nullopt;
    const std::uint32_t flag = platform::u32_le_at(b, p + flag_at);
    if (flag > 1) return std::nullopt;
    const std::size_t name_at = d <= 1 ? 41 : d == 2 ? 8 : 16;
    if (n - p < name_at + kEffectNameField) return std::nullopt;
    const auto* name_bytes = reinterpret_cast<const char*>(b.data() + p + name_at);
    const std::string_view name(name_bytes, strnlen(name_bytes, kEffectNameField));
    if (name.empty() || !is_effect_name(name)) return std::nullopt;

    math::Mat4 m;
    if (d == 0) {
        std::array<float, 9> parts{};
        for (std::size_t i = 0; i < parts.size(); ++i) parts[i] = platform::f32_le_at(b, p + 301 + 4 * i);
        m = math::compose_vehicle_transform({parts[0], parts[1], parts[2]}, {parts[3], parts[4], parts[5]},
                                            {parts[6], parts[7], parts[8]});
    } else {
        const std::size_t at = p + (d == 3 ? 309 : 301);
        std::array<float, 16> e{};
        for (std::size_t i = 0; i < e.size(); ++i) e[i] = platform::f32_le_at(b, at + 4 * i);
        m = math::Mat4::from_rows(e);
    }
    for (const auto& row : m.m) {
        for (float v : row) {
            if (!std::isfinite(v)) return std::nullopt;
        }
    }
    if (!(std::fabs(m.m[3][3] - 1.0f) < kEffectMatrixTolerance)) return std::nullopt;
    return PlacedEffect{std::string(name), m};
}

// The spawn records of the spawn block, from just after its size field.
Result<std::vector<SpawnPoint>> read_spawn_records(data::SerialFile& file, std::uint64_t block_end) {
    std::vector<SpawnPoint> out;
    VANTO_CHECK(file.skip_bytes(8));
    while (file.position < block_end && block_end - file.position >= 4) {
        VANTO_TRY(more, file.read_u32());
        if (more == 0) break;
        VANTO_TRY(version, file.read_u32());
        VANTO_TRY(size, file.read_u32());
        if (size == 0 || file.position + size > block_end) return fail("invalid mob schedule block");
        const std::uint64_t body = file.position;
        const std::uint64_t body_end = body + size;
        std::uint64_t crow_at = 65;
        std::uint64_t pos_at = 73;
        bool known = true;
        switch (version) {
        case 0x112: crow_at = 0; pos_at = 92; break;
        case 0x200: pos_at = 92; break;
        case 0x100: case 0x101: case 0x102: break;
        default: known = false;
        }
        if (known && pos_at + 12 <= size) {
            file.position = body + crow_at;
            VANTO_TRY(crow, file.read_u32());
            file.position = body + pos_at;
            VANTO_TRY(pos, file.read_vec3());
            if (std::isfinite(pos[0]) && std::isfinite(pos[1]) && std::isfinite(pos[2])) {
                out.push_back(SpawnPoint{crow, pos[0], pos[1], pos[2]});
            }
        }
        file.position = body_end;
    }
    return out;
}

Result<LevelData> read_level_structure(std::vector<std::uint8_t> bytes, std::string_view name,
                                       std::string world_file_name, const data::DataKeys& keys) {
    LevelData level;
    level.world_file_name = std::move(world_file_name);

    // Effect pass over an unscrambled copy.
    if (auto copy = data::open_serial_file(bytes, name, keys)) {
        data::switch_encode_type(*copy, data::EncodeType::Level);
        if (copy->status()) {
            level.effects = scan_placed_effects(std::span(copy->data).subspan(data::kSerialHeaderSize));
        }
    }

    VANTO_TRY(file, data::open_serial_file(std::move(bytes), name, keys));
    data::switch_encode_type(file, data::EncodeType::Level);
    for (int block = 0; block < 2; ++block) {
        VANTO_CHECK(file.skip_bytes(4));
        VANTO_TRY(size, file.read_u32());
        VANTO_CHECK(file.skip_bytes(size));
    }
    VANTO_TRY(spawn_size, file.read_u32());
    const std::uint64_t block_end = file.position + spawn_size;
    if (auto spawns = read_spawn_records(file, block_end)) {
        level.spawn_points = std::move(*spawns);
    } else {
        log::debug(kLevelLogTarget, "{}: map spawns: {}", name, spawns.error().full());
    }
    file.position = block_end;
    VANTO_CHECK(file.skip_bytes(4));
    if (auto gates = read_gate_list(file)) {
        level.gates = std::move(*gates);
    } else {
        log::warn(kLevelLogTarget, "{}: gates: {}", name, gates.error().full());
    }
    return level;
}

}  // namespace level_detail

std::vector<PlacedEffect> scan_placed_effects(std::span<const std::uint8_t> bytes) {
    std::vector<PlacedEffect> out;
    const std::size_t n = bytes.size();
    if (n <= 341) return out;
    level_detail::ChainMemo chains(bytes);
    for (std::size_t p = 4; p < n - 337; ++p) {
        if (bytes[p] > 3 || bytes[p + 1] != 1 || bytes[p + 2] != 0 || bytes[p + 3] != 0) continue;
        bool context = platform::u32_le_at(bytes, p - 4) == 1;
        if (!context && p >= 8 && platform::u32_le_at(bytes, p - 8) == 1) {
            const std::size_t len = platform::u32_le_at(bytes, p - 4);
            if (len <= n - p) {
                const level_detail::ChainOutcome c = chains.walk(p);
                context = c.ends && c.end == p + len && c.records <= kMaxEffectChainRecords;
            }
        }
        if (!context) continue;
        if (auto effect = level_detail::read_effect_record(bytes, p)) {
            out.push_back(std::move(*effect));
            if (out.size() >= kMaxPlacedEffects) break;
        }
    }
    return out;
}

Result<LevelData> load_level_bytes(std::span<const std::uint8_t> bytes, std::string_view level_name, const data::DataKeys& keys) {
    std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
    VANTO_TRY(world, read_level_header_bytes(copy, level_name, keys));
    return level_detail::read_level_structure(std::move(copy), level_name, std::move(world), keys);
}

Result<LevelData> load_level_file(const std::filesystem::path& client_root, std::string_view level_name, const data::DataKeys& keys) {
    VANTO_TRY(world, read_level_header(client_root, level_name, keys));
    auto bytes = data::read_client_file(client_root, {"data", "glogic", "level", level_name});
    if (!bytes) return fail(fmt::format("level file {} not found", level_name));
    return level_detail::read_level_structure(std::move(*bytes), level_name, std::move(world), keys);
}

}  // namespace vanto::land
