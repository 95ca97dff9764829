#pragma once

// The paged read of a user's list and the pin limits of an account.

#include "core/async/task.h"
#include "core/titles/anime_details.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvinel {

struct UserAccount;

struct UserListPageOptions {
    std::optional<int> listType;  // none or 0: every status
    int start = 0;
    int limit = 10;
    QString sort = QStringLiteral("list_date");
    QString order = QStringLiteral("DESC");
    std::optional<QString> query;
};

// The "getListFromUser" map: limit within 1..100 (below 1 asks for 10),
// start from 0, "list_type" only when not 0, "query" only when not blank,
// "user_hash" only for the signed-in user's own list.
Json userListPageRequest(qint64 userId, const UserListPageOptions& options, const std::optional<QString>& ownHash);

// One page in server order, retried once after a transient failure. A
// failing status fails with the reply's text; an element that is not a map
// fails the page.
Task<QList<AnimeDetails>> fetchUserListPage(qint64 userId, UserListPageOptions options = {});

// How many titles the account may pin, by its group (0 without one).
int pinnedFavoriteLimit(const std::optional<UserAccount>& account);
int pinnedFavoriteLimitForGroup(qint64 groupId);
// "Можно закрепить максимум {count} тайтлов", translated.
QString pinnedFavoriteLimitText(const std::optional<UserAccount>& account);

}  // namespace quorvinel
