#pragma once
// How the model files reach memory: the name indexes of the large model folders,
// whole-file reads from the small ones, the scrambled mesh container (".mxf")
// and the encode-type switch of the scrambled model files.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/encode_type.hpp"
#include "data/keys.hpp"
#include "data/sfile.hpp"
#include "platform/error.hpp"

namespace vanto::skin {

inline constexpr std::string_view kModelLogTarget = "VantoClient::skin::char";

// The header of a mesh container: u32 version, i32 body length, u32 reserved.
inline constexpr std::size_t kMxfHeaderSize = 12;
inline constexpr std::uint32_t kMxfVersion = 256;

// File name -> path, and stem -> path, both lower-cased (ASCII letters only).
struct FolderIndex {
    std::unordered_map<std::string, std::filesystem::path> by_name;
    std::unordered_map<std::string, std::filesystem::path> by_stem;
};

// Every file below `folder` at any depth; the first path in path order wins each
// key. Names that are not valid UTF-8 are left out. An absent folder gives an
// empty index.
FolderIndex index_folder_files(const std::optional<std::filesystem::path>& folder);

// The name up to its last '.', the whole name when it has none.
std::string_view file_stem(std::string_view name);

// The two byte constants of the mesh container, from the key file's [mxf]
// section (`sub`, `xor`); never built in.
struct MxfKeys {
    std::uint8_t sub = 0;
    std::uint8_t xor_mask = 0;
};
// The error names what the key file lacks.
Result<MxfKeys> mxf_keys_from(const data::DataKeys& keys);
// Writes the constants into `keys.extra` so `mxf_keys_from` reads them back.
void store_mxf_keys(const MxfKeys& mxf, data::DataKeys& keys);

// The mesh inside a container: "mxf: short", "mxf: bad header" on a damaged one.
Result<std::vector<std::uint8_t>> open_mxf(std::span<const std::uint8_t> container, const MxfKeys& keys);
// The container of a mesh file; the inverse of `open_mxf` (the writers' side).
std::vector<std::uint8_t> scramble_mxf(std::span<const std::uint8_t> mesh, const MxfKeys& keys,
                                       std::uint32_t reserved = 0);

struct MeshFileHit {
    std::filesystem::path path;
    bool is_container = false;
};
// Looks a mesh name up: its ".mxf" twin first, then the name as given. Either
// slash may separate folders in the name; only its last component is looked up.
std::optional<MeshFileHit> resolve_mxf_path(const FolderIndex& index, std::string_view name);

// The whole file `name` of a model folder, found without regard to letter case;
// nothing when the folder is absent, the file is missing or unreadable. A name
// that is not one plain path component is refused with a warning naming it.
std::optional<std::vector<std::uint8_t>> read_model_file(const std::optional<std::filesystem::path>& folder,
                                                         std::string_view name);

// A mesh file's bytes, opened from its container when it is one; a damaged
// container (or one whose constants are not configured) is logged with its path.
std::optional<std::vector<std::uint8_t>> read_mesh_file(const FolderIndex& index, std::string_view name,
                                                        const data::DataKeys& keys);

// How a file version turns a stored piece-slot code into a piece slot 0..25
// (kUnmappedPieceSlot when no slot takes it).
enum class SlotCodeMapping {
    old_codes,  // 0-9 as they are, 10-18 -> 17-25
    new_codes,  // 0-9 as they are, 10 -> 14, 11-19 -> 17-25
    raw,        // the code is the slot
};
unsigned map_piece_slot_code(std::uint32_t code, SlotCodeMapping mapping);

// "0x" and the lower-case hex digits, as the readers' messages write versions.
std::string hex_version(std::uint32_t version);

// The name with ASCII letters lower-cased: the key of every model cache. Short
// names are lowered in place, so asking a cache again allocates nothing.
class ModelKey {
public:
    explicit ModelKey(std::string_view name, std::string_view prefix = {});
    std::string_view view() const { return long_.empty() ? std::string_view(short_.data(), size_) : long_; }
    std::string str() const { return std::string(view()); }

private:
    static constexpr std::size_t kShort = 112;
    std::array<char, kShort> short_{};
    std::size_t size_ = 0;
    std::string long_;
};
std::string model_key(std::string_view name);

}  // namespace vanto::skin
