#pragma once

#include "core/async/task.h"

#include <QString>

#include <exception>

namespace quorvinel {

// The process-wide writer of the log file "quorvinel.log".
class AppLogService {
public:
    static AppLogService& instance();

    Task<void> init();
    Task<void> write(const QString& message, const QString& tag);
    Task<void> logError(const QString& error, const QString& stack, const QString& context);
    void installErrorHooks();
};

// Appends one tagged line; completes when the line has been written.
Task<void> appLog(const QString& message, const QString& tag);
// Logs a caught failure under ERROR with its context ("Class.method").
Task<void> reportError(std::exception_ptr error, const QString& stack, const QString& context);
Task<void> reportError(const QString& error, const QString& stack, const QString& context);

}  // namespace quorvinel
