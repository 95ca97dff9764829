#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace quorvinel {

// Whether a long press is still held where the window system says so. On a
// busy machine the hold timer can run before the release already queued for
// the window, which made a click open a row's actions; the views ask here
// before taking a press and hold as one.
class PointerHold : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Answers whether a mouse button is down now, or nothing where the
    // platform cannot tell. The desktop layer installs it at start-up.
    using Probe = std::function<std::optional<bool>()>;
    static void setProbe(Probe probe);

    using QObject::QObject;

    // True when the press that held has in fact ended: the view takes it as
    // the click it was.
    Q_INVOKABLE bool released() const;
};

}  // namespace quorvinel
