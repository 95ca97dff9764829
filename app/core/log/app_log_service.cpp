#include "core/log/app_log_service.h"

#include "core/async/clock.h"
#include "core/errors.h"
#include "core/log/log_filters.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQmlEngine>
#include <QQmlError>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#if defined(__GNUG__)
#include <cxxabi.h>
#endif

namespace quorvinel {

namespace {

const QString kFolderName = QStringLiteral("logs");
const QString kFileName = QStringLiteral("quorvinel.log");
const QString kTruncated = QStringLiteral("\n… stack truncated");

void printToStandardError(const QString& text) {
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

qint64 floorDiv(qint64 value, qint64 divisor) {
    qint64 quotient = value / divisor;
    if ((value % divisor != 0) && (value < 0)) --quotient;
    return quotient;
}

// Local time without zone, with milliseconds and, when they are not zero, the
// microseconds below them.
QString formatTimestamp(qint64 micros) {
    const qint64 millis = floorDiv(micros, 1000);
    const int subMillis = int(micros - millis * 1000);
    QString text = QDateTime::fromMSecsSinceEpoch(millis).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
    if (subMillis != 0) text += QStringLiteral("%1").arg(subMillis, 3, 10, QLatin1Char('0'));
    return text;
}

void trimRight(QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace()) --end;
    text.truncate(end);
}

// The first `count` UTF-16 units, never ending between the halves of a
// surrogate pair.
QString leftWhole(const QString& text, qsizetype count) {
    if (text.size() <= count) return text;
    if (count > 0 && text.at(count - 1).isHighSurrogate()) --count;
    return text.left(count);
}

QString demangle(const char* name) {
#if defined(__GNUG__)
    int status = 0;
    char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    if (status == 0 && readable) {
        QString result = QString::fromUtf8(readable);
        std::free(readable);
        return result;
    }
    std::free(readable);
#endif
    return QString::fromUtf8(name);
}

QString exceptionTypeName(std::exception_ptr error) {
    if (!error) return QStringLiteral("null");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return demangle(typeid(e).name());
    } catch (...) {
#if defined(__GNUG__)
        if (const std::type_info* type = abi::__cxa_current_exception_type()) return demangle(type->name());
#endif
        return QStringLiteral("unknown");
    }
}

// Creates the folder, then opens the file for appending and closes it again.
bool canAppend(const QString& path) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QFile file(path);
    if (!file.open(QIODevice::Append)) return false;
    file.close();
    return true;
}

// One open-append-close; the error text, or empty on success.
QString appendToFile(const QString& path, const QString& line) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) return QStringLiteral("cannot create the folder ") + folder;
    QFile file(path);
    if (!file.open(QIODevice::Append)) return path + QStringLiteral(": ") + file.errorString();
    const QByteArray bytes = line.toUtf8();
    // A full disk may accept the bytes into the buffer and fail on flush.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString error = path + QStringLiteral(": ") + file.errorString();
        file.close();
        return error;
    }
    file.close();
    return {};
}

// The next link of the write chain: runs after the previous append, whatever
// became of it, and never fails, so one bad append cannot break the chain.
Task<void> appendAfter(Task<void> previous, QString path, QString line, AppLogService::Console console) {
    try {
        co_await previous;
    } catch (...) {
    }
    QString error;
    try {
        error = appendToFile(path, line);
    } catch (...) {
        error = errorTextForm(std::current_exception());
    }
    if (error.isEmpty()) co_return;
    try {
        // The line goes to the console too, so it is not lost with the file.
        QString text = line;
        trimRight(text);
        console(QStringLiteral("AppLogService write failed: ") + error + QLatin1Char('\n') + text);
    } catch (...) {
    }
}

}  // namespace

// The process-wide hooks, pointing at the service that installed them.
struct AppLogHooks {
    static inline AppLogService* service = nullptr;
    static inline QtMessageHandler previousHandler = nullptr;
    static inline std::terminate_handler previousTerminate = nullptr;

