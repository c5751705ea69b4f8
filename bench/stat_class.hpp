#pragma once
// The class the character benchmarks compute for: class 0 with start stats,
// growth and every constant of the stat formulas at 1.25.
#include "rules/logic.hpp"

namespace vanto::bench {

inline void make_stat_class(rules::GameLogicData& logic) {
    logic.classes.records.resize(rules::kClassCount);
    rules::ClassRecord& cls = logic.classes.records[0];
    cls.loaded = true;
    cls.begin_stats = {25, 110, 15, 15, 10, 12};
    cls.levelup_stats = {1, 0, 0.5f, 1, 0.5f, 0};
    for (const char* k : {"wBEGIN_AP", "fLVLUP_AP", "fCONV_AP", "wBEGIN_PA", "fLVLUP_PA", "fCONV_PA", "wBEGIN_SA",
                          "fLVLUP_SA", "fCONV_SA", "wBEGIN_DP", "fLVLUP_DP", "fCONV_DP", "fPA_POW", "fPA_DEX",
                          "fSA_POW", "fSA_DEX", "fMA_DEX", "fMA_SPI", "fMA_INT", "fDEFENSE_DEX", "fHIT_DEX",
                          "fAVOID_DEX", "fHP_STR", "fMP_SPI", "fSP_STA"})
        cls.constants[k] = 1.25f;
}

}  // namespace vanto::bench
