#include "journey.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcessEnvironment>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

namespace quorvinel::journey {

namespace {
// Neither the machine's session bus nor one libdbus would start on its own
// (a dbus-launch forked per program, its daemon left behind): an address in
// the journey's folder where nothing listens fails at once.
QString noSessionBus(const QString& folder) { return QStringLiteral("unix:path=") + folder + QStringLiteral("/no-session-bus"); }

const QByteArray kSigningKey = "journey-signing-key";

// Runs the event loop (the stand-in answers from it) until `done()` holds
// or `timeout` passes; false on timeout. It sleeps between events (the timed
// processEvents() never blocks, and spun a core away from the client); the
// wake timer looks at `done()` at least every 20 ms.
template <class Pred>
bool spinUntil(Pred done, std::chrono::milliseconds timeout) {
    QElapsedTimer clock;
    clock.start();
    QTimer wake;
    wake.start(20);
    while (!done()) {
        if (clock.elapsed() > timeout.count()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Children go when the test program goes, even when it crashes.
void dieWithParent(QProcess& process) {
    process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

void endProcess(std::unique_ptr<QProcess>& process) {
    if (!process) return;
    if (process->state() != QProcess::NotRunning) {
        process->terminate();
        if (!process->waitForFinished(5000)) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
    process.reset();
}

QString fileSafe(QString text) {
    for (QChar& c : text) {
        if (!c.isLetterOrNumber() && c != u'-') c = u'_';
    }
    return text;
}

}  // namespace

// --- the screen ---------------------------------------------------------------

std::optional<ScreenItem> Screen::text(const QString& wanted) const {
    for (auto it = items.crbegin(); it != items.crend(); ++it) {
        if (it->text == wanted) return *it;
    }
    return std::nullopt;
}

std::optional<ScreenItem> Screen::textContaining(const QString& part) const {
    for (auto it = items.crbegin(); it != items.crend(); ++it) {
        if (it->text.contains(part)) return *it;
    }
    return std::nullopt;
}

std::optional<ScreenItem> Screen::named(const QString& wanted) const {
    for (auto it = items.crbegin(); it != items.crend(); ++it) {
        if (it->name == wanted) return *it;
    }
    return std::nullopt;
}

QString Screen::describe() const {
    if (!valid) return QStringLiteral("(the client's probe did not answer)");
    QString out = QStringLiteral("window %1 %2x%3 at %4,%5, %6; focus: %7 \"%8\" within \"%9\"\nvisible texts:")
                      .arg(windowId)
                      .arg(window.width())
                      .arg(window.height())
                      .arg(window.x())
                      .arg(window.y())
                      .arg(active ? QStringLiteral("active") : QStringLiteral("NOT active"))
                      .arg(focusType.isEmpty() ? QStringLiteral("(none)") : focusType, focusName, focusWithin);
    QSet<QString> seen;
    int shown = 0;
    for (const ScreenItem& item : items) {
        if (item.text.isEmpty() || seen.contains(item.text)) continue;
        seen.insert(item.text);
        if (++shown > 80) {
            out += QStringLiteral(" …");
            break;
        }
        out += QStringLiteral(" [") + item.text.left(60).replace(u'\n', u' ') +
               (item.enabled ? QString() : QStringLiteral(" (disabled)")) + u']';
    }
    return out;
}

std::function<bool(const Screen&)> focusIn(const QString& name) {
    return [name](const Screen& s) { return s.focusName == name || s.focusWithin == name; };
}

// --- the X server -------------------------------------------------------------

X11Session::~X11Session() {
    endProcess(windowManager_);
    endProcess(xvfb_);
}

bool X11Session::start(const QString& folder, QString* error) {
    xvfb_ = std::make_unique<QProcess>();
    dieWithParent(*xvfb_);
    xvfb_->setProcessChannelMode(QProcess::SeparateChannels);
    // -displayfd: the server takes a free display number and writes it out.
    xvfb_->start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                          QStringLiteral("0"), QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"),
                                          QStringLiteral("tcp"), QStringLiteral("-noreset")});
    QByteArray number;
    const bool told = spinUntil(
        [&] {
            number += xvfb_->readAllStandardOutput();
            return number.contains('\n') || xvfb_->state() == QProcess::NotRunning;
        },
        30s);
    if (!told || !number.contains('\n')) {
        *error = QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(xvfb_->readAllStandardError());
        return false;
    }
    display_ = u':' + QString::fromLatin1(number.trimmed());
    windowManager_ = std::make_unique<QProcess>();
    dieWithParent(*windowManager_);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    env.insert(QStringLiteral("HOME"), folder);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/wm-config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), folder + QStringLiteral("/wm-cache"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), noSessionBus(folder));
    windowManager_->setProcessEnvironment(env);
    windowManager_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    windowManager_->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    // The window manager is up once it has named its check window on the root.
    const bool managed = spinUntil(
        [&] {
            QByteArray out;
            return windowManager_->state() == QProcess::Running &&
                   run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")},
                       &out) &&
                   out.contains("window id");
        },
        30s);
    if (!managed) {
        *error = QStringLiteral("openbox did not take the display ") + display_;
        return false;
    }
    // Russian beside English: Cyrillic text is typed through keys of the
    // keymap (xdotool would otherwise remap a spare key per letter, which the
    // client may read after the mapping went back).
    if (!run(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"), QStringLiteral("us,ru")})) {
        *error = QStringLiteral("setxkbmap could not set the keyboard layouts");
        return false;
    }
    return true;
}

bool X11Session::run(const QString& program, const QStringList& arguments, QByteArray* output) const {
    QProcess process;
    dieWithParent(process);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(5000);
        return false;
    }
    if (output) *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// --- the journey --------------------------------------------------------------

QString Journey::testName() const {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? QString::fromLatin1(info->name()) : QStringLiteral("journey");
}

void Journey::SetUp() {
    ASSERT_TRUE(root_.isValid());
    QString error;
    ASSERT_TRUE(x11_.start(root_.path(), &error)) << error.toStdString();
    service_ = std::make_unique<standin::StandInService>(kSigningKey);
    ASSERT_TRUE(service_->listen(0));
    probePath_ = root_.filePath(QStringLiteral("probe.sock"));
}

void Journey::TearDown() {
    if (client_ && HasFailure()) {
        // Also, and above all, when the client is gone: its last words.
        if (client_->state() == QProcess::NotRunning) {
            clientLog_ += client_->readAll();
            std::fprintf(stderr, "client exited: %s, code %d\n",
                         client_->exitStatus() == QProcess::CrashExit ? "crashed" : "normal exit", client_->exitCode());
        }
        std::fprintf(stderr, "client output (last part):\n%s\n", clientLog_.right(6000).constData());
        // The whole of it beside the screenshots: what went wrong is often
        // said long before the step that timed out.
        const QString folder = qEnvironmentVariable("QUORVINEL_SHOT_DIR");
        QFile whole(QDir(folder).filePath(QStringLiteral("journey-%1-client.log").arg(testName())));
        if (!folder.isEmpty() && QDir().mkpath(folder) && whole.open(QIODevice::WriteOnly)) {
            whole.write(clientLog_);
            std::fprintf(stderr, "client output (whole): %s\n", qPrintable(whole.fileName()));
        }
    }
    endProcess(client_);
    service_.reset();
}

bool Journey::startClient() {
    endProcess(client_);
    clientLog_.clear();
    client_ = std::make_unique<QProcess>();
    dieWithParent(*client_);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString home = root_.filePath(QStringLiteral("home"));
    // The client's own folders, kept across its restarts within one journey.
    for (const auto& [name, sub] : std::initializer_list<std::pair<const char*, const char*>>{
             {"HOME", "/home"}, {"XDG_DATA_HOME", "/home/.local/share"}, {"XDG_CONFIG_HOME", "/home/.config"},
             {"XDG_CACHE_HOME", "/home/.cache"}, {"XDG_RUNTIME_DIR", "/runtime"}}) {
        const QString path = root_.path() + QLatin1String(sub);
        QDir().mkpath(path);
        env.insert(QString::fromLatin1(name), path);
    }
    QFile::setPermissions(root_.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert(QStringLiteral("DISPLAY"), x11_.display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), noSessionBus(root_.path()));
    env.remove(QStringLiteral("QUORVINEL_SHOT_DIR"));
    if (geteuid() == 0) env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    // Mesa's software rasteriser in one thread: where every core is busy
    // (CI) its extra threads cost the client a third more processor for the
    // same frames. A person's own setting stays.
    if (!env.contains(QStringLiteral("LP_NUM_THREADS"))) env.insert(QStringLiteral("LP_NUM_THREADS"), QStringLiteral("1"));
    const QString base = service_->baseUrl();
    env.insert(QStringLiteral("QUORVINEL_API_MIRRORS"), base);
    env.insert(QStringLiteral("QUORVINEL_PLAYER_MIRRORS"), QStringList{base, base, base}.join(u','));
    env.insert(QStringLiteral("QUORVINEL_SIGNING_KEY"), QString::fromLatin1(kSigningKey));
    env.insert(QStringLiteral("QUORVINEL_KODIK_HOST_FRAGMENTS"), QStringLiteral("kodik-standin.localhost"));
    env.insert(QStringLiteral("QUORVINEL_UI_PROBE"), probePath_);
    for (auto it = clientEnvironment_.cbegin(); it != clientEnvironment_.cend(); ++it) env.insert(it.key(), it.value());
    client_->setProcessEnvironment(env);
    client_->setProcessChannelMode(QProcess::MergedChannels);
    QObject::connect(client_.get(), &QProcess::readyRead, client_.get(),
                     [this, process = client_.get()] { clientLog_ += process->readAll(); });
    client_->start(QStringLiteral(QUORVINEL_CLIENT_BINARY), {});
    if (!client_->waitForStarted(30000)) {
        fail(QStringLiteral("start"), QStringLiteral("the client did not start"));
        return false;
    }
    return waitScreen(
               QStringLiteral("window shown"), [](const Screen& s) { return s.active && !s.items.isEmpty(); }, 60s)
        .has_value();
}

bool Journey::quitClient() {
    if (!client_) return true;
    // The window's own close button, as a person clicks it; without the
    // caption bar, the window manager's close key. (xdotool's windowclose
    // destroys the window under the client rather than asking it to close.)
    const Screen screen = look();
    if (const auto close = screen.named(QStringLiteral("desktopCaptionBarClose"))) click(*close);
    else if (screen.valid) key(QStringLiteral("alt+F4"));
    const bool ended = spinUntil([&] { return client_->state() == QProcess::NotRunning; }, 30s);
    if (!ended) {
        fail(QStringLiteral("quit"), QStringLiteral("the client did not exit after its window closed"));
        std::fprintf(stderr, "client output (last part):\n%s\n", clientLog_.right(6000).constData());
    }
    // Closed as a person closes it, the client ends on its own with 0: a
    // crash on the way out (a signal, an abort) fails the journey too.
    const bool clean = ended && client_->exitStatus() == QProcess::NormalExit && client_->exitCode() == 0;
    if (ended && !clean) {
        clientLog_ += client_->readAll();
        fail(QStringLiteral("quit"), QStringLiteral("the client ended badly after its window closed (%1, code %2)")
                                         .arg(client_->exitStatus() == QProcess::CrashExit ? QStringLiteral("crashed")
                                                                                           : QStringLiteral("normal exit"))
                                         .arg(client_->exitCode()));
        std::fprintf(stderr, "client output (last part):\n%s\n", clientLog_.right(6000).constData());
    }
    endProcess(client_);
    return clean;
}

std::optional<ScreenItem> Journey::waitStill(const QString& step, const QString& name,
                                            std::chrono::milliseconds timeout) {
    QRect previous;
    int stillLooks = 0;
    const auto shown = waitScreen(step, [&](const Screen& s) {
        const auto item = s.named(name);
        if (!item) return false;
        stillLooks = item->rect == previous ? stillLooks + 1 : 0;
        previous = item->rect;
        return stillLooks >= 3;
    }, timeout);
    if (!shown) return std::nullopt;
    return shown->named(name);
}

bool Journey::openSideEntry(const QString& step, const QString& name) {
    const auto entry = waitStill(step, name);
    return entry && click(*entry);
}

Screen Journey::look() {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        Screen screen = lookOnce();
        // A frame of a second and more is not rare there; a window whose
        // frames never end is the next step's failure to tell.
        if (!screen.frameHeld || waited.elapsed() > 5000) return screen;
        // As often as a wait looks, so the probe costs the client no more.
        QElapsedTimer pause;
        pause.start();
        spinUntil([&] { return pause.elapsed() >= 50; }, 1s);
    }
}

Screen Journey::lookOnce() {
    Screen screen;
    if (!client_ || client_->state() != QProcess::Running) return screen;
    QLocalSocket socket;
    socket.connectToServer(probePath_);
    QByteArray reply;
    const bool answered = spinUntil(
        [&] {
            reply += socket.readAll();
            return socket.state() == QLocalSocket::UnconnectedState || reply.endsWith('\n');
        },
        10s);
    reply += socket.readAll();
    if (!answered || reply.isEmpty()) return screen;
    const QJsonObject root = QJsonDocument::fromJson(reply).object();
    const QJsonObject window = root.value(QStringLiteral("window")).toObject();
    screen.valid = !window.isEmpty();
    screen.windowId = window.value(QStringLiteral("id")).toString();
    screen.window = QRect(window.value(QStringLiteral("x")).toInt(), window.value(QStringLiteral("y")).toInt(),
                          window.value(QStringLiteral("w")).toInt(), window.value(QStringLiteral("h")).toInt());
    screen.active = window.value(QStringLiteral("active")).toBool() && window.value(QStringLiteral("visible")).toBool();
    screen.frames = window.value(QStringLiteral("frames")).toInteger(-1);
    const QJsonObject focus = root.value(QStringLiteral("focus")).toObject();
    screen.focusType = focus.value(QStringLiteral("type")).toString();
    screen.focusName = focus.value(QStringLiteral("name")).toString();
    screen.focusWithin = focus.value(QStringLiteral("within")).toString();
    screen.focusRect = QRect(focus.value(QStringLiteral("x")).toInt(), focus.value(QStringLiteral("y")).toInt(),
                             focus.value(QStringLiteral("w")).toInt(), focus.value(QStringLiteral("h")).toInt());
    screen.focusVisible = focus.value(QStringLiteral("visible")).toBool();
    screen.turning = root.value(QStringLiteral("turning")).toBool();
    screen.frameHeld = window.value(QStringLiteral("frameHeld")).toBool();
    // Present only where the client runs its stall meter.
    const qint64 stallUs = root.value(QStringLiteral("stallUs")).toInteger(0);
    longestStallUs_ = std::max(longestStallUs_, stallUs);
    stepStallUs_ = std::max(stepStallUs_, stallUs);
    for (const QJsonValue& value : root.value(QStringLiteral("items")).toArray()) {
        const QJsonObject item = value.toObject();
        screen.items << ScreenItem{item.value(QStringLiteral("text")).toString(),
                                   item.value(QStringLiteral("name")).toString(),
                                   item.value(QStringLiteral("type")).toString(),
                                   QRect(item.value(QStringLiteral("x")).toInt(), item.value(QStringLiteral("y")).toInt(),
                                         item.value(QStringLiteral("w")).toInt(), item.value(QStringLiteral("h")).toInt()),
                                   item.value(QStringLiteral("focus")).toBool(),
                                   !item.value(QStringLiteral("disabled")).toBool()};
    }
    last_ = screen;
    return screen;
}

std::optional<Screen> Journey::waitScreen(const QString& step, const std::function<bool(const Screen&)>& until,
                                          std::chrono::milliseconds timeout) {
    QElapsedTimer clock;
    clock.start();
    Screen screen;
    // The probe answers from the client's interface thread: looks it left
    // unanswered tell a stalled client from one that shows something else.
    int looks = 0;
    int unanswered = 0;
    qint64 lastAnswerAt = -1;
    stepStallUs_ = 0;
    // Each look waits for the client's answer: the probe paces the loop.
    while (true) {
        screen = look();
        ++looks;
        if (screen.valid) lastAnswerAt = clock.elapsed();
        else ++unanswered;
        if (screen.valid && until(screen)) {
            shot(step);
            return screen;
        }
        if (client_ && client_->state() != QProcess::Running) {
            fail(step, QStringLiteral("the client exited (%1, code %2)")
                           .arg(client_->exitStatus() == QProcess::CrashExit ? QStringLiteral("crashed")
                                                                             : QStringLiteral("normal exit"))
                           .arg(client_->exitCode()));
            return std::nullopt;
        }
        if (clock.elapsed() > timeout.count()) break;
        // Leaves the loop to the stand-in's and the probe's sockets a while.
        spinUntil([] { return false; }, 50ms);
    }
    QString what = QStringLiteral("the screen did not get there in %1 s").arg(timeout.count() / 1000);
    if (lastAnswerAt < 0)
        what += QStringLiteral(" (the client's probe answered none of its %1 looks: the screen below is from before "
                               "this step)")
                    .arg(looks);
    else if (unanswered > 0)
        what += QStringLiteral(" (the client's probe left %1 of %2 looks unanswered; its last answer came %3 s before "
                               "the end, and the screen below is that answer's)")
                    .arg(unanswered)
                    .arg(looks)
                    .arg(QString::number((clock.elapsed() - lastAnswerAt) / 1000.0, 'f', 1));
    if (stepStallUs_ > 0)
        what += QStringLiteral(" (the client's interface thread stalled for up to %1 ms in this step)")
                    .arg(stepStallUs_ / 1000);
    fail(step, what);
    return std::nullopt;
}

std::optional<ScreenItem> Journey::waitText(const QString& step, const QString& text,
                                            std::chrono::milliseconds timeout) {
    const auto screen = waitScreen(step, [&](const Screen& s) { return s.shows(text); }, timeout);
    if (!screen) return std::nullopt;
    return screen->text(text);
}

std::optional<ScreenItem> Journey::waitNamed(const QString& step, const QString& name,
                                             std::chrono::milliseconds timeout) {
    const auto screen = waitScreen(step, [&](const Screen& s) { return s.showsNamed(name); }, timeout);
    if (!screen) return std::nullopt;
    return screen->named(name);
}

bool Journey::waitGone(const QString& step, const QString& text, std::chrono::milliseconds timeout) {
    return waitScreen(step, [&](const Screen& s) { return !s.shows(text); }, timeout).has_value();
}

int Journey::requestCount(const std::string& method) const { return int(service_->bodiesOf(method).size()); }

std::optional<Json> Journey::waitRequest(const QString& step, const std::string& method, int count,
                                         std::chrono::milliseconds timeout) {
    const auto gone = [this] { return !client_ || client_->state() != QProcess::Running; };
    spinUntil([&] { return requestCount(method) >= count || gone(); }, timeout);
    if (requestCount(method) >= count) return service_->bodiesOf(method).value(count - 1);
    if (gone()) {
        // A client that is gone sends nothing more: said at once, not after the wait.
        fail(step, QStringLiteral("the client exited (%1, code %2) before the stand-in received %3 × %4")
                       .arg(client_ && client_->exitStatus() == QProcess::CrashExit ? QStringLiteral("crashed")
                                                                                    : QStringLiteral("normal exit"))
                       .arg(client_ ? client_->exitCode() : -1)
                       .arg(count)
                       .arg(QString::fromStdString(method)));
        return std::nullopt;
    }
    look();
    fail(step, QStringLiteral("the stand-in received %1 × %2, not %3")
                   .arg(requestCount(method))
                   .arg(QString::fromStdString(method))
                   .arg(count));
    return std::nullopt;
}

bool Journey::moveTo(QPoint windowPoint) {
    const QPoint at = last_.window.topLeft() + windowPoint;
    // xdotool's --sync waits for a motion that a move to where the pointer
    // already is never makes.
    if (pointer_ == at) return true;
    pointer_ = at;
    return x11_.run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                                 QString::number(at.x()), QString::number(at.y())});
}

