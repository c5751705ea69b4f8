// The scene shader: every 3-D surface of the scene, the shadow-map pass and
// the additive level and glow-source passes.
//
// Lighting reproduces fixed-function vertex lighting (one directional light,
// ambient, emissive, an optional second light) with linear vertex fog and an
// alpha test at 64/255; the fragment stage adds a filtered directional shadow
// map and soft contact shadows under characters.
//
// Entry points:
//   vs_shadow / fs_shadow  shadow-map pass (scene or land vertices, depth only)
//   vs                     scene vertices (position, normal, uv), lit per vertex
//   vs_land                land and effect vertices (position, colour, uv), unlit
//   fs                     surfaces: base path and the character material modes
//   fs_level               additive weapon-level pass
//   fs_glow                glow source, blurred later by the glow module
//   fs_eff                 effects: texture times vertex colour
//
// Matrices arrive as the renderer keeps them (row by row, for row vectors);
// read column-major here they are transposed, so `M * v` is the row-vector
// product v x M.

// ---------------------------------------------------------------- resources

layout(std140, binding = BINDING_0_0) uniform Globals {
    mat4 viewproj;          // world to clip
    vec4 light_dir;         // xyz: where the directional light shines
    vec4 light_diffuse;     // rgb
    vec4 ambient;           // rgb
    vec4 eye;               // xyz: camera position
    vec4 fog_color;         // rgb; a >= 0.5: fog on
    vec4 fog_range;         // x start, y end, z shadow disc taps
    mat4 shadow_viewproj;   // world to shadow clip (orthographic)
    vec4 shadow_strength;   // x projected strength, y filter radius (texels), z blob count, w blob strength
    vec4 blobs[32];         // xyz feet, w radius
} g;

// The per-draw records, one every 256 bytes, bound once for the whole pass;
// each draw picks its own with its first instance, so drawing never changes
// a binding.
struct Material {
    vec4 diffuse;
    vec4 emissive;
    vec4 params;            // x mode, y depth bias, z receives shadows, w effect alpha reference
    vec4 factor;
    vec4 glow;
    vec4 light7_dir;
    vec4 light7_col;
    vec4 _pad[9];           // to the 256-byte record stride
};
layout(std430, binding = BINDING_1_0) readonly buffer Materials { Material records[]; } materials;

#if defined(VANTO_FRAGMENT)
layout(binding = BINDING_2_0) uniform sampler2D tex;
layout(binding = BINDING_2_2) uniform sampler2D tex2;
#endif

#if defined(ENTRY_fs)
layout(binding = BINDING_0_1) uniform sampler2DShadow shadow_map;
#endif

const float ALPHA_REF = 64.0 / 255.0;
const float SHADOW_DEPTH_OFFSET = 0.0008;

// ---------------------------------------------------------------- stage interface

#if defined(VANTO_VERTEX)
#define VARYING out
#else
#define VARYING in
#endif

#if defined(ENTRY_vs_shadow) || defined(ENTRY_fs_shadow)
layout(location = 0) VARYING vec2 v_uv;
#else
layout(location = 0) VARYING vec2 v_uv;
layout(location = 1) VARYING vec4 v_color;
layout(location = 2) VARYING float v_fog;
layout(location = 3) VARYING vec3 v_nrm;
layout(location = 4) VARYING vec3 v_wpos;
#endif
layout(location = 5) flat VARYING uint v_material;

// The draw's material record: chosen by the instance index in the vertex
// stage and handed on unchanged to the fragment stage.
#if defined(VANTO_VERTEX)
#define m materials.records[VANTO_INSTANCE_INDEX]
#else
#define m materials.records[v_material]
#endif

#if defined(VANTO_FRAGMENT) && !defined(ENTRY_fs_shadow)
layout(location = 0) out vec4 frag;
#endif

// ---------------------------------------------------------------- helpers

