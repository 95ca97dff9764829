#pragma once

// Journeys: the real client under an X server of its own with a window
// manager, driven through real X input (XTEST through xdotool) against the
// stand-in service in this process. Each wait is bounded and waits on what
// the client's screen shows (its UI probe) or what the stand-in received.

#include "stand_in_service.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace quorvinel::journey {

using namespace std::chrono_literals;
using standin::Json;

struct Screen;

struct ScreenItem {
    QString text;
    QString name;
    QString type;
    QRect rect;  // in window coordinates, clipped to what shows
    bool focus = false;
    bool enabled = true;  // false: it shows but takes no input
    QPoint centre() const { return rect.center(); }
};

// One look at the client's window through its probe.
struct Screen {
    bool valid = false;
    QString windowId;
    QRect window;  // the client area on the X screen
    bool active = false;
    qint64 frames = -1;  // frames the window has swapped since it started
    QString focusType;
    QString focusName;
    QString focusWithin;
    QRect focusRect;  // the focused item's own place, in window coordinates
    bool focusVisible = false;
    // A page stack runs a transition: the client ignores clicks until it ends.
    bool turning = false;
    // A change waits for the frame being drawn, not yet laid out.
    bool frameHeld = false;
    QList<ScreenItem> items;

    // The topmost (last drawn) item whose text is `text`.
    std::optional<ScreenItem> text(const QString& text) const;
    // The topmost item whose text contains `part`.
    std::optional<ScreenItem> textContaining(const QString& part) const;
    std::optional<ScreenItem> named(const QString& name) const;
    bool shows(const QString& text) const { return this->text(text).has_value(); }
    bool showsNamed(const QString& name) const { return named(name).has_value(); }
    // The window's focus and visible texts, for a failure's message.
    QString describe() const;
};

// The active focus is the named item or lies inside it.
std::function<bool(const Screen&)> focusIn(const QString& name);

class X11Session {
public:
    ~X11Session();
    // Xvfb on a display number it picks free, then openbox on it.
    bool start(const QString& folder, QString* error);
    const QString& display() const { return display_; }
    // Runs an X client on the display; false when it fails or hangs.
    bool run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr) const;

private:
    QString display_;
    std::unique_ptr<QProcess> xvfb_;
    std::unique_ptr<QProcess> windowManager_;
};

class Journey : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the client and waits for its window to show and take the focus.
    bool startClient();
    // Ends the client the way a person closes it (the window's close) and
    // waits for it to exit; false (and the journey fails) unless it ends on
    // its own with code 0.
    bool quitClient();

    // A look at places the client has synced: while a change waits for the
    // frame being drawn (a slow renderer, a busy machine), its layouts are
    // not yet laid out and a click there lands where nothing shows yet.
    Screen look();
    // The longest stall of the client's interface thread since the last
    // call, in microseconds (0 unless QUORVINEL_UI_STALL_METER=1 is in
    // clientEnvironment_).
    qint64 takeLongestStallUs() {
        look();
        return std::exchange(longestStallUs_, 0);
    }
    // Waits until `until` holds for what the window shows; on timeout the
    // step fails with what the screen showed.
    std::optional<Screen> waitScreen(const QString& step, const std::function<bool(const Screen&)>& until,
                                     std::chrono::milliseconds timeout = 20s);
    std::optional<ScreenItem> waitText(const QString& step, const QString& text, std::chrono::milliseconds timeout = 20s);
    std::optional<ScreenItem> waitNamed(const QString& step, const QString& name,
                                        std::chrono::milliseconds timeout = 20s);
    bool waitGone(const QString& step, const QString& text, std::chrono::milliseconds timeout = 20s);
    // Waits until the item named `name` stays put over three looks: lists,
    // columns and chips that fill in after they show move otherwise.
    std::optional<ScreenItem> waitStill(const QString& step, const QString& name,
                                        std::chrono::milliseconds timeout = 20s);
    // A side-column entry of the home screen, clicked once it stays put.
    bool openSideEntry(const QString& step, const QString& name);
    // Waits until the stand-in received `method` (signed) `count` times in all.
    std::optional<Json> waitRequest(const QString& step, const std::string& method, int count = 1,
                                    std::chrono::milliseconds timeout = 20s);
    int requestCount(const std::string& method) const;

    // Real X input.
    // Clicks an item where it stands once it stays put: lists and chips
    // that fill in after they show move under the pointer otherwise.
    bool click(const ScreenItem& item);
    bool clickAt(QPoint windowPoint);
    bool moveTo(QPoint windowPoint);
    bool scroll(QPoint windowPoint, int notches);  // > 0 down, < 0 up
    bool typeText(const QString& text);
    bool key(const QString& keys);

    // What the X screen shows now, pixel by pixel (window coordinates map
    // through the last look's window place).
    QImage grabScreen();
    QColor pixelAt(const QImage& image, QPoint windowPoint) const;

    // A named screenshot of the whole X screen into $QUORVINEL_SHOT_DIR.
    QString shot(const QString& step);
    void fail(const QString& step, const QString& what);

    // Signs in through the sheet shown at the start, by typing; true once
    // the sign-in went out and the sheet is gone.
    bool signIn();
    // The notices that follow the first sign-in: the first closed by a
    // click beside its card, the friend request by Escape (so it comes back)
    // or answered with "Да" (so it does not).
    bool closeNotices(bool answerFriendRequest = false);
    // Signs in and answers what follows, so no notice comes between a
    // journey's steps.
    bool signInAndSettle();

    standin::StandInService& service() { return *service_; }
    QString testName() const;

    QTemporaryDir root_;
    // Set before startClient: added to the client's environment.
    QMap<QString, QString> clientEnvironment_;
    X11Session x11_;
    std::unique_ptr<standin::StandInService> service_;
    std::unique_ptr<QProcess> client_;
    QString probePath_;
    QByteArray clientLog_;
    Screen last_;
    std::optional<QPoint> pointer_;  // where the last move put the pointer
    qint64 longestStallUs_ = 0;
    // The same, since the current wait began (for its failure's message).
    qint64 stepStallUs_ = 0;

private:
    Screen lookOnce();
};

}  // namespace quorvinel::journey
