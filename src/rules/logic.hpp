#pragma once
// The game-logic record: everything read from data/glogic at start-up, the
// constants and class files, the texts, the item, skill, monster and quest
// tables, experience and codex. Loading never fails as a whole: a missing or
// unreadable file is logged once and leaves its part at its defaults. The id
// tables keep their own loaders too, for the reload after a language change.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "data/keys.hpp"
#include "rules/classes.hpp"
#include "rules/codex.hpp"
#include "rules/constants.hpp"
#include "rules/crows.hpp"
#include "rules/exptable.hpp"
#include "rules/id_table.hpp"
#include "rules/items.hpp"
#include "rules/keyed_text.hpp"
#include "rules/pandora.hpp"
#include "rules/quest_data.hpp"
#include "rules/skills.hpp"

namespace vanto::rules {

struct PetKind {
    std::string model_file;  // .chf
    std::string name;
    bool operator==(const PetKind&) const = default;
};

using PetKindTable = IdTable<PetKind>;

// The pet kinds: data/glogic/petkind.ini, one line per kind,
// `PET_KIND = <kind>, <model .chf>, <display name>`. Lines with a kind that
// is not a number or without a model are skipped.
inline constexpr std::string_view kPetKindFile = "petkind.ini";
PetKindTable parse_pet_kinds(std::string_view text);
using BadgeNameTable = std::map<std::uint32_t, std::string>;
// The badge names under data/glogic (ours): one "BADGE = <id>, <name>" line
// per badge; other lines and lines whose id does not read are skipped, a
// later line of the same id wins.
inline constexpr std::string_view kBadgeFile = "badge.ini";
BadgeNameTable parse_badge_names(std::string_view text);

struct GameLogicData {
    GameConstants constants;            // default.charclass
    TooltipColourTable tooltip_colors;  // default.charclass
    ClassData classes;                  // class files, with the class keys of default.charclass
    KeyedTextTable comment_table;       // comment.ini
    ClassNames class_names;             // comment.ini's [charclass] names, by class number
    PandoraSettings pandora;            // pandorabox.ini
    PetKindTable pet_kinds;             // petkind.ini: pet kind -> model and name

    // Tables the game data has no known source for yet; they stay empty and
    // their readers fall back to their own texts.
    BadgeNameTable badge_names;  // badge.ini

    // The binary tables of this record, each loaded with the same contract:
    // missing -> logged once, empty.
    ExpTable experience;         // exptable_max.bin
    CodexTable codex;            // codex.asf, in load order
    CodexAmounts codex_amounts;  // codex id -> amount, from `codex`

    // The id tables, each with its string table.
    ItemTable items;            // item.isf
    SkillTable skills;          // skill.ssf
    CrowTable crows;            // crow.mnsf: monsters and NPCs
    QuestDefinitions quests;    // quest/quest.lst and the quest files it names

    // Extension point: the activity table (no file or layout is known yet).
};

// Reads the game-logic files under <root>/data/glogic.
GameLogicData load_game_logic_data(const std::filesystem::path& root, const data::DataKeys& keys);

}  // namespace vanto::rules
