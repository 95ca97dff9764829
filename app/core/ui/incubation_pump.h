#pragma once

// Hurries the engine's incubation while `running`. The window hands an
// incubation a few milliseconds after each frame it draws, so a large tree
// made by incubation behind a slow renderer's frames takes seconds to come
// whole. The pump gives the engine's incubations a slice of `slice` ms at
// every turn of the event loop instead: the tree comes whole about as soon
// as made in one go, and no turn holds the thread longer than a slice.
// It pumps only while something incubates, and rests once nothing does
// until `running` is set again; where the engine has no controller
// incubation is synchronous and there is nothing to pump. While it pumps,
// its slices are the engine's only ones: the window's own controller is set
// aside, so that no turn holds the thread for both.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqml.h>

class QQmlEngine;
class QQmlIncubationController;

namespace quorvinel {

class IncubationPump : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(int slice READ slice WRITE setSlice NOTIFY sliceChanged)
    Q_PROPERTY(bool pumping READ isPumping NOTIFY pumpingChanged)

public:
    static constexpr int kDefaultSliceMs = 8;

    explicit IncubationPump(QObject* parent = nullptr);
    ~IncubationPump() override;

    bool running() const { return running_; }
    void setRunning(bool running);
    int slice() const { return slice_; }
    // At least 1 ms.
    void setSlice(int milliseconds);
    // Whether a slice is due at the next turn.
    bool isPumping() const { return turn_.isActive(); }

signals:
    void runningChanged();
    void sliceChanged();
    void pumpingChanged();

private:
    void pump();
    // Sets the engine's controller aside for the pumps' own, once per pump.
    QQmlIncubationController* hold();
    void release();

    bool running_ = false;
    int slice_ = kDefaultSliceMs;
    QTimer turn_;
    // The engine whose controller this pump holds aside.
    QPointer<QQmlEngine> engine_;
};

}  // namespace quorvinel
