#include "skin/files.hpp"

#include <fmt/core.h>
#include <sys/stat.h>

#include <algorithm>

#include "data/fsys.hpp"
#include "data/text.hpp"
#include "platform/byte_order.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "skin/model_file_records.hpp"

namespace vanto::skin {

namespace files_detail {

namespace fs = std::filesystem;

constexpr std::string_view kMxfSubKey = "mxf.sub";
constexpr std::string_view kMxfXorKey = "mxf.xor";

// Path order: component by component from the root, each compared byte by byte.
bool path_order_less(const fs::path& a, const fs::path& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](const fs::path& x, const fs::path& y) { return x.native() < y.native(); });
}

std::optional<std::uint8_t> byte_constant(const data::DataKeys& keys, std::string_view name) {
    auto it = keys.extra.find(std::string(name));
    if (it == keys.extra.end()) return std::nullopt;
    return data::parse_key_byte(it->second);
}

void store_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace files_detail

std::string model_key(std::string_view name) { return data::ascii_lower(name); }

ModelKey::ModelKey(std::string_view name, std::string_view prefix) {
    const std::size_t n = prefix.size() + name.size();
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (n > kShort) {
        long_.reserve(n);
        for (char c : prefix) long_.push_back(lower(c));
        for (char c : name) long_.push_back(lower(c));
        return;
    }
    for (char c : prefix) short_[size_++] = lower(c);
    for (char c : name) short_[size_++] = lower(c);
}

unsigned map_piece_slot_code(std::uint32_t code, SlotCodeMapping mapping) {
    constexpr unsigned kUnmapped = kUnmappedPieceSlot;
    if (code <= 9) return code;
    switch (mapping) {
    case SlotCodeMapping::old_codes: return code <= 18 ? code + 7 : kUnmapped;
    case SlotCodeMapping::new_codes:
        if (code == 10) return 14;
        return code <= 19 ? code + 6 : kUnmapped;
    case SlotCodeMapping::raw:
        // A slot past the last one would index past the model's slots.
        return code < kUnmapped ? code : kUnmapped;
    }
    return kUnmapped;
}

std::string hex_version(std::uint32_t version) { return fmt::format("0x{:x}", version); }

std::string_view file_stem(std::string_view name) {
    const auto dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

FolderIndex index_folder_files(const std::optional<std::filesystem::path>& folder) {
    FolderIndex index;
    if (!folder) return index;
    std::vector<std::filesystem::path> files;
    data::walk_folder_tree(*folder, files);
    std::sort(files.begin(), files.end(), files_detail::path_order_less);
    for (const auto& path : files) {
        const std::string name = path.filename().native();
        if (!data::is_valid_utf8(name)) continue;
        std::string key = data::ascii_lower(name);
        std::string stem(file_stem(key));
        index.by_name.try_emplace(std::move(key), path);
        index.by_stem.try_emplace(std::move(stem), path);
    }
    return index;
}

Result<MxfKeys> mxf_keys_from(const data::DataKeys& keys) {
    auto sub = files_detail::byte_constant(keys, files_detail::kMxfSubKey);
    auto mask = files_detail::byte_constant(keys, files_detail::kMxfXorKey);
    if (!sub || !mask) {
        return fail(fmt::format("mesh container constant [mxf] {} is not configured (vanto_keys.ini)",
                                !sub ? "sub" : "xor"));
    }
    return MxfKeys{*sub, *mask};
}

void store_mxf_keys(const MxfKeys& mxf, data::DataKeys& keys) {
    keys.extra[std::string(files_detail::kMxfSubKey)] = std::to_string(mxf.sub);
    keys.extra[std::string(files_detail::kMxfXorKey)] = std::to_string(mxf.xor_mask);
}

Result<std::vector<std::uint8_t>> open_mxf(std::span<const std::uint8_t> container, const MxfKeys& keys) {
    if (container.size() < kMxfHeaderSize) return fail("mxf: short");
    const std::uint32_t version = platform::load_u32_le(container.data());
    const auto length = static_cast<std::int32_t>(platform::load_u32_le(container.data() + 4));
    if (version != kMxfVersion || length < 0 ||
        static_cast<std::uint64_t>(length) + kMxfHeaderSize != container.size()) {
        return fail("mxf: bad header");
    }
    std::vector<std::uint8_t> mesh(container.begin() + kMxfHeaderSize, container.end());
    for (auto& b : mesh) b = static_cast<std::uint8_t>(static_cast<std::uint8_t>(b - keys.sub) ^ keys.xor_mask);
    return mesh;
}

std::vector<std::uint8_t> scramble_mxf(std::span<const std::uint8_t> mesh, const MxfKeys& keys,
                                       std::uint32_t reserved) {
    std::vector<std::uint8_t> out;
    out.reserve(mesh.size() + kMxfHeaderSize);
    files_detail::store_u32(out, kMxfVersion);
    files_detail::store_u32(out, static_cast<std::uint32_t>(mesh.size()));
    files_detail::store_u32(out, reserved);
    for (std::uint8_t b : mesh) out.push_back(static_cast<std::uint8_t>((b ^ keys.xor_mask) + keys.sub));
    return out;
}

std::optional<MeshFileHit> resolve_mxf_path(const FolderIndex& index, std::string_view name) {
    std::string key = data::ascii_lower(name);
    std::replace(key.begin(), key.end(), '\\', '/');
    if (auto slash = key.rfind('/'); slash != std::string::npos) key.erase(0, slash + 1);
    const std::string twin = std::string(file_stem(key)) + ".mxf";
    if (auto it = index.by_name.find(twin); it != index.by_name.end()) return MeshFileHit{it->second, true};
    if (auto it = index.by_name.find(key); it != index.by_name.end()) {
        return MeshFileHit{it->second, key.ends_with(".mxf")};
    }
    // Data files name meshes with an extension the file on disk may not carry
    // ("sword.x" stored as "sword.msh", say): any file of that stem serves.
    if (auto it = index.by_stem.find(std::string(file_stem(key))); it != index.by_stem.end()) {
        return MeshFileHit{it->second, data::ascii_lower(it->second.extension().string()) == ".mxf"};
    }
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> read_model_file(const std::optional<std::filesystem::path>& folder,
                                                         std::string_view name) {
    if (!platform::is_plain_component(name)) {
        // Names come from data files; one that reaches out of its folder is refused.
        log::warn(kModelLogTarget, "model file name refused: {}", name);
        return std::nullopt;
    }
    if (!folder) return std::nullopt;
    return data::read_client_file(*folder, {name});
}

std::optional<std::vector<std::uint8_t>> read_mesh_file(const FolderIndex& index, std::string_view name,
                                                        const data::DataKeys& keys) {
    auto hit = resolve_mxf_path(index, name);
    if (!hit) return std::nullopt;
    auto bytes = platform::read_file(hit->path);
    if (!bytes) return std::nullopt;
    if (!hit->is_container) return std::move(*bytes);
    auto mxf = mxf_keys_from(keys);
    if (!mxf) {
        log::warn(kModelLogTarget, "{}: {}", hit->path.string(), mxf.error().message);
        return std::nullopt;
    }
    auto mesh = open_mxf(*bytes, *mxf);
    if (!mesh) {
        log::warn(kModelLogTarget, "{}: {}", hit->path.string(), mesh.error().message);
        return std::nullopt;
    }
    return std::move(*mesh);
}

}  // namespace vanto::skin
