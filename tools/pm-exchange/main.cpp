// quorvinel-pm-exchange --login L --password P --peer ID [--say TEXT]...
//                       [--expect TEXT]... [--linger S] [--seconds N]
// quorvinel-pm-exchange --login L --password P --chat ID [--say TEXT]...
//                       [--expect TEXT]... [--react KEY] [--edit TEXT]
//                       [--expect-reaction 1] [--expect-edited TEXT]...
//                       [--linger S] [--seconds N]
//
// With --chat the same run happens in a group chat (group_chat_exchange.cpp).
//
// A headless conversation for runs against the stand-in: signs in, opens the
// conversation with the peer as the client's screen state does (its poll,
// typing state and outbox), types every --say text into the composer one
// character per 100 ms and sends it through the composer, and prints one
// line per event:
//   sent <id> <text>   the placeholder of a said text became the server's copy
//   got <id> <text>    a message of the peer shows
//   typing             the peer's typing state shows
//   read <id>          an own message turned read
// Exits 0 once every --expect text arrived from the peer and --linger more
// seconds have passed; 1 when --seconds (default 60) run out first or the
// sign-in fails; 2 on bad usage. The mirrors and the signing key come from
// the QUORVINEL_* variables as in the client.
#include "core/async/async.h"
#include "core/async/task.h"
#include "core/auth/auth_api.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/secure_store.h"
#include "core/session/user_session.h"
#include "group_chat_exchange.h"
#include "messages/pm/pm_dialog_screen_state.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QSet>
#include <QTimer>

#include <cstdio>
#include <memory>

using namespace quorvinel;

