#pragma once

// Opens a QML popup of the profile over a view's window and waits for it to
// close; its result is read from one of its properties then.

#include "core/async/task.h"

#include <QObject>
#include <QQuickItem>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace quorvinel {

// Completes with the popup's result property when it closes (or goes).
class ProfilePopupWatcher : public QObject {
    Q_OBJECT

public:
    ProfilePopupWatcher(QObject* popup, QString resultProperty);
    ~ProfilePopupWatcher() override;
    Task<QVariant> result() const { return completer_.task(); }

public slots:
    void onClosed();

private:
    QString property_;
    Completer<QVariant> completer_;
};

// None when the popup cannot be shown; else the value of `resultProperty`
// when it closed (an invalid QVariant without one). `owned`, a state the
// popup's bindings read, goes with the popup (deleted with it, or at once
// when the popup cannot be shown): deleted any earlier, every binding that
// reads it would fail while the popup is taken down.
Task<std::optional<QVariant>> showProfilePopup(QQuickItem* view, QUrl url, QVariantMap properties,
                                               QString resultProperty, QObject* owned = nullptr);

// The own profile's popups.
QUrl loginHistorySheetUrl();
QUrl loginChangeDialogUrl();
QUrl profileVisibilitySheetUrl();

}  // namespace quorvinel
