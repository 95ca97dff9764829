// The client at rest, as a person leaves it: signed in on the home screen
// with the daily-wheel badge turning, against a bare Qt Quick window of the
// same size turning one 40 px icon on the same curve (bare_turning_icon),
// both under the same renderer with the same threads, alternately in one
// run. Then the minimised window, the window hidden (unmapped, as in the
// tray), the window covered whole by another and the screens where nothing
// moves, each counted for frames over 10 s.
//
// It prints every figure and fails when the client takes more than 1.5
// times the bare window's processor time, or draws a frame where nothing
// moves. Run by hand: build/bin/bench_idle (it starts its own X server,
// window manager and stand-in service; LP_NUM_THREADS is passed on to both
// programs, 1 when unset).
#include "journey.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace quorvinel::journey {
namespace {

constexpr auto kMeasured = 10s;

// Processor time of the process and all its threads so far, in seconds.
double processorSeconds(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray line = stat.readAll();
    // The command name may hold spaces: the fields start after its ")".
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) return -1;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

void spinFor(std::chrono::milliseconds span) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < span.count()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

class IdleBench : public Journey {
protected:
    QString lpThreads() const {
        const QByteArray set = qgetenv("LP_NUM_THREADS");
        return set.isEmpty() ? QStringLiteral("1") : QString::fromLatin1(set);
    }

    // Two screenshots 300 ms apart differ inside `rect` (screen coordinates):
    // something there moves, so frames counted are frames seen.
    bool movesOnScreen(QRect rect) {
        const QImage first = grabScreen();
        spinFor(300ms);
        const QImage second = grabScreen();
        if (first.isNull() || second.isNull()) return false;
        return first.copy(rect) != second.copy(rect);
    }

    // Waits until the client swaps no frame for 2 s (at most 30 s), so a
    // screen's load and its transitions are over before frames are counted.
    void settle() {
        QElapsedTimer clock;
        clock.start();
        qint64 frames = look().frames;
        QElapsedTimer still;
        still.start();
        while (clock.elapsed() < 30000 && still.elapsed() < 2000) {
            spinFor(250ms);
            const qint64 now = look().frames;
            if (now != frames) {
                frames = now;
                still.restart();
            }
        }
    }

    struct Rest {
        double processor = 0;  // share of one core
        qint64 frames = 0;
    };

    Rest measureClient() {
        const qint64 pid = client_->processId();
        const qint64 framesBefore = look().frames;
        const double before = processorSeconds(pid);
        spinFor(kMeasured);
        const double after = processorSeconds(pid);
        return {(after - before) / std::chrono::duration<double>(kMeasured).count(), look().frames - framesBefore};
    }

    // Frames the client draws over 10 s on a screen where nothing moves.
    qint64 framesAtRest(const QString& screen) {
        settle();
        const Rest rest = measureClient();
        std::printf("%-34s %4lld frames in 10 s, processor %5.1f %%\n", screen.toUtf8().constData(),
                    static_cast<long long>(rest.frames), rest.processor * 100);
        std::fflush(stdout);
        shot(QStringLiteral("rest ") + screen);
        return rest.frames;
    }