float fog_factor(vec3 q) {
    if (g.fog_color.a < 0.5) return 0.0;
    float d = distance(q, g.eye.xyz);
    // Start = end must not divide by zero.
    return clamp((d - g.fog_range.x) / max(g.fog_range.y - g.fog_range.x, 1.0), 0.0, 1.0);
}

vec4 apply_fog(vec4 c, float f) { return vec4(mix(c.rgb, g.fog_color.rgb, f), c.a); }

// Clip position with the draw's depth bias as a constant offset in normalised depth.
vec4 biased_clip(vec3 position) {
    vec4 p = g.viewproj * vec4(position, 1.0);
    p.z = p.z - m.params.y * p.w;
    return p;
}

#if defined(VANTO_FRAGMENT) && !defined(ENTRY_fs_shadow)
vec3 view_vector() { return normalize(g.eye.xyz - v_wpos); }

// The texture coordinates fixed-function camera-space normals would give.
vec2 projected_uv(vec3 n, vec3 v) {
    vec3 look = -v;
    vec3 right = normalize(cross(vec3(0.0, 1.0, 0.0), look) + vec3(0.0001, 0.0, 0.0));
    vec3 up = cross(look, right);
    return vec2(dot(n, right) * 0.5 + 0.5, 0.5 - dot(n, up) * 0.5);
}

// Two lights along the look direction, tilted up and down, with a local-viewer half vector.
float look_specular(vec3 n, vec3 v, float power) {
    vec3 look = -v;
    float sum = 0.0;
    for (int k = 0; k < 2; ++k) {
        vec3 d = normalize(vec3(look.x, k == 0 ? 0.4 : -0.4, look.z));
        vec3 l = -d;
        if (dot(n, l) > 0.0) sum += pow(max(dot(n, normalize(l + v)), 0.0), power);
    }
    return sum;
}
#endif

#if defined(ENTRY_fs)
const vec2 DISC[12] = vec2[12](
    vec2(-0.696, 0.457), vec2(0.962, -0.195), vec2(0.519, 0.767), vec2(-0.322, -0.933),
    vec2(-0.326, -0.406), vec2(-0.840, -0.074), vec2(-0.203, 0.621), vec2(0.473, -0.480),
    vec2(0.185, -0.893), vec2(0.507, 0.064), vec2(0.896, 0.412), vec2(-0.792, -0.598));

// Soft darkening under every character, independent of the sun.
float contact_shadows(vec3 q) {
    float occ = 1.0;
    // The record holds 32 blobs; a larger count must not read past them.
    int count = clamp(int(g.shadow_strength.z), 0, 32);
    for (int i = 0; i < count; ++i) {
        vec4 b = g.blobs[i];
        float dy = q.y - b.y;
        if (dy > -6.0 && dy < 9.0) {
            float d = length(q.xz - b.xz);
            float t = 1.0 - smoothstep(0.15 * b.w, b.w, d);
            occ *= 1.0 - g.shadow_strength.w * t * t;
        }
    }
    return occ;
}

// Percentage-closer filtering on a Poisson disc; 1 is fully lit.
float projected_shadow(vec3 q) {
    vec4 p = g.shadow_viewproj * vec4(q, 1.0);
    vec2 uv = vec2(0.5 * p.x + 0.5, -0.5 * p.y + 0.5);
    float edge = max(abs(p.x), abs(p.y));
    if (edge >= 1.0 || p.z <= 0.0 || p.z >= 1.0) return 1.0;
    vec2 texel = 1.0 / vec2(textureSize(shadow_map, 0));
    float radius = max(g.shadow_strength.y, 1.0);
    int taps = clamp(int(g.fog_range.z), 1, 12);
    float ref = p.z - SHADOW_DEPTH_OFFSET;
    float light = textureLod(shadow_map, vec3(uv, ref), 0.0);
    for (int i = 0; i < taps; ++i) light += textureLod(shadow_map, vec3(uv + DISC[i] * texel * radius, ref), 0.0);
    return 1.0 - (1.0 - light / float(taps + 1)) * g.shadow_strength.x * (1.0 - smoothstep(0.82, 1.0, edge));
}
#endif

