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

}  // namespace quorvinel
