#pragma once
// An outer stage with what the shell would lend it (clock, session, text
// tables), owned beside it as a test's own shell: made before the stage,
// gone after it.
#include <memory>

#include "lobby/outer_stage.hpp"

namespace vanto::test {

struct StageShare {
    platform::Clock lent_clock;
    net::NetSession lent_net;
    lobby::GameTexts lent_texts;
};

struct LentStage : private StageShare, public lobby::OuterStage {
    LentStage() : StageShare(), lobby::OuterStage({lent_net, lent_texts, lent_clock}) {}
};

using StagePtr = std::unique_ptr<LentStage>;

}  // namespace vanto::test
