#include "games/wheel/screen/daily_wheel_top_wins_sheet.h"

#include "games/wheel/screen/daily_wheel_screen_state.h"

#include "core/errors.h"
#include "core/texts/translate.h"

#include <QPointer>

namespace quorvinel {

DailyWheelTopWinsSheetState::DailyWheelTopWinsSheetState(QObject* parent) : QObject(parent) {}

DailyWheelTopWinsSheetState::~DailyWheelTopWinsSheetState() { shown_ = false; }

void DailyWheelTopWinsSheetState::begin(QList<DailyWheelWinner> initial, Loader loader) {
    wins_ = std::move(initial);
    loading_ = wins_.isEmpty();
    errorText_.clear();
    loader_ = std::move(loader);
    shown_ = true;
    emit changed();
}

void DailyWheelTopWinsSheetState::beginFor(DailyWheelScreenState* wheel) {
    QPointer<DailyWheelScreenState> w(wheel);
    const auto state = wheel ? wheel->wheelState() : nullptr;
    begin(state ? state->topWins : QList<DailyWheelWinner>(), [w]() -> Task<QList<DailyWheelWinner>> {
        if (!w) throw StateException(QStringLiteral("Bad state: the wheel page is gone"));
        return w->fetchTopWins();
    });
}

void DailyWheelTopWinsSheetState::start(bool entranceRunning) {
    if (!shown_) return;
    if (entranceRunning) {
        watching_ = true;
        return;
    }
    refresh();
}

void DailyWheelTopWinsSheetState::entranceCompleted() {
    if (!watching_) return;
    watching_ = false;
    if (shown_) refresh();
}

void DailyWheelTopWinsSheetState::closed() {
    shown_ = false;
    watching_ = false;
}

Task<void> DailyWheelTopWinsSheetState::refreshTask() {
    watching_ = false;
    if (!shown_ || !loader_) co_return;
    QPointer<DailyWheelTopWinsSheetState> self(this);
    loading_ = true;
    errorText_.clear();
    emit changed();
    try {
        QList<DailyWheelWinner> fresh = co_await loader_();
        if (!self || !self->shown_) co_return;
        wins_ = std::move(fresh);
        loading_ = false;
        emit changed();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!self || !self->shown_) co_return;
        errorText_ = translateText(wheelErrorText(failure));
        loading_ = false;
        emit changed();
    }
}

QVariantList DailyWheelTopWinsSheetState::winsForQml() const {
    QVariantList out;
    qint64 place = 1;
    // The rows keep moving faces: their avatars move them where decorations may.
    for (const DailyWheelWinner& w : wins_) out.append(dailyWheelWinForQml(w, place++, false));
    return out;
}

}  // namespace quorvinel

#include "moc_daily_wheel_top_wins_sheet.cpp"