bool Journey::click(const ScreenItem& item) {
    // The same item is the one with its name, text and type nearest to
    // where it was last seen (names repeat across rows).
    ScreenItem at = item;
    const auto find = [&](const Screen& s) -> std::optional<ScreenItem> {
        std::optional<ScreenItem> found;
        qint64 best = 0;
        for (const ScreenItem& each : s.items) {
            if (each.name != item.name || each.text != item.text || each.type != item.type) continue;
            const QPoint d = each.centre() - at.centre();
            const qint64 distance = qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
            if (!found || distance < best) {
                found = each;
                best = distance;
            }
        }
        return found;
    };
    // Three looks at one place with no page transition running (a page
    // stack drops clicks while it turns, and an item eased into place holds
    // still before the turn ends), at most a few seconds; then where it was
    // last seen (a breathing or moving item never holds still).
    int stillLooks = 0;
    QElapsedTimer clock;
    clock.start();
    int looks = 0, turningLooks = 0;
    bool lastTurning = false;
    while (stillLooks < 3 && clock.elapsed() < 5000) {
        const Screen screen = look();
        const auto now = screen.valid ? find(screen) : std::nullopt;
        if (!now) break;
        ++looks;
        turningLooks += screen.turning;
        lastTurning = screen.turning;
        stillLooks = now->rect == at.rect && !screen.turning ? stillLooks + 1 : 0;
        at = *now;
    }
    // Clicked anyway: said, so a click the client dropped (a stack still
    // turning drops it) can be told from one that went elsewhere.
    if (stillLooks < 3)
        std::fprintf(stderr, "journey: clicked \"%s\" before it held still (%lld ms, %d looks, %d with a page stack "
                             "turning, the last %s)\n",
                     qPrintable(item.name.isEmpty() ? item.text : item.name), qint64(clock.elapsed()), looks,
                     turningLooks, lastTurning ? "turning" : "not turning");
    return clickAt(at.centre());
}

