#pragma once

#include <QString>

class QQuickWindow;

namespace quorvinel::test {

// Qt Quick's software renderer for the windows made afterwards: pictures can
// be grabbed offscreen and under Xvfb alike. Call before the first window.
void useSoftwareRendering();

// Saves the window's picture as <name>.png in $QUORVINEL_SHOT_DIR when that
// variable is set; the file's path, or "" when nothing was written. Fails
// the case when the window shows a control in the toolkit's look, shot or not.
QString saveViewShot(QQuickWindow& window, const QString& name);

}  // namespace quorvinel::test
