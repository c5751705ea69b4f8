#pragma once
// Scratch storage kept from frame to frame, so walking the control tree in a
// steady frame allocates nothing once the storage has grown to the tree's size.
#include <cstddef>
#include <span>
#include <vector>

namespace vanto::ui {

// A copy of `items` at the top of `stack`, read by index and given back when
// it goes out of scope. Walks that call themselves take their copies above
// the caller's; reading by index stays valid while those grow the stack.
template <class T>
class ScratchCopy {
public:
    ScratchCopy(std::vector<T>& stack, std::span<const T> items)
        : stack_(stack), base_(stack.size()), size_(items.size()) {
        stack_.insert(stack_.end(), items.begin(), items.end());
    }
    ~ScratchCopy() { stack_.resize(base_); }
    ScratchCopy(const ScratchCopy&) = delete;
    ScratchCopy& operator=(const ScratchCopy&) = delete;

    std::size_t size() const { return size_; }
    const T& operator[](std::size_t i) const { return stack_[base_ + i]; }

private:
    std::vector<T>& stack_;
    std::size_t base_;
    std::size_t size_;
};

}  // namespace vanto::ui
