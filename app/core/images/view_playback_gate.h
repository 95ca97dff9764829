#pragma once

// The three inputs every animated view waits for before it plays: on screen
// within a margin (re-checked by the frame batcher), tickers enabled for its
// place in the tree, and the app resumed (the main window shown and not
// minimised; keyboard focus plays no part).

#include "core/ui/frame_protocol_member.h"

#include <QObject>
#include <QPointer>

class QQuickItem;

namespace quorvinel {

class PostFrameBatcher;

class ViewPlaybackGate : public QObject {
    Q_OBJECT

public:
    // `batcher`: null for the app's own.
    ViewPlaybackGate(QQuickItem* item, QString operation, double margin, QObject* parent = nullptr,
                     PostFrameBatcher* batcher = nullptr);
    ~ViewPlaybackGate() override;

    // Registers the re-check and the lifecycle; asks for a check after the
    // next frame.
    void start();
    void dispose();

    void setMargin(double margin);
    double margin() const { return margin_; }

    bool visible() const { return visible_; }
    bool tickersEnabled() const { return member_->tickersEnabled(); }
    bool appResumed() const { return appResumed_; }
    bool allowed() const { return visible_ && tickersEnabled() && appResumed_; }

    FrameProtocolMember& member() { return *member_; }
    // Runs the on-screen test now.
    void recheck();
    void scheduleRecheck() { member_->scheduleRecheck(); }

signals:
    void visibleChanged(bool visible);
    // After every run of the on-screen test, changed or not.
    void checked();
    void tickersEnabledChanged(bool enabled);
    void appResumedChanged(bool resumed);

private:
    FrameProtocolMember* member_;
    double margin_;
    bool visible_ = false;
    bool appResumed_ = true;
    bool started_ = false;
};

}  // namespace quorvinel
