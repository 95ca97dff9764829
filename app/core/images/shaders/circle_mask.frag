#version 440
// The source inside the largest centred circle, with a soft edge of
// `feather` (in texture coordinates) against anti-aliasing steps.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float feather;
};
layout(binding = 1) uniform sampler2D source;

void main() {
    float d = length(qt_TexCoord0 - vec2(0.5));
    float inside = 1.0 - smoothstep(0.5 - feather, 0.5, d);
    fragColor = texture(source, qt_TexCoord0) * inside * qt_Opacity;
}
