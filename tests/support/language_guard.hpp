#pragma once
// The program-wide interface language as it was, put back when the object
// goes, for a test that switches it.

namespace vanto::test {

class LanguageGuard {
public:
    LanguageGuard();
    ~LanguageGuard();
    LanguageGuard(const LanguageGuard&) = delete;
    LanguageGuard& operator=(const LanguageGuard&) = delete;

private:
    unsigned old_;
};

}  // namespace vanto::test
