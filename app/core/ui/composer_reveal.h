#pragma once

// Keeps a comment field, and the composer bar with it when both fit, inside
// the visible part of the list that scrolls it while the on-screen keyboard
// moves. In QML:
//   ComposerReveal { field: commentField; bar: composerBar; flickable: commentList }
// A focus gain reveals: one pass after the next frame, then up to seven
// more 70 ms apart, each after a frame. Focus loss, or a newer reveal, stops
// the passes of the earlier one.

#include "core/async/clock.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QtQml/qqml.h>

#include <chrono>
#include <optional>

class QQuickItem;
class QQuickWindow;

namespace quorvinel {

struct ComposerRevealGeometry {
    QRectF field;               // global rectangles
    std::optional<QRectF> bar;
    QRectF list;
    double inset = 0;           // the view's bottom inset, logical pixels
    double viewHeight = 0;      // the view's logical height
    double position = 0;        // the list's scroll position and its extent
    double minPosition = 0;
    double maxPosition = 0;
};

// The position the list jumps to; none when it stays (no room, or a move of
// 0.5 or less).
std::optional<double> composerRevealTarget(const ComposerRevealGeometry& geometry);

class ComposerReveal : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* field READ field WRITE setField NOTIFY fieldChanged)
    Q_PROPERTY(QQuickItem* bar READ bar WRITE setBar NOTIFY barChanged)
    // The list that scrolls the field; unset: the nearest Flickable above it.
    Q_PROPERTY(QQuickItem* flickable READ flickable WRITE setFlickable NOTIFY flickableChanged)

public:
    static constexpr double kMargin = 12;
    static constexpr std::chrono::milliseconds kPassInterval{70};
    static constexpr int kTimedPasses = 7;

    explicit ComposerReveal(QObject* parent = nullptr);

    QQuickItem* field() const { return field_; }
    void setField(QQuickItem* field);
    QQuickItem* bar() const { return bar_; }
    void setBar(QQuickItem* bar);
    QQuickItem* flickable() const { return flickable_; }
    void setFlickable(QQuickItem* flickable);

    // A new reveal while the field has focus (opening the composer for a
    // reply calls it after focusing the field).
    Q_INVOKABLE void scheduleReveal();

    quint64 revealGeneration() const { return generation_; }
    bool isTimerActive() const { return timer_.isActive(); }

signals:
    void fieldChanged();
    void barChanged();
    void flickableChanged();

private:
    bool isMounted() const;
    bool hasFocus() const;
    QQuickItem* list() const;
    void cancelTimer();
    void requestPass(quint64 generation);
    void runPass(quint64 generation);
    void onFocusChanged(bool focused);
    void watchWindow(QQuickWindow* window);
    void onMetricsChanged();
    void onInsetsChanged();
    double currentInset() const;

    QPointer<QQuickItem> field_;
    QPointer<QQuickItem> bar_;
    QPointer<QQuickItem> flickable_;
    QMetaObject::Connection focusConnection_, windowConnection_;
    QList<QMetaObject::Connection> metricsConnections_;
    PeriodicTimer timer_;
    int ticks_ = 0;
    quint64 generation_ = 0;
    double lastInset_ = 0;
};

}  // namespace quorvinel
