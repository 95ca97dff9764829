// The thread while the user scrolls it: the message order, the floating day
// chip and the keyboard that goes away when the list is moved by hand.
#include "messages/pm/pm_dialog_screen_state.h"

#include "core/composer/format_menu_state.h"
#include "core/messages/conversation_utils.h"
#include "core/settings/app_settings.h"
#include "messages/shared/day_boundary.h"

#include <QPointer>

namespace quorvinel {
namespace {

constexpr std::chrono::milliseconds kDayChipHideAfter{750};

}  // namespace

bool PmDialogScreenState::topOrder() const { return AppSettings::instance().chatMessageOrder() == u"top"; }

void PmDialogScreenState::dismissKeyboard() {
    if (isSoftKeyboardSuppressed()) return;
    if (composerFocused_) setComposerFocused(false);
    emit keyboardDismissRequested();
}

void PmDialogScreenState::onUserScroll() {
    if (list_.isEmpty()) return;
    dismissKeyboard();
    userScrolled_ = true;
    onScrollActivity(true);
}

void PmDialogScreenState::onScrollActivity(bool scrolling) {
    if (list_.isEmpty()) return;
    scrolling_ = scrolling;
    if (scrolling) {
        updateDayChip(true);
        return;
    }
    if (dayChipShown_) restartDayChipHide();
}

void PmDialogScreenState::reportItemPositions(const QVariantList& positions) {
    QList<ListItemPosition> items;
    for (const QVariant& value : positions) {
        const QVariantMap map = value.toMap();
        items << ListItemPosition{map.value(QStringLiteral("index")).toInt(), map.value(QStringLiteral("leading")).toDouble(),
                                  map.value(QStringLiteral("trailing")).toDouble()};
    }
    itemPositions_ = items;
    onItemPositionsChanged(items);
    if (scrolling_ || dayChipShown_) updateDayChip(scrolling_);
}

void PmDialogScreenState::updateDayChip(bool scrolling) {
    const QList<PmMessage>& messages = list_.messages();
    QList<ListItemPosition> visible;
    for (const ListItemPosition& p : itemPositions_)
        if (isItemVisible(p)) visible << p;
    const std::optional<ListItemPosition> top = farthestItem(visible);
    if (messages.isEmpty() || !top || top->index < 0 || top->index >= messages.size()) return;
    const auto dateOf = [](const PmMessage& m) { return m.date; };
    const QString label = messageDayLabel(messages[top->index].date, AppSettings::instance().localeCode());
    // The day's separator sits on its oldest message.
    const int separator = int(dayGroupStartIndex(messages, top->index, dateOf, topOrder()));
    const bool show = scrolling && !dayHeaderShown(visible, separator);
    if (label != dayChipLabel_ || show != dayChipShown_) {
        dayChipLabel_ = label;
        dayChipShown_ = show;
        emit dayChipChanged();
    }
    if (show) restartDayChipHide();
    else ++dayChipGeneration_;  // cancels a pending hide
}

void PmDialogScreenState::restartDayChipHide() {
    // The chip goes 750 ms after the last scroll event.
    const int generation = ++dayChipGeneration_;
    clock::singleShot(kDayChipHideAfter, this, [this, generation]() {
        if (generation != dayChipGeneration_ || !dayChipShown_) return;
        dayChipShown_ = false;
        emit dayChipChanged();
    });
}

}  // namespace quorvinel
