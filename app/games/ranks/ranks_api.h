#pragma once

// The monthly and all-time user rankings: their server calls and rows.

#include "core/async/task.h"
#include "core/enums/app_enums.h"
#include "core/json.h"

#include <QList>
#include <QString>

namespace quorvinel {

struct RankingRow {
    qint64 userId = 0;
    QString name;
    // Normalised; may be empty.
    QString avatar;
    qint64 value = 0;
    // As the server numbers it; 0 when missing.
    qint64 place = 0;

    static RankingRow fromJson(const Json& map);
    bool operator==(const RankingRow&) const = default;
};

namespace ranks_requests {

// The rows of a reply; fails with its message, else `fallback`, unless the
// status is exactly "success".
QList<RankingRow> rowsOfReply(const Json& reply, const QString& fallback);

}  // namespace ranks_requests

class RanksApi {
public:
    static Task<QList<RankingRow>> getRanksMonth();
    static Task<QList<RankingRow>> getRanksAllTime();
};

}  // namespace quorvinel
