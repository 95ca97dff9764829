#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

namespace quorvinel::test {

// A PNG of the given size in one colour.
inline QByteArray pngBytes(int width, int height, QColor color = Qt::red) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A 1 × 1 GIF of two frames, 100 ms each, looping.
inline QByteArray twoFrameGif() {
    static const unsigned char bytes[] = {
        'G', 'I', 'F', '8', '9', 'a', 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00,  // screen, 2-colour table
        0xff, 0x00, 0x00, 0x00, 0x00, 0xff,                                        // red, blue
        0x21, 0xff, 0x0b, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 0x03, 0x01, 0x00, 0x00, 0x00,
        0x21, 0xf9, 0x04, 0x00, 0x0a, 0x00, 0x00, 0x00,                            // 100 ms
        0x2c, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00,                // frame 1
        0x02, 0x02, 0x44, 0x01, 0x00,
        0x21, 0xf9, 0x04, 0x00, 0x0a, 0x00, 0x00, 0x00,
        0x2c, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00,                // frame 2
        0x02, 0x02, 0x4c, 0x01, 0x00,
        0x3b};
    return QByteArray(reinterpret_cast<const char*>(bytes), sizeof(bytes));
}

// The same two frames on a logical screen of `width` × `height`: the reader
// gives frames of the screen's size.
inline QByteArray twoFrameGif(int width, int height) {
    QByteArray gif = twoFrameGif();
    gif[6] = char(width & 0xff);
    gif[7] = char(width >> 8);
    gif[8] = char(height & 0xff);
    gif[9] = char(height >> 8);
    return gif;
}

inline quint32 crc32Of(const QByteArray& data) {
    quint32 crc = 0xffffffffu;
    for (char byte : data) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A valid PNG header claiming `side` × `side` pixels, followed by the data of
// a 4 × 4 picture: the reader must refuse it before it allocates.
inline QByteArray hugePngHeader(int side) {
    QByteArray png = pngBytes(4, 4);
    // IHDR's width and height follow the signature (8), length (4) and type (4).
    auto put = [&](int at, quint32 value) {
        png[at] = char(value >> 24);
        png[at + 1] = char(value >> 16);
        png[at + 2] = char(value >> 8);
        png[at + 3] = char(value);
    };
    put(16, quint32(side));
    put(20, quint32(side));
    // The checksum covers the chunk's type and data: bytes 12 to 28.
    put(29, crc32Of(png.mid(12, 17)));
    return png;
}

}  // namespace quorvinel::test
