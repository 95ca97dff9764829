#pragma once

// The part every on-screen media view shares: a re-check registered with
// the frame batcher while the view lives, the tickers-enabled answer of its
// place in the tree, and a generation that makes late results harmless.
//
//     member_ = new FrameProtocolMember(item, "recheckVisibility", this);
//     connect(member_, &FrameProtocolMember::tickersEnabledChanged, this, &Preview::updateActivation);
//     member_->start([this] { recheckVisibility(); });
//     ...
//     clock::singleShot(delay, this, member_->whileCurrent([this] { play(); }));
//     ...
//     member_->dispose();   // also done on destruction

#include "core/ui/post_frame_batcher.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QQuickItem;

namespace quorvinel {

class TickerScopeAttached;

class FrameProtocolMember : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool tickersEnabled READ tickersEnabled NOTIFY tickersEnabledChanged)

public:
    // `batcher`: null for the app's own.
    FrameProtocolMember(QQuickItem* item, QString operation, QObject* parent = nullptr,
                        PostFrameBatcher* batcher = nullptr);
    ~FrameProtocolMember() override;

    // Adds `recheck` to the batcher; it runs after frames and on the
    // batcher's tick until dispose(), never once the item is gone. A second
    // start keeps the first re-check.
    void start(std::function<void()> recheck);
    // Removes the re-check and moves the generation on; for good.
    void dispose();
    bool isDisposed() const { return disposed_; }
    bool isStarted() const { return started_; }

    QQuickItem* item() const { return item_; }
    // Whether the item is still in a window and not disposed.
    bool isMounted() const;
    bool tickersEnabled() const { return tickersEnabled_; }

    quint64 generation() const { return generation_; }
    // Moves the generation on: everything bound to an earlier one does nothing.
    quint64 nextGeneration() { return ++generation_; }
    bool isCurrent(quint64 generation) const { return !disposed_ && generation == generation_; }
    // `fn` bound to the generation now: it does nothing once the generation
    // moved on, the member was disposed or destroyed.
    std::function<void()> whileCurrent(std::function<void()> fn);

    // Asks the batcher for a run after the next frame.
    void scheduleRecheck();

signals:
    // The owner's "dependencies": the answer changed. A batch run is
    // scheduled with it.
    void tickersEnabledChanged(bool enabled);

private:
    void onTickerScopeChanged(bool enabled);

    QPointer<QQuickItem> item_;
    QString operation_;
    PostFrameBatcher* batcher_;
    QPointer<TickerScopeAttached> scope_;
    bool tickersEnabled_ = false;
    bool started_ = false;
    bool disposed_ = false;
    quint64 generation_ = 0;
};

}  // namespace quorvinel
