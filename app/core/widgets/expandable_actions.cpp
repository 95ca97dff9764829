#include "core/widgets/expandable_actions.h"

#include "core/texts/translate.h"

namespace quorvinel {

ExpandableActionsState::ExpandableActionsState(QObject* parent) : QObject(parent) {}

void ExpandableActionsState::setActionCount(int count) {
    count = std::max(count, 0);
    if (actionCount_ == count) return;
    actionCount_ = count;
    emit changed();
    if (count == 0) closePanel(true);
}

void ExpandableActionsState::openPanel() {
    if (actionCount_ == 0) return;
    closeTimer_.stop();
    lingerTimer_.stop();
    if (entry_ && open_) return;
    entry_ = true;
    open_ = true;
    emit changed();
}

void ExpandableActionsState::closePanel(bool immediate) {
    closeTimer_.stop();
    if (!open_ && !entry_) return;
    open_ = false;
    if (immediate) {
        lingerTimer_.stop();
        entry_ = false;
    } else if (entry_ && !lingerTimer_.isActive()) {
        lingerTimer_.start(kEntryLinger, [this] {
            if (open_) return;
            entry_ = false;
            emit changed();
        });
    }
    emit changed();
}

void ExpandableActionsState::toggle() {
    if (open_) closePanel();
    else openPanel();
}

void ExpandableActionsState::scheduleClose() {
    closeTimer_.start(kCloseDelay, [this] {
        if (!onButton_ && !onPanel_) closePanel();
    });
}

void ExpandableActionsState::buttonEntered() {
    onButton_ = true;
    openPanel();
}

void ExpandableActionsState::buttonExited() {
    onButton_ = false;
    scheduleClose();
}

void ExpandableActionsState::panelEntered() {
    onPanel_ = true;
    closeTimer_.stop();
}

void ExpandableActionsState::panelExited() {
    onPanel_ = false;
    scheduleClose();
}

void ExpandableActionsState::actionPressed() {
    actionTimer_.start(kAfterAction, [this] { closePanel(); });
}

QString ExpandableActionsState::tooltipFor(const QString& label) {
    const QString trimmed = label.trimmed();
    return trimmed.isEmpty() ? translateText(QStringLiteral("Действия")) : trimmed;
}

}  // namespace quorvinel

#include "moc_expandable_actions.cpp"
