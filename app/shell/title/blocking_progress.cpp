#include "shell/title/blocking_progress.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace quorvinel {
namespace {

const QUrl kProgressUrl(QStringLiteral("qrc:/Quorvinel/Shell/Title/BlockingProgressDialog.qml"));

}  // namespace

std::function<void()> showBlockingProgress(QQuickItem* owner) {
    QQmlEngine* engine = owner ? qmlEngine(owner) : nullptr;
    QQuickWindow* window = owner ? owner->window() : nullptr;
    if (!engine || !window) return [] {};
    QQmlComponent component(engine, kProgressUrl, QQmlComponent::PreferSynchronous);
    QPointer<QObject> dialog = component.createWithInitialProperties(
        {{QStringLiteral("parent"), QVariant::fromValue(window->contentItem())}});
    if (!dialog) return [] {};
    QMetaObject::invokeMethod(dialog, "open");
    return [dialog] {
        if (!dialog) return;
        QMetaObject::invokeMethod(dialog, "close");
        dialog->deleteLater();
    };
}

}  // namespace quorvinel