    // A screen of the wide layout keeps the dashboard column, with its
    // turning badge, at its left: there its frames are the badge's, at about
    // the home's cost. Narrowed to the side-menu layout (no badge), the
    // screen itself must draw nothing.
    qint64 framesAtRestWithoutTheBadge(const QString& screen, const QString& windowId, QSize wide) {
        settle();
        if (const auto badge = last_.named(QStringLiteral("dailyWheelTeaserIcon"))) {
            const QRect onScreen = badge->rect.translated(last_.window.topLeft()).adjusted(-4, -4, 4, 4);
            if (movesOnScreen(onScreen)) {
                const Rest beside = measureClient();
                std::printf("%-34s %4lld frames in 10 s, processor %5.1f %% (the dashboard's turning badge)\n",
                            screen.toUtf8().constData(), static_cast<long long>(beside.frames),
                            beside.processor * 100);
            }
        }
        // The window manager sizes no maximised window: the caption bar's
        // button restores it first, and maximises it again after.
        // A window mapped again after the tray comes back at the screen's
        // size without being maximised: the button's first press maximises
        // it then, the second restores it.
        const auto restored = [&](const Screen& s) { return s.window.size() != wide; };
        const auto restoredSoon = [&] {
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < 5000) {
                const Screen s = look();
                if (s.valid && restored(s)) return true;
                spinFor(100ms);
            }
            return false;
        };
        bool narrower = false;
        for (int press = 0; press < 2 && !narrower; ++press) {
            const auto maximise = last_.named(QStringLiteral("desktopCaptionBarMaximize"));
            if (!maximise || !click(*maximise)) return -1;
            narrower = press == 0 ? restoredSoon()
                                  : waitScreen(screen + QStringLiteral(" restored"), restored).has_value();
        }
        if (!narrower) return -1;
        if (!x11_.run(QStringLiteral("xdotool"), {QStringLiteral("windowsize"), QStringLiteral("--sync"), windowId,
                                                  QStringLiteral("980"), QString::number(wide.height() - 100)}))
            return -1;
        if (!waitScreen(screen + QStringLiteral(" narrowed"), [](const Screen& s) {
                return s.window.width() <= 980 && !s.named(QStringLiteral("dailyWheelTeaserIcon"));
            }))
            return -1;
        const qint64 frames = framesAtRest(screen + QStringLiteral(", side-menu layout"));
        if (const auto again = last_.named(QStringLiteral("desktopCaptionBarMaximize"))) click(*again);
        waitNamed(screen + QStringLiteral(" wide again"), QStringLiteral("dailyWheelTeaserIcon"));
        return frames;
    }

    // A profile's game panel turns its heroine's glow on its loop while its
    // wheel tab shows (as a badge on the dashboard does): she glows in a
    // window of her own, and the profile's frames are the panel's colours
    // following her each time she turns. With the page scrolled past her,
    // the profile draws nothing.
    qint64 framesAtRestBesideTheHeroine(const QString& screen) {
        const auto art = last_.named(QStringLiteral("profile-game-heroine-image"));
        if (art) {
            const QRect onScreen = art->rect.translated(last_.window.topLeft());
            if (movesOnScreen(onScreen)) {
                const Rest beside = measureClient();
                std::printf("%-34s %4lld frames in 10 s, processor %5.1f %% (her glow in its own window, the panel recoloured at her turns)\n",
                            screen.toUtf8().constData(), static_cast<long long>(beside.frames),
                            beside.processor * 100);
            }
        } else {
            ADD_FAILURE() << "no heroine on the profile";
        }
        const auto header = last_.named(QStringLiteral("publicProfileHeaderBanner"));
        if (!header) return -1;
        for (int notch = 0; notch < 6; ++notch) {
            if (!scroll(header->centre(), 5)) return -1;
            spinFor(150ms);
        }
        if (!waitScreen(screen + QStringLiteral(" scrolled past the heroine"), [](const Screen& s) {
                return !s.showsNamed(QStringLiteral("profile-game-heroine-image"));
            }))
            return -1;
        return framesAtRest(screen + QStringLiteral(", scrolled down"));
    }

    bool home() {
        const auto button = waitNamed(QStringLiteral("home button"), QStringLiteral("desktopTopBarHome"));
        return button && click(*button) &&
               waitNamed(QStringLiteral("home again"), QStringLiteral("dailyWheelTeaserIcon")).has_value();
    }
};

