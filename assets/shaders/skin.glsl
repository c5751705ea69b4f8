// The skinning compute shader: one invocation per vertex of one mesh, 64 per
// workgroup. Reads the mesh's 14-word source vertices, blends up to four bone
// matrices of the mesh's palette slice and writes the scene vertex (position,
// normal, uv; 8 floats) at the mesh's place in the output.
//
// Palette matrices arrive row by row for row vectors; read column-major here
// they are transposed, so `m * v` is the row-vector product v x M.

#if defined(ENTRY_main)
layout(local_size_x = 64, local_size_y = 1, local_size_z = 1) in;

layout(std430, binding = BINDING_0_0) readonly buffer Palette { mat4 palette[]; };
layout(std430, binding = BINDING_0_1) buffer Output { float outv[]; };
layout(std140, binding = BINDING_0_2) uniform Params {
    uint pal;       // first matrix of this mesh's slice
    uint count;     // vertices of this mesh
    uint out_base;  // first output vertex of this mesh
    uint npal;      // matrices in the slice, at least 1
} prm;
layout(std430, binding = BINDING_1_0) readonly buffer Source { uint src[]; };

void main() {
    uint i = gl_GlobalInvocationID.x;
    if (i >= prm.count) return;
    uint b = i * 14u;
    vec4 pos = vec4(uintBitsToFloat(src[b]), uintBitsToFloat(src[b + 1u]), uintBitsToFloat(src[b + 2u]), 1.0);
    vec4 nrm = vec4(uintBitsToFloat(src[b + 3u]), uintBitsToFloat(src[b + 4u]), uintBitsToFloat(src[b + 5u]), 0.0);
    vec2 uv = vec2(uintBitsToFloat(src[b + 6u]), uintBitsToFloat(src[b + 7u]));
    vec4 w = vec4(uintBitsToFloat(src[b + 8u]), uintBitsToFloat(src[b + 9u]), uintBitsToFloat(src[b + 10u]),
                  uintBitsToFloat(src[b + 11u]));
    uvec4 bones = uvec4(src[b + 12u] & 0xFFFFu, src[b + 12u] >> 16u, src[b + 13u] & 0xFFFFu, src[b + 13u] >> 16u);

    vec3 p = vec3(0.0);
    vec3 n = vec3(0.0);
    for (int k = 0; k < 4; ++k) {
        if (w[k] != 0.0) {
            mat4 m = palette[prm.pal + min(bones[k], prm.npal - 1u)];
            p += (m * pos).xyz * w[k];
            n += (m * nrm).xyz * w[k];
        }
    }
    float l = length(n);
    if (l > 0.0) n = n / l;

    uint o = (prm.out_base + i) * 8u;
    outv[o] = p.x;
    outv[o + 1u] = p.y;
    outv[o + 2u] = p.z;
    outv[o + 3u] = n.x;
    outv[o + 4u] = n.y;
    outv[o + 5u] = n.z;
    outv[o + 6u] = uv.x;
    outv[o + 7u] = uv.y;
}
#endif
