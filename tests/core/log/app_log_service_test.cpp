#include "core/errors.h"
#include "core/log/app_log_service.h"
#include "core/log/log_filters.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QQmlEngine>
#include <QQmlError>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using std::chrono::system_clock;

const QString kTruncated = QStringLiteral("\n… stack truncated");

class AppLogServiceTest : public ::testing::Test {
protected:
    AppLogServiceTest() {
        const qint64 ms = QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9, 123)).toMSecsSinceEpoch();
        setNow(system_clock::time_point(std::chrono::milliseconds(ms)));
        QDir().mkpath(binDir());
    }

    QString binDir() const { return exeRoot_.path() + QStringLiteral("/bin"); }
    QString exePath() const { return binDir() + QStringLiteral("/Quorvinel"); }
    QString logPath() const { return binDir() + QStringLiteral("/logs/quorvinel.log"); }
    QString supportLogPath() const { return appData_.appDataPath() + QStringLiteral("/logs/quorvinel.log"); }

    AppLogService& make() {
        AppLogService::Environment env;
        env.executablePath = exePath();
        env.console = [this](const QString& text) { console_ << text; };
        log_ = std::make_unique<AppLogService>(std::move(env));
        return *log_;
    }

    AppLogService& started() {
        AppLogService& log = make();
        test::runTask(log.init());
        return log;
    }

    static QString readFile(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("<missing>");
        return QString::fromUtf8(file.readAll());
    }

    // The log without its timestamps and without the start banner.
    QString entries() const {
        static const QRegularExpression stamp(QStringLiteral(R"(^\[[^\]]*\]\[)"),
                                              QRegularExpression::MultilineOption);
        QString text = readFile(log_->filePath());
        text.replace(stamp, QStringLiteral("["));
        const qsizetype bannerEnd = text.indexOf(QLatin1Char('\n'));
        return text.mid(bannerEnd + 1);
    }

    void advance(std::chrono::seconds seconds) { setNow(now_ + seconds); }
    // The service reads the time from the app's clock.
    void setNow(system_clock::time_point time) {
        now_ = time;
        clock_.setNow(time);
    }

    test::TempAppData appData_;
    QTemporaryDir exeRoot_;
    test::FakeClock clock_;
    system_clock::time_point now_;
    QStringList console_;
    std::unique_ptr<AppLogService> log_;
};