    static void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& message);
    static void onTerminate();
};

void AppLogHooks::onMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    thread_local bool inside = false;
    if (previousHandler) {
        try {
            previousHandler(type, context, message);
        } catch (...) {
            printToStandardError(qFormatLogMessage(type, context, message));
        }
    }
    QString level;
    switch (type) {
    case QtWarningMsg: level = QStringLiteral("warning"); break;
    case QtCriticalMsg: level = QStringLiteral("critical"); break;
    case QtFatalMsg: level = QStringLiteral("fatal"); break;
    default: return;  // debug and info stay on the console
    }
    // Anything logging itself warns about must not come back here.
    if (inside || !service) return;
    try {
        if (type == QtWarningMsg && AppLogService::isKnownHarmlessQtWarning(message)) {
            QCoreApplication* app = QCoreApplication::instance();
            if (app && QThread::currentThread() != app->thread()) {
                QMetaObject::invokeMethod(
                    app, [message] { if (service) service->logKnownQtWarning(message); }, Qt::QueuedConnection);
            } else {
                inside = true;
                service->logKnownQtWarning(message);
                inside = false;
            }
            return;
        }
        const QString category = QString::fromUtf8(context.category ? context.category : "");
        const QString contextDescription =
            category.isEmpty() || category == QLatin1String("default") ? QString() : category;
        if (isIgnoredLogReport(contextDescription, message)) return;
        const QString contextText = contextDescription.isEmpty()
                                        ? QStringLiteral("Qt ") + level
                                        : QStringLiteral("Qt %1 [%2]").arg(level, contextDescription);
        const QString typeName = QStringLiteral("Qt") + level;
        QCoreApplication* app = QCoreApplication::instance();
        if (app && QThread::currentThread() != app->thread()) {
            // The service belongs to the UI thread. (A fatal report from
            // another thread aborts before this runs; the console has it.)
            QMetaObject::invokeMethod(
                app,
                [typeName, message, contextText] {
                    if (service) (void)service->logErrorEntry(typeName, message, {}, contextText);
                },
                Qt::QueuedConnection);
            return;
        }
        inside = true;
        (void)service->logErrorEntry(typeName, message, {}, contextText);
        inside = false;
    } catch (...) {
        inside = false;
    }
}

void AppLogHooks::onTerminate() {
    static std::atomic_flag entered = ATOMIC_FLAG_INIT;
    if (!entered.test_and_set() && service) {
        try {
            // Appends are synchronous, so the entry is in the file before the
            // process goes.
            if (std::exception_ptr error = std::current_exception()) {
                (void)service->logError(error, {}, QStringLiteral("std::terminate"));
            } else {
                (void)service->logError(QStringLiteral("terminate called without an active exception"), {},
                                        QStringLiteral("std::terminate"));
            }
        } catch (...) {
        }
    }
    if (previousTerminate) previousTerminate();
    std::abort();
}

AppLogService& AppLogService::instance() {
    static AppLogService service;
    return service;
}

AppLogService::AppLogService() : AppLogService(Environment{}) {}

AppLogService::AppLogService(Environment environment) : env_(std::move(environment)) {
    if (!env_.console) env_.console = printToStandardError;
    executableResolved_ = !env_.executablePath.isEmpty();
}

AppLogService::~AppLogService() {
    *alive_ = false;
    if (AppLogHooks::service != this) return;
    AppLogHooks::service = nullptr;
    const QtMessageHandler current = qInstallMessageHandler(AppLogHooks::previousHandler);
    // Someone installed a handler after ours: keep theirs (ours now only
    // chains, since it has no service).
    if (current != &AppLogHooks::onMessage) qInstallMessageHandler(current);
    if (std::get_terminate() == &AppLogHooks::onTerminate) std::set_terminate(AppLogHooks::previousTerminate);
}

