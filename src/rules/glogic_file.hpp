#pragma once
// Reading the text files of the game-rule folder data/glogic: found without
// regard to letter case, deciphered when they carry the data-file header, and
// decoded as UTF-8 or Latin-1.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "data/fsys.hpp"
#include "data/keys.hpp"
#include "data/token.hpp"
#include "platform/error.hpp"

namespace vanto::rules {

// The log target of the rule-text loaders.
inline constexpr std::string_view kGlconstLog = "VantoClient::glconst";

// The text of data/glogic/<name>: none when the file is missing; an error
// naming the file when it is enciphered with a key that is not configured.
Result<std::optional<std::string>> load_glogic_text(const std::filesystem::path& root, std::string_view name, const data::DataKeys& keys);

// The same, quiet: none for a missing file and for one that cannot be deciphered.
std::optional<std::string> read_glogic_text(const std::filesystem::path& root, std::string_view name, const data::DataKeys& keys);

// Reads data/glogic/<name> as a token text with `special` as extra delimiters
// into `out`, which it replaces. A missing file gives an empty table; a file
// that cannot be deciphered gives an empty table and a warning naming it.
// True when the file was found and read.
bool read_glogic_file(data::GlconstText& out, const std::filesystem::path& root, std::string_view name,
                      const data::DataKeys& keys, std::string_view special = {});
// The client file index carries the root.
bool read_glogic_file(data::GlconstText& out, const data::TextureIndex& index, std::string_view name,
                      const data::DataKeys& keys, std::string_view special = {});

}  // namespace vanto::rules
