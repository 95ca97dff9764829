#pragma once

#include "core/json.h"
#include "core/users/profile_decor_grant.h"
#include "core/users/rank_level.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <optional>

namespace quorvinel {

// The own account's online rule: the server's explicit flag wins; else seen
// less than 10 minutes ago, never from the future.
bool isOnlineNowAt(std::optional<bool> onlineFlag, const std::optional<QDateTime>& lastOnline, const QDateTime& now);
// Another user's online rule, one for every list and screen: the flag wins;
// else seen less than 10 whole minutes ago, and a last-seen time ahead of
// this device's clock counts as online.
bool isProfileOnlineNowAt(std::optional<bool> onlineFlag, const std::optional<QDateTime>& lastSeen,
                          const QDateTime& now);

// The signed-in user's own account: built from the server's user maps, held
// by the session and stored field by field between runs. Immutable; a
// changed account is a new record (copyWith, fromJson).
struct UserAccount {
    Q_GADGET
    Q_PROPERTY(qint64 id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString email READ qmlEmail CONSTANT)
    Q_PROPERTY(QVariant showEmail READ qmlShowEmail CONSTANT)
    Q_PROPERTY(QVariant groupId READ qmlGroupId CONSTANT)
    Q_PROPERTY(QDateTime registeredAt READ qmlRegisteredAt CONSTANT)
    Q_PROPERTY(QDateTime lastOnlineAt READ qmlLastOnlineAt CONSTANT)
    Q_PROPERTY(QVariant isOnline READ qmlIsOnline CONSTANT)
    Q_PROPERTY(QString avatarUrl READ qmlAvatarUrl CONSTANT)
    Q_PROPERTY(QString about READ qmlAbout CONSTANT)
    Q_PROPERTY(QString signature READ qmlSignature CONSTANT)
    Q_PROPERTY(QString city READ qmlCity CONSTANT)
    Q_PROPERTY(QString profileHeaderKey READ qmlProfileHeaderKey CONSTANT)
    Q_PROPERTY(bool profileHeaderSoundMuted MEMBER profileHeaderSoundMuted CONSTANT)
    Q_PROPERTY(QString profileFrameKey READ qmlProfileFrameKey CONSTANT)
    Q_PROPERTY(QString profileAvatarKey READ qmlProfileAvatarKey CONSTANT)
    Q_PROPERTY(QString rankFrameKey READ qmlRankFrameKey CONSTANT)
    Q_PROPERTY(QVariant rankFrameMonth READ qmlRankFrameMonth CONSTANT)
    Q_PROPERTY(QString profileBackgroundKey READ qmlProfileBackgroundKey CONSTANT)
    Q_PROPERTY(bool showLists MEMBER showLists CONSTANT)
    Q_PROPERTY(QString profileVisibility MEMBER profileVisibility CONSTANT)
    Q_PROPERTY(bool decorationsActive MEMBER decorationsActive CONSTANT)
    Q_PROPERTY(QVariantMap activeDecorGrants READ qmlActiveDecorGrants CONSTANT)
    Q_PROPERTY(QString profileRankMode READ qmlProfileRankMode CONSTANT)
    Q_PROPERTY(qint64 achievementPoints MEMBER achievementPoints CONSTANT)
    Q_PROPERTY(QVariant currentRank READ qmlCurrentRank CONSTANT)
    // The session hash is deliberately not readable from QML.

public:
    qint64 id = 0;
    QString name;
    std::optional<QString> email;
    std::optional<bool> showEmail;
    std::optional<QString> userHash;
    std::optional<qint64> groupId;  // 1: administrators
    std::optional<QDateTime> registeredAt;
    std::optional<QDateTime> lastOnlineAt;
    std::optional<bool> isOnline;
    std::optional<QString> avatarUrl;
    std::optional<QString> about;
    std::optional<QString> signature;
    std::optional<QString> city;
    std::optional<QString> profileHeaderKey;
    bool profileHeaderSoundMuted = false;
    std::optional<QString> profileFrameKey;
    std::optional<QString> profileAvatarKey;
    std::optional<QString> rankFrameKey;
    std::optional<qint64> rankFrameMonth;  // year * 100 + month
    std::optional<QString> profileBackgroundKey;
    bool showLists = true;
    QString profileVisibility = QStringLiteral("public");
    bool decorationsActive = false;
    DecorGrantMap activeDecorGrants;
    std::optional<QString> profileRankMode;
    qint64 achievementPoints = 0;
    std::optional<RankLevel> currentRank;

    // One server user map (already through normalizeUserJson where the
    // caller wants links normalised). Never fails: an unreadable value gives
    // the field's default.
    static UserAccount fromJson(const Json& map);

    // The fields copyWith may replace; a field left unset keeps its value,
    // so none of them can be set back to none this way.
    struct Changes {
        std::optional<QString> email;
        std::optional<bool> showEmail;
        std::optional<QString> userHash;
        std::optional<QString> avatarUrl;
        std::optional<QString> about;
        std::optional<QString> signature;
        std::optional<QString> city;
        std::optional<QString> profileHeaderKey;
        std::optional<bool> profileHeaderSoundMuted;
        std::optional<QString> profileFrameKey;
        std::optional<QString> profileAvatarKey;
        std::optional<QString> rankFrameKey;
        std::optional<qint64> rankFrameMonth;
        std::optional<QString> profileBackgroundKey;
        std::optional<bool> showLists;
        std::optional<QString> profileVisibility;
        std::optional<QString> profileRankMode;
    };
    //     account.copyWith({.userHash = hash})
    UserAccount copyWith(const Changes& changes) const;

    // Online by the explicit flag, else seen less than 10 minutes before `now`.
    bool isOnlineNow(const QDateTime& now) const;

    bool operator==(const UserAccount&) const = default;

private:
    QString qmlEmail() const { return email.value_or(QString()); }
    QVariant qmlShowEmail() const { return showEmail ? QVariant(*showEmail) : QVariant(); }
    QVariant qmlGroupId() const { return groupId ? QVariant(*groupId) : QVariant(); }
    QDateTime qmlRegisteredAt() const { return registeredAt.value_or(QDateTime()); }
    QDateTime qmlLastOnlineAt() const { return lastOnlineAt.value_or(QDateTime()); }
    QVariant qmlIsOnline() const { return isOnline ? QVariant(*isOnline) : QVariant(); }
    QString qmlAvatarUrl() const { return avatarUrl.value_or(QString()); }
    QString qmlAbout() const { return about.value_or(QString()); }
    QString qmlSignature() const { return signature.value_or(QString()); }
    QString qmlCity() const { return city.value_or(QString()); }
    QString qmlProfileHeaderKey() const { return profileHeaderKey.value_or(QString()); }
    QString qmlProfileFrameKey() const { return profileFrameKey.value_or(QString()); }
    QString qmlProfileAvatarKey() const { return profileAvatarKey.value_or(QString()); }
    QString qmlRankFrameKey() const { return rankFrameKey.value_or(QString()); }
    QVariant qmlRankFrameMonth() const { return rankFrameMonth ? QVariant(*rankFrameMonth) : QVariant(); }
    QString qmlProfileBackgroundKey() const { return profileBackgroundKey.value_or(QString()); }
    QVariantMap qmlActiveDecorGrants() const { return activeDecorGrants.toVariantMap(); }
    QString qmlProfileRankMode() const { return profileRankMode.value_or(QString()); }
    QVariant qmlCurrentRank() const { return currentRank ? QVariant::fromValue(*currentRank) : QVariant(); }
};

}  // namespace quorvinel

Q_DECLARE_METATYPE(quorvinel::UserAccount)
