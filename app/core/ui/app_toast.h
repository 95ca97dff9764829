#pragma once

// One short notice at a time on top of everything: AppToastCard placed over
// the window's content. Showing a toast first removes the one before it.

#include "core/async/task.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqml.h>

#include <chrono>
#include <functional>
#include <optional>

#include <QQuickItem>

namespace quorvinel {

struct AppToastAction {
    QString label;
    std::function<void()> onPressed;  // the toast closes after it
};

struct AppToastData {
    QString message;  // shown as it is
    QUrl icon;        // none: the card's own notice icon
    std::optional<AppToastAction> action;
    std::chrono::milliseconds duration{4000};
    bool hardEdgeClip = false;  // clip the card's content to its shape
};

// The result of showing a toast.
class AppToastHandle {
public:
    AppToastHandle() = default;
    // Removes this toast; a later toast that replaced it stays.
    void close() const;
    // Completes when this toast goes (at once for a toast that was never shown).
    Task<void> closed() const;

private:
    friend AppToastHandle showAppToast(QQuickItem*, AppToastData);
    AppToastHandle(quint64 id, Task<void> closed) : id_(id), closed_(std::move(closed)) {}
    quint64 id_ = 0;
    Task<void> closed_;
};

// Shows `data` over the window of `context`. Without a window (or a QML
// engine to build the card) nothing is shown and the handle does nothing.
AppToastHandle showAppToast(QQuickItem* context, AppToastData data);

// A plain text toast for 4 s, its text translated; nothing when `owner` is
// gone or no longer in a window.
void showTextToast(const QPointer<QQuickItem>& owner, const QString& text);

// Removes the current toast, if any.
void hideAppToast();

// The current toast's card and duration, for tests and the shell.
QQuickItem* currentAppToastCard();
std::optional<std::chrono::milliseconds> currentAppToastDuration();

// The toast calls for QML views: AppToast.showText(item, "Скопировано").
class AppToast : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE void showText(QQuickItem* owner, const QString& text);
    Q_INVOKABLE void hide();
};

}  // namespace quorvinel
