#pragma once
// A callable borrowed for the length of one call: the condition a test's wait
// checks, a step it repeats. It neither copies nor owns what it calls, so a
// lambda handed to it costs the compiler one small forwarding function, where
// a std::function parameter makes a whole handler (manager, invoker, storage)
// for every lambda of every test, each of them instrumented by the sanitizers.
// Never keep one past the call that received it.
#include <memory>
#include <type_traits>
#include <utility>

namespace vanto::test {

template <class Signature>
class FunctionRef;

template <class R, class... Args>
class FunctionRef<R(Args...)> {
public:
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, FunctionRef> && std::is_invocable_r_v<R, F&, Args...>)
    FunctionRef(F&& f) noexcept  // NOLINT(google-explicit-constructor): stands where a lambda is passed
        : target_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
          call_([](void* target, Args... args) -> R {
              auto& callable = *static_cast<std::remove_reference_t<F>*>(target);
              if constexpr (std::is_void_v<R>)
                  callable(std::forward<Args>(args)...);
              else
                  return callable(std::forward<Args>(args)...);
          }) {}

    R operator()(Args... args) const { return call_(target_, std::forward<Args>(args)...); }

private:
    void* target_;
    R (*call_)(void*, Args...);
};

}  // namespace vanto::test
