#pragma once
// Character files (.chf): the skeleton, the piece file of each of the 26 piece
// slots, the animations, scale, sizes, box and flag of a character model, read
// once per name into the library's character cache.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "data/keys.hpp"
#include "data/sfile.hpp"
#include "platform/error.hpp"
#include "skin/library.hpp"
#include "skin/model_file_records.hpp"

namespace vanto::skin {

// Character files above this version are scrambled after their version field.
inline constexpr std::uint32_t kLastPlainChfVersion = 0x1FF;
// Fixed text fields of the oldest layout.
inline constexpr std::size_t kChfOldSkeletonNameSize = 260;
inline constexpr std::size_t kChfOldAnimationNameSize = 128;

// The whole file: format version at offset 132, body from 136.
Result<CharacterRecord> read_chf_bytes(std::vector<std::uint8_t> bytes, std::string_view name,
                                       const data::DataKeys& keys);
// The body of `version`, the file's position at the body.
Result<void> read_chf_version_body(data::SerialFile& file, std::uint32_t version, CharacterRecord& record);

// The shared record of a character file of the skin-object folder (any letter
// case). Read once per lower-cased name; a failure is remembered and given again
// ("chf not found: <name>", "<name>: chf version 0x105 not supported", or the
// serial file's read error) without touching the folder.
Result<std::shared_ptr<const CharacterRecord>> read_character_record(ModelLibrary& library, std::string_view name);

}  // namespace vanto::skin
