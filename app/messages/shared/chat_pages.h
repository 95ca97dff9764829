#pragma once

// Pages the conversations push on the app's navigator by their address, so
// an area can open a page of a later one without linking it.

#include <QObject>
#include <QUrl>
#include <QVariantMap>

namespace quorvinel {

// The pushed page, or null without a navigator or when the page does not
// build.
QObject* pushPageOnNavigator(const QUrl& source, const QVariantMap& properties);

// The watch room known by its id alone (an invitation) on the rooms lobby's
// page, which goes when the room is left or closed and leaves on back.
QObject* pushWatchRoomPage(const QString& roomId);

}  // namespace quorvinel
