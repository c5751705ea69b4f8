// The post chain: bright pass, two blur passes (bloom) and the composite that
// sharpens, adds bloom, grades and darkens the corners.
//   vs: one triangle over the whole target, uv 0..1 with v growing downwards.
//   fs_bright: the bright parts of a source four times the target's size.
//   fs_blur_h, fs_blur_v: 9-tap separable blur, taps 1.5 texels apart.
//   fs_composite: the source scaled to the target, graded.
// Group 0: binding 0 the source texture (sampled with binding 1, the "post"
// sampler), binding 2 the parameter block. Group 1: binding 0 the bloom
// texture. The bloom group has no sampler of its own, so it is filtered here
// by hand exactly as the "post" sampler would: bilinear, clamped to the edge.

#if defined(ENTRY_vs)
layout(location = 0) out vec2 uv;
void main() {
    float x = float((gl_VertexID << 1) & 2);
    float y = float(gl_VertexID & 2);
    gl_Position = vec4(x * 2.0 - 1.0, 1.0 - y * 2.0, 0.0, 1.0);
    uv = vec2(x, y);
}
#endif

#if defined(VANTO_FRAGMENT)
layout(binding = BINDING_0_0) uniform sampler2D src;
layout(std140, binding = BINDING_0_2) uniform P {
    vec4 a;  // sharpen, bloom, saturation, contrast
    vec4 b;  // vignette, display encoding (> 0.5 on), bright threshold, warmth
    vec4 c;  // texel size of the pass's source
} p;
layout(location = 0) in vec2 uv;
layout(location = 0) out vec4 frag;

vec3 to_display(vec3 c) {
    return p.b.y > 0.5 ? pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)) : c;
}
vec3 from_display(vec3 c) {
    return p.b.y > 0.5 ? pow(max(c, vec3(0.0)), vec3(2.2)) : c;
}
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 src_at(vec2 at) { return textureLod(src, at, 0.0).rgb; }
#endif

#if defined(ENTRY_fs_bright)
void main() {
    vec2 t = p.c.xy;
    vec3 sum = src_at(uv + vec2(-t.x, -t.y)) + src_at(uv + vec2(t.x, -t.y)) + src_at(uv + vec2(-t.x, t.y)) +
               src_at(uv + vec2(t.x, t.y));
    vec3 colour = to_display(sum * 0.25);
    float k = smoothstep(p.b.z, p.b.z + 0.25, luma(colour));
    frag = vec4(colour * k, 1.0);
}
#endif

#if defined(ENTRY_fs_blur_h) || defined(ENTRY_fs_blur_v)
void main() {
    const float w[5] = float[5](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
#if defined(ENTRY_fs_blur_h)
    vec2 dir = vec2(p.c.x, 0.0);
#else
    vec2 dir = vec2(0.0, p.c.y);
#endif
    vec3 colour = src_at(uv) * w[0];
    for (int k = 1; k <= 4; ++k) {
        vec2 o = dir * float(k) * 1.5;
        colour += (src_at(uv + o) + src_at(uv - o)) * w[k];
    }
    frag = vec4(colour, 1.0);
}
#endif

#if defined(ENTRY_fs_composite)
layout(binding = BINDING_1_0) uniform sampler2D bloom_tex;

vec3 bloom_at(vec2 at) {
    ivec2 size = textureSize(bloom_tex, 0);
    vec2 texel = at * vec2(size) - 0.5;
    vec2 base = floor(texel);
    vec2 f = texel - base;
    ivec2 hi = size - 1;
    ivec2 p0 = clamp(ivec2(base), ivec2(0), hi);
    ivec2 p1 = clamp(ivec2(base) + 1, ivec2(0), hi);
    vec3 c00 = texelFetch(bloom_tex, ivec2(p0.x, p0.y), 0).rgb;
    vec3 c10 = texelFetch(bloom_tex, ivec2(p1.x, p0.y), 0).rgb;
    vec3 c01 = texelFetch(bloom_tex, ivec2(p0.x, p1.y), 0).rgb;
    vec3 c11 = texelFetch(bloom_tex, ivec2(p1.x, p1.y), 0).rgb;
    return mix(mix(c00, c10, f.x), mix(c01, c11, f.x), f.y);
}

void main() {
    vec2 t = p.c.xy;
    vec3 colour = to_display(src_at(uv));
    if (p.a.x > 0.0) {
        vec3 n = to_display(src_at(uv + vec2(0.0, -t.y))) + to_display(src_at(uv + vec2(0.0, t.y))) +
                 to_display(src_at(uv + vec2(-t.x, 0.0))) + to_display(src_at(uv + vec2(t.x, 0.0)));
        vec3 detail = colour - n * 0.25;
        colour += clamp(detail * p.a.x, vec3(-0.08), vec3(0.08));
    }
    if (p.a.y > 0.0) {
        vec3 bl = bloom_at(uv);
        colour += bl * p.a.y * (vec3(1.0) - colour * 0.6);
    }
    colour = (colour - 0.5) * p.a.w + 0.5;
    colour = mix(vec3(luma(colour)), colour, p.a.z);
    colour *= vec3(1.0 + p.b.w, 1.0, 1.0 - p.b.w);
    vec2 d = uv - vec2(0.5);
    float v = 1.0 - p.b.x * smoothstep(0.45, 0.95, length(d * vec2(1.0, 0.85)));
    colour = clamp(colour * v, 0.0, 1.0);
    frag = vec4(from_display(colour), 1.0);
}
#endif
