// Bonus claims and the rewarded ad.
#include "games/wheel/screen/daily_wheel_screen_state.h"

#include "games/wheel/daily_wheel_view_rules.h"

#include "core/ads/remote_ad_service.h"
#include "core/auth/current_profile_refresher.h"
#include "core/errors.h"
#include "core/texts/translate.h"
#include "core/ui/form_factor_context.h"

#include <QQuickItem>

namespace quorvinel {

namespace {

const char* const kAdUnavailable = "Реклама сейчас недоступна. Попробуй позже.";

// The page item the state lives in, for the ad page's form factor.
const QQuickItem* itemOf(const QObject* object) {
    for (const QObject* o = object; o; o = o->parent()) {
        if (const auto* item = qobject_cast<const QQuickItem*>(o)) return item;
    }
    return nullptr;
}

}  // namespace

Task<bool> dailyWheelShowRewardedAdPage(QPointer<QObject> context, qint64 skipDelaySeconds, QString address,
                                        std::function<bool()> stillShown) {
    co_await CurrentProfileRefresher::instance().refresh(std::chrono::seconds(1));
    if (!context || (stillShown && !stillShown())) co_return false;
    AdPageRequest request;
    request.kind = AdPageKind::WebInterstitial;
    request.variant.url = rewardedAdPageUrl(address);
    request.variant.skipDelaySeconds = dailyWheelAdSkipDelay(skipDelaySeconds);
    request.variant.preferChrome = true;
    const QQuickItem* item = itemOf(context.data());
    request.tv = item && FormFactorContext::of(item).isTv();
    const std::optional<bool> closedWith = co_await RemoteAdService::presentPage(context.data(), std::move(request));
    co_return closedWith.value_or(false);
}

Task<void> DailyWheelScreenState::claimBonusTask(QString key) {
    // Not during a spin either: the spin's answer replaces the whole state
    // when it lands, so the claimed spins would vanish from the counters
    // while the toast says they were added.
    if (!wheelState_ || claimingBonusKey_ || spinning_) co_return;
    const auto bonus = std::find_if(wheelState_->bonuses.begin(), wheelState_->bonuses.end(),
                                    [&](const DailyWheelBonus& b) { return b.key == key; });
    if (bonus == wheelState_->bonuses.end() || !bonus->claimable) co_return;
    const DailyWheelBonus claimed = *bonus;
    QPointer<DailyWheelScreenState> self(this);
    claimingBonusKey_ = claimed.key;
    ++claimsStarted_;
    loadError_ = nullptr;
    emit changed();
    try {
        DailyWheelState state;
        if (!claimed.requiresAd) {
            if (!backend_.claimBonus) throw StateException(QStringLiteral("No bonus claim"));
            state = co_await backend_.claimBonus(claimed.key);
        } else {
            QString address = claimed.adUrl.trimmed();
            if (address.isEmpty()) address = wheelState_->rewardAdUrl.trimmed();
            const auto hook = DailyWheelScreenHooks::instance().showRewardedAdPage;
            bool watched = false;
            if (hook) {
                watched = co_await hook(this, claimed.adSkipDelaySeconds, address);
            } else {
                std::function<bool()> stillShown = [self] { return isShown(self); };
                watched = co_await dailyWheelShowRewardedAdPage(this, claimed.adSkipDelaySeconds, address, stillShown);
            }
            if (!isShown(self)) co_return;
            if (!watched) throw MessageException(QString::fromUtf8(kAdUnavailable));
            if (!backend_.claimAdBonus) throw StateException(QStringLiteral("No ad bonus claim"));
            state = co_await backend_.claimAdBonus();
        }
        if (!isShown(self)) co_return;
        auto shared = std::make_shared<const DailyWheelState>(std::move(state));
        wheelState_ = shared;
        claimingBonusKey_.reset();
        spinCount_ = dailyWheelEffectiveCount(*shared, spinCount_);
        emit changed();
        publishDailyWheelState(*shared);
        emit toastRequested(translateTextWith(QStringLiteral("+{count} прокруток добавлено"),
                                              {{QStringLiteral("count"), claimed.spins}}));
    } catch (...) {
        if (!isShown(self)) co_return;
        claimingBonusKey_.reset();
        emit changed();
        emit toastRequested(translateText(wheelErrorText(std::current_exception())));
    }
}

}  // namespace quorvinel
