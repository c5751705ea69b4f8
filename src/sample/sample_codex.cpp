#include "sample/sample_codex.hpp"

namespace vanto::sample {

std::vector<std::pair<std::string_view, std::vector<std::string_view>>> codex_word_texts() {
    return {
        {"KYN_SPEC_CODEX_WINDOW_RESULT", {"Codex Combination", "Codex Completed: ", "", "Total Effects", "Overall Progress"}},
        {"KYN_SPEC_CODEX_PROGRESS_TEXT", {"In Progress", "Completed"}},
    };
}

std::vector<std::pair<std::string_view, std::vector<std::string_view>>> codex_in_texts() {
    return {
        {"EMREQ_REGISTER_CODEX_FB_OK", {"The item was registered in the codex."}},
        {"EMREQ_REGISTER_CODEX_FB_NOITEM", {"The item is not in your bag."}},
        {"EMREQ_REGISTER_CODEX_FB_NOBOX", {"There is no such codex entry."}},
        {"EMREQ_REGISTER_CODEX_FB_EMPTY", {"That requirement slot is empty."}},
        {"EMREQ_REGISTER_CODEX_FB_NOTINVEN", {"The item must be in your bag."}},
        {"EMREQ_REGISTER_CODEX_FB_DONE", {"This item is already registered."}},
        {"EMREQ_REGISTER_CODEX_FB_FAIL", {"The registration failed."}},
        {"KYN_CODEX_COMPLETE", {"Codex [%s] completed: %s"}},
    };
}

}  // namespace vanto::sample
