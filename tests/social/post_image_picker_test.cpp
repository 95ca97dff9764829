// The editor's picture reading: a photo with EXIF orientation and GPS is
// turned upright, scaled into 1800 × 1800 and written anew without EXIF.

#include "social/post/post_image_picker.h"
#include "social/post/post_editor_rules.h"
#include "support/run_task.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

// An APP1 block: orientation 6 (turn 90°) and a GPS latitude reference.
QByteArray exifBlock() {
    QByteArray tiff;
    auto u16 = [&](int v) { tiff.append(char(v >> 8)).append(char(v & 0xff)); };
    auto u32 = [&](quint32 v) { u16(int(v >> 16)); u16(int(v & 0xffff)); };
    tiff.append("MM");
    u16(42);
    u32(8);
    u16(2);
    u16(0x0112); u16(3); u32(1); u16(6); u16(0);
    u16(0x8825); u16(4); u32(1); u32(38);
    u32(0);
    u16(1);
    u16(0x0001); u16(2); u32(2); tiff.append("N\0\0\0", 4);
    u32(0);
    QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray app1("\xff\xe1", 2);
    const int length = int(body.size()) + 2;
    app1.append(char(length >> 8)).append(char(length & 0xff));
    return app1 + body;
}

TEST(PostImagePicker, APhotoLeavesUprightSmallerAndWithoutExif) {
    QImage photo(2000, 1000, QImage::Format_RGB32);
    photo.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(QImageWriter(&buffer, "jpeg").write(photo));
    jpeg.insert(2, exifBlock());
    ASSERT_TRUE(jpeg.contains("Exif"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("IMG_0001.JPG"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(jpeg);
    file.close();

    const PickedPostImage picked = reencodePickedImage(path);
    ASSERT_FALSE(picked.bytes.isEmpty());
    EXPECT_FALSE(picked.bytes.contains("Exif")) << "no EXIF block, so no GPS position, leaves";
    EXPECT_FALSE(picked.bytes.contains(QByteArray("\xff\xe1", 2)));
    const QImage out = QImage::fromData(picked.bytes);
    EXPECT_EQ(out.size(), QSize(900, 1800)) << "turned upright, then scaled into 1800 × 1800";
    EXPECT_EQ(postAttachmentMap(picked, 1)["filename"], "IMG_0001.jpg") << "the bare file name";

    QImage icon(40, 40, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    const QString png = dir.filePath(QStringLiteral("icon.png"));
    ASSERT_TRUE(icon.save(png));
    const PickedPostImage kept = reencodePickedImage(png);
    EXPECT_EQ(postAttachmentMap(kept, 1)["mime"], "image/png") << "a PNG stays a PNG";
    EXPECT_TRUE(reencodePickedImage(dir.filePath(QStringLiteral("missing.jpg"))).bytes.isEmpty());
}

TEST(PostImagePicker, EmptyFilesAreSkippedAfterTheLimit) {
    ImagePicker picker;
    picker.chooseFiles = [](QQuickItem*) -> Task<QStringList> { co_return QStringList{"a", "empty", "b", "c"}; };
    picker.read = [](const QString& path) {
        return PickedPostImage{path, path == u"empty" ? QByteArray() : path.toUtf8()};
    };
    const QList<PickedPostImage> got = test::runTask(picker.pick(nullptr, 2));
    ASSERT_EQ(got.size(), 1) << "the first two files are taken, the empty one skipped";
    EXPECT_EQ(got[0].path, "a");
}

}  // namespace
}  // namespace quorvinel
