#pragma once
// In-memory game-logic records for tests, so a subsystem that reads the rule
// tables can be tested without writing a client root. Texts given to the
// builder go through the same decoders as the files do.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rules/logic.hpp"
#include "support/client_root.hpp"

namespace vanto::test {

class GameLogicBuilder {
public:
    // The constants, tooltip colours and class keys of a default.charclass text.
    GameLogicBuilder& constants_text(std::string_view default_charclass);
    GameLogicBuilder& tooltip_colour(std::string_view key, std::uint32_t argb);
    // Class `index`'s class file text; earlier classes without a record get empty ones.
    GameLogicBuilder& class_file(std::size_t index, std::string_view text);
    // A class record with only its selectable counts (and as many pieces).
    GameLogicBuilder& class_counts(std::size_t index, std::uint64_t heads, std::uint64_t hairs);
    GameLogicBuilder& keyed_text(std::string_view key, std::uint64_t index, std::vector<std::string> columns);
    // The box settings of a pandorabox.ini text; box_item adds to them.
    GameLogicBuilder& pandora_text(std::string_view text);
    GameLogicBuilder& box_item(std::uint16_t main, std::uint16_t sub, float chance, std::int64_t price,
                               std::uint16_t aux = 0);
    GameLogicBuilder& pet_kind(std::uint32_t kind, std::string model_file, std::string name);

    // Direct access for fields no builder step covers.
    rules::GameLogicData& logic() { return logic_; }

    // The record; box items sorted as the loader sorts them.
    rules::GameLogicData build() const;

private:
    rules::GameLogicData logic_;
};

// Writes data/glogic/<name> (in the letter case given) into a client root.
void write_glogic_file(ClientRoot& root, std::string_view name, std::string_view text);

// A class file text with the given face and hair pieces and selectable counts.
std::string class_file_text(const std::vector<std::string>& heads, std::uint64_t head_select,
                            const std::vector<std::string>& hairs, std::uint64_t hair_select);

}  // namespace vanto::test
