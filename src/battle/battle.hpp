#pragma once
// What other features read of the battlefields: const views of the three
// records, the shared flags and the competition window's fields. Offered by
// the battle feature on the stage's services.
#include "battle/battle_state.hpp"

namespace vanto::battle {

class Battlefields {
public:
    virtual ~Battlefields() = default;
    virtual const ZurodivState& zurodiv() const = 0;
    virtual const SchoolWarsState& schoolwars() const = 0;
    virtual const CtfState& ctf() const = 0;
    virtual const BattleFlags& flags() const = 0;
    virtual const CompetitionWindowState& competition_window() const = 0;
};

}  // namespace vanto::battle
