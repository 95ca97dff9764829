#pragma once

// The still preview of a clip: the first frame, muted and paused. Starts are
// staggered and need one of the shared start slots; a loaded view keeps its
// slot, so at most four hold a player. Inactive (off screen, tickers off or
// the app in the background) it drops its player and slot; a failure stays
// until the view gets another link.

#include "core/async/task.h"
#include "core/async/clock.h"
#include "core/media_view/preview_player.h"
#include "core/media_view/preview_start_slots.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <optional>

namespace quorvinel {

class VideoPreviewState : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kInitializeLimit{18000};
    static constexpr double kVisibilityMargin = 180;

    explicit VideoPreviewState(QObject* parent = nullptr);
    ~VideoPreviewState() override;

    void setLink(const QString& link);
    const QString& link() const { return link_; }
    // The inputs of activation, fed by the view's visibility gate.
    void setVisible(bool visible);
    void setTickerEnabled(bool enabled);
    void setAppResumed(bool resumed);
    void dispose();

    bool active() const { return visible_ && tickerEnabled_ && resumed_ && !disposed_; }
    bool isDisposed() const { return disposed_; }
    PreviewPlayer* controller() const { return controller_.get(); }
    // The frame can be shown.
    bool showsFrame() const { return controller_ && controller_->isInitialized() && error_.isEmpty(); }
    const QString& error() const { return error_; }
    bool isStarting() const { return starting_; }
    bool isWaiting() const { return timer_ != 0; }
    std::optional<PreviewStartSlots::Token> heldSlot() const { return heldSlot_; }

signals:
    void changed();

private:
    bool canStart() const;
    void updateActivation();
    void scheduleStart();
    void cancelStartTimer();
    void onStartTimer();
    std::optional<PreviewStartSlots::Token> acquireStartSlot();
    std::optional<PreviewStartSlots::Token> takeStartSlot();
    void releaseStartSlot(std::optional<PreviewStartSlots::Token> token);
    void restart();
    Task<void> load(PreviewStartSlots::Token token);
    static Task<void> finishStart(QPointer<VideoPreviewState> self, Task<void> loading);
    static Task<void> disposeControllerAndRelease(PreviewPlayerPtr old, std::optional<PreviewStartSlots::Token> token);

    QString link_;
    PreviewPlayerPtr controller_;
    Clock* timerClock_ = nullptr;
    Clock::TimerId timer_ = 0;
    QString error_;
    bool visible_ = false;
    bool tickerEnabled_ = true;
    bool resumed_ = true;
    bool disposed_ = false;
    bool starting_ = false;
    std::optional<PreviewStartSlots::Token> heldSlot_;
    quint64 generation_ = 0;
};

}  // namespace quorvinel
