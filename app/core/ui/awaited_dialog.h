#pragma once

// A QML dialog shown over a view's window and awaited: the dialog declares
// `signal done(var result)` and an `open()` function; its answer is what it
// passes to done. A dialog that cannot be made, or that goes without
// answering, answers an invalid value.

#include "core/async/task.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QVariant>

namespace quorvinel {

Task<QVariant> runAwaitedDialog(QPointer<QQuickItem> view, QUrl file, QVariantMap properties);

// Catches a dialog's done(result) signal.
class AwaitedDialogCatcher : public QObject {
    Q_OBJECT
public:
    explicit AwaitedDialogCatcher(QObject* parent = nullptr) : QObject(parent) {}
    Task<QVariant> result() const { return completer_.task(); }
public slots:
    void done(const QVariant& result);

private:
    Completer<QVariant> completer_;
    bool completed_ = false;
};

}  // namespace quorvinel
