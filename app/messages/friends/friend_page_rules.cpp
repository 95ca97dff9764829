#include "messages/friends/friend_page_rules.h"

#include "core/async/clock.h"
#include "core/messages/chat_records.h"
#include "core/posts/friend_stories.h"
#include "core/texts/translate.h"

#include <QStringList>

namespace quorvinel {
namespace {

QString joinParts(const QStringList& parts) {
    QStringList kept;
    for (const QString& part : parts)
        if (!part.trimmed().isEmpty()) kept << part;
    return kept.join(QStringLiteral(" • "));
}

}  // namespace

bool friendPageShowsRail(double windowWidth) { return windowWidth >= 320; }

double friendPageRailWidth(double windowWidth, double windowHeight) {
    return windowWidth > windowHeight && windowWidth >= 720 ? 244 : 76;
}

QString friendPageDate(const QDateTime& at) { return at.toLocalTime().toString(QStringLiteral("dd.MM.yyyy")); }

QString friendRequestSubtitle(const FriendRequest& request) {
    QString when;
    if (request.createdAt) {
        const QString text = request.isOutgoing() ? QStringLiteral("Отправлено {date}") : QStringLiteral("Заявка с {date}");
        when = translateTextWith(text, {{QStringLiteral("date"), friendPageDate(*request.createdAt)}});
    }
    return joinParts({request.user.groupTitle, when});
}

QString friendEntrySubtitle(const FriendEntry& entry) {
    QString since;
    if (entry.friendsSince)
        since = translateTextWith(QStringLiteral("С {date}"), {{QStringLiteral("date"), friendPageDate(*entry.friendsSince)}});
    return joinParts({entry.user.groupTitle, since});
}

QVariantMap friendPageRow(const UserProfile& user, const QString& subtitle) {
    QVariantMap row = friendAvatarFields(user, clock::localNow());
    row.insert(QStringLiteral("userId"), double(user.id));
    row.insert(QStringLiteral("name"), user.name);
    row.insert(QStringLiteral("subtitle"), subtitle);
    return row;
}

std::optional<QString> friendPageAvatar(const UserProfile& user) {
    std::optional<QString> busted = siteUrlWithAvatarCacheBust(user.avatarUrl);
    if (busted) return busted;
    return user.avatarUrl;
}

}  // namespace quorvinel