bool Journey::clickAt(QPoint windowPoint) {
    return moveTo(windowPoint) && x11_.run(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
}

bool Journey::scroll(QPoint windowPoint, int notches) {
    if (!moveTo(windowPoint)) return false;
    return x11_.run(QStringLiteral("xdotool"),
                    {QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(std::abs(notches)),
                     QStringLiteral("--delay"), QStringLiteral("60"),
                     notches > 0 ? QStringLiteral("5") : QStringLiteral("4")});
}

bool Journey::typeText(const QString& text) {
    return x11_.run(QStringLiteral("xdotool"),
                    {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("--"), text});
}

bool Journey::key(const QString& keys) {
    QStringList arguments{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")};
    arguments << keys.split(u' ', Qt::SkipEmptyParts);
    return x11_.run(QStringLiteral("xdotool"), arguments);
}

QImage Journey::grabScreen() {
    QByteArray png;
    if (!x11_.run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")},
                  &png))
        return {};
    return QImage::fromData(png, "PNG");
}

QColor Journey::pixelAt(const QImage& image, QPoint windowPoint) const {
    const QPoint at = last_.window.topLeft() + windowPoint;
    if (!image.valid(at)) return {};
    return image.pixelColor(at);
}

QString Journey::shot(const QString& step) {
    QString folder = qEnvironmentVariable("QUORVINEL_SHOT_DIR");
    if (folder.isEmpty()) return {};
    QDir().mkpath(folder);
    static int counter = 0;
    const QString path = QDir(folder).filePath(QStringLiteral("journey-%1-%2-%3.png")
                                                   .arg(testName())
                                                   .arg(++counter, 3, 10, QLatin1Char('0'))
                                                   .arg(fileSafe(step)));
    return x11_.run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path}) ? path
                                                                                                      : QString();
}