// ---------------------------------------------------------------- shadow pass

#if defined(ENTRY_vs_shadow)
layout(location = 0) in vec3 in_position;
layout(location = 2) in vec2 in_uv;
void main() {
    v_material = VANTO_INSTANCE_INDEX;
    gl_Position = g.shadow_viewproj * vec4(in_position, 1.0);
    v_uv = in_uv;
}
#endif

#if defined(ENTRY_fs_shadow)
void main() {
    float a = texture(tex, v_uv).a * m.diffuse.a;
    if (m.params.x > 0.5 && a < ALPHA_REF) discard;
}
#endif

// ---------------------------------------------------------------- vertex stages

#if defined(ENTRY_vs)
layout(location = 0) in vec3 in_position;
layout(location = 1) in vec3 in_normal;
layout(location = 2) in vec2 in_uv;
void main() {
    v_material = VANTO_INSTANCE_INDEX;
    gl_Position = biased_clip(in_position);
    vec3 n = in_normal;
    float ndl = max(dot(n, -g.light_dir.xyz), 0.0);
    bool plain_mode = m.params.x < 2.5;
    vec3 ambient = g.ambient.rgb;
    if (plain_mode && m.glow.a > 0.5 && m.glow.a < 1.5) ambient = m.glow.rgb;
    vec3 c = m.emissive.rgb + m.diffuse.rgb * ambient + m.diffuse.rgb * g.light_diffuse.rgb * ndl;
    if (m.light7_col.a > 0.5) c += m.diffuse.rgb * m.light7_col.rgb * max(dot(n, -m.light7_dir.xyz), 0.0);
    if (plain_mode && m.glow.a > 1.5 && m.glow.a < 2.5) c = clamp(c, 0.0, 1.0) * m.glow.rgb;
    v_color = vec4(clamp(c, 0.0, 1.0), m.diffuse.a);
    v_fog = fog_factor(in_position);
    v_nrm = in_normal;
    v_wpos = in_position;
    v_uv = in_uv;
}
#endif

#if defined(ENTRY_vs_land)
layout(location = 0) in vec3 in_position;
layout(location = 1) in vec4 in_color;
layout(location = 2) in vec2 in_uv;
void main() {
    v_material = VANTO_INSTANCE_INDEX;
    gl_Position = biased_clip(in_position);
    v_color = in_color;
    v_fog = fog_factor(in_position);
    v_nrm = vec3(0.0, 1.0, 0.0);
    v_wpos = in_position;
    v_uv = in_uv;
}
#endif

// ---------------------------------------------------------------- fs