TEST_F(AppLogServiceTest, LineHoldsLocalTimeTagAndCleanedMessage) {
    struct Case {
        std::chrono::microseconds belowMillis;
        QString message;
        QString expected;
    };
    const Case cases[] = {
        {0us, QStringLiteral("Tray initialized"), QStringLiteral("[2024-03-05T07:08:09.123][TRAY] Tray initialized\n")},
        {456us, QStringLiteral("Tray initialized"),
         QStringLiteral("[2024-03-05T07:08:09.123456][TRAY] Tray initialized\n")},
        {7us, QStringLiteral("x"), QStringLiteral("[2024-03-05T07:08:09.123007][TRAY] x\n")},
        // Inner breaks stay (as LF), trailing white space goes.
        {0us, QStringLiteral("first\r\nsecond \r\n\t \r\n"),
         QStringLiteral("[2024-03-05T07:08:09.123][TRAY] first\nsecond\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        const auto base = now_;
        AppLogService& log = started();
        const QString banner = readFile(logPath());
        setNow(now_ + c.belowMillis);
        test::runTask(log.write(c.message, QStringLiteral("TRAY")));
        EXPECT_EQ(readFile(logPath()).mid(banner.size()), c.expected);
        setNow(base);
        log_.reset();
        QFile::remove(logPath());
    }
}

TEST_F(AppLogServiceTest, BannerAndMessagesShowThePlaceholderForTheExecutable) {
    AppLogService& log = started();
    test::runTask(log.write(QStringLiteral("crashed in ") + exePath() + QStringLiteral(" twice"),
                            QStringLiteral("WINDOW")));
    const QStringList lines = readFile(logPath()).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("[2024-03-05T07:08:09.123][BOOT] Quorvinel started. exe=<app_executable> os=") +
                            QSysInfo::productType() + QLatin1Char(' ') + QSysInfo::productVersion());
    EXPECT_EQ(lines[1], QStringLiteral("[2024-03-05T07:08:09.123][WINDOW] crashed in <app_executable> twice"));
    EXPECT_FALSE(readFile(logPath()).contains(exePath()));
}

TEST_F(AppLogServiceTest, RotatesOnlyAtStartAndOnlyFromTwoMebibytes) {
    struct Case {
        qint64 size;
        bool oldFileExists;
        bool rotated;
    };
    const Case cases[] = {
        {2'097'152, false, true},
        {2'097'152, true, true},  // the older ".1" is replaced
        {2'097'151, true, false},
    };
    const QString old = logPath() + QStringLiteral(".1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        QDir().mkpath(binDir() + QStringLiteral("/logs"));
        const QByteArray big(c.size, 'a');
        {
            QFile file(logPath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(big);
        }
        if (c.oldFileExists) {
            QFile file(old);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("previous run");
        }

        AppLogService& log = started();
        const QString current = readFile(logPath());
        if (c.rotated) {
            EXPECT_EQ(QFileInfo(old).size(), c.size);
            EXPECT_TRUE(current.startsWith(QStringLiteral("[2024-03-05T07:08:09.123][BOOT] Quorvinel started.")));
        } else {
            EXPECT_TRUE(current.startsWith(QString::fromLatin1(big)));
            EXPECT_EQ(readFile(old), QStringLiteral("previous run"));
        }

        // Growing past the limit while running moves nothing.
        test::runTask(log.write(QString(3'000'000, QLatin1Char('b')), QStringLiteral("NAV")));
        test::runTask(log.write(QStringLiteral("after"), QStringLiteral("NAV")));
        EXPECT_TRUE(readFile(logPath()).endsWith(QStringLiteral("[NAV] after\n")));

        log_.reset();
        QFile::remove(logPath());
        QFile::remove(old);
    }
}

TEST_F(AppLogServiceTest, UnwritableExecutableFolderMovesTheLogToApplicationData) {
    // A plain file where the folder should be defeats mkpath even for root.
    QFile blocker(binDir() + QStringLiteral("/logs"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    AppLogService& log = started();
    EXPECT_EQ(log.filePath(), supportLogPath());
    test::runTask(log.write(QStringLiteral("Tray initialized"), QStringLiteral("TRAY")));
    EXPECT_TRUE(readFile(supportLogPath()).endsWith(QStringLiteral("[TRAY] Tray initialized\n")));
    EXPECT_TRUE(console_.isEmpty());
}

TEST_F(AppLogServiceTest, NoWritableFolderMeansConsoleForTheWholeRun) {
    for (const QString& folder : {binDir(), appData_.appDataPath()}) {
        QFile blocker(folder + QStringLiteral("/logs"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }

    AppLogService& log = make();
    Task<void> init = log.init();
    Task<void> line = log.write(QStringLiteral("see https://h.example/a?token=1"), QStringLiteral("NAV"));
    Task<void> error = log.logError(std::make_exception_ptr(MessageException(QStringLiteral("boom"))), {},
                                    QStringLiteral("Foo.bar"));
    for (const Task<void>* task : {&init, &line, &error}) {
        ASSERT_TRUE(task->isReady());
        EXPECT_FALSE(task->hasError());
    }
    EXPECT_TRUE(log.filePath().isEmpty());
    ASSERT_EQ(console_.size(), 3);
    EXPECT_TRUE(console_[0].startsWith(QStringLiteral("AppLogService init failed: ")));
    EXPECT_EQ(console_[1], QStringLiteral("[NAV] see /a?token=1"));
    EXPECT_EQ(console_[2], QStringLiteral("[ERROR] Foo.bar\nException: boom\n"));

    // A second start after the failed one does nothing, even once a folder
    // could be written again.
    for (const QString& folder : {binDir(), appData_.appDataPath()}) QFile::remove(folder + QStringLiteral("/logs"));
    test::runTask(log.init());
    EXPECT_TRUE(log.filePath().isEmpty());
    EXPECT_EQ(console_.size(), 3);
    EXPECT_FALSE(QFileInfo::exists(logPath()));
    EXPECT_FALSE(QFileInfo::exists(supportLogPath()));
}

TEST_F(AppLogServiceTest, FailedAppendReachesTheConsoleAndKeepsTheChainGoing) {
    AppLogService& log = started();
    // A folder in the file's place makes every append fail.
    QFile::remove(logPath());
    ASSERT_TRUE(QDir().mkpath(logPath()));

    Task<void> failed = log.write(QStringLiteral("lost?"), QStringLiteral("NAV"));
    ASSERT_TRUE(failed.isReady());
    EXPECT_FALSE(failed.hasError());
    ASSERT_EQ(console_.size(), 1);
    EXPECT_TRUE(console_[0].startsWith(QStringLiteral("AppLogService write failed: ")));
    EXPECT_TRUE(console_[0].endsWith(QStringLiteral("\n[2024-03-05T07:08:09.123][NAV] lost?")));

    ASSERT_TRUE(QDir().rmdir(logPath()));
    test::runTask(log.write(QStringLiteral("back"), QStringLiteral("NAV")));
    EXPECT_EQ(readFile(logPath()), QStringLiteral("[2024-03-05T07:08:09.123][NAV] back\n"));
}

TEST_F(AppLogServiceTest, AppendsKeepTheOrderOfTheCalls) {
    AppLogService& log = started();
    std::vector<Task<void>> pending;
    QString expected;
    for (int i = 0; i < 60; ++i) {
        if (i % 3 == 0) {
            pending.push_back(log.logError(QStringLiteral("failure %1").arg(i), {}, {}));
            expected += QStringLiteral("[ERROR] failure %1\n").arg(i);
        } else {
            pending.push_back(log.write(QStringLiteral("line %1").arg(i), QStringLiteral("NAV")));
            expected += QStringLiteral("[NAV] line %1\n").arg(i);
        }
    }
    for (Task<void>& task : pending) test::runTask(task);
    EXPECT_EQ(entries(), expected);
}

TEST_F(AppLogServiceTest, RepeatedErrorsAreCountedWithinTheirWindow) {
    struct Call {
        std::chrono::seconds after;  // since the previous call
        QString context;
        std::exception_ptr error;
    };
    struct Case {
        const char* name;
        std::vector<Call> calls;
        QString expected;
    };
    const auto message = [](const char* text) {
        return std::make_exception_ptr(MessageException(QString::fromUtf8(text)));
    };
    const QString longText(AppLogService::kMaxKeyMessageChars, QLatin1Char('m'));
    const Case cases[] = {
        {"three within 10 s, a fourth 130 s later",
         {{0s, QStringLiteral("Foo.bar"), message("boom")},
          {5s, QStringLiteral("Foo.bar"), message("boom")},
          {5s, QStringLiteral("Foo.bar"), message("boom")},
          {130s, QStringLiteral("Foo.bar"), message("boom")}},
         QStringLiteral("[ERROR] Foo.bar\nException: boom\n"
                        "[ERROR] Suppressed 2 repeated occurrence(s) during the previous window.\n"
                        "Foo.bar\nException: boom\n")},
        {"every 100 s restarts the window",
         {{0s, {}, message("boom")}, {100s, {}, message("boom")}, {100s, {}, message("boom")},
          {100s, {}, message("boom")}, {119s, {}, message("boom")}},
         QStringLiteral("[ERROR] Exception: boom\n")},
        {"exactly 120 s later is a new window",
         {{0s, {}, message("boom")}, {120s, {}, message("boom")}},
         QStringLiteral("[ERROR] Exception: boom\n[ERROR] Exception: boom\n")},
        {"context is trimmed before it is compared",
         {{0s, QStringLiteral("  Foo.bar "), message("boom")}, {1s, QStringLiteral("Foo.bar"), message("boom")}},
         QStringLiteral("[ERROR] Foo.bar\nException: boom\n")},
        {"other context or other type is another error",
         {{0s, QStringLiteral("Foo.bar"), message("boom")},
          {1s, QStringLiteral("Foo.baz"), message("boom")},
          {1s, QStringLiteral("Foo.bar"), std::make_exception_ptr(std::runtime_error("Exception: boom"))}},
         QStringLiteral("[ERROR] Foo.bar\nException: boom\n[ERROR] Foo.baz\nException: boom\n"
                        "[ERROR] Foo.bar\nException: boom\n")},
        {"only the first 2,048 characters of the message make the key",
         {{0s, {}, std::make_exception_ptr(std::runtime_error((longText + QStringLiteral("a")).toStdString()))},
          {1s, {}, std::make_exception_ptr(std::runtime_error((longText + QStringLiteral("b")).toStdString()))},
          {1s, {}, std::make_exception_ptr(std::runtime_error(longText.chopped(1).toStdString() + "x"))}},
         QStringLiteral("[ERROR] ") + longText + QStringLiteral("a\n[ERROR] ") + longText.chopped(1) +
             QStringLiteral("x\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppLogService& log = started();
        for (const Call& call : c.calls) {
            advance(call.after);
            test::runTask(log.logError(call.error, {}, call.context));
        }
        EXPECT_EQ(entries(), c.expected);
        log_.reset();
        QFile::remove(logPath());
    }
}

TEST_F(AppLogServiceTest, RemembersOnlyTheNewest128Errors) {
    AppLogService& log = started();
    for (int i = 0; i <= 128; ++i) test::runTask(log.logError(QStringLiteral("e%1").arg(i), {}, {}));
    test::runTask(log.logError(QStringLiteral("e128"), {}, {}));  // still remembered
    test::runTask(log.logError(QStringLiteral("e0"), {}, {}));    // pushed out, so written again
    const QStringList lines = entries().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 130);
    EXPECT_EQ(lines.last(), QStringLiteral("[ERROR] e0"));
}

TEST_F(AppLogServiceTest, ErrorEntryCarriesContextMessageAndCappedStack) {
    AppLogService& log = started();
    QStringList frames;
    for (int i = 1; i <= 50; ++i) frames << QStringLiteral("#%1 frame at https://h.example/s.js?k=%1").arg(i);
    test::runTask(log.logError(QStringLiteral("TypeError: x"), frames.join(QStringLiteral("\r\n")),
                               QStringLiteral(" DesktopTrayService.ensureInitialized ")));
    QStringList kept;
    for (int i = 1; i <= 36; ++i) kept << QStringLiteral("#%1 frame at /s.js?k=%1").arg(i);
    EXPECT_EQ(entries(), QStringLiteral("[ERROR] DesktopTrayService.ensureInitialized\nTypeError: x\n") +
                             kept.join(QLatin1Char('\n')) + kTruncated + QLatin1Char('\n'));
}

TEST(AppLogServiceFilters, CapStackTrace) {
    const auto lines = [](int count, int width) {
        QStringList list;
        for (int i = 0; i < count; ++i) list << QString(width, QLatin1Char('a' + i % 26));
        return list;
    };
    struct Case {
        const char* name;
        QString stack;
        QString expected;
    };
    const QString fifty = lines(50, 10).join(QLatin1Char('\n'));
    const QString wide = lines(10, 1000).join(QLatin1Char('\n'));
    const QString wideAndLong = lines(50, 200).join(QLatin1Char('\n'));
    const Case cases[] = {
        {"empty", {}, {}},
        {"36 lines stay", lines(36, 10).join(QLatin1Char('\n')), lines(36, 10).join(QLatin1Char('\n'))},
        {"closing line break is no 37th line", lines(36, 10).join(QLatin1Char('\n')) + QLatin1Char('\n'),
         lines(36, 10).join(QLatin1Char('\n'))},
        {"CR LF becomes LF", QStringLiteral("a\r\nb\r\nc"), QStringLiteral("a\nb\nc")},
        {"50 lines keep 36", fifty, lines(36, 10).join(QLatin1Char('\n')) + kTruncated},
        {"over 6,000 characters", wide, wide.left(6000) + kTruncated},
        {"both limits", wideAndLong, lines(36, 200).join(QLatin1Char('\n')).left(6000) + kTruncated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AppLogService::capStackTrace(c.stack), c.expected);
    }
}

TEST(AppLogServiceFilters, ShortenUrlsKeepsPathQueryAndFragment) {
    struct Case {
        QString text;
        QString expected;
    };
    const Case cases[] = {
        {{}, {}},
        {QStringLiteral("no address here."), QStringLiteral("no address here.")},
        {QStringLiteral("POST (https://mirror.example/engine/apiController.php?hash=abc&id=7). Done"),
         QStringLiteral("POST (/engine/apiController.php?hash=abc&id=7). Done")},
        {QStringLiteral("see http://h.example/a/b?q=1#frag, then"), QStringLiteral("see /a/b?q=1#frag, then")},
        {QStringLiteral("host only https://h.example"), QStringLiteral("host only /")},
        {QStringLiteral("HTTPS://H.EXAMPLE/Up/Case"), QStringLiteral("/Up/Case")},
        {QStringLiteral("https://user:secret@h.example:8443/p?token=t"), QStringLiteral("/p?token=t")},
        {QStringLiteral("only a query https://h.example?x=1#top"), QStringLiteral("only a query /?x=1#top")},
        {QStringLiteral("https://h.example/a#f)."), QStringLiteral("/a#f).")},
        {QStringLiteral("src=\"https://h.example/a.png\" alt='https://h.example/b'"),
         QStringLiteral("src=\"/a.png\" alt='/b'")},
        {QStringLiteral("[https://a.example/x] and {http://b.example/y?z};"), QStringLiteral("[/x] and {/y?z};")},
        {QStringLiteral("end https://h.example/x.;"), QStringLiteral("end /x.;")},
        {QStringLiteral("https://h.example/%D0%B0%20b"), QStringLiteral("/%D0%B0%20b")},
        {QStringLiteral("bad https://h.example:port/x"), QStringLiteral("bad /<url>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(AppLogService::shortenUrls(c.text), c.expected);
    }
}

TEST(AppLogServiceFilters, IgnorableMissingAssets) {
    struct Case {
        QString context;
        QString error;
        bool ignorable;
    };
    const QString failed = QStringLiteral("HttpException: Invalid statusCode: 404, uri = https://h.example");
    const Case cases[] = {
        {{}, failed + QStringLiteral("/app_assets/wheel/prize_thumb.webp"), true},
        {{}, failed + QStringLiteral("/app_assets/carousel/slide.PNG"), true},
        {{}, failed + QStringLiteral("/app_assets/profile_headers/h-preview.webp"), true},
        {QStringLiteral("image resource service: /app_assets/daily_wheel/a_poster.webp"),
         QStringLiteral("HttpException: Invalid statusCode: 404"), true},
        {{}, QStringLiteral("qrc:/A.qml:3:5: QML Image: Error transferring https://h.example/app_assets/wheel/"
                            "a_thumb.webp - server replied: Not Found"),
         true},
        {{}, failed + QStringLiteral("/app_assets/wheel/prize.webp"), false},
        {{}, failed + QStringLiteral("/app_assets/stickers/s_thumb.webp"), false},
        {{},
         QStringLiteral("HttpException: Invalid statusCode: 500, uri = https://h.example/app_assets/carousel/a.png"),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error.toStdString());
        EXPECT_EQ(isIgnorableMissingAsset(c.context, c.error), c.ignorable);
    }
}

QStringList gForwarded;
void forwardingHandler(QtMsgType, const QMessageLogContext&, const QString& message) { gForwarded << message; }

TEST_F(AppLogServiceTest, QtMessagesAndQmlWarningsReachTheLog) {
    gForwarded.clear();
    const QtMessageHandler original = qInstallMessageHandler(&forwardingHandler);
    {
        AppLogService& log = started();
        log.installErrorHooks();
        log.installErrorHooks();  // once only: no handler chained to itself

        qDebug("just chatter");
        qWarning("QFont: blurry https://h.example/f?k=1");
        qWarning("Error transferring https://h.example/app_assets/carousel/c.png - server replied: Not Found");

        QQmlEngine engine;
        log.attachQmlEngine(engine);
        // As the engine reports a failing binding (this machine lacks the QML
        // modules to run one).
        QQmlError warning;
        warning.setUrl(QUrl(QStringLiteral("qrc:/T.qml")));
        warning.setLine(2);
        warning.setColumn(24);
        warning.setDescription(QStringLiteral("ReferenceError: missingName is not defined"));
        emit engine.warnings({warning});

        EXPECT_EQ(entries(), QStringLiteral("[ERROR] Qt warning\nQFont: blurry /f?k=1\n"
                                            "[ERROR] QQmlEngine.warnings\n"
                                            "qrc:/T.qml:2:24: ReferenceError: missingName is not defined\n"));
        EXPECT_EQ(gForwarded.size(), 3);

        // A worker's warning is logged on the UI thread, after the others.
        std::unique_ptr<QThread> worker(QThread::create([] { qWarning("from a worker"); }));
        worker->start();
        worker->wait();
        const QString workerEntry = QStringLiteral("[ERROR] Qt warning\nfrom a worker\n");
        EXPECT_TRUE(test::spinUntil([&] { return entries().endsWith(workerEntry); }));
        log_.reset();
    }
    // Gone with the service: messages go straight to the handler before it.
    qWarning("after");
    EXPECT_EQ(gForwarded.last(), QStringLiteral("after"));
    qInstallMessageHandler(original);
}

// Throws from its event handler, as a handler with a bug does.
class ThrowingReceiver : public QObject {
public:
    int handled = 0;
    bool event(QEvent* event) override {
        if (event->type() != QEvent::User) return QObject::event(event);
        ++handled;
        if (handled == 1) throw MessageException(QStringLiteral("handler failed"));
        return true;
    }
};

// An exception that escapes an event handler reaches the platform
// dispatcher's hook: logged under its context, reported as handled, and the
// next event is delivered as usual.
TEST_F(AppLogServiceTest, AFailureEscapingAnEventHandlerIsLoggedAndTheClientGoesOn) {
    const QtMessageHandler original = qInstallMessageHandler(nullptr);
    {
        AppLogService& log = started();
        ThrowingReceiver receiver;
        const auto deliver = [&receiver] {
            QEvent event(QEvent::User);
            return QCoreApplication::sendEvent(&receiver, &event);
        };
        // Before the hooks are installed the failure is not swallowed.
        EXPECT_THROW(AppLogService::deliverGuarded(deliver), MessageException);
        EXPECT_EQ(entries(), QString());

        receiver.handled = 0;
        log.installErrorHooks();
        bool accepted = true;
        EXPECT_NO_THROW(accepted = AppLogService::deliverGuarded(deliver));
        EXPECT_FALSE(accepted) << "the failed delivery counts as not accepted";
        EXPECT_TRUE(AppLogService::deliverGuarded(deliver)) << "the next event is delivered";
        EXPECT_EQ(receiver.handled, 2);
        test::runTask(log.flush());
        EXPECT_EQ(entries(), QStringLiteral("[ERROR] PlatformDispatcher.onError\nException: handler failed\n"));

        // From a worker thread the entry is written on the UI thread.
        std::unique_ptr<QThread> worker(QThread::create([] {
            (void)AppLogService::deliverGuarded([]() -> bool { throw std::runtime_error("worker handler failed"); });
        }));
        worker->start();
        worker->wait();
        EXPECT_TRUE(test::spinUntil(
            [&] { return entries().endsWith(QStringLiteral("[ERROR] PlatformDispatcher.onError\nworker handler failed\n")); }));
        log_.reset();
    }
    qInstallMessageHandler(original);
}

// A missing thumbnail of a decorative asset folder is expected and stays out
// of the log; the same 404 elsewhere is an error, whichever way Qt reports it.
TEST_F(AppLogServiceTest, MissingDecorativeThumbnailsAreNotLogged) {
    struct Case {
        const char* path;
        bool logged;
    };
    const Case cases[] = {
        {"/app_assets/daily_wheel/prize_3_thumb.webp", false},
        {"/app_assets/stickers/prize_3_thumb.webp", true},
        {"/media/daily_wheel/prize_3_thumb.webp", true},
    };
    const QtMessageHandler original = qInstallMessageHandler(&forwardingHandler);
    {
        AppLogService& log = started();
        log.installErrorHooks();
        QQmlEngine engine;
        log.attachQmlEngine(engine);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.path);
            const QString failure = QStringLiteral("Error transferring https://h.example") + QLatin1String(c.path) +
                                    QStringLiteral(" - server replied: Not Found");
            const QString before = entries();
            qWarning("%s", qPrintable(failure));
            QQmlError warning;
            warning.setUrl(QUrl(QStringLiteral("qrc:/W.qml")));
            warning.setLine(7);
            warning.setColumn(5);
            warning.setDescription(QStringLiteral("QML Image: ") + failure);
            emit engine.warnings({warning});
            const QString added = entries().mid(before.size());
            EXPECT_EQ(added.count(QStringLiteral("[ERROR]")), c.logged ? 2 : 0) << added.toStdString();
        }
        log_.reset();
    }
    qInstallMessageHandler(original);
}

TEST_F(AppLogServiceTest, TheWebEngineTypeWarningsAreLoggedOnceAsInformation) {
    const QtMessageHandler original = qInstallMessageHandler(&forwardingHandler);
    {
        AppLogService& log = started();
        log.installErrorHooks();
        const QString tail = QStringLiteral(" is neither a QObject, nor default- and copy-constructible. "
                                            "You should not use it as a QML type.");
        // Each start of the web engine's QML module warns about all three.
        for (int start = 0; start < 2; ++start) {
            for (const char* type : {"QWebEngineCertificateError", "QWebEngineFullScreenRequest",
                                     "QWebEngineLoadingInfo"}) {
                qWarning("%s", qPrintable(QLatin1String(type) + tail));
            }
        }
        // Look-alikes are real warnings.
        qWarning("%s", qPrintable(QStringLiteral("QWebEngineNewWindowRequest") + tail));
        qWarning("%s", qPrintable(QStringLiteral("QWebEngineLoadingInfo") + tail + QStringLiteral(" (again)")));
        qCritical("%s", qPrintable(QStringLiteral("QWebEngineLoadingInfo") + tail));

        EXPECT_EQ(entries(), QStringLiteral("[QT] QWebEngineCertificateError") + tail +
                                 QStringLiteral("\n[QT] QWebEngineFullScreenRequest") + tail +
                                 QStringLiteral("\n[QT] QWebEngineLoadingInfo") + tail +
                                 QStringLiteral("\n[ERROR] Qt warning\nQWebEngineNewWindowRequest") + tail +
                                 QStringLiteral("\n[ERROR] Qt warning\nQWebEngineLoadingInfo") + tail +
                                 QStringLiteral(" (again)\n[ERROR] Qt critical\nQWebEngineLoadingInfo") + tail +
                                 QStringLiteral("\n"));
        log_.reset();
    }
    qInstallMessageHandler(original);
}

}  // namespace
}  // namespace quorvinel
