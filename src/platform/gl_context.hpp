#pragma once
// An OpenGL 4.5 core context the GL backend of the GPU layer runs on: a
// headless EGL context or a window's SDL context.
#include <atomic>
#include <cstddef>
#include <memory>

#include "platform/error.hpp"
#include "platform/gpu.hpp"

namespace vanto::platform::gl {

class Context {
public:
    Context() { opened_.fetch_add(1, std::memory_order_relaxed); }
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    virtual ~Context() {
        if (current_ == this) current_ = nullptr;
    }
    // Only this layer makes contexts current, so the thread's current context
    // is tracked here (SDL's own record goes stale when EGL switches behind it).
    // False when the context cannot be made current any more (its window
    // or display is gone): nothing may then be drawn or deleted on it.
    bool make_current() {
        if (lost() || !activate()) {
            if (current_ == this) current_ = nullptr;
            return false;
        }
        current_ = this;
        return true;
    }
    bool is_current() const { return current_ == this && !lost(); }
    // How many contexts this process has opened so far. Each one costs a
    // driver set-up and its own objects, so a process that opens a second one
    // by mistake (a test fixture, a stray preview) shows up here.
    static std::size_t opened() { return opened_.load(std::memory_order_relaxed); }
    // Shows the window's back buffer; nothing for a headless context.
    virtual void swap_buffers() {}
    // The drawable size of the window's default framebuffer (0, 0 headless).
    virtual void drawable_size(int& width, int& height) const {
        width = 0;
        height = 0;
    }

protected:
    virtual bool activate() = 0;
    // True once what the context draws on is gone (a window's context after
    // the window closed): the context can never be current again.
    virtual bool lost() const { return false; }

private:
    static inline thread_local Context* current_ = nullptr;
    static inline std::atomic<std::size_t> opened_{0};
};

// Headless EGL on the surfaceless platform (Mesa), falling back to the
// default display. An error value when EGL, the driver or GL 4.5 core is missing.
Result<std::unique_ptr<Context>> create_headless_context(bool debug);

// A device over a current context; takes the context's ownership.
Result<gpu::Device> create_device_on(std::unique_ptr<Context> context, const gpu::DeviceOptions& options);

// Blits `texture` upright to the context's window and swaps (GL devices only).
void present_texture(gpu::Device& device, const gpu::Texture& texture);

}  // namespace vanto::platform::gl
