#include "land/piece.hpp"

#include <fmt/core.h>

#include <utility>

#include "data/fsys.hpp"
#include "data/keys.hpp"
#include "data/sfile.hpp"
#include "land/subrec_world.hpp"
#include "land/wld.hpp"
#include "platform/log.hpp"
#include "platform/panic.hpp"

namespace vanto::land {

namespace piece_detail {

// Piece files are never scrambled, so they open with no keys.
const data::DataKeys kNoKeys{};

constexpr std::string_view kFrameTarget = "VantoClient::land::frame";

std::string lower_ascii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

Result<void> read_replace_piece(data::SerialFile& file, LoadedPiece& piece) {
    VANTO_CHECK(file.skip_bytes(24));
    VANTO_TRY(frame_flag, file.read_u32());
    if (frame_flag != 0) {
        VANTO_TRY(frames, read_frame_tree(file, 0));
        piece.frames = std::move(frames);
    }
    VANTO_TRY(animation_flag, file.read_u32());
    if (animation_flag != 0) VANTO_CHECK(read_animation_manager_list(file, piece.frames));
    VANTO_CHECK(file.read_u32());
    VANTO_TRY(blocks, file.read_u32());
    for (std::uint32_t i = 0; i < blocks; ++i) VANTO_CHECK(skip_versioned_block(file));
    VANTO_TRY(more, file.read_u32());
    for (std::uint32_t n = 0; more != 0; ++n) {
        if (n >= kMaxPieceContinuations) return fail("piece continuation list too long");
        VANTO_CHECK(file.read_u32());
        VANTO_TRY(length, file.read_u32());
        VANTO_CHECK(file.skip_bytes(length));
        VANTO_TRY(next, file.read_u32());
        more = next;
    }
    if (file.remaining() == 0) return {};
    // The static mesh is optional: its failure costs the mesh, not the piece.
    auto mesh = [&]() -> Result<std::optional<LandMesh>> {
        VANTO_TRY(flag, file.read_u32());
        if (flag == 0) return std::optional<LandMesh>{};
        VANTO_TRY(m, read_wld_file(file));
        return std::optional<LandMesh>(std::move(m));
    }();
    if (mesh) {
        piece.static_mesh = std::move(*mesh);
    } else {
        log::warn(kFrameTarget, "{}: piece static mesh: {}", file.name, mesh.error().full());
    }
    return {};
}

Result<void> read_piece_form(data::SerialFile& file, LoadedPiece& piece) {
    VANTO_TRY(version, file.read_u32());
    if (version < kFirstPieceVersion || version > kLastPieceVersion)
        return fail(fmt::format("{}: piece version 0x{:x} not supported", file.name, version));
    VANTO_CHECK(file.read_u32());
    if (version == 0x109) {
        VANTO_CHECK(file.skip_bytes(76));
    } else {
        VANTO_CHECK(file.skip_bytes(48));
        VANTO_TRY(m, file.read_matrix4());
        piece.matrix = math::Mat4::from_rows(m);
        VANTO_CHECK(file.skip_bytes(16));
        if (version == 0x108) VANTO_CHECK(file.skip_bytes(8));
        if (version >= 0x104) VANTO_CHECK(file.skip_bytes(4));
        if (version >= 0x107) {
            VANTO_CHECK(file.read_string());
            VANTO_TRY(flag, file.read_u32());
            if (flag != 0) {
                VANTO_CHECK(file.read_u32());
                VANTO_TRY(length, file.read_u32());
                VANTO_CHECK(file.skip_bytes(length));
            }
        }
    }
    VANTO_TRY(node_flag, file.read_u32());
    if (node_flag != 0) {
        WldNode node;
        VANTO_CHECK(read_wld_node(file, node));
        piece.frames = std::move(node.frames);
        piece.static_mesh = std::move(node.static_mesh);
    }
    return {};
}

// "<name>: <error>", without repeating a name the reader's message already begins with.
std::string piece_warning(std::string_view name, const Error& e) {
    std::string text = e.full();
    const std::string prefix = fmt::format("{}: ", name);
    if (text.starts_with(prefix)) return text;
    return prefix + text;
}

}  // namespace piece_detail

Result<LoadedPiece> read_piece_bytes(std::vector<std::uint8_t> bytes, std::string_view name, PieceForm form) {
    using namespace piece_detail;
    auto file = data::open_serial_file(std::move(bytes), name, kNoKeys);
    if (!file) return fail(piece_warning(name, file.error()));
    LoadedPiece piece;
    auto r = form == PieceForm::replace_piece ? read_replace_piece(*file, piece) : read_piece_form(*file, piece);
    if (!r) return fail(piece_warning(name, r.error()));
    return piece;
}

Result<LoadedPiece> load_piece(const std::filesystem::path& root, std::string_view name, PieceForm form) {
    auto bytes = data::read_client_file(root, {"data", "piece", name});
    if (!bytes) return fail(fmt::format("{}: not found", name));
    return read_piece_bytes(std::move(*bytes), name, form);
}

std::shared_ptr<const LoadedPiece> PieceCache::get(std::string_view name, std::vector<std::string>& warnings) {
    std::string key = piece_detail::lower_ascii(name);
    if (auto it = pieces_.find(key); it != pieces_.end()) return it->second;
    std::shared_ptr<const LoadedPiece> piece;
    try {
        auto loaded = load_piece(root_, name, form_);
        if (loaded) {
            piece = std::make_shared<const LoadedPiece>(std::move(*loaded));
        } else {
            warnings.push_back(loaded.error().full());
        }
    } catch (const PanicUnwind&) {
        warnings.push_back(fmt::format("{}: loader panicked", name));
    }
    pieces_.emplace(std::move(key), piece);
    return piece;
}

}  // namespace vanto::land
