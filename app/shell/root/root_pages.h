#pragma once

// Pages the root screen pushes over itself on the app's navigator (a
// StackView): the screen a later area registered under the page's name
// (RootTabScreens), else a stand-in that shows the page's title and what it
// was handed. Each push completes when its page is gone.

#include "core/async/task.h"

#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <optional>

class QQuickItem;

namespace quorvinel {

// Pushes the QML file at `url` with `properties` on `navigator` and completes
// with what the page reported through its `finished(value)` signal, or an
// invalid variant when it went without one. At once without a navigator.
Task<QVariant> pushQmlPage(QQuickItem* navigator, QUrl url, QVariantMap properties);

// The root's page `pageName`: its registered screen (with `properties`) inside
// the root's page frame, else the frame's stand-in titled `title` (a name
// nobody registered is logged once as an error). When the navigator already
// shows that page with the same properties (a double tap), nothing more is
// pushed and the push completes at once.
Task<QVariant> pushRootPage(QQuickItem* navigator, QString pageName, QString title, QVariantMap properties);

// The pages of later areas that lower ones open by name, with the properties
// their screens take. Each push goes on the app's navigator and completes
// when the page is gone.
struct PmDialogPageArgs {
    qint64 peerId = 0;
    QString peerName;
    QString peerAvatarUrl;
    std::optional<qint64> peerGroupId;
    int unreadCount = 0;
};
QVariantMap pmDialogPageProperties(const PmDialogPageArgs& args);
QVariantMap groupChatPageProperties(qint64 chatId, const QString& title, const QString& avatar);
QVariantMap publicProfilePageProperties(qint64 userId, bool fromConversations);

// Nothing for ids below 1.
Task<void> pushPmDialogPage(PmDialogPageArgs args);
Task<void> pushGroupChatPage(qint64 chatId, QString title, QString avatar);
Task<void> pushPublicProfilePage(qint64 userId, bool fromConversations);

}  // namespace quorvinel
