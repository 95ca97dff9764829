#include "social/post/post_image_picker.h"

#include "core/texts/translate.h"

#include <QApplication>
#include <QBuffer>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPointer>
#include <QQuickWindow>
#include <QStandardPaths>

namespace quorvinel {
namespace {

constexpr int kMaxSide = 1800;
constexpr int kQuality = 85;

Task<QStringList> chooseWithFileDialog(QQuickItem* view) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) co_return QStringList{};
    auto* dialog = new QFileDialog(nullptr, translateText(QStringLiteral("Изображения")),
                                   QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setNameFilters(
        {translateText(QStringLiteral("Изображения")) + QStringLiteral(" (*.jpg *.jpeg *.png *.webp *.bmp *.gif)")});
    dialog->setWindowModality(Qt::ApplicationModal);
    if (view && view->window()) {
        const QRect frame = view->window()->geometry();
        dialog->move(frame.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
    }
    Completer<QStringList> chosen;
    QObject::connect(dialog, &QFileDialog::filesSelected, dialog, [chosen](const QStringList& files) mutable {
        if (!chosen.isCompleted()) chosen.complete(files);
    });
    QObject::connect(dialog, &QObject::destroyed, [chosen]() mutable {
        if (!chosen.isCompleted()) chosen.complete(QStringList{});
    });
    Task<QStringList> result = chosen.task();
    dialog->open();
    co_return co_await result;
}

ImagePicker makeDefault() {
    ImagePicker p;
    p.chooseFiles = chooseWithFileDialog;
    return p;
}

}  // namespace

PickedPostImage reencodePickedImage(const QString& path) {
    PickedPostImage out{path, {}};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QByteArray format = reader.format().toLower();
    QImage image = reader.read();
    if (image.isNull()) return out;
    if (image.width() > kMaxSide || image.height() > kMaxSide)
        image = image.scaled(kMaxSide, kMaxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const bool keepFormat = format == "png" || format == "webp";
    if (!keepFormat) {
        const QFileInfo info(path);
        out.path = info.path() + u'/' + info.completeBaseName() + QStringLiteral(".jpg");
        if (image.hasAlphaChannel()) image = image.convertToFormat(QImage::Format_RGB32);
    }
    QBuffer buffer(&out.bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, keepFormat ? format : QByteArray("jpeg"));
    writer.setQuality(kQuality);
    if (!writer.write(image)) out.bytes.clear();
    return out;
}

Task<QList<PickedPostImage>> ImagePicker::pick(QQuickItem* view, int limit) const {
    QPointer<QQuickItem> guard(view);
    const QStringList files = chooseFiles ? co_await chooseFiles(view) : QStringList{};
    QList<PickedPostImage> out;
    for (const QString& file : files.mid(0, qMax(0, limit))) {
        PickedPostImage image = read(file);
        if (!image.bytes.isEmpty()) out << std::move(image);
    }
    co_return out;
}

ImagePicker& ImagePicker::instance() {
    static ImagePicker picker = makeDefault();
    return picker;
}

void ImagePicker::resetForTesting() { instance() = makeDefault(); }

}  // namespace quorvinel
