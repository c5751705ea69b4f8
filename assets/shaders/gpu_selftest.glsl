// Small entry points the GPU layer's own checks draw with.
//   vs_fullscreen: one triangle over the whole target, from gl_VertexID.
//   vs_pos2: positions (location 0, vec2) in clip space.
//   fs_record: the colour of the record bound at group 0 binding 0.
//   fs_texture: the texture of group 1 (binding 0, sampler at binding 1).
//   cs_fill: out[i] = i * 3 + record.x for i < record.y.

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