void Journey::fail(const QString& step, const QString& what) {
    QString path = shot(QStringLiteral("FAILED-") + step);
    if (path.isEmpty()) {
        // Without a shot folder the failure's picture still lands somewhere to look at.
        const QString folder = QDir::temp().filePath(QStringLiteral("quorvinel-journeys"));
        QDir().mkpath(folder);
        path = QDir(folder).filePath(fileSafe(testName() + u'-' + step) + QStringLiteral(".png"));
        if (!x11_.run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path})) path.clear();
    }
    ADD_FAILURE() << "step \"" << step.toStdString() << "\": " << what.toStdString() << "\nscreen: "
                  << last_.describe().toStdString() << "\nscreenshot: " << (path.isEmpty() ? "(none)" : path.toStdString());
}

bool Journey::signIn() {
    const auto login = waitNamed(QStringLiteral("sign-in sheet at start"), QStringLiteral("auth-login-field"), 90s);
    if (!login || !click(*login)) return false;
    if (!waitScreen(QStringLiteral("login field takes the keys"), focusIn(QStringLiteral("auth-login-field"))))
        return false;
    typeText(QStringLiteral("demo"));
    key(QStringLiteral("Tab"));
    if (!waitScreen(QStringLiteral("Tab moves to the password"), focusIn(QStringLiteral("auth-login-password"))))
        return false;
    typeText(QStringLiteral("demo"));
    const int before = requestCount("externalAuth");
    key(QStringLiteral("Return"));
    const auto sent = waitRequest(QStringLiteral("sign-in sent"), "externalAuth", before + 1);
    if (!sent) return false;
    EXPECT_EQ(standin::FixtureReplies::textOf(sent->value("login", Json())), "demo") << "the typed login arrived";
    return waitScreen(QStringLiteral("sheet closed after sign-in"),
                      [](const Screen& s) { return !s.showsNamed(QStringLiteral("auth-login-field")); })
        .has_value();
}

