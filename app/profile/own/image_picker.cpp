#include "profile/own/image_picker.h"

#include "core/texts/translate.h"

#include <QApplication>
#include <QFileDialog>
#include <QQuickWindow>
#include <QStandardPaths>

namespace quorvinel {

Task<std::optional<QString>> pickImageWithFileDialog(QQuickItem* view) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) co_return std::nullopt;
    auto* dialog = new QFileDialog(nullptr, translateText(QStringLiteral("Изменить аватар")),
                                   QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilters({translateText(QStringLiteral("Изображения")) + QStringLiteral(" (*.jpg *.jpeg *.png *.webp)")});
    dialog->setWindowModality(Qt::ApplicationModal);
    if (view && view->window()) {
        // Centred over the app's window.
        const QRect frame = view->window()->geometry();
        dialog->move(frame.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
    }
    Completer<std::optional<QString>> chosen;
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [chosen](const QString& file) mutable {
        if (!chosen.isCompleted()) chosen.complete(file);
    });
    QObject::connect(dialog, &QObject::destroyed, [chosen]() mutable {
        if (!chosen.isCompleted()) chosen.complete(std::nullopt);
    });
    QObject::connect(dialog, &QDialog::rejected, dialog, [chosen]() mutable {
        if (!chosen.isCompleted()) chosen.complete(std::nullopt);
    });
    Task<std::optional<QString>> result = chosen.task();
    dialog->open();
    co_return co_await result;
}

}  // namespace quorvinel
