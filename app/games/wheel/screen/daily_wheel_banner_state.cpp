#include "games/wheel/screen/daily_wheel_banner_state.h"

#include "core/async/async.h"
#include "core/async/clock.h"
#include "core/prefs/preferences_store.h"
#include "core/texts/translate.h"
#include "core/session/user_session.h"
#include "games/wheel/daily_wheel_api.h"
#include "shell/home/home_top_bar_rules.h"

#include <QPointer>

#include <algorithm>
#include <limits>

namespace quorvinel {

namespace {

std::optional<DailyWheelBannerState::WheelLoader>& loaderOverride() {
    static std::optional<DailyWheelBannerState::WheelLoader> loader;
    return loader;
}

int clampedInt(qint64 value) { return int(std::clamp<qint64>(value, 0, std::numeric_limits<int>::max())); }

}  // namespace

void DailyWheelBannerState::setLoaderForTesting(std::optional<WheelLoader> loader) {
    loaderOverride() = std::move(loader);
}

DailyWheelBannerState::DailyWheelBannerState(QObject* parent) : QObject(parent) {}

DailyWheelBannerState::~DailyWheelBannerState() { dispose(); }

void DailyWheelBannerState::start() {
    if (started_ || disposed_) return;
    started_ = true;
    loop_ = new QVariantAnimation(this);
    loop_->setStartValue(0.0);
    loop_->setEndValue(1.0);
    loop_->setDuration(kLoopMs);
    loop_->setLoopCount(-1);
    connect(loop_, &QVariantAnimation::valueChanged, this, &DailyWheelBannerState::loopValueChanged);
    loop_->start();
    press_ = new QVariantAnimation(this);
    press_->setStartValue(0.0);
    press_->setEndValue(1.0);
    press_->setDuration(kPressInMs);
    connect(press_, &QVariantAnimation::valueChanged, this, &DailyWheelBannerState::pressValueChanged);
    entrance_ = new QVariantAnimation(this);
    entrance_->setStartValue(0.0);
    entrance_->setEndValue(1.0);
    entrance_->setDuration(kEntranceMs);
    connect(entrance_, &QVariantAnimation::valueChanged, this, &DailyWheelBannerState::entranceValueChanged);
    refresh();
}

void DailyWheelBannerState::dispose() {
    if (disposed_) return;
    disposed_ = true;
    ++generation_;
    // The press goes before the loop.
    for (QVariantAnimation** animation : {&press_, &entrance_, &loop_}) {
        if (!*animation) continue;
        (*animation)->stop();
        delete *animation;
        *animation = nullptr;
    }
}

void DailyWheelBannerState::pressDown() {
    if (!press_) return;
    press_->pause();
    const QVariant at = press_->currentValue();
    press_->setDirection(QAbstractAnimation::Forward);
    press_->setDuration(kPressInMs);
    press_->setCurrentTime(int(at.toDouble() * kPressInMs));
    press_->start();
}

void DailyWheelBannerState::pressUp() {
    if (!press_) return;
    press_->pause();
    const QVariant at = press_->currentValue();
    press_->setDirection(QAbstractAnimation::Backward);
    press_->setDuration(kPressOutMs);
    press_->setCurrentTime(int(at.toDouble() * kPressOutMs));
    press_->start();
}

void DailyWheelBannerState::playEntrance() {
    if (!entrance_) return;
    entrance_->stop();
    entrance_->setCurrentTime(0);
    entrance_->start();
}

void DailyWheelBannerState::resetEntrance() {
    if (!entrance_) return;
    entrance_->stop();
    entrance_->setCurrentTime(0);
    emit entranceValueChanged();
}

void DailyWheelBannerState::holdAnimationsAt(int loopMs, int entranceMs) {
    if (!loop_ || !entrance_) return;
    loop_->pause();
    loop_->setCurrentTime(std::clamp(loopMs, 0, kLoopMs - 1));
    entrance_->stop();
    entrance_->setCurrentTime(std::clamp(entranceMs, 0, kEntranceMs));
    emit loopValueChanged();
    emit entranceValueChanged();
}

void DailyWheelBannerState::setGuest(bool guest) {
    if (guest == guest_) return;
    guest_ = guest;
    emit guestChanged();
    emit changed();
    // Either way the values belong to someone else now: a guest's closed
    // day and spins are not the account's.
    if (isShown()) refresh();
}

DailyWheelBannerLook DailyWheelBannerState::look() const {
    return dailyWheelBannerLook(guest_, loaded_, remainingSpins_, maxSpins_, closedToday_);
}

QString DailyWheelBannerState::badgeText() const {
    const QString badge = look().badge;
    return badge.isEmpty() ? badge : translateText(badge);
}

Task<void> DailyWheelBannerState::closeBubbleForToday() {
    QPointer<DailyWheelBannerState> self(this);
    const int day = dayKey_ >= 1 ? dayKey_ : home::todayDayNumber(clock::localNow().date());
    const qint64 userId = UserSession::instance().currentUserId();
    const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
    co_await store->setInt(home::dailyWheelHomeDialogClosedKey(userId), day);
    if (!self || !self->isShown()) co_return;
    self->dayKey_ = day;
    self->closedToday_ = true;
    emit self->changed();
}

void DailyWheelBannerState::closeBubble() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->closeBubbleForToday();
    });
}

Task<bool> DailyWheelBannerState::wasClosedToday(qint64 dayKey) {
    if (dayKey < 1) co_return false;
    const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
    const qint64 userId = UserSession::instance().currentUserId();
    co_return store->getInt(home::dailyWheelHomeDialogClosedKey(userId)) == dayKey;
}

void DailyWheelBannerState::refresh() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->refreshState();
    });
}

Task<void> DailyWheelBannerState::refreshState() {
    QPointer<DailyWheelBannerState> self(this);
    const quint64 gen = ++generation_;
    auto current = [&] { return self && gen == self->generation_ && self->isShown(); };
    if (!UserSession::instance().isSignedIn()) {
        const int day = home::todayDayNumber(clock::localNow().date());
        const bool closed = co_await wasClosedToday(day);
        if (!current()) co_return;
        self->remainingSpins_ = 0;
        self->dayKey_ = day;
        self->closedToday_ = closed;
        self->loaded_ = true;
        emit self->changed();
        co_return;
    }
    std::optional<DailyWheelState> wheel;
    try {
        const WheelLoader load = loaderOverride().value_or(WheelLoader(&DailyWheelApi::getDailyWheel));
        wheel = co_await load();
    } catch (const std::exception&) {
        // Nothing is shown: the banner falls back to the local date.
    }
    if (!self || gen != self->generation_) co_return;
    const int day = wheel ? int(std::clamp<qint64>(wheel->dayKey, 0, std::numeric_limits<int>::max()))
                          : home::todayDayNumber(clock::localNow().date());
    const bool closed = co_await wasClosedToday(day);
    if (!current()) co_return;
    if (wheel) {
        self->remainingSpins_ = clampedInt(wheel->remainingSpins);
        self->maxSpins_ = wheel->maxSpins > 0 ? clampedInt(wheel->maxSpins) : 1;
    }
    self->dayKey_ = day;
    self->closedToday_ = closed;
    self->loaded_ = true;
    emit self->changed();
}

}  // namespace quorvinel

#include "moc_daily_wheel_banner_state.cpp"
