// Small entry points the GPU layer's own checks draw with.
//   vs_fullscreen: one triangle over the whole target, from gl_VertexID.
//   vs_pos2: positions (location 0, vec2) in clip space.
//   fs_record: the colour of the record bound at group 0 binding 0.
//   vs_pos2_record / fs_record_indexed: positions as vs_pos2; the colour of the
//     record the draw's instance index picks from the array at group 0 binding 0.
//   fs_texture: the texture of group 1 (binding 0, sampler at binding 1).
//   cs_fill: out[i] = i * 3 + record.x for i < record.y.
//   vs_pos3: positions (location 0, vec3) in clip space, depth included.
//   fs_depth_only: writes depth only.
//   vs_colour / fs_colour: positions (location 0, vec2) with a vertex colour (location 1).
//   fs_shadow_probe: 1 where the reference depth passes the comparison sampler, else 0.

#if defined(ENTRY_vs_fullscreen)
layout(location = 0) out vec2 uv;
void main() {
    float x = float((gl_VertexID << 1) & 2);
    float y = float(gl_VertexID & 2);
    gl_Position = vec4(2.0 * x - 1.0, 1.0 - 2.0 * y, 0.0, 1.0);
    uv = vec2(x, y);
}
#endif

#if defined(ENTRY_vs_pos2)
layout(location = 0) in vec2 pos;
layout(location = 0) out vec2 uv;
void main() {
    gl_Position = vec4(pos, 0.5, 1.0);
    uv = pos * 0.5 + 0.5;
}
#endif

#if defined(ENTRY_fs_record)
layout(std140, binding = BINDING_0_0) uniform Record { vec4 colour; } record;
layout(location = 0) out vec4 frag;
void main() { frag = record.colour; }
#endif

#if defined(ENTRY_vs_pos2_record)
layout(location = 0) in vec2 pos;
layout(location = 0) out vec2 uv;
layout(location = 1) flat out uint record_index;
void main() {
    gl_Position = vec4(pos, 0.5, 1.0);
    uv = pos * 0.5 + 0.5;
    record_index = VANTO_INSTANCE_INDEX;
}
#endif

#if defined(ENTRY_fs_record_indexed)
struct Record {
    vec4 colour;
    vec4 pad[15];  // one record per 256 bytes
};
layout(std430, binding = BINDING_0_0) readonly buffer Records { Record r[]; } records;
layout(location = 1) flat in uint record_index;
layout(location = 0) out vec4 frag;
void main() { frag = records.r[record_index].colour; }
#endif

#if defined(ENTRY_fs_texture)
layout(binding = BINDING_1_0) uniform sampler2D tex;
layout(location = 0) in vec2 uv;
layout(location = 0) out vec4 frag;
void main() { frag = texture(tex, uv); }
#endif

#if defined(ENTRY_cs_fill)
layout(local_size_x = 64) in;
layout(std140, binding = BINDING_0_0) uniform Params { uvec4 v; } params;
layout(std430, binding = BINDING_0_1) buffer Out { uint values[]; } outv;
void main() {
    uint i = gl_GlobalInvocationID.x;
    if (i >= params.v.y) return;
    outv.values[i] = i * 3u + params.v.x;
}
#endif

#if defined(ENTRY_vs_pos3)
layout(location = 0) in vec3 pos;
layout(location = 0) out vec2 uv;
void main() {
    gl_Position = vec4(pos, 1.0);
    uv = pos.xy * vec2(0.5, -0.5) + 0.5;
}
#endif

#if defined(ENTRY_fs_depth_only)
void main() {}
#endif

#if defined(ENTRY_fs_shadow_probe)
layout(std140, binding = BINDING_0_0) uniform Probe { vec4 ref; } probe;
layout(binding = BINDING_0_1) uniform sampler2DShadow shadow_map;
layout(location = 0) in vec2 uv;
layout(location = 0) out vec4 frag;
void main() {
    float lit = texture(shadow_map, vec3(uv, probe.ref.x));
    frag = vec4(lit, lit, lit, 1.0);
}
#endif

#if defined(ENTRY_vs_colour)
layout(location = 0) in vec2 pos;
layout(location = 1) in vec4 colour;
layout(location = 0) out vec4 v_colour;
void main() {
    gl_Position = vec4(pos, 0.5, 1.0);
    v_colour = colour;
}
#endif

#if defined(ENTRY_fs_colour)
layout(location = 0) in vec4 v_colour;
layout(location = 0) out vec4 frag;
void main() { frag = v_colour; }
#endif