TEST_F(IdleBench, RestCostsLittleMoreThanABareWindowAndStillScreensDrawNothing) {
    clientEnvironment_.insert(QStringLiteral("LP_NUM_THREADS"), lpThreads());
    ASSERT_TRUE(startClient());
    ASSERT_TRUE(signInAndSettle());
    const auto icon = waitNamed(QStringLiteral("daily-wheel badge"), QStringLiteral("dailyWheelTeaserIcon"), 60s);
    ASSERT_TRUE(icon);
    settle();
    const QRect iconOnScreen = icon->rect.translated(last_.window.topLeft()).adjusted(-4, -4, 4, 4);
    ASSERT_TRUE(movesOnScreen(iconOnScreen)) << "the daily-wheel badge does not turn: no spins in the stand-in?";
    const QString windowId = last_.windowId;
    const QSize size = last_.window.size();

    double clientTotal = 0;
    double bareTotal = 0;
    qint64 minimisedFrames = 0;
    for (int round = 1; round <= 2; ++round) {
        const Rest client = measureClient();
        clientTotal += client.processor;

        // The client minimised while the bare window runs: it draws nothing.
        ASSERT_TRUE(x11_.run(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), QStringLiteral("--sync"), windowId}));
        spinFor(500ms);
        const qint64 framesMinimised = look().frames;
        QProcess bare;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), x11_.display());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("LP_NUM_THREADS"), lpThreads());
        bare.setProcessEnvironment(env);
        bare.start(QStringLiteral(QUORVINEL_BARE_TURNING_ICON),
                   {QString::number(size.width()), QString::number(size.height())});
        ASSERT_TRUE(bare.waitForStarted(10000));
        QByteArray geometry;
        ASSERT_TRUE(x11_.run(QStringLiteral("xdotool"),
                             {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"),
                              QStringLiteral("^bare_turning_icon$"), QStringLiteral("getwindowgeometry")},
                             &geometry));
        const auto at = QRegularExpression(QStringLiteral("Position: (\\d+),(\\d+)")).match(QString::fromLatin1(geometry));
        ASSERT_TRUE(at.hasMatch()) << geometry.constData();
        spinFor(1s);
        const QPoint origin(at.captured(1).toInt(), at.captured(2).toInt());
        ASSERT_TRUE(movesOnScreen(QRect(origin + QPoint(34, 34), QSize(52, 52)))) << "the bare window's icon does not turn";
        const double bareBefore = processorSeconds(bare.processId());
        spinFor(kMeasured);
        const double bareShare = (processorSeconds(bare.processId()) - bareBefore) / 10.0;
        bareTotal += bareShare;
        minimisedFrames += look().frames - framesMinimised;
        bare.kill();
        bare.waitForFinished(10000);

        ASSERT_TRUE(x11_.run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), windowId}));
        ASSERT_TRUE(waitScreen(QStringLiteral("client back from minimised"), [](const Screen& s) { return s.active; }));
        settle();
        ASSERT_TRUE(movesOnScreen(iconOnScreen)) << "the badge stopped turning after the window came back";
        std::printf("round %d: client %5.1f %% of a core (%lld frames), bare window %5.1f %%, ratio %.2f\n", round,
                    client.processor * 100, static_cast<long long>(client.frames), bareShare * 100,
                    bareShare > 0 ? client.processor / bareShare : 0.0);
        std::fflush(stdout);
    }
    const double ratio = bareTotal > 0 ? clientTotal / bareTotal : 0;
    std::printf("home at rest with the turning badge: client %.1f %%, bare window %.1f %%, ratio %.2f %s\n",
                clientTotal * 50, bareTotal * 50, ratio, ratio <= 1.5 ? "ok" : "OVER 1.5");
    std::printf("minimised: %lld frames over 20 s %s\n", static_cast<long long>(minimisedFrames),
                minimisedFrames == 0 ? "ok" : "FRAMES");
    std::fflush(stdout);
    EXPECT_LE(ratio, 1.5);
    EXPECT_EQ(minimisedFrames, 0);

    // Covered whole by another window of the screen's size (the bare one),
    // with the badge's loop running: nothing of it is seen.
    {
        QProcess cover;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), x11_.display());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        cover.setProcessEnvironment(env);
        cover.start(QStringLiteral(QUORVINEL_BARE_TURNING_ICON),
                    {QString::number(size.width()), QString::number(size.height())});
        ASSERT_TRUE(cover.waitForStarted(10000));
        ASSERT_TRUE(x11_.run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"),
                                                         QStringLiteral("--name"), QStringLiteral("^bare_turning_icon$")}));
        spinFor(1s);
        const qint64 framesCovered = look().frames;
        spinFor(kMeasured);
        const qint64 coveredFrames = look().frames - framesCovered;
        std::printf("covered by another window: %lld frames over 10 s %s\n", static_cast<long long>(coveredFrames),
                    coveredFrames == 0 ? "ok" : "FRAMES");
        std::fflush(stdout);
        EXPECT_EQ(coveredFrames, 0);
        cover.kill();
        cover.waitForFinished(10000);
    }
    ASSERT_TRUE(x11_.run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), windowId}));
    settle();
    ASSERT_TRUE(movesOnScreen(iconOnScreen)) << "the badge stopped turning after the window was uncovered";

    // Hidden (unmapped, as the tray hides it) with the badge's loop running.
    ASSERT_TRUE(x11_.run(QStringLiteral("xdotool"), {QStringLiteral("windowunmap"), QStringLiteral("--sync"), windowId}));
    spinFor(500ms);
    const qint64 framesHidden = look().frames;
    spinFor(kMeasured);
    const qint64 hiddenFrames = look().frames - framesHidden;
    std::printf("hidden: %lld frames over 10 s %s\n", static_cast<long long>(hiddenFrames), hiddenFrames == 0 ? "ok" : "FRAMES");
    std::fflush(stdout);
    EXPECT_EQ(hiddenFrames, 0);
    ASSERT_TRUE(x11_.run(QStringLiteral("xdotool"), {QStringLiteral("windowmap"), QStringLiteral("--sync"), windowId}));
    ASSERT_TRUE(x11_.run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), windowId}));
    ASSERT_TRUE(waitScreen(QStringLiteral("client back from hidden"), [](const Screen& s) { return s.active; }));
    // The window manager places a window mapped again anew: the badge's
    // frames, not its old place on screen, tell that it turns again.
    const qint64 framesShown = look().frames;
    spinFor(1s);
    EXPECT_GT(look().frames, framesShown) << "the badge stopped turning after the window was shown again";
    settle();

    // Screens where nothing moves.
    const auto settings = waitNamed(QStringLiteral("settings button"), QStringLiteral("home-settings-button"));
    ASSERT_TRUE(settings && click(*settings));
    ASSERT_TRUE(waitNamed(QStringLiteral("settings open"), QStringLiteral("windows-settings-nav-appearance")));
    EXPECT_EQ(framesAtRest(QStringLiteral("settings")), 0);
    key(QStringLiteral("Escape"));
    ASSERT_TRUE(home());

    ASSERT_TRUE(openSideEntry(QStringLiteral("messages entry"), QStringLiteral("wideNavEntry4")));
    ASSERT_TRUE(waitNamed(QStringLiteral("hub open"), QStringLiteral("messagesHubChipChats")));
    EXPECT_EQ(framesAtRestWithoutTheBadge(QStringLiteral("messages hub"), windowId, size), 0);

    ASSERT_TRUE(openSideEntry(QStringLiteral("schedule entry"), QStringLiteral("wideNavEntry1")));
    EXPECT_EQ(framesAtRestWithoutTheBadge(QStringLiteral("schedule"), windowId, size), 0);

    ASSERT_TRUE(openSideEntry(QStringLiteral("profile entry"), QStringLiteral("wideNavEntry3")));
    ASSERT_TRUE(waitNamed(QStringLiteral("profile open"), QStringLiteral("profileInfoAbout"), 30s));
    // The demo account's header is a clip: its frames are the video's.
    std::printf("(the own profile's header plays its clip)\n");
    framesAtRest(QStringLiteral("own profile"));

    ASSERT_TRUE(openSideEntry(QStringLiteral("home entry"), QStringLiteral("wideNavEntry0")));
    const auto card = waitText(QStringLiteral("home grid"), QStringLiteral("Холодное лето"), 30s);
    ASSERT_TRUE(card && click(*card));
    const auto info = waitText(QStringLiteral("title page's Info tab"), QStringLiteral("Инфо"), 30s);
    ASSERT_TRUE(info && click(*info));
    EXPECT_EQ(framesAtRest(QStringLiteral("title page, Info tab")), 0);

    // Another member's profile, its header a picture or the gradient, no
    // clip: opened from a message's author in a group chat.
    key(QStringLiteral("Escape"));
    ASSERT_TRUE(openSideEntry(QStringLiteral("messages entry from the title page"), QStringLiteral("wideNavEntry4")));
    const auto chats = waitStill(QStringLiteral("chats chip"), QStringLiteral("messagesHubChipChats"));
    ASSERT_TRUE(chats && click(*chats));
    const auto club = waitText(QStringLiteral("group chats listed"), QStringLiteral("Клуб любителей меха"), 30s);
    ASSERT_TRUE(club && click(*club));
    ASSERT_TRUE(waitNamed(QStringLiteral("group chat"), QStringLiteral("groupChatComposerField"), 30s));
    const auto author = waitStill(QStringLiteral("a message's author"), QStringLiteral("groupChatAuthorAvatar"));
    ASSERT_TRUE(author && click(*author));
    ASSERT_TRUE(waitNamed(QStringLiteral("member's profile"), QStringLiteral("publicProfileHeaderBanner"), 30s));
    settle();
    EXPECT_FALSE(last_.showsNamed(QStringLiteral("profile-header-sound-button"))) << "its header plays a clip";
    EXPECT_EQ(framesAtRestBesideTheHeroine(QStringLiteral("member's profile")), 0);
}

}  // namespace
}  // namespace quorvinel::journey
