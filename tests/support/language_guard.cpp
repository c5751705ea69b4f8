#include "support/language_guard.hpp"

#include "data/game_text.hpp"

namespace vanto::test {

LanguageGuard::LanguageGuard() : old_(data::interface_language()) {}

LanguageGuard::~LanguageGuard() { data::set_interface_language(old_); }

}  // namespace vanto::test
