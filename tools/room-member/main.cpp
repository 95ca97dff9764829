// quorvinel-room-member --room ID --user N [--seconds S]
//
// One member of a watch room for runs against the stand-in: the stand-in's
// session of user N (1..3), the room screen in a window of its own with the
// room's internal player in libmpv, as the app shows it. Reads commands on
// stdin, one a line:
//   play          the screen's play/pause toggle, when the player is paused
//   pause         pauses the player and sends the room "pause"
//   seek S        seeks the player to S seconds and sends the room "seek"
//   speed R       sets the player's speed and sends the room "speed"
//   own-seek S    seeks this member's player only (nothing is sent; the
//                 room's polls wait until the seek shows in the player)
//   quit          ends the run
// and prints:
//   ready <leads 0|1>     once the room is loaded and the player stands on it
//   done <command> [P]    once a command has run; after own-seek, P is
//                         where the player then stood (at most 20 s after
//                         libmpv took the seek)
//   state <room playing> <room position> <room speed> <room action>
//         <player position> <player playing> <player rate> <offset>
//                         every 200 ms once ready; the offset is the player's
//                         position less the room's live position
// Exits 0 on "quit" or a closed stdin, 1 when --seconds (default 240) run
// out, the room never gets ready or the player reports an error; 2 on bad
// usage. The mirrors and the signing key come from the QUORVINEL_* variables
// as in the client; the window needs an X display.
#include "core/app_language.h"
#include "core/async/async.h"
#include "core/async/clock.h"
#include "core/async/task.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/secure_store.h"
#include "core/session/user_session.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "core/users/user_account.h"
#include "player/hls/mpv_windows_hls_player.h"
#include "player/mpv/mpv_backend.h"
#include "player/view/video_output_graphics.h"
#include "rooms/screen/watch_room_screen_state.h"
#include "rooms/watch_rooms_api.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <unistd.h>

using namespace quorvinel;