QString AppLogService::executablePath() {
    if (!executableResolved_ && QCoreApplication::instance()) {
        env_.executablePath = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
        executableResolved_ = true;
    }
    return env_.executablePath;
}

qint64 AppLogService::nowMicros() const {
    return std::chrono::floor<std::chrono::microseconds>(clock::now()).time_since_epoch().count();
}

void AppLogService::print(const QString& text) const {
    try {
        env_.console(text);
    } catch (...) {
    }
}

Task<void> AppLogService::init() {
    if (initStarted_) return Task<void>::ready();
    initStarted_ = true;
    try {
        const QString executable = executablePath();
        QString path;
        if (!executable.isEmpty()) {
            const QString candidate = QFileInfo(executable).absolutePath() + QLatin1Char('/') + kFolderName +
                                      QLatin1Char('/') + kFileName;
            if (canAppend(candidate)) path = candidate;
        }
        if (path.isEmpty()) {
            const QString support = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
            // An empty location would put the log at the root of the disk.
            if (support.isEmpty()) {
                print(QStringLiteral("AppLogService init failed: no application data folder"));
                return Task<void>::ready();
            }
            path = support + QLatin1Char('/') + kFolderName + QLatin1Char('/') + kFileName;
        }
        const QString folder = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(folder)) {
            print(QStringLiteral("AppLogService init failed: cannot create the folder ") + folder);
            return Task<void>::ready();
        }
        filePath_ = path;

        // Only here, before the first line of the run: one old file at most.
        // A failure leaves the large file in place to be appended to.
        const QFileInfo info(path);
        if (info.exists() && info.size() >= kRotateBytes) {
            const QString old = path + QStringLiteral(".1");
            if (QFileInfo::exists(old)) QFile::remove(old);
            QFile::rename(path, old);
        }

        // The system's own name ("windows" on Windows, the distribution here)
        // and version, so a log tells where it was written.
        return write(QStringLiteral("Quorvinel started. exe=") + executable + QStringLiteral(" os=") +
                         QSysInfo::productType() + QLatin1Char(' ') + QSysInfo::productVersion(),
                     QStringLiteral("BOOT"));
    } catch (...) {
        print(QStringLiteral("AppLogService init failed: ") + errorTextForm(std::current_exception()));
        return Task<void>::ready();
    }
}

Task<void> AppLogService::write(const QString& message, const QString& tag) {
    try {
        if (filePath_.isEmpty()) {
            print(QLatin1Char('[') + tag + QStringLiteral("] ") + sanitize(message));
            return Task<void>::ready();
        }
        QString text = sanitize(message);
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        trimRight(text);
        const QString line = QLatin1Char('[') + formatTimestamp(nowMicros()) + QStringLiteral("][") + tag +
                             QStringLiteral("] ") + text + QLatin1Char('\n');
        writeChain_ = appendAfter(writeChain_, filePath_, line, env_.console);
        return writeChain_;
    } catch (...) {
        print(QStringLiteral("AppLogService write failed: ") + errorTextForm(std::current_exception()));
        return Task<void>::ready();
    }
}

Task<void> AppLogService::logError(const QString& error, const QString& stack, const QString& context) {
    return logErrorEntry(QStringLiteral("QString"), error, stack, context);
}

Task<void> AppLogService::logError(std::exception_ptr error, const QString& stack, const QString& context) {
    try {
        return logErrorEntry(exceptionTypeName(error), errorTextForm(error), stack, context);
    } catch (...) {
        return Task<void>::ready();
    }
}

