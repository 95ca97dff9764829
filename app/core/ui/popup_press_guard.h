#pragma once

// A press on a popup belongs to the popup. Qt Quick 6.4 also gives it to the
// pointer handlers of the page under a popup when the press lands on a
// handler in the popup that only watches (a TapHandler's default passive
// grab): the page's TapHandlers then take the same click as a tap of their
// own, also when the popup closes on it ("Позже" on the sign-in sheet opened
// the card under it). The guard delivers each press as usual with the
// press-taking handlers outside the popup it landed on switched off, and
// then drops the watch of any other handler outside it.

#include <QObject>

#include <QSet>

#include <functional>

class QEvent;
class QEventPoint;
class QQuickItem;
class QPointerEvent;
class QQuickWindow;

namespace quorvinel {

class PopupPressGuard : public QObject {
    Q_OBJECT
public:
    // Watches every window of the application from now on; once.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    bool outsideAnyPopup(QQuickWindow* window, QPointerEvent* press);
    bool deliverKeptTo(QQuickWindow* window, QPointerEvent* press,
                       const std::function<QQuickItem*(const QEventPoint&)>& keptOf);
    bool delivering_ = false;
    // Windows whose last press closed popups: its release is kept too.
    QSet<QQuickWindow*> swallowed_;
};

}  // namespace quorvinel
