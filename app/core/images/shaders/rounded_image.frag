#version 440
// A picture over a fill inside a rounded rectangle of `size` pixels with
// corners of `radius` (the bottom ones square when `topOnly` is 1), with the
// rounded clip's one-pixel soft edge. `crop` is the part of the texture
// drawn over the item; outside the texture the fill shows. `part` 0 draws
// it all; with an opaque fill, 1 draws the body without the corner squares
// (the opaque pass, no blending: nothing to round there) and 2 the corner
// squares.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 size;
    float radius;
    float topOnly;
    float shown;
    float part;
    vec4 crop;
    vec4 fill;
};
layout(binding = 1) uniform sampler2D source;

void main() {
    vec2 uv = crop.xy + crop.zw * qt_TexCoord0;
    vec2 within = step(vec2(0.0), uv) * step(uv, vec2(1.0));
    vec4 picture = texture(source, uv) * (shown * within.x * within.y);
    vec4 color = (picture + fill * (1.0 - picture.a)) * qt_Opacity;
    if (part == 1.0) {
        fragColor = color;
        return;
    }
    vec2 p = qt_TexCoord0 * size;
    vec2 half_size = size * 0.5;
    float r = min(radius, min(half_size.x, half_size.y));
    r *= 1.0 - topOnly * step(half_size.y, p.y);
    vec2 q = abs(p - half_size) - (half_size - vec2(r));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    float inside = 1.0 - smoothstep(-0.5, 0.5, d);
    fragColor = color * inside;
}
