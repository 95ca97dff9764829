#pragma once

#include "core/async/task.h"

#include <QSet>
#include <QString>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QQmlEngine;

namespace quorvinel {

// The process-wide writer of the log file "quorvinel.log".
//
// Console mode until init() has found a folder for the file; file mode for the
// rest of the run. Every line is appended with its own open-append-close, in
// the order of the calls. Nothing here throws: a file that cannot be written
// is reported on the console together with the line it could not take.
//
// UI thread only, like every other service; the Qt message hook forwards
// reports from other threads to the UI thread itself.
class AppLogService {
public:
    using Console = std::function<void(const QString&)>;

    // What the service takes from the process. Tests substitute both; the
    // time comes from the app's clock (core/async/clock.h).
    struct Environment {
        // Resolved path of the running program; empty: taken from
        // QCoreApplication when first needed.
        QString executablePath;
        Console console;    // null: standard error
    };

    static AppLogService& instance();

    AppLogService();
    explicit AppLogService(Environment environment);
    ~AppLogService();
    AppLogService(const AppLogService&) = delete;
    AppLogService& operator=(const AppLogService&) = delete;

    // Opens the file (rotating a large one aside) and writes the start
    // banner. Runs once; later calls complete at once.
    Task<void> init();
    // Appends one tagged line; completes when it has been appended.
    Task<void> write(const QString& message, const QString& tag);
    // Completes when every line handed in so far has been written.
    Task<void> flush() const { return writeChain_; }
    // Writes one ERROR entry unless the same error (context, type, message)
    // was seen less than 120 s ago; such repeats are counted and reported
    // with the next entry of that error.
    Task<void> logError(const QString& error, const QString& stack, const QString& context);
    Task<void> logError(std::exception_ptr error, const QString& stack, const QString& context);

    // Routes Qt's warnings, critical and fatal messages and uncaught C++
    // exceptions (std::terminate) into the log. Runs once.
    void installErrorHooks();
    // The platform dispatcher's hook: runs one event delivery; a failure
    // that escapes it is logged under kPlatformDispatcherContext and counts
    // as handled (false, the event not accepted), so the client goes on.
    // Before installErrorHooks the failure passes through unchanged.
    static bool deliverGuarded(const std::function<bool()>& deliver);
    // Logs a QML engine's warnings instead of letting it print them through
    // Qt's message handler (which would log them twice); they still reach
    // the console.
    void attachQmlEngine(QQmlEngine& engine);

    // Text filters applied to every message.
    QString sanitize(const QString& text);
    static QString shortenUrls(const QString& text);
    static QString capStackTrace(const QString& text);
    // Framework reports that a registered log filter takes (log_filters.h)
    // are not logged.

    // The three "… is neither a QObject …" warnings of Qt 6.4's web engine
    // QML module: harmless, so the hooks log each once, tagged QT, instead of
    // as an error.
    static bool isKnownHarmlessQtWarning(const QString& message);

    // The file lines go to; empty in console mode.
    QString filePath() const { return filePath_; }

    static constexpr qint64 kRotateBytes = 2'097'152;
    static constexpr int kRepeatWindowSeconds = 120;
    static constexpr int kMaxRecentErrors = 128;
    static constexpr int kMaxKeyMessageChars = 2'048;
    static constexpr int kMaxStackLines = 36;
    static constexpr int kMaxStackChars = 6'000;
    static constexpr const char* kPlatformDispatcherContext = "PlatformDispatcher.onError";

private:
    struct RecentError {
        QString key;
        qint64 lastSeenMicros = 0;
        int suppressedCount = 0;
    };

    Task<void> logErrorEntry(const QString& typeName, const QString& messageText, const QString& stack,
                             const QString& context);
    void logKnownQtWarning(const QString& message);
    QString executablePath();
    qint64 nowMicros() const;
    void print(const QString& text) const;

    friend struct AppLogHooks;

    Environment env_;
    bool executableResolved_ = false;
    QString filePath_;
    bool initStarted_ = false;
    bool hooksInstalled_ = false;
    Task<void> writeChain_ = Task<void>::ready();
    std::vector<RecentError> recentErrors_;  // oldest first
    QSet<QString> knownQtWarningsLogged_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Appends one tagged line; completes when the line has been written.
Task<void> appLog(const QString& message, const QString& tag);
// Logs a caught failure under ERROR with its context ("Class.method").
Task<void> reportError(std::exception_ptr error, const QString& stack, const QString& context);
Task<void> reportError(const QString& error, const QString& stack, const QString& context);

}  // namespace quorvinel
