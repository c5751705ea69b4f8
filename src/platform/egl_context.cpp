// Headless OpenGL through EGL: Mesa's surfaceless platform needs no display
// server, so tests and the off-screen preview run anywhere llvmpipe does.
#include <dlfcn.h>
#include <epoxy/egl.h>
#include <fmt/format.h>

#include <cstring>

#include "platform/gl_context.hpp"

namespace vanto::platform::gl {

namespace {

class EglContext final : public Context {
public:
    EglContext(EGLDisplay display, EGLContext context) : display_(display), context_(context) {}
    ~EglContext() override {
        if (eglGetCurrentContext() == context_) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
    }
    bool activated() const { return eglGetCurrentContext() == context_; }

protected:
    bool activate() override { return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE; }

private:
    EGLDisplay display_;
    EGLContext context_;
};

std::string egl_error_text() { return fmt::format("EGL error 0x{:x}", eglGetError()); }

bool has_extension(const char* list, const char* name) {
    if (!list) return false;
    std::size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

}  // namespace

Result<std::unique_ptr<Context>> create_headless_context(bool debug) {
    // libepoxy ends the process when it cannot load libEGL; look first.
    if (!dlopen("libEGL.so.1", RTLD_LAZY | RTLD_GLOBAL))
        return fail("headless GPU: libEGL.so.1 is not installed");
    const char* client_ext = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    EGLDisplay display = EGL_NO_DISPLAY;
    if (has_extension(client_ext, "EGL_MESA_platform_surfaceless"))
        display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY) return fail("headless GPU: no EGL display");
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor))
        return fail(fmt::format("headless GPU: EGL initialisation failed ({}); is a Mesa driver installed?", egl_error_text()));
    if (!eglBindAPI(EGL_OPENGL_API)) return fail("headless GPU: EGL has no desktop OpenGL");
    const char* ext = eglQueryString(display, EGL_EXTENSIONS);
    EGLConfig config = EGL_NO_CONFIG_KHR;
    if (!has_extension(ext, "EGL_KHR_no_config_context") && !has_extension(ext, "EGL_MESA_configless_context")) {
        const EGLint attrs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_NONE};
        EGLint n = 0;
        if (!eglChooseConfig(display, attrs, &config, 1, &n) || n == 0)
            return fail("headless GPU: no EGL configuration for desktop OpenGL");
    }
    if (!has_extension(ext, "EGL_KHR_surfaceless_context"))
        return fail("headless GPU: EGL cannot make a context current without a surface");
    const EGLint ctx_attrs[] = {EGL_CONTEXT_MAJOR_VERSION, 4,
                                EGL_CONTEXT_MINOR_VERSION, 5,
                                EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                EGL_CONTEXT_OPENGL_DEBUG, debug ? EGL_TRUE : EGL_FALSE,
                                EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, ctx_attrs);
    if (context == EGL_NO_CONTEXT)
        return fail(fmt::format("headless GPU: the driver has no OpenGL 4.5 core context ({})", egl_error_text()));
    auto ctx = std::make_unique<EglContext>(display, context);
    ctx->make_current();
    if (!ctx->activated()) return fail(fmt::format("headless GPU: cannot make the context current ({})", egl_error_text()));
    return std::unique_ptr<Context>(std::move(ctx));
}

}  // namespace vanto::platform::gl

namespace vanto::platform::gpu {

Result<Device> create_headless_device(const DeviceOptions& options) {
    auto ctx = gl::create_headless_context(options.debug_context);
    if (!ctx) return fail(ctx.error());
    return gl::create_device_on(std::move(*ctx), options);
}

}  // namespace vanto::platform::gpu
