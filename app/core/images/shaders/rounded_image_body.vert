#version 440
// The body of a rounded picture. `part` 0: the whole rectangle (from a one
// cell grid mesh). `part` 1: the rectangle without its corner squares, from
// a grid mesh of 5 × 1 cells: the left strip, the middle column and the
// right strip are its cells 0, 2 and 4, the cells between have no area.
layout(location = 0) in vec4 qt_Vertex;
layout(location = 1) in vec2 qt_MultiTexCoord0;
layout(location = 0) out vec2 qt_TexCoord0;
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
out gl_PerVertex { vec4 gl_Position; };

void main() {
    float w = size.x;
    float h = size.y;
    vec2 pos = qt_MultiTexCoord0 * size;
    if (part == 1.0) {
        float a = min(min(radius, min(w, h) * 0.5) + 1.0, min(w, h) * 0.5);
        float b = (1.0 - topOnly) * a;
        int column = int(qt_MultiTexCoord0.x * 5.0 + 0.5);
        // Each column is an upright edge: its top (row 0) and bottom (row 1).
        float x = column == 0 ? 0.0 : (column <= 2 ? a : (column <= 4 ? w - a : w));
        bool full = column == 2 || column == 3;
        pos = vec2(x, qt_MultiTexCoord0.y < 0.5 ? (full ? 0.0 : a) : (full ? h : h - b));
    }
    qt_TexCoord0 = pos / size;
    gl_Position = qt_Matrix * vec4(pos, qt_Vertex.zw);
}
