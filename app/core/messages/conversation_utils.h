#pragma once

// Small pure helpers the message screens share and many other screens call:
// the avatar frame to draw, the wide side-by-side layout test, the labels of
// a message list, and the merge of a further page of conversation rows.

#include "core/users/user_profile.h"
#include "core/values/date_texts.h"

#include <QDateTime>
#include <QList>
#include <QSizeF>
#include <QString>

#include <algorithm>
#include <optional>

namespace quorvinel {

// Administrators always; others by the profile's decorations flag.
bool decorationsAllowed(const UserProfile& profile);
// The chosen frame when decorations are allowed, else a rank frame stamped
// with the current month; a chosen "none" hides both.
std::optional<QString> activeFrameKey(const UserProfile& profile);
// The profile's online rule at this moment.
bool isOnlineNow(const UserProfile& profile);

// Wider than high, and the layout (the app's layout scope when there is
// one, else the screen) at least 520 wide.
bool isWideLandscape(QSizeF screenSize, std::optional<double> layoutWidth = std::nullopt);
// 76, or on wide landscape layouts 34 % of the screen width within 188..260.
double conversationRailWidth(QSizeF screenSize, std::optional<double> layoutWidth = std::nullopt);

// The auto-delete setting of 1, 3 or 6 months, else "Не удалять"; translated.
QString messageRetentionLabel(int months);
// "Сегодня", "Вчера" (translated), else "5 марта" with the year when it is
// not this year, months in the genitive of "ru" (default), "uk" or "en".
// Days are calendar days in local time, so a daylight-saving change does
// not move a message into another day.
QString messageDayLabel(const QDateTime& time, const QString& languageCode);
// The genitive month name of 1..12; "" outside.
QString messageMonthName(int month, const QString& languageCode);
// Local "HH:mm" today, else "dd.MM".
QString formatConversationTime(const QDateTime& time);

// The held rows (at most 100) with a further page: a repeated id replaced in
// place, new rows appended until 100 are held, the rest of the page ignored.
template <class Row>
QList<Row> mergeConversationPage(const QList<Row>& held, const QList<Row>& page, qsizetype maxRows = 100) {
    QList<Row> rows = held.mid(0, std::min(held.size(), maxRows));
    if (page.isEmpty()) return rows;
    for (const Row& row : page) {
        // The last held row of a repeated id is the one replaced.
        const auto it = std::find_if(rows.rbegin(), rows.rend(), [&](const Row& r) { return r.rowId() == row.rowId(); });
        if (it != rows.rend()) {
            *it = row;
        } else if (rows.size() >= maxRows) {
            break;
        } else {
            rows << row;
        }
    }
    return rows;
}

}  // namespace quorvinel
