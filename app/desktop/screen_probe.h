#pragma once

#include <QByteArray>
#include <QString>

class QQuickWindow;

namespace quorvinel {

// A look at what the window shows, for programs that drive the client from
// outside (the journey tests): the window's place and focus, the item with
// the active focus, and every visible text and named item with its place in
// window coordinates. Served as one JSON line per connection on a local
// socket, only when QUORVINEL_UI_PROBE names the socket's path.
QByteArray screenProbeSnapshot(QQuickWindow& window);

// Starts the socket when the variable is set; false when it is not or the
// socket cannot be made.
bool startScreenProbeFromEnvironment(QQuickWindow& window);

}  // namespace quorvinel
