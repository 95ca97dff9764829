#version 440
// One pass of a separable Gaussian blur: taps `radius` steps each side of
// the fragment along `dirstep`, weighted by a Gaussian of `deviation` steps.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 dirstep;
    float deviation;
    float radius;
};
layout(binding = 1) uniform sampler2D source;

// A constant bound: older GLSL takes no other.
const int kMostTaps = 16;

void main() {
    float spread = 2.0 * max(deviation, 0.00001) * max(deviation, 0.00001);
    vec4 sum = vec4(0.0);
    float total = 0.0;
    for (int i = -kMostTaps; i <= kMostTaps; ++i) {
        float x = float(i);
        if (abs(x) > radius) continue;
        float weight = exp(-x * x / spread);
        sum += texture(source, qt_TexCoord0 + x * dirstep) * weight;
        total += weight;
    }
    fragColor = sum / total * qt_Opacity;
}
