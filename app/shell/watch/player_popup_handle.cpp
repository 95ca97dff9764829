#include "shell/watch/player_popup_handle.h"

#include "core/async/async.h"
#include "core/async/clock.h"
#include "shell/watch/anime_watch_tab_state.h"

#include <QQuickWindow>

namespace quorvinel::watch {

using namespace std::chrono_literals;

PlayerPopupHandle::PlayerPopupHandle(QObject* parent) : QObject(parent) {}

PlayerPopupHandle::~PlayerPopupHandle() { compactTimer_.stop(); }

void PlayerPopupHandle::setTabState(AnimeWatchTabState* tab) {
    if (tab_ == tab) return;
    tab_ = tab;
    emit tabStateChanged();
}

void PlayerPopupHandle::setCompactOnOpen(bool on) {
    if (compactOnOpen_ == on) return;
    compactOnOpen_ = on;
    emit optionsChanged();
}

void PlayerPopupHandle::setResumeOnOpen(bool on) {
    if (resumeOnOpen_ == on) return;
    resumeOnOpen_ = on;
    emit optionsChanged();
}

void PlayerPopupHandle::opened() {
    compactTimer_.stop();
    shown_ = true;
    closing_ = false;
    compactScheduled_ = false;
    const int opening = ++opening_;
    emit changed();
    QPointer<PlayerPopupHandle> self(this);
    auto run = [self, opening] {
        if (self && self->opening_ == opening) self->firstFrame();
    };
    QQuickWindow* window = view_ ? view_->window() : nullptr;
    if (window && window->isExposed()) {
        connect(window, &QQuickWindow::frameSwapped, this, run, Qt::SingleShotConnection);
        window->update();
    } else {
        clock::singleShot(0ms, this, run);
    }
}

void PlayerPopupHandle::firstFrame() {
    if (!active()) return;
    AnimeWatchTabState* tab = tab_;
    tab->_scheduleControlsAutoHide();
    tab->_refocusPlayer();
    if (resumeOnOpen_) {
        QPointer<PlayerPopupHandle> self(this);
        const int opening = opening_;
        QPointer<AnimeWatchTabState> tabRef(tab);
        launch([tabRef, self, opening]() -> Task<void> {
            if (!tabRef) co_return;
            co_await async::ignoringFailure(tabRef->_resumeInPlayerPage(
                [self, opening] { return self && self->opening_ == opening && self->shown_ && !self->closing_; }));
        });
    }
    if (compactOnOpen_ && !compactScheduled_) {
        compactScheduled_ = true;
        compactTimer_.start(kCompactDelay, [this] {
            if (active()) tab_->_toggleCompactPlayer();
        });
    }
}

bool PlayerPopupHandle::closeOnce() {
    if (closing_ || !shown_) return false;
    closing_ = true;
    compactTimer_.stop();
    if (tab_) tab_->_markClosing();
    emit changed();
    emit popRequested();
    return true;
}

void PlayerPopupHandle::windowMetricsChanged() {
    if (active()) tab_->_markPlayerResizing();
}

void PlayerPopupHandle::closed() {
    compactTimer_.stop();
    ++opening_;
    if (!shown_) return;
    shown_ = false;
    emit changed();
}

}  // namespace quorvinel::watch

#include "moc_player_popup_handle.cpp"
