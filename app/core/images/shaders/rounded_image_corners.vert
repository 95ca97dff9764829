#version 440
// The four corner squares of a rounded picture, from a grid mesh of 9 × 1
// cells: the corners are its cells 0, 2, 5 and 8, the cells between them
// have no area. Each corner's side is the corner's radius plus a pixel
// (none for square bottom corners): the body leaves them out.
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
    float r = min(radius, min(w, h) * 0.5);
    float a = min(r + 1.0, min(w, h) * 0.5);
    float b = (1.0 - topOnly) * a;
    int column = int(qt_MultiTexCoord0.x * 9.0 + 0.5);
    int row = int(qt_MultiTexCoord0.y + 0.5);
    vec2 pos;
    // Each column is an edge: its two vertices, row 0 and row 1.
    if (column == 0) pos = row == 0 ? vec2(0.0, a) : vec2(a, a);
    else if (column == 1) pos = row == 0 ? vec2(0.0, 0.0) : vec2(a, 0.0);
    else if (column == 2) pos = row == 0 ? vec2(w - a, 0.0) : vec2(w, 0.0);
    else if (column == 3) pos = row == 0 ? vec2(w - a, a) : vec2(w, a);
    else if (column == 4) pos = vec2(w, a);
    else if (column == 5) pos = row == 0 ? vec2(w, h - b) : vec2(w, h);
    else if (column == 6) pos = row == 0 ? vec2(w - b, h - b) : vec2(w - b, h);
    else if (column == 7) pos = vec2(w - b, h);
    else if (column == 8) pos = row == 0 ? vec2(0.0, h) : vec2(b, h);
    else pos = row == 0 ? vec2(0.0, h - b) : vec2(b, h - b);
    qt_TexCoord0 = pos / size;
    gl_Position = qt_Matrix * vec4(pos, qt_Vertex.zw);
}
