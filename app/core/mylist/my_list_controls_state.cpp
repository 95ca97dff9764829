#include "core/mylist/my_list_controls_state.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace quorvinel {

MyListControlsState::MyListControlsState(QObject* parent) : QObject(parent) {}

void MyListControlsState::setTv(bool tv) {
    if (tv_ == tv) return;
    tv_ = tv;
    emit tvChanged();
}

void MyListControlsState::setShown(bool shown) {
    if (shown_ == shown) return;
    shown_ = shown;
    emit shownChanged();
}

void MyListControlsState::setScreenVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    emit screenVisibleChanged();
}

void MyListControlsState::setControlled(bool controlled) {
    if (controlled_ == controlled) return;
    controlled_ = controlled;
    emit controlledChanged();
    emit effectiveChanged();
}

void MyListControlsState::setHostTakes(bool search, bool sort) {
    hostTakesSearch_ = search;
    hostTakesSort_ = sort;
    emit controlledChanged();
}

void MyListControlsState::setHostValues(QString searchText, int sort) {
    hostSearchText_ = std::move(searchText);
    hostSort_ = sort;
    emit effectiveChanged();
}

void MyListControlsState::applySearchText(const QString& text, bool immediate) {
    const QString trimmed = text.trimmed();
    searchDebounce_.stop();
    if (immediate || tv_) {
        _commitSearchText(trimmed);
        return;
    }
    searchDebounce_.start(kSearchDebounce, [this, trimmed] {
        // A commit after the screen has left is dropped.
        if (shown_) _commitSearchText(trimmed);
    });
}

void MyListControlsState::_commitSearchText(const QString& text) {
    if (controlled_ && hostTakesSearch_) {
        emit searchChanged(text);
        return;
    }
    if (text == ownSearchText_) return;
    ownSearchText_ = text;
    emit effectiveChanged();
}

void MyListControlsState::setSort(int mode) {
    if (mode < 0 || mode > int(MyListSortMode::MyRatingDesc)) return;
    if (controlled_ && hostTakesSort_) {
        emit sortChanged(mode);
        return;
    }
    if (MyListSortMode(mode) == ownSort_) return;
    ownSort_ = MyListSortMode(mode);
    emit effectiveChanged();
}

bool MyListControlsState::searchFieldNeedsReset(const QString& fieldText, bool fieldFocused) const {
    const QString committed = effectiveSearchText();
    if (fieldFocused && fieldText.trimmed() != committed) return false;  // the user is typing
    return fieldText != committed;
}

void MyListControlsState::_refocusAfterFrame(QQuickItem* item) {
    if (!item || !visible_) return;
    QQuickWindow* window = item->window();
    if (!window) return;
    QPointer<MyListControlsState> self(this);
    QPointer<QQuickItem> target(item);
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(window, &QQuickWindow::frameSwapped, this, [self, target, connection] {
        QObject::disconnect(*connection);
        if (!self || !target || !self->shown_ || !self->visible_) return;
        refocusAndRequestSync(target);
    });
    window->update();
}

void refocusAndRequestSync(QQuickItem* item) {
    if (!item || !item->isEnabled() || !item->isVisible() || item->hasActiveFocus()) return;
    item->forceActiveFocus();
}

}  // namespace quorvinel

#include "moc_my_list_controls_state.cpp"
