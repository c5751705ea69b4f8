// The interface pass: draw-list vertices in interface units, stretched over
// the whole target, each the bound texture times the vertex colour.
//   vs: group 0 binding 0 the screen record (logical width and height).
//   fs: group 1 binding 0 the texture, sampled with binding 1.

#if defined(ENTRY_vs)
layout(std140, binding = BINDING_0_0) uniform Screen {
    vec2 size;
    vec2 _pad;
} screen;
layout(location = 0) in vec2 pos;
layout(location = 1) in vec2 uv_in;
layout(location = 2) in vec4 color_in;
layout(location = 0) out vec2 uv;
layout(location = 1) out vec4 color;
void main() {
    gl_Position = vec4(pos.x / screen.size.x * 2.0 - 1.0, 1.0 - pos.y / screen.size.y * 2.0, 0.0, 1.0);
    uv = uv_in;
    color = color_in;
}
#endif

#if defined(ENTRY_fs)
layout(binding = BINDING_1_0) uniform sampler2D tex;
layout(location = 0) in vec2 uv;
layout(location = 1) in vec4 color;
layout(location = 0) out vec4 frag;
void main() { frag = texture(tex, uv) * color; }
#endif
