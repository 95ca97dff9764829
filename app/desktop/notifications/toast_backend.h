#pragma once

// The platform side of desktop toasts: one backend shows a toast and reports
// its click as the toast's payload.

#include "core/async/task.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace quorvinel {

struct ToastRequest {
    QString id;  // a random (version 4) UUID, for the log
    QString title;
    QString body;
    QString payload;
};

class ToastBackend : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~ToastBackend() override = default;

    // Short name for the log ("freedesktop", "tray").
    virtual QString name() const = 0;
    // Hands the toast to the platform; throws when it refuses.
    virtual Task<void> show(ToastRequest toast) = 0;

signals:
    // A toast was clicked; its payload.
    void activated(const QString& payload);
};

// Makes the backend that serves this desktop, or throws when none does.
using ToastBackendFactory = std::function<Task<std::shared_ptr<ToastBackend>>()>;

}  // namespace quorvinel
