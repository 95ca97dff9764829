#include "core/ui/awaited_dialog.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

namespace quorvinel {

void AwaitedDialogCatcher::done(const QVariant& result) {
    if (completed_) return;
    completed_ = true;
    completer_.complete(result);
}

Task<QVariant> runAwaitedDialog(QPointer<QQuickItem> view, QUrl file, QVariantMap properties) {
    QQmlEngine* engine = view ? qmlEngine(view) : nullptr;
    QQuickWindow* window = view ? view->window() : nullptr;
    if (!engine || !window) co_return QVariant();
    QQmlComponent component(engine, file, QQmlComponent::PreferSynchronous);
    // Qt 6.4 crashes creating a component that failed to compile.
    if (!component.isReady()) {
        qWarning("A dialog could not be made: %s", qPrintable(component.errorString()));
        co_return QVariant();
    }
    QPointer<QObject> dialog = component.createWithInitialProperties(properties);
    if (!dialog) {
        qWarning("A dialog could not be made: %s", qPrintable(component.errorString()));
        co_return QVariant();
    }
    if (auto* item = qobject_cast<QQuickItem*>(dialog)) {
        item->setParentItem(window->contentItem());
    } else if (dialog->metaObject()->indexOfProperty("parent") >= 0) {
        // A popup (Dialog) opens in the window of its parent item.
        dialog->setProperty("parent", QVariant::fromValue<QQuickItem*>(window->contentItem()));
    }
    auto* catcher = new AwaitedDialogCatcher(dialog);
    QObject::connect(dialog, SIGNAL(done(QVariant)), catcher, SLOT(done(QVariant)));
    QObject::connect(dialog, &QObject::destroyed, catcher, [catcher] { catcher->done(QVariant()); });
    QMetaObject::invokeMethod(dialog, "open");
    const Task<QVariant> answer = catcher->result();
    const QVariant result = co_await answer;
    if (dialog) dialog->deleteLater();
    co_return result;
}

}  // namespace quorvinel

#include "moc_awaited_dialog.cpp"
