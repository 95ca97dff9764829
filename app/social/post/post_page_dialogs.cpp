#include "social/post/post_page_dialogs.h"

#include "core/ui/awaited_dialog.h"
#include "social/post/user_post_screen_state.h"

namespace quorvinel {

Task<bool> askPostPageConfirmation(QQuickItem* view, QString title, QString text) {
    const QVariant answer = co_await runAwaitedDialog(view, QUrl(QStringLiteral("qrc:/Quorvinel/Core/Ui/AppConfirmDialog.qml")),
                                                      {{QStringLiteral("title"), title}, {QStringLiteral("text"), text}});
    co_return answer.toBool();
}

Task<std::optional<UserPostReportChoice>> askPostReport(QQuickItem* view, bool forComment) {
    const QVariant answer =
        co_await runAwaitedDialog(view, QUrl(QStringLiteral("qrc:/Quorvinel/Social/Post/PostReportDialog.qml")),
                                  {{QStringLiteral("forComment"), forComment}});
    const QVariantMap map = answer.toMap();
    if (map.isEmpty()) co_return std::nullopt;
    co_return UserPostReportChoice{map.value(QStringLiteral("reason")).toString(),
                                   map.value(QStringLiteral("note")).toString().trimmed()};
}

Task<std::optional<QString>> askCommentEdit(QQuickItem* view, QString text) {
    const QVariant answer =
        co_await runAwaitedDialog(view, QUrl(QStringLiteral("qrc:/Quorvinel/Social/Comments/CommentEditDialog.qml")),
                                  {{QStringLiteral("text"), text}, {QStringLiteral("formatMenu"), true}});
    if (answer.typeId() != QMetaType::QString) co_return std::nullopt;
    co_return answer.toString();
}

}  // namespace quorvinel
