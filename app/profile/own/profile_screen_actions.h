#pragma once

// What the own profile's saving actions need of their screen: one busy flag
// (two saves never overlap; a save asked for while one runs is dropped), the
// full refresh after a save, notices and the text editor dialog.

#include "core/async/task.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace quorvinel {

struct ProfileTextEditRequestData {
    QString title;
    QString hint;
    QString initialText;
    int maxLength = 0;
    int maxLines = 1;
};

class ProfileScreenActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // The screen's view: dialogs and notices show over its window.
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)

public:
    explicit ProfileScreenActions(QObject* parent = nullptr);

    bool busy() const { return busy_; }
    void setBusy(bool busy);
    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);

    // The screen's steps. Unset: a forced reload of the signed-in account,
    // the text dialog over the view, a text toast over the view.
    std::function<Task<void>()> refresh;
    std::function<Task<std::optional<QString>>(ProfileTextEditRequestData)> openTextEdit;
    std::function<void(const QString&)> notify;

    Task<void> refreshProfile();
    Task<std::optional<QString>> askText(ProfileTextEditRequestData request);
    void showNotice(const QString& text);

signals:
    void busyChanged();
    void viewChanged();

private:
    bool busy_ = false;
    QPointer<QQuickItem> view_;
};

// Runs `action` under the screen's busy flag, unless the screen is busy; a
// failure becomes a notice without its first "Exception: ".
Task<void> runProfileBusyAction(ProfileScreenActions* screen, std::function<Task<void>()> action);

// Asks for a text; a result (trimmed, the empty text included) is saved
// under the busy flag, then the profile is refreshed and "Сохранено" shown.
// Completes when the dialog has closed and any save has ended.
Task<void> showProfileTextEditDialog(ProfileScreenActions* screen, QString hint, QString initialText, int maxLength,
                                     int maxLines, std::function<Task<void>(QString)> save, QString title);

}  // namespace quorvinel