namespace {

constexpr const char* kUsage = "usage: quorvinel-room-member --room ID --user N [--seconds S]\n";

struct Options {
    QString room;
    qint64 user = 0;
    int seconds = 240;
};

std::optional<Options> parse(QStringList args) {
    Options o;
    while (args.size() >= 2) {
        const QString option = args.takeFirst();
        const QString value = args.takeFirst();
        bool ok = true;
        if (option == u"--room") o.room = value;
        else if (option == u"--user") o.user = value.toLongLong(&ok);
        else if (option == u"--seconds") o.seconds = value.toInt(&ok);
        else return std::nullopt;
        if (!ok) return std::nullopt;
    }
    if (!args.isEmpty() || o.room.isEmpty() || o.user < 1 || o.seconds < 1) return std::nullopt;
    return o;
}

void printLine(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

double seconds(player::Micros micros) { return double(micros.count()) / 1e6; }

Task<bool> signIn(qint64 user) {
    auto keyring = std::make_shared<InMemorySecureStore>();
    SecureStore::setInstanceForTesting(keyring);
    UserSession::resetForTesting(keyring);
    // The stand-in's own sessions: no password round needed.
    const UserAccount account = UserAccount::fromJson(
        Json{{"user_id", user}, {"name", "member"}, {"hash", "stand-in-session-" + std::to_string(user)}});
    co_return co_await UserSession::instance().save(account);
}

class Member {
public:
    // How long an own seek may take to show in the player's position.
    static constexpr std::chrono::milliseconds kOwnSeekLanding{20000};

    explicit Member(WatchRoomScreenState* state) : state_(state) {
        // A poll that comes while this member's own seek runs waits for it, so
        // the seek's result is read before the room's correction.
        state_->hooks().getWatchRoomState = [this](qint64 after, QString roomId,
                                                   qint64 user) -> Task<WatchRoomStateReply> {
            while (ownSeekRunning_) co_await clock::delay(std::chrono::milliseconds(20));
            pollInFlight_ = true;
            WatchRoomStateReply reply;
            try {
                reply = co_await WatchRoomsApi::getWatchRoomState(after, std::move(roomId), user);
            } catch (...) {
                pollInFlight_ = false;
                throw;
            }
            pollInFlight_ = false;
            co_return reply;
        };
    }

    bool ready() const {
        const auto controller = state_->internalController();
        return state_->hasRoom() && controller && controller->value().isInitialized &&
               !state_->internalPlayer()->syncBusy() && !state_->internalPlayer()->seekBusy();
    }
    std::optional<QString> playerError() const { return state_->internalPlayer()->playerError(); }
    std::string readiness() const {
        const auto controller = state_->internalController();
        return "room " + std::to_string(state_->hasRoom()) + " controller " + std::to_string(bool(controller)) +
               " initialised " + std::to_string(controller && controller->value().isInitialized) + " sync " +
               std::to_string(state_->internalPlayer()->syncBusy()) + " seek " +
               std::to_string(state_->internalPlayer()->seekBusy()) + " opening " +
               std::to_string(state_->internalPlayer()->playerOpening()) + " error " +
               (controller ? controller->value().errorDescription.value_or("-").toStdString() : "-");
    }
    QString stateLine() const {
        const auto controller = state_->internalController();
        if (!state_->room() || !controller) return {};
        const WatchRoom& room = *state_->room();
        const player::PlayerValue value = controller->value();
        const double offset = seconds(value.position) - state_->liveRoomPosition(room);
        return QStringLiteral("state %1 %2 %3 %4 %5 %6 %7 %8")
            .arg(int(room.isPlaying))
            .arg(room.position, 0, 'f', 3)
            .arg(room.speed, 0, 'f', 3)
            .arg(room.lastAction.isEmpty() ? QStringLiteral("-") : room.lastAction)
            .arg(seconds(value.position), 0, 'f', 3)
            .arg(int(value.isPlaying))
            .arg(value.playbackSpeed, 0, 'f', 4)
            .arg(offset, 0, 'f', 3);
    }
    // One command; what its "done" line adds, none for a command it does
    // not know.
    Task<std::optional<QString>> run(QString line) {
        const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty()) co_return std::nullopt;
        const QString command = words.first();
        bool numberOk = words.size() == 2;
        const double number = numberOk ? words[1].toDouble(&numberOk) : 0;
        const auto controller = state_->internalController();
        if (!controller) co_return std::nullopt;
        if (command == u"play" && words.size() == 1) {
            if (!controller->value().isPlaying) state_->togglePlayback();
        } else if (command == u"pause" && words.size() == 1) {
            co_await controller->pause();
            co_await sendControl(command);
        } else if (command == u"seek" && numberOk) {
            // As the leader's own seek: the room's seek guard holds the
            // player's state reports off while it runs, and the room is sent
            // the target, not a position the player reports on its way there.
            co_await state_->internalPlayer()->seekInternalPlayer(controller, number);
            co_await sendControl(command, number);
        } else if (command == u"speed" && numberOk) {
            co_await controller->setPlaybackSpeed(number);
            co_await sendControl(command);
        } else if (command == u"own-seek" && numberOk) {
            // Between two corrections of the room: none runs, no poll is out,
            // and the next poll waits until the seek has been read.
            QPointer<WatchRoomScreenState> state(state_);
            while (state && (state_->internalPlayer()->syncBusy() || state_->internalPlayer()->seekBusy() || pollInFlight_)) {
                co_await clock::delay(std::chrono::milliseconds(50));
            }
            if (!state) co_return std::nullopt;
            struct Running {
                bool& flag;
                explicit Running(bool& f) : flag(f) { flag = true; }
                ~Running() { flag = false; }
            } running(ownSeekRunning_);
            const player::Micros target(qint64(number * 1e6));
            co_await controller->seekTo(target);
            // libmpv answers a seek once it has taken it, and reports the
            // position it still plays at until the seek is done: the position
            // counts once it is the target's, or when the player never gets
            // there.
            QElapsedTimer landing;
            landing.start();
            while (state && std::chrono::abs(controller->value().position - target) > std::chrono::seconds(4) &&
                   landing.elapsed() < kOwnSeekLanding.count()) {
                co_await clock::delay(std::chrono::milliseconds(50));
            }
            if (!state) co_return std::nullopt;
            // Where the seek left the player, before the room puts it back.
            co_return QStringLiteral(" %1").arg(seconds(controller->value().position), 0, 'f', 3);
        } else {
            co_return std::nullopt;
        }
        co_return QString();
    }

private:
    // What the leader's controls send once the player moved.
    Task<void> sendControl(QString action, std::optional<double> position = std::nullopt) {
        const player::PlayerValue value = state_->internalController()->value();
        WatchRoomControlValues values;
        values.position = position.value_or(seconds(value.position));
        values.duration = seconds(value.duration);
        values.isPlaying = value.isPlaying;
        values.speed = value.playbackSpeed;
        // As the leader's controls do: no state report of its own right behind it.
        state_->lastControlPushAt = clock::steadyNow();
        co_await state_->sendRoomControl(action, values);
    }

    WatchRoomScreenState* state_;
    bool ownSeekRunning_ = false;
    bool pollInFlight_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    player::prepareVideoOutputGraphics();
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
    const auto waitFor = [&](const std::function<bool()>& done) {
        while (!done() && elapsed.elapsed() < limitMs)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return done();
    };

    setAppLanguageSource([] { return QStringLiteral("ru"); });
    Task<bool> signing = signIn(options->user);
    if (!waitFor([&] { return signing.isReady(); }) || !signing.result()) {
        std::fputs("sign-in failed\n", stderr);
        return 1;
    }
    const Task<void> settings = AppSettings::instance().load();
    waitFor([&] { return settings.isReady(); });

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    followAppLanguage(engine);
    QQuickWindow window;
    window.resize(QSize(640, 360));
    window.setTitle(QStringLiteral("room member %1").arg(options->user));
    window.show();
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Quorvinel/Rooms/WatchRoomScreen.qml")));
    std::unique_ptr<QQuickItem> screen(qobject_cast<QQuickItem*>(
        component.createWithInitialProperties({{"roomId", options->room}, {"joinOnStart", false}})));
    if (!screen) {
        std::fprintf(stderr, "%s\n", component.errorString().toUtf8().constData());
        return 1;
    }
    screen->setParentItem(window.contentItem());
    screen->setSize(window.size());
    auto* state = screen->findChild<WatchRoomScreenState*>(QStringLiteral("watch-room-screen-state"));
    if (!state) return 1;
    // No title record: the room's own fields carry its stream.
    state->hooks().loadTitleRecord = [](const WatchRoom&) {};
    state->start();
    // A shown screen keeps drawing, and each drawing takes the player's frame.
    QTimer redraw;
    QObject::connect(&redraw, &QTimer::timeout, &window, [&window] { window.requestUpdate(); });
    redraw.start(40);

    Member member(state);
    QTimer waiting;
    QObject::connect(&waiting, &QTimer::timeout,
                     [&member] { std::fprintf(stderr, "waiting: %s\n", member.readiness().c_str()); });
    waiting.start(5000);
    if (!waitFor([&] { return member.ready() || member.playerError(); }) || member.playerError()) {
        std::fprintf(stderr, "not ready: %s\n", member.playerError().value_or(QStringLiteral("time out")).toUtf8().constData());
        return 1;
    }
    waiting.stop();
    printLine(QStringLiteral("ready %1").arg(int(state->userLeads())));

    QTimer report;
    std::optional<QString> lastError;
    QObject::connect(&report, &QTimer::timeout, [&member, &lastError, state] {
        const QString line = member.stateLine();
        if (!line.isEmpty()) printLine(line);
        // A player error shows on stderr once, for the run's record.
        const auto controller = state->internalController();
        const std::optional<QString> error = controller ? controller->value().errorDescription : std::nullopt;
        if (error != lastError && error)
            std::fprintf(stderr, "player error: %s\n", error->toUtf8().constData());
        lastError = error;
    });
    report.start(200);

    // Commands run one after another, in the order they came.
    QStringList queue;
    std::optional<Task<std::optional<QString>>> running;
    QString runningLine;
    bool inputClosed = false;
    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[512];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            inputClosed = true;
            input.setEnabled(false);
            return;
        }
        pending.append(buffer, n);
        qsizetype end = 0;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end)).trimmed();
            pending.remove(0, end + 1);
            if (!line.isEmpty()) queue << line;
        }
    });

    while (elapsed.elapsed() < limitMs) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (running && running->isReady()) {
            const std::optional<QString> done = running->result();
            const QString command = runningLine.section(u' ', 0, 0);
            printLine(done ? QStringLiteral("done ") + command + *done : QStringLiteral("unknown ") + runningLine);
            running.reset();
        }
        if (!running && !queue.isEmpty()) {
            runningLine = queue.takeFirst();
            if (runningLine == u"quit") break;
            running = member.run(runningLine);
        }
        if (!running && queue.isEmpty() && inputClosed) break;
    }
    if (elapsed.elapsed() >= limitMs) return 1;
    report.stop();
    redraw.stop();
    screen.reset();
    // The player lets go of libmpv before the exit.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    mpv::MpvBackend& backend = player::hls::loadMpvBackend();
    QElapsedTimer drain;
    drain.start();
    while (backend.liveHandles() > 0 && drain.elapsed() < 15000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    setAppLanguageSource({});
    return 0;
}
