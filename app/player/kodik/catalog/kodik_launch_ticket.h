#pragma once

// One launch of the voice-over player from the catalog's view: the watch
// tab completes it when the player has closed (or failed to open).

#include "core/async/task.h"

#include <QObject>

namespace quorvinel {

class KodikLaunchTicket : public QObject {
    Q_OBJECT
public:
    explicit KodikLaunchTicket(QObject* parent = nullptr) : QObject(parent) {}
    ~KodikLaunchTicket() override { complete(false); }

    // Completes the launch once; later calls change nothing.
    Q_INVOKABLE void complete(bool opened) {
        if (done_) return;
        done_ = true;
        opened_ = opened;
        completer_.complete();
    }
    Task<void> closed() const { return completer_.task(); }
    bool opened() const { return opened_; }

private:
    Completer<void> completer_;
    bool done_ = false;
    bool opened_ = false;
};

}  // namespace quorvinel
