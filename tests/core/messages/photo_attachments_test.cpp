#include "core/messages/photo_attachments.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace quorvinel {
namespace photo_attachments_test {

QByteArray pictureBytes(const char* format, qint64 padTo = 0) {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    // Trailing bytes leave the header readable: a file of a chosen size.
    if (padTo > bytes.size()) bytes.append(QByteArray(padTo - bytes.size(), '\0'));
    return bytes;
}

PickedPhotoFile file(QString name, QByteArray bytes, qint64 reported = -1) {
    return PickedPhotoFile{std::move(name), QString(), reported < 0 ? bytes.size() : reported, bytes};
}

TEST(DetectImageMimeType, SignatureFirstThenTheName) {
    const QByteArray riff11 = QByteArray("RIFF\x01\x02\x03\x04WEB", 11);
    struct Case {
        QByteArray bytes;
        const char* name;
        std::optional<QString> mime;
    } cases[] = {
        {pictureBytes("PNG"), "photo.jpg", QStringLiteral("image/png")},
        {pictureBytes("JPG"), "photo.png", QStringLiteral("image/jpeg")},
        {QByteArray("RIFF\x10\0\0\0WEBPVP8 ", 16), "x", QStringLiteral("image/webp")},
        {riff11, "clip.bin", std::nullopt},
        {riff11, "clip.WEBP", QStringLiteral("image/webp")},
        {"hello", "notes.JPEG", QStringLiteral("image/jpeg")},
        {"hello", "notes.txt", std::nullopt},
        {{}, "", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(detectImageMimeType(c.bytes, QString::fromUtf8(c.name)), c.mime) << c.name;
}

TEST(GroupChatPhotos, PickLimitsAreAllOrNothing) {
    const QByteArray png = pictureBytes("PNG");
    const QString chatTooLarge = QStringLiteral("Фото должно быть не больше 15 МБ");
    const QString eveningTooLarge = QStringLiteral("Фото для «Вечернего чатика» должно быть не больше 6 МБ");
    const QString wrongType = QStringLiteral("Разрешены только PNG, JPG, JPEG и WEBP");
    struct Case {
        const char* what;
        QList<PickedPhotoFile> files;
        bool evening;
        int kept;
        std::optional<QString> failure;
        bool tooMany;
    } cases[] = {
        {"five files: the first three", {file("1.png", png), file("2.png", png), file("3.png", png), file("4.png", png),
                                         file("5.png", png)}, false, 3, std::nullopt, true},
        {"exactly 15 MiB", {file("big.png", pictureBytes("PNG", kMaxChatPhotoBytes))}, false, 1, std::nullopt, false},
        {"15 MiB and a byte, as reported", {file("big.png", png, kMaxChatPhotoBytes + 1)}, false, 0, chatTooLarge, false},
        {"15 MiB and a byte, as read", {file("big.png", pictureBytes("PNG", kMaxChatPhotoBytes + 1), 10)}, false, 0,
         chatTooLarge, false},
        {"exactly 6 MiB in the evening", {file("e.png", pictureBytes("PNG", kMaxEveningPhotoBytes))}, true, 1, std::nullopt,
         false},
        {"6 MiB and a byte in the evening", {file("e.png", png, kMaxEveningPhotoBytes + 1)}, true, 0, eveningTooLarge, false},
        {"the second of three too large", {file("1.png", png), file("2.png", png, kMaxChatPhotoBytes + 1), file("3.png", png)},
         false, 0, chatTooLarge, false},
        {"nothing read", {file("empty.png", {})}, false, 0, QStringLiteral("Не удалось прочитать изображение"), false},
        // The name gives the type where the content has no known signature.
        {"text named .png", {file("notes.png", "just some words")}, false, 1, std::nullopt, false},
        {"unknown content named .webp", {file("x.webp", QByteArray(64, 'x'))}, false, 1, std::nullopt, false},
        {"unknown content and name", {file("x.dat", QByteArray(64, 'x'))}, false, 0, wrongType, false},
    };
    for (const Case& c : cases) {
        const PhotoPickOutcome outcome = checkPickedPhotos(c.files, c.evening);
        EXPECT_EQ(outcome.photos.size(), c.kept) << c.what;
        EXPECT_EQ(outcome.failure, c.failure) << c.what;
        EXPECT_EQ(outcome.tooMany, c.tooMany) << c.what;
    }
}

// A WEBP photo is taken by its signature, whatever its name, and its
// thumbnail decodes here.
TEST(GroupChatPhotos, WebpPhotoIsTakenAndDecodes) {
    const QByteArray webp = pictureBytes("WEBP");
    ASSERT_TRUE(webp.startsWith("RIFF")) << "the image formats plugins give WEBP";
    EXPECT_FALSE(QImage::fromData(webp).isNull());
    const PhotoPickOutcome outcome = checkPickedPhotos({file("pic", webp)}, true);
    ASSERT_EQ(outcome.photos.size(), 1);
    EXPECT_EQ(outcome.photos[0].mimeType, "image/webp");
    EXPECT_EQ(outcome.photos[0].fileName, "pic");
}

TEST(GroupChatPhotos, KeptPhotosAndTheirRequestItems) {
    const QByteArray png = pictureBytes("PNG");
    const PhotoPickOutcome outcome = checkPickedPhotos({file("shot.jpg", png), file("", pictureBytes("JPG"))}, false);
    ASSERT_EQ(outcome.photos.size(), 2);
    EXPECT_EQ(outcome.photos[0], (PendingPhotoAttachment{png, QStringLiteral("shot.jpg"), QStringLiteral("image/png")}));
    EXPECT_EQ(outcome.photos[1].fileName, "image.png") << "a nameless file";
    EXPECT_EQ(outcome.photos[1].mimeType, "image/jpeg");

    const Json items = Json::parse(photoAttachmentItemsJson(outcome.photos).toStdString());
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]["filename"], "shot.jpg");
    EXPECT_EQ(items[0]["mime"], "image/png");
    EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(items[0]["base64"].get<std::string>())), png);
    EXPECT_EQ(QString::fromStdString(items[0].dump()).indexOf("base64"), 2) << "keys in the request's order";
}

}  // namespace photo_attachments_test
}  // namespace quorvinel