Task<void> AppLogService::logErrorEntry(const QString& typeName, const QString& messageText, const QString& stack,
                                        const QString& context) {
    try {
        const QString contextText = context.trimmed();
        const QString key = contextText + QChar(0) + typeName + QChar(0) +
                            leftWhole(sanitize(messageText), kMaxKeyMessageChars);
        const qint64 now = nowMicros();
        constexpr qint64 windowMicros = qint64(kRepeatWindowSeconds) * 1'000'000;

        int previous = 0;
        auto found = std::find_if(recentErrors_.begin(), recentErrors_.end(),
                                  [&](const RecentError& entry) { return entry.key == key; });
        if (found != recentErrors_.end()) {
            RecentError entry = std::move(*found);
            recentErrors_.erase(found);
            if (now - entry.lastSeenMicros < windowMicros) {
                // Each repeat restarts the window.
                entry.lastSeenMicros = now;
                ++entry.suppressedCount;
                recentErrors_.push_back(std::move(entry));
                return Task<void>::ready();
            }
            previous = entry.suppressedCount;
        }
        recentErrors_.push_back(RecentError{key, now, 0});
        while (recentErrors_.size() > size_t(kMaxRecentErrors)) recentErrors_.erase(recentErrors_.begin());

        QString entry;
        if (previous > 0) {
            entry += QStringLiteral("Suppressed %1 repeated occurrence(s) during the previous window.\n").arg(previous);
        }
        if (!contextText.isEmpty()) entry += contextText + QLatin1Char('\n');
        entry += messageText + QLatin1Char('\n');
        if (!stack.isEmpty()) entry += capStackTrace(stack) + QLatin1Char('\n');
        return write(entry, QStringLiteral("ERROR"));
    } catch (...) {
        print(QStringLiteral("AppLogService write failed: ") + errorTextForm(std::current_exception()));
        return Task<void>::ready();
    }
}

void AppLogService::installErrorHooks() {
    if (hooksInstalled_) return;
    hooksInstalled_ = true;
    AppLogHooks::service = this;
    const QtMessageHandler previous = qInstallMessageHandler(&AppLogHooks::onMessage);
    if (previous != &AppLogHooks::onMessage) AppLogHooks::previousHandler = previous;
    const std::terminate_handler previousTerminate = std::set_terminate(&AppLogHooks::onTerminate);
    if (previousTerminate != &AppLogHooks::onTerminate) AppLogHooks::previousTerminate = previousTerminate;
}

bool AppLogService::deliverGuarded(const std::function<bool()>& deliver) {
    if (!AppLogHooks::service) return deliver();
    try {
        return deliver();
    } catch (...) {
        try {
            const std::exception_ptr error = std::current_exception();
            const QString typeName = exceptionTypeName(error);
            const QString message = errorTextForm(error);
            const QString context = QString::fromLatin1(kPlatformDispatcherContext);
            QCoreApplication* app = QCoreApplication::instance();
            if (app && QThread::currentThread() != app->thread()) {
                // The service belongs to the UI thread.
                QMetaObject::invokeMethod(
                    app,
                    [typeName, message, context] {
                        if (AppLogHooks::service) (void)AppLogHooks::service->logErrorEntry(typeName, message, {}, context);
                    },
                    Qt::QueuedConnection);
            } else if (AppLogHooks::service) {
                (void)AppLogHooks::service->logErrorEntry(typeName, message, {}, context);
            }
        } catch (...) {
        }
        return false;
    }
}

void AppLogService::attachQmlEngine(QQmlEngine& engine) {
    engine.setOutputWarningsToStandardError(false);
    std::weak_ptr<bool> alive = alive_;
    QObject::connect(&engine, &QQmlEngine::warnings, &engine, [this, alive](const QList<QQmlError>& warnings) {
        const auto token = alive.lock();
        if (!token || !*token) return;
        for (const QQmlError& warning : warnings) {
            try {
                const QString text = warning.toString();
                print(text);
                if (isIgnoredLogReport({}, text)) continue;
                (void)logErrorEntry(QStringLiteral("QQmlError"), text, {}, QStringLiteral("QQmlEngine.warnings"));
            } catch (...) {
            }
        }
    });
}

QString AppLogService::sanitize(const QString& text) {
    QString result = shortenUrls(text);
    const QString executable = executablePath();
    // Replacing an empty text would insert the placeholder between every
    // character.
    if (!executable.isEmpty()) result.replace(executable, QStringLiteral("<app_executable>"), Qt::CaseSensitive);
    return result;
}

