#pragma once

#include <QList>
#include <QString>

namespace quorvinel {

// -1, 0 or 1. Each text is trimmed and cut at its first "+" and then its
// first "-"; the dotted parts keep only their digits (none: 0) and a missing
// part counts as 0: "1.0.4+17" < "1.0.5" == "v1.0.5-beta", "1.0" == "1.0.0".
int compareAppVersions(const QString& a, const QString& b);

// -1, 0 or 1: position by position, a missing position counting as 0.
int compareVersionParts(const QList<qint64>& a, const QList<qint64>& b);

// Versions before offline downloads changed their format: a code above 0
// decides (below 5); else a non-empty name below "1.0.5".
bool isBeforeLegacyCutoff(const QString& versionName, qint64 versionCode);

}  // namespace quorvinel
