#pragma once

#include "core/json.h"
#include "core/users/user_account.h"
#include "core/users/rank_level.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <optional>

namespace quorvinel {

// Another user as the server describes them: profiles, friend lists, post
// and comment authors, chat members, rank tables. The maps come from several
// generations of the API, so every field has its alias keys and a fallback.
struct UserProfile {
    Q_GADGET
    Q_PROPERTY(qint64 id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString avatarUrl READ qmlAvatarUrl CONSTANT)
    Q_PROPERTY(QString email READ qmlEmail CONSTANT)
    Q_PROPERTY(bool showEmail MEMBER showEmail CONSTANT)
    Q_PROPERTY(QString about READ qmlAbout CONSTANT)
    Q_PROPERTY(QString signature READ qmlSignature CONSTANT)
    Q_PROPERTY(QString city READ qmlCity CONSTANT)
    Q_PROPERTY(qint64 groupId MEMBER groupId CONSTANT)
    Q_PROPERTY(QString groupTitle MEMBER groupTitle CONSTANT)
    Q_PROPERTY(QDateTime registeredAt READ qmlRegisteredAt CONSTANT)
    Q_PROPERTY(QDateTime lastSeenAt READ qmlLastSeenAt CONSTANT)
    Q_PROPERTY(QVariant isOnline READ qmlIsOnline CONSTANT)
    Q_PROPERTY(QString headerKey READ qmlHeaderKey CONSTANT)
    Q_PROPERTY(bool headerSoundMuted MEMBER headerSoundMuted CONSTANT)
    Q_PROPERTY(QString frameKey READ qmlFrameKey CONSTANT)
    Q_PROPERTY(QString avatarDecorKey READ qmlAvatarDecorKey CONSTANT)
    Q_PROPERTY(QString backgroundKey READ qmlBackgroundKey CONSTANT)
    Q_PROPERTY(QString rankFrameKey READ qmlRankFrameKey CONSTANT)
    Q_PROPERTY(QVariant rankFrameMonth READ qmlRankFrameMonth CONSTANT)
    Q_PROPERTY(bool decorActive MEMBER decorActive CONSTANT)
    Q_PROPERTY(bool showLists MEMBER showLists CONSTANT)
    Q_PROPERTY(QString profileVisibility MEMBER profileVisibility CONSTANT)
    Q_PROPERTY(bool profileAccessible MEMBER profileAccessible CONSTANT)
    Q_PROPERTY(QString profileAccessReason MEMBER profileAccessReason CONSTANT)
    Q_PROPERTY(QVariant currentRank READ qmlCurrentRank CONSTANT)

public:
    qint64 id = 0;
    QString name = QStringLiteral("User");
    std::optional<QString> avatarUrl;
    std::optional<QString> email;
    bool showEmail = false;
    std::optional<QString> about;
    std::optional<QString> signature;
    std::optional<QString> city;
    qint64 groupId = 0;
    QString groupTitle;
    std::optional<QDateTime> registeredAt;
    std::optional<QDateTime> lastSeenAt;
    std::optional<bool> isOnline;
    std::optional<QString> headerKey;
    bool headerSoundMuted = false;
    std::optional<QString> frameKey;
    std::optional<QString> avatarDecorKey;
    std::optional<QString> backgroundKey;
    std::optional<QString> rankFrameKey;
    std::optional<qint64> rankFrameMonth;  // year * 100 + month
    bool decorActive = false;
    bool showLists = true;
    QString profileVisibility = QStringLiteral("public");
    bool profileAccessible = true;
    QString profileAccessReason;
    std::optional<RankLevel> currentRank;

    // Total: every field falls back.
    static UserProfile fromJson(const Json& map);
    bool isOnlineNow(const QDateTime& now) const { return isProfileOnlineNowAt(isOnline, lastSeenAt, now); }

    bool operator==(const UserProfile&) const = default;

private:
    QString qmlAvatarUrl() const { return avatarUrl.value_or(QString()); }
    QString qmlEmail() const { return email.value_or(QString()); }
    QString qmlAbout() const { return about.value_or(QString()); }
    QString qmlSignature() const { return signature.value_or(QString()); }
    QString qmlCity() const { return city.value_or(QString()); }
    QDateTime qmlRegisteredAt() const { return registeredAt.value_or(QDateTime()); }
    QDateTime qmlLastSeenAt() const { return lastSeenAt.value_or(QDateTime()); }
    QVariant qmlIsOnline() const { return isOnline ? QVariant(*isOnline) : QVariant(); }
    QString qmlHeaderKey() const { return headerKey.value_or(QString()); }
    QString qmlFrameKey() const { return frameKey.value_or(QString()); }
    QString qmlAvatarDecorKey() const { return avatarDecorKey.value_or(QString()); }
    QString qmlBackgroundKey() const { return backgroundKey.value_or(QString()); }
    QString qmlRankFrameKey() const { return rankFrameKey.value_or(QString()); }
    QVariant qmlRankFrameMonth() const { return rankFrameMonth ? QVariant(*rankFrameMonth) : QVariant(); }
    QVariant qmlCurrentRank() const { return currentRank ? QVariant::fromValue(*currentRank) : QVariant(); }
};

// The title shown for a user's group: a server-given name wins (any name
// mentioning admin reads "Админ"), else the title of the id. Untranslated.
QString userGroupTitle(qint64 groupId, const std::optional<QString>& groupName);

// "public", "friends" or "private" for any stored or server value.
QString normalizeProfileVisibility(const Json& value);
QString normalizeProfileVisibility(QStringView value);

// The decoration switch of a user map turns decorations off: present, and
// "0", "false", "no" or "off" (trimmed, any case).
bool decorSwitchTurnsOff(const Json& value);

// Run on user maps before they are stored or read: links normalised, the
// extra fields spread over the keys the readers look at. Changes `map` in
// place; anything but a map is left alone.
void normalizeUserJson(Json& map);
// A normalised copy of a post or comment author map.
Json normalizeAuthorJson(const Json& map);
// A normalised copy of a comment map (its "user" and "author", its poster).
Json normalizeCommentJson(const Json& map);

}  // namespace quorvinel

Q_DECLARE_METATYPE(quorvinel::UserProfile)