namespace {

constexpr const char* kUsage =
    "usage: quorvinel-pm-exchange --login L --password P --peer ID [--say TEXT]... [--expect TEXT]...\n"
    "                             [--linger S] [--seconds N]\n"
    "       quorvinel-pm-exchange --login L --password P --chat ID [--say TEXT]... [--expect TEXT]...\n"
    "                             [--react KEY] [--edit TEXT] [--expect-reaction 1] [--expect-edited TEXT]...\n"
    "                             [--linger S] [--seconds N]\n";

struct Options {
    QString login;
    QString password;
    qint64 peer = 0;
    QStringList say;
    QStringList expect;
    int lingerSeconds = 0;
    int seconds = 60;
    GroupChatExchangeOptions chat;
};

std::optional<Options> parse(QStringList args) {
    Options o;
    while (args.size() >= 2) {
        const QString option = args.takeFirst();
        const QString value = args.takeFirst();
        bool ok = true;
        if (option == u"--login") o.login = value;
        else if (option == u"--password") o.password = value;
        else if (option == u"--peer") o.peer = value.toLongLong(&ok);
        else if (option == u"--say") o.say << value;
        else if (option == u"--expect") o.expect << value;
        else if (option == u"--linger") o.lingerSeconds = value.toInt(&ok);
        else if (option == u"--seconds") o.seconds = value.toInt(&ok);
        else if (option == u"--chat") o.chat.chatId = value.toLongLong(&ok);
        else if (option == u"--react") o.chat.react = value;
        else if (option == u"--edit") o.chat.edit = value;
        else if (option == u"--expect-reaction") o.chat.expectReaction = value == u"1";
        else if (option == u"--expect-edited") o.chat.expectEdited << value;
        else return std::nullopt;
        if (!ok) return std::nullopt;
    }
    if (!args.isEmpty() || o.login.isEmpty() || (o.peer < 1) == (o.chat.chatId < 1) || o.seconds < 1 ||
        o.lingerSeconds < 0) {
        return std::nullopt;
    }
    o.chat.say = o.say;
    o.chat.expect = o.expect;
    o.chat.lingerSeconds = o.lingerSeconds;
    return o;
}

void printLine(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

Task<bool> signIn(QString login, QString password) {
    auto keyring = std::make_shared<InMemorySecureStore>();
    SecureStore::setInstanceForTesting(keyring);
    UserSession::resetForTesting(keyring);
    try {
        const UserAccount account = co_await AuthApi::externalAuth(login, password);
        co_return co_await UserSession::instance().save(account);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sign-in failed: %s\n", e.what());
        co_return false;
    }
}

// Watches the screen state's list and prints what changed.
class EventPrinter {
public:
    EventPrinter(PmDialogScreenState& state, QStringList said) : state_(state), said_(std::move(said)) {}

    void startAfterFirstLoad() {
        for (const PmMessage& m : state_.list().messages()) {
            if (m.id > 0) seen_.insert(m.id);
        }
        started_ = true;
    }
    void check() {
        if (!started_) return;
        if (state_.peerTypingNow() != typingShown_) {
            typingShown_ = state_.peerTypingNow();
            if (typingShown_) printLine(QStringLiteral("typing"));
        }
        for (const PmMessage& m : state_.list().messages()) {
            if (m.id < 1 || m.isDeleted) continue;
            if (!seen_.contains(m.id)) {
                seen_.insert(m.id);
                if (m.isMine && said_.contains(m.text)) {
                    printLine(QStringLiteral("sent %1 %2").arg(m.id).arg(m.text));
                } else if (!m.isMine) {
                    printLine(QStringLiteral("got %1 %2").arg(m.id).arg(m.text));
                    got_ << m.text;
                }
            }
            // The local copy of a sent message counts as read; the turn comes
            // once the server's copy said unread.
            if (m.isMine && !m.isRead) unreadSeen_.insert(m.id);
            if (m.isMine && m.isRead && unreadSeen_.contains(m.id) && !readSeen_.contains(m.id)) {
                readSeen_.insert(m.id);
                printLine(QStringLiteral("read %1").arg(m.id));
            }
        }
    }
    bool gotAll(const QStringList& expected) const {
        for (const QString& text : expected) {
            if (!got_.contains(text)) return false;
        }
        return true;
    }

private:
    PmDialogScreenState& state_;
    QStringList said_;
    QSet<qint64> seen_;
    QSet<qint64> readSeen_;
    QSet<qint64> unreadSeen_;
    QStringList got_;
    bool typingShown_ = false;
    bool started_ = false;
};

// Types each text one character per 100 ms into the focused composer, then
// sends it the way the composer's Enter does.
Task<void> typeAndSend(QPointer<PmDialogScreenState> state, QStringList texts) {
    using namespace std::chrono_literals;
    for (const QString& text : texts) {
        if (!state) co_return;
        state->setComposerFocused(true);
        for (qsizetype i = 1; i <= text.size(); ++i) {
            co_await clock::delay(100ms);
            if (!state) co_return;
            state->setProperty("composerText", text.left(i));
        }
        state->sendFromComposer();
        co_await clock::delay(300ms);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quorvinel"));
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvinel"));
    const std::optional<Options> options = parse(app.arguments().mid(1));
    if (!options) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    QElapsedTimer elapsed;
    elapsed.start();
    const qint64 limitMs = qint64(options->seconds) * 1000;
    // The waits below sleep between events (the timed processEvents() never
    // blocks); this timer wakes them at least every 50 ms to look at the clock.
    QTimer heartbeat;
    heartbeat.start(50);

    Task<bool> signing = signIn(options->login, options->password);
    while (!signing.isReady() && elapsed.elapsed() < limitMs) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!signing.isReady() || !signing.result()) return 1;

    if (options->chat.chatId > 0) {
        return runGroupChatExchange(options->chat, UserSession::instance().currentUserId(), limitMs, elapsed);
    }
    auto state = std::make_unique<PmDialogScreenState>();
    state->setPeerId(options->peer);
    state->setPeerName(QStringLiteral("peer"));
    state->start();
    while (state->isLoading() && elapsed.elapsed() < limitMs) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The newest messages count as seen and in view, so the poll marks the
    // peer's messages read as the open screen does.
    state->reportVisibleRange(0, std::max(0, int(state->list().size()) - 1));
    EventPrinter printer(*state, options->say);
    printer.startAfterFirstLoad();
    QObject::connect(state.get(), &PmDialogScreenState::stateChanged, [&printer] { printer.check(); });
    const Task<void> typing = typeAndSend(QPointer<PmDialogScreenState>(state.get()), options->say);

    std::optional<qint64> allArrivedAt;
    while (elapsed.elapsed() < limitMs) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        printer.check();
        if (!allArrivedAt && printer.gotAll(options->expect)) allArrivedAt = elapsed.elapsed();
        if (allArrivedAt && typing.isReady() && elapsed.elapsed() - *allArrivedAt >= qint64(options->lingerSeconds) * 1000 &&
            !state->isSendingOutbox() && state->outbox()->entries.isEmpty()) {
            state.reset();
            // The "stopped" typing state goes out before the exit.
            QElapsedTimer drain;
            drain.start();
            while (drain.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            return 0;
        }
    }
    return 1;
}
