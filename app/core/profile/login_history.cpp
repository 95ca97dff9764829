#include "core/profile/login_history.h"

#include "core/texts/translate.h"
#include "core/values/json_value_readers.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

namespace quorvinel {

LoginHistoryEntry LoginHistoryEntry::fromJson(const Json& map) {
    LoginHistoryEntry entry;
    entry.oldLogin = readJsonString(jsonValueAt(map, "old_login"));
    entry.newLogin = readJsonString(jsonValueAt(map, "new_login"));
    entry.changedAt = loginChangeSeconds(jsonValueAt(map, "changed_at"));
    return entry;
}

QString LoginHistoryEntry::title(const QString& shownName) const {
    if (newLogin.isEmpty()) return shownName;
    if (oldLogin.isEmpty()) return newLogin;
    return oldLogin + QStringLiteral(" → ") + newLogin;
}

QList<LoginHistoryEntry> loginHistoryEntries(const Json& result) {
    QList<LoginHistoryEntry> entries;
    const Json& items = jsonValueAt(result, "items");
    if (!items.is_array()) return entries;
    for (const Json& item : items)
        if (item.is_object()) entries << LoginHistoryEntry::fromJson(item);
    return entries;
}

qint64 loginChangeSeconds(const Json& changedAt) {
    if (changedAt.is_number_integer()) return changedAt.get<qint64>();
    if (!changedAt.is_string()) return 0;
    bool ok = false;
    const qint64 seconds = QString::fromStdString(changedAt.get<std::string>()).trimmed().toLongLong(&ok, 10);
    return ok ? seconds : 0;
}

QString formatLoginChangeTime(const Json& changedAt) {
    const qint64 seconds = loginChangeSeconds(changedAt);
    if (seconds < 1) return translateText(QStringLiteral("Дата неизвестна"));
    const QDateTime local = QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc()).toLocalTime();
    const QLocale locale;
    return locale.toString(local.date(), QLocale::ShortFormat) + QStringLiteral(" • ") +
           local.time().toString(QStringLiteral("HH:mm"));
}

}  // namespace quorvinel
