#pragma once

// Hides the home header while the user scrolls the content towards its end
// and shows it again on the way back up or near the top. The content's
// scroll events come in as start, user-scroll, update, overscroll and end.

#include <QObject>
#include <QPointer>

#include <chrono>

namespace quorvinel::home {

class HeaderAutoHideTracker {
public:
    enum class Answer { None, Show, Hide };

    static constexpr double kPhoneHideDistance = 24;
    static constexpr double kHideDistance = 8;
    static constexpr double kTopGuard = 24;
    static constexpr double kMinStep = 0.5;
    static constexpr double kFallbackViewport = 250;
    static constexpr std::chrono::milliseconds kIdleDelay{240};

    // `context` owns the idle timer's callback.
    explicit HeaderAutoHideTracker(QObject* context) : context_(context) {}

    void setPhone(bool phone) { phone_ = phone; }

    // A user-scroll notice: idle or not.
    void userScroll(bool idle);
    void scrollStart(bool withDrag);
    void scrollEnd();
    // A step of the scroll position (positive: towards the end).
    Answer scrollUpdate(double step, double pixels, double viewport, bool withDrag, bool headerVisible);
    Answer overscroll(double overscroll, double pixels, double viewport, bool withDrag, bool headerVisible);
    void reset();

    bool userScrolling() const { return userScrolling_; }
    bool dragActive() const { return dragActive_; }
    bool flingAfterDrag() const { return flingAfterDrag_; }
    bool idleTimerPending() const { return idleTimer_ != 0; }
    double towardsTop() const { return towardsTop_; }
    double towardsEnd() const { return towardsEnd_; }

private:
    Answer step(double step, double pixels, double viewport, bool withDrag, bool headerVisible);
    void clearSums() { towardsTop_ = towardsEnd_ = 0; }
    void cancelIdleTimer() { idleTimer_ = 0; }
    void startIdleTimer();

    QPointer<QObject> context_;
    bool phone_ = false;
    bool userScrolling_ = false;
    bool dragActive_ = false;
    bool flingAfterDrag_ = false;
    // The serial of the pending idle timer; 0 for none (a later start or a
    // cancel makes an earlier callback do nothing).
    quint64 idleTimer_ = 0;
    quint64 idleSerial_ = 0;
    double towardsTop_ = 0;
    double towardsEnd_ = 0;
};

}  // namespace quorvinel::home