#if defined(ENTRY_fs)
void main() {
    vec3 n = normalize(v_nrm);
    float mode = m.params.x;
    if (mode > 6.5 && m.glow.z > 2.5) {
        // Specular and reflection.
        vec3 v = view_vector();
        float spec = look_specular(n, v, max(m.diffuse.x, 1.0));
        vec4 st = texture(tex2, v_uv);
        vec3 s = m.factor.rgb * spec;
        float sub = m.diffuse.y;
        if (sub > 5.5) {
            vec4 r = texture(tex, projected_uv(n, v));
            frag = vec4(r.rgb * s, clamp(2.0 * st.a * m.factor.a, 0.0, 1.0));
            return;
        }
        vec3 c;
        if (sub < 2.5) c = st.rgb;
        else if (sub < 3.5) c = s;
        else if (sub < 4.5) c = st.rgb * s;
        else c = clamp(2.0 * st.rgb * s, 0.0, 1.0);
        frag = vec4(c, st.a * m.factor.a);
        return;
    }
    if (mode > 6.5) {
        // Layered texture.
        vec2 uv = v_uv * m.glow.xy + m.params.zw;
        if (m.glow.z > 0.5 && m.glow.z < 1.5) uv = projected_uv(n, view_vector()) + m.params.zw;
        vec4 layer = texture(tex, uv);
        float mask = texture(tex2, v_uv).a;
        if (m.glow.z > 1.5) frag = vec4(layer.rgb * (m.glow.w + m.factor.rgb), mask);
        else frag = vec4(layer.rgb * m.factor.rgb * m.glow.w, layer.a * mask * m.factor.a);
        return;
    }
    if (mode > 2.5) {
        vec4 t = texture(tex, v_uv);    // the mask
        vec4 t2 = texture(tex2, v_uv);  // the base texture
        if (mode > 3.5) {
            // Level ambient.
            frag = vec4(clamp(2.0 * t2.rgb * m.factor.rgb, 0.0, 1.0), clamp(4.0 * t.a, 0.0, 1.0));
        } else {
            // User colour.
            vec3 s0 = clamp(m.factor.rgb * v_color.rgb, 0.0, 1.0);
            frag = apply_fog(vec4(clamp(2.0 * t2.rgb * s0, 0.0, 1.0), t.a), v_fog);
        }
        return;
    }
    vec4 c = texture(tex, v_uv) * v_color;
    if (mode < 0.5) {
        c.a = 1.0;
    } else if (mode < 1.5) {
        if (c.a < ALPHA_REF) discard;
    }
    if (g.shadow_strength.x > 0.0 && m.params.z > 0.5) c.rgb *= projected_shadow(v_wpos) * contact_shadows(v_wpos);
    frag = apply_fog(c, v_fog);
}
#endif

// ---------------------------------------------------------------- fs_level

#if defined(ENTRY_fs_level)
void main() {
    vec3 n = normalize(v_nrm);
    vec3 v = view_vector();
    float a2 = clamp(2.0 * texture(tex, v_uv).a, 0.0, 1.0);
    vec2 ruv = projected_uv(n, v);
    vec3 refl = texture(tex2, ruv).rgb;
    vec3 flow = texture(tex2, ruv + m.params.zw).rgb;
    float spec = look_specular(n, v, 14.0);
    frag = vec4((clamp(m.emissive.rgb * spec, 0.0, 1.0) * refl + flow * m.factor.rgb) * a2, 1.0);
}
#endif

// ---------------------------------------------------------------- fs_glow

#if defined(ENTRY_fs_glow)
void main() {
    vec4 t = texture(tex, v_uv);
    if (m.params.z > 0.5) frag = vec4(t.rgb * m.glow.rgb, 1.0);
    else frag = vec4(m.glow.rgb, m.glow.a * t.a);
}
#endif

// ---------------------------------------------------------------- fs_eff

#if defined(ENTRY_fs_eff)
void main() {
    float coverage = 1.0;
    vec2 uv = v_uv;
    if (m.params.z > 0.5) {
        // A transparent border without clamp-to-border support: fade to 0
        // within half a texel outside the texture, never wrap to the far edge.
        vec2 dims = vec2(textureSize(tex, 0));
        vec2 low = clamp(v_uv * dims + 0.5, 0.0, 1.0);
        vec2 high = clamp((1.0 - v_uv) * dims + 0.5, 0.0, 1.0);
        coverage = low.x * low.y * high.x * high.y;
        uv = clamp(v_uv, 0.5 / dims, 1.0 - 0.5 / dims);
    }
    vec4 c = texture(tex, uv) * coverage * v_color;
    c.rgb = clamp(c.rgb * m.factor.x, 0.0, 1.0);
    if (m.params.w > 0.0 && c.a < m.params.w) discard;
    // Additive batches fade out in fog instead of turning fog-coloured.
    if (m.params.x > 2.5) frag = vec4(c.rgb * (1.0 - v_fog), c.a);
    else frag = apply_fog(c, v_fog);
}
#endif
