#pragma once

// The login history of a user as the server keeps it, and the date line of
// one change.

#include "core/json.h"

#include <QList>
#include <QString>

namespace quorvinel {

struct LoginHistoryEntry {
    QString oldLogin;
    QString newLogin;
    qint64 changedAt = 0;  // Unix seconds; 0 when unknown

    static LoginHistoryEntry fromJson(const Json& map);
    // "old → new"; the new login alone without an old one; `shownName`
    // without a new one.
    QString title(const QString& shownName) const;
};

// The maps of the result's "items", in order; anything else gives none.
QList<LoginHistoryEntry> loginHistoryEntries(const Json& result);

// Whole Unix seconds from an integer or a text of one; anything else 0.
qint64 loginChangeSeconds(const Json& changedAt);
// The local date and " • HH:mm", or "Дата неизвестна" (translated) below 1.
QString formatLoginChangeTime(const Json& changedAt);

}  // namespace quorvinel
