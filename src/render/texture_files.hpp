#pragma once
// The seam between texture loading and the client's texture files: lookups by
// name and whole-file reads. The client's texture index serves it in the
// program; tests serve it from memory.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/builtin_images.hpp"

namespace vanto::data {
struct TextureIndex;
}

namespace vanto::render {

struct TextureFileHit {
    std::filesystem::path path;
    bool is_mtf = false;  // a scrambled texture file that must be restored first
};

class TextureFiles {
public:
    virtual ~TextureFiles() = default;
    // The texture file for a name as the data spells it (any letter case, any
    // folder part); a scrambled twin of the same stem is preferred.
    virtual std::optional<TextureFileHit> find_texture_file(std::string_view name) const = 0;
    // The exact lower-cased file name among the indexed files; never a ".mtf".
    virtual std::optional<std::filesystem::path> lookup_plain_texture(std::string_view lower_file_name) const = 0;
    // The whole file, or nothing on any read error.
    virtual std::optional<std::vector<std::uint8_t>> read(const std::filesystem::path& path) const = 0;
    // Where the built-in images' bytes come from: the program's embedded files
    // unless the source brings its own (a test's).
    virtual EmbeddedAssetLookup embedded_assets() const { return &platform::embedded_asset; }
};

// The client's texture index and the files it names.
class IndexedTextureFiles : public TextureFiles {
public:
    explicit IndexedTextureFiles(std::shared_ptr<const data::TextureIndex> index);
    std::optional<TextureFileHit> find_texture_file(std::string_view name) const override;
    std::optional<std::filesystem::path> lookup_plain_texture(std::string_view lower_file_name) const override;
    std::optional<std::vector<std::uint8_t>> read(const std::filesystem::path& path) const override;

private:
    std::shared_ptr<const data::TextureIndex> index_;
};

// A texture file's bytes and the name whose extension tells their format.
struct TextureBytes {
    std::vector<std::uint8_t> bytes;
    std::string file_name;
};

// A-Z to a-z, every other byte unchanged: the key of every texture name.
std::string lower_ascii(std::string_view text);

// Hash and equality of names as lower_ascii makes them, for maps keyed by the
// lowered name: a look-up by any spelling needs no lowered copy.
struct LowerAsciiHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept;
};
struct LowerAsciiEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept;
};

}  // namespace vanto::render