bool Journey::closeNotices(bool answerFriendRequest) {
    // The info notice and the friend request come one dialog at a time, in
    // the order the polls bring them; the request comes in the same poll or,
    // unanswered, the next.
    const auto requestShown = focusIn(QStringLiteral("friendRequestPrompt"));
    bool noticeClosed = false;
    bool requestClosed = false;
    while (!noticeClosed || !requestClosed) {
        const auto next = waitScreen(
            noticeClosed ? QStringLiteral("friend request prompt has the keys")
                         : (requestClosed ? QStringLiteral("notice after sign-in")
                                          : QStringLiteral("notice or friend request after sign-in")),
            [&](const Screen& s) {
                return (!noticeClosed && s.showsNamed(QStringLiteral("noticeDialog"))) ||
                       (!requestClosed && requestShown(s));
            },
            120s);
        if (!next) return false;
        if (!noticeClosed && next->showsNamed(QStringLiteral("noticeDialog"))) {
            const auto notice = next->named(QStringLiteral("noticeDialog"));
            clickAt(QPoint(notice->rect.left() + 40, notice->rect.bottom() - 40));
            if (!waitScreen(QStringLiteral("notice closed by a click outside"),
                            [](const Screen& s) { return !s.showsNamed(QStringLiteral("noticeDialog")); }))
                return false;
            noticeClosed = true;
            continue;
        }
        if (answerFriendRequest) {
            const auto yes = waitNamed(QStringLiteral("friend request answers"), QStringLiteral("friendRequestAccept"));
            if (!yes || !click(*yes)) return false;
            if (!waitRequest(QStringLiteral("friend request accepted"), "acceptFriendRequest")) return false;
        } else {
            key(QStringLiteral("Escape"));
        }
        if (!waitScreen(answerFriendRequest ? QStringLiteral("friend request prompt closed by its answer")
                                            : QStringLiteral("friend request prompt closed by Escape"),
                        [](const Screen& s) { return !s.showsNamed(QStringLiteral("friendRequestPrompt")); }))
            return false;
        requestClosed = true;
    }
    return true;
}

bool Journey::signInAndSettle() { return signIn() && closeNotices(true); }

}  // namespace quorvinel::journey
