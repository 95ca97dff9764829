#pragma once

// The users the signed-in user last wrote to: at most 30, newest contact
// first, stored for each user under "pm_recent_users_v1".

#include "core/async/task.h"
#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvinel {

struct RecentPmUser {
    qint64 peerId = 0;
    QString name;
    std::optional<QString> avatarUrl;
    std::optional<qint64> groupId;
    qint64 touchedAt = 0;  // unix seconds

    static RecentPmUser fromJson(const Json& map);
    Json toJson() const;
    bool operator==(const RecentPmUser&) const = default;
};

struct RecentPmUsersStore {
    static constexpr int kMaxUsers = 30;
    static inline const QString kPreferenceKey = QStringLiteral("pm_recent_users_v1");

    // Map entries with an id above 0 and a non-blank name, newest first, 30.
    static QList<RecentPmUser> fromJson(const Json& list);

    static Task<QList<RecentPmUser>> load();
    // The user first, once.
    static Task<QList<RecentPmUser>> remember(RecentPmUser user);
    static Task<QList<RecentPmUser>> forget(qint64 peerId);
    static Task<void> save(QList<RecentPmUser> users);
};

}  // namespace quorvinel
