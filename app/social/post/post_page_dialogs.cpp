#include "social/post/post_page_dialogs.h"

#include "social/post/user_post_screen_state.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

namespace quorvinel {
namespace {

// The dialog's result; an invalid value when it could not be shown.
Task<QVariant> runPostDialog(QPointer<QQuickItem> view, const QString& file, QVariantMap properties) {
    QQmlEngine* engine = view ? qmlEngine(view) : nullptr;
    QQuickWindow* window = view ? view->window() : nullptr;
    if (!engine || !window) co_return QVariant();
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/Quorvinel/Social/Post/") + file),
                            QQmlComponent::PreferSynchronous);
    QPointer<QObject> dialog = component.createWithInitialProperties(properties);
    if (!dialog) co_return QVariant();
    if (auto* item = qobject_cast<QQuickItem*>(dialog)) item->setParentItem(window->contentItem());
    auto* catcher = new PostDialogCatcher(dialog);
    QObject::connect(dialog, SIGNAL(done(QVariant)), catcher, SLOT(done(QVariant)));
    // A dialog that goes without answering answers nothing.
    QObject::connect(dialog, &QObject::destroyed, catcher, [catcher] { catcher->done(QVariant()); });
    QMetaObject::invokeMethod(dialog, "open");
    const Task<QVariant> answer = catcher->result();
    const QVariant result = co_await answer;
    if (dialog) dialog->deleteLater();
    co_return result;
}

}  // namespace

void PostDialogCatcher::done(const QVariant& result) {
    if (completed_) return;
    completed_ = true;
    completer_.complete(result);
}

Task<bool> askPostPageConfirmation(QQuickItem* view, QString title, QString text) {
    const QVariant answer = co_await runPostDialog(view, QStringLiteral("PostConfirmDialog.qml"),
                                                   {{QStringLiteral("title"), title}, {QStringLiteral("text"), text}});
    co_return answer.toBool();
}

Task<std::optional<UserPostReportChoice>> askPostReport(QQuickItem* view, bool forComment) {
    const QVariant answer = co_await runPostDialog(view, QStringLiteral("PostReportDialog.qml"),
                                                   {{QStringLiteral("forComment"), forComment}});
    const QVariantMap map = answer.toMap();
    if (map.isEmpty()) co_return std::nullopt;
    co_return UserPostReportChoice{map.value(QStringLiteral("reason")).toString(),
                                   map.value(QStringLiteral("note")).toString().trimmed()};
}

Task<std::optional<QString>> askCommentEdit(QQuickItem* view, QString text) {
    const QVariant answer = co_await runPostDialog(view, QStringLiteral("CommentEditDialog.qml"),
                                                   {{QStringLiteral("text"), text}});
    if (answer.typeId() != QMetaType::QString) co_return std::nullopt;
    co_return answer.toString();
}

}  // namespace quorvinel
