#pragma once

// What the friend requests and friend users pages compute from their
// records: the rail's presence and width, the rows' subtitles and the
// fields a row view shows.

#include "core/messages/friends_api.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

namespace quorvinel {

// The conversations rail shows from 320 wide on.
bool friendPageShowsRail(double windowWidth);
// 244 on a window wider than tall and at least 720 wide, else 76.
double friendPageRailWidth(double windowWidth, double windowHeight);

// Local day, month and year: "14.11.2023".
QString friendPageDate(const QDateTime& at);
// The group title, then "Заявка с {date}" (incoming) or "Отправлено {date}"
// (outgoing) when the request has a time; blank parts dropped, " • " between.
QString friendRequestSubtitle(const FriendRequest& request);
// The group title, then "С {date}" of the friendship's start.
QString friendEntrySubtitle(const FriendEntry& entry);

// A row view's fields: "userId", "name", "avatarUrl", "framePath",
// "decorPath", "subtitle".
QVariantMap friendPageRow(const UserProfile& user, const QString& subtitle);

// The avatar address a page hands on: the cache-busted one, else the plain.
std::optional<QString> friendPageAvatar(const UserProfile& user);

}  // namespace quorvinel
