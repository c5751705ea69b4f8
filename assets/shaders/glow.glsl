// The glow module: a full-screen triangle and the three glow post passes.
//   vs      one triangle over the whole target from the vertex index
//   fs_w    horizontal blur of the glow source into the 512 x 384 target
//   fs_h    vertical blur
//   fs_add  the blurred glow, added over the scene by the pipeline's blend
//
// The blur steps one texel of the 512 x 384 glow targets whatever the screen
// size. Its weights sum to 2, so each pass brightens as well as spreads.

#if defined(VANTO_VERTEX)
layout(location = 0) out vec2 v_uv;
#else
layout(location = 0) in vec2 v_uv;
layout(location = 0) out vec4 frag;
layout(binding = BINDING_0_0) uniform sampler2D src;

const vec2 TX = vec2(1.0 / 512.0, 1.0 / 384.0);

// A tap outside the input reads black, so glow fades at the screen edges
// instead of smearing the edge texels.
vec3 tap(vec2 offset) {
    vec2 uv = v_uv + offset * TX;
    if (uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0) return vec3(0.0);
    return textureLod(src, uv, 0.0).rgb;
}
#endif

#if defined(ENTRY_vs)
void main() {
    float x = float((gl_VertexID * 2) & 2);
    float y = float(gl_VertexID & 2);
    gl_Position = vec4(2.0 * x - 1.0, 1.0 - 2.0 * y, 0.0, 1.0);
    v_uv = vec2(x, y);
}
#endif

#if defined(ENTRY_fs_w)
void main() {
    vec3 c = (tap(vec2(0.0, 0.0)) + tap(vec2(2.0, -1.0))) * 0.5;
    c += (tap(vec2(-2.0, -1.0)) + tap(vec2(4.0, 0.0))) * 0.3;
    c += (tap(vec2(-4.0, 0.0)) + tap(vec2(6.0, -1.0))) * 0.2;
    frag = vec4(clamp(c, 0.0, 1.0), 1.0);
}
#endif

#if defined(ENTRY_fs_h)
void main() {
    vec3 c = (tap(vec2(0.0, 0.0)) + tap(vec2(-1.0, 2.0))) * 0.5;
    c += (tap(vec2(-1.0, -2.0)) + tap(vec2(0.0, 4.0))) * 0.3;
    c += (tap(vec2(0.0, -4.0)) + tap(vec2(-1.0, 6.0))) * 0.2;
    frag = vec4(clamp(c, 0.0, 1.0), 1.0);
}
#endif

#if defined(ENTRY_fs_add)
void main() { frag = vec4(textureLod(src, v_uv, 0.0).rgb, 1.0); }
#endif
