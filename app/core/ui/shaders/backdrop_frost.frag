#version 440
// A part of the blurred backdrop (area, in its texture's 0..1 space) cut to
// a rounded rectangle of the item's size (its bottom corners may round less).
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 area;
    vec2 size;
    float radius;
    float bottomRadius;
};
layout(binding = 1) uniform sampler2D source;

void main() {
    vec2 p = qt_TexCoord0 * size;
    float r = p.y < 0.5 * size.y ? radius : bottomRadius;
    vec2 q = abs(p - 0.5 * size) - (0.5 * size - vec2(r));
    float outside = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    float cover = clamp(0.5 - outside, 0.0, 1.0);
    fragColor = texture(source, area.xy + qt_TexCoord0 * area.zw) * cover * qt_Opacity;
}