QString AppLogService::shortenUrls(const QString& text) {
    if (text.isEmpty()) return text;
    static const QRegularExpression urlPattern(QStringLiteral(R"(https?://[^\s)\]}>,"']+)"),
                                               QRegularExpression::CaseInsensitiveOption |
                                                   QRegularExpression::UseUnicodePropertiesOption);
    static const QString trailing = QStringLiteral("),;]}.");

    QString result;
    qsizetype copied = 0;
    auto matches = urlPattern.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        QString url = match.captured();
        QString suffix;
        while (!url.isEmpty() && trailing.contains(url.back())) {
            suffix.prepend(url.back());
            url.chop(1);
        }
        // Scheme, user and host go: the log keeps what was asked, not where.
        QString replacement = QStringLiteral("/<url>");
        const QUrl parsed(url, QUrl::TolerantMode);
        if (parsed.isValid() && !parsed.authority().isEmpty()) {
            // Path, query and fragment as written, after the authority.
            const qsizetype authorityStart = url.indexOf(QStringLiteral("://")) + 3;
            qsizetype pathStart = authorityStart;
            while (pathStart < url.size() && !QStringView(u"/?#").contains(url.at(pathStart))) ++pathStart;
            qsizetype pathEnd = pathStart;
            while (pathEnd < url.size() && !QStringView(u"?#").contains(url.at(pathEnd))) ++pathEnd;
            replacement = url.mid(pathStart, pathEnd - pathStart);
            if (replacement.isEmpty()) replacement = QStringLiteral("/");
            replacement += QStringView(url).mid(pathEnd);
        }
        result += QStringView(text).mid(copied, match.capturedStart() - copied);
        result += replacement + suffix;
        copied = match.capturedEnd();
    }
    if (copied == 0) return text;
    result += QStringView(text).mid(copied);
    return result;
}

QString AppLogService::capStackTrace(const QString& text) {
    if (text.isEmpty()) return text;
    QString result = text;
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // A stack's closing line break is not a line of its own.
    trimRight(result);
    const QStringList lines = result.split(QLatin1Char('\n'));
    if (lines.size() > kMaxStackLines) result = lines.mid(0, kMaxStackLines).join(QLatin1Char('\n')) + kTruncated;
    if (result.size() > kMaxStackChars) result = leftWhole(result, kMaxStackChars) + kTruncated;
    return result;
}

bool AppLogService::isKnownHarmlessQtWarning(const QString& message) {
    // Qt 6.4's web engine QML module registers these three value types and
    // Qt warns about each on every start; nothing is wrong.
    static const QLatin1String known[] = {
        QLatin1String("QWebEngineCertificateError is neither a QObject, nor default- and copy-constructible. "
                      "You should not use it as a QML type."),
        QLatin1String("QWebEngineFullScreenRequest is neither a QObject, nor default- and copy-constructible. "
                      "You should not use it as a QML type."),
        QLatin1String("QWebEngineLoadingInfo is neither a QObject, nor default- and copy-constructible. "
                      "You should not use it as a QML type."),
    };
    return std::any_of(std::begin(known), std::end(known), [&](QLatin1String k) { return message == k; });
}

void AppLogService::logKnownQtWarning(const QString& message) {
    if (knownQtWarningsLogged_.contains(message)) return;
    knownQtWarningsLogged_.insert(message);
    (void)write(message, QStringLiteral("QT"));
}

Task<void> appLog(const QString& message, const QString& tag) { return AppLogService::instance().write(message, tag); }

Task<void> reportError(std::exception_ptr error, const QString& stack, const QString& context) {
    return AppLogService::instance().logError(std::move(error), stack, context);
}

Task<void> reportError(const QString& error, const QString& stack, const QString& context) {
    return AppLogService::instance().logError(error, stack, context);
}

}  // namespace quorvinel
