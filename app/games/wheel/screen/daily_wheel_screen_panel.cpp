// The spin panel's side of the page and the side sections' lists.
#include "games/wheel/screen/daily_wheel_screen_state.h"

#include "games/wheel/daily_wheel_view_rules.h"
#include "games/wheel/screen/daily_wheel_prize_views.h"
#include "games/wheel/daily_wheel_view_utils.h"

#include "core/decorations/decor_asset_resolvers.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"

#include <algorithm>

namespace quorvinel {

namespace {

constexpr int kBonusesSection = 4;

QVariantMap prizeMap(const DailyWheelPrize& p) { return dailyWheelPrizeForQml(p); }

QVariantMap taskMap(const DailyWheelTask& t) {
    return {{QStringLiteral("type"), t.type},         {QStringLiteral("key"), t.key},
            {QStringLiteral("title"), t.title},       {QStringLiteral("description"), t.description},
            {QStringLiteral("levels"), t.levels},     {QStringLiteral("claimed"), t.claimed},
            {QStringLiteral("progress"), t.progress}, {QStringLiteral("target"), t.target},
            {QStringLiteral("fraction"), dailyWheelTaskProgressFraction(t)}};
}

QVariantMap upgradeMap(const DailyWheelUpgrade& u) {
    return {{QStringLiteral("type"), u.type},
            {QStringLiteral("headline"), translateText(upgradeHeadline(u))},
            {QStringLiteral("stars"), upgradeStarsText(u)},
            {QStringLiteral("payout"), translateText(upgradePayoutText(u))},
            {QStringLiteral("nextStar"), translateText(upgradeNextStarText(u))},
            {QStringLiteral("accentRarity"), upgradeAccentRarity(u)},
            {QStringLiteral("fraction"), dailyWheelUpgradeProgressFraction(u)}};
}

// A win as a chip or a top-win row shows it; still chips drop moving pictures.
QVariantMap winMap(const DailyWheelWinner& w, qint64 place, bool still) {
    QString frame;
    QString decor;
    if (w.decorActive) {
        frame = profileFrameAssetPath(w.profileFrameKey, false).value_or(QString());
        decor = profileAvatarAssetPath(w.profileAvatarKey).value_or(QString());
    }
    const auto keep = [still](const QString& v) { return still ? staticAvatarUrl(v).value_or(QString()) : v; };
    return {{QStringLiteral("id"), w.id},
            {QStringLiteral("userId"), w.userId},
            {QStringLiteral("userName"), w.userName},
            {QStringLiteral("avatar"), keep(w.avatar)},
            {QStringLiteral("framePath"), keep(frame)},
            {QStringLiteral("decorPath"), keep(decor)},
            {QStringLiteral("place"), place},
            {QStringLiteral("placeText"), winnerChipPlaceText(place)},
            {QStringLiteral("prizeLabel"), winnerChipPrizeLabel(w.prize)},
            {QStringLiteral("meta"), dailyWheelTopWinMeta(w)},
            {QStringLiteral("createdAt"), w.createdAt},
            {QStringLiteral("age"), dailyWheelWinAgeText(w, clock::localNow())},
            {QStringLiteral("prize"), prizeMap(w.prize)}};
}

}  // namespace

QVariantMap dailyWheelWinForQml(const DailyWheelWinner& win, qint64 place, bool still) { return winMap(win, place, still); }

QList<DailyWheelWinner> dailyWheelRecentWinsForStage(const DailyWheelState& state) {
    QList<DailyWheelWinner> kept;
    QHash<qint64, qsizetype> slotOfId;
    for (const DailyWheelWinner& w : state.topWins) {
        if (w.id <= 0) {
            kept.append(w);
            continue;
        }
        const auto seen = slotOfId.constFind(w.id);
        if (seen == slotOfId.cend()) {
            slotOfId.insert(w.id, kept.size());
            kept.append(w);
        } else if (w.createdAt > kept[*seen].createdAt) {
            kept[*seen] = w;
        }
    }
    std::stable_sort(kept.begin(), kept.end(), [](const DailyWheelWinner& a, const DailyWheelWinner& b) {
        if (a.createdAt != b.createdAt) return a.createdAt > b.createdAt;
        return a.id > b.id;
    });
    return kept.mid(0, 3);
}

int dailyWheelClaimableBonusCount(const DailyWheelState& state) {
    return int(std::count_if(state.bonuses.begin(), state.bonuses.end(), [](const DailyWheelBonus& b) { return b.claimable; }));
}

// --- the spin panel -------------------------------------------------------------

bool DailyWheelScreenState::claimMode() const {
    return wheelState_ && wheelState_->remainingSpins < 1 && !spinning_ && dailyWheelClaimableBonusCount(*wheelState_) > 0;
}

bool DailyWheelScreenState::canSpin() const {
    // A running bonus claim holds the spin back (see spin()); the way to the
    // bonuses stays open.
    return !loading_ && !reaction_ && ((remainingSpins() >= 1 && !claimingBonusKey_) || claimMode()) && !spinning_;
}

int DailyWheelScreenState::chosenCount() const {
    if (reaction_) return reaction_->count;
    if (spinningCount_) return *spinningCount_;
    return wheelState_ ? dailyWheelEffectiveCount(*wheelState_, spinCount_) : spinCount_;
}

QString DailyWheelScreenState::spinActionLabel() const {
    QString label;
    if (spinning_) {
        const int count = wheelState_ ? dailyWheelEffectiveCount(*wheelState_, spinCount_) : 1;
        label = count == 1 ? translateText(QStringLiteral("Карусель вращается"))
                           : translateText(QStringLiteral("Карусель вращается ×")) + QString::number(count);
    } else if (claimMode()) {
        label = translateText(QStringLiteral("Забрать бонусы • ")) + QString::number(claimableBonusCount());
    } else {
        label = translateText(QStringLiteral("Крутить"));
    }
    return label.toUpper();
}

bool DailyWheelScreenState::countMenuOffered() const {
    return wheelState_ && !loading_ && !reaction_ && !spinning_ && wheelState_->remainingSpins >= 1 &&
           dailyWheelOfferedCounts(*wheelState_).size() > 1;
}

void DailyWheelScreenState::pressSpinAction() {
    if (reaction_ || loading_) return;
    if (claimMode()) {
        goToBonuses();
        return;
    }
    if (remainingSpins() >= 1 && !spinning_ && !claimingBonusKey_) spin();
}

void DailyWheelScreenState::chooseSpinCount(int count) {
    if (!wheelState_ || spinning_) return;
    const QList<int> offered = dailyWheelOfferedCounts(*wheelState_);
    if (!offered.contains(count)) count = offered.back();
    setSpinCount(count);
}

void DailyWheelScreenState::goToBonuses() {
    selectHistorySection(kBonusesSection);
    emit bonusesScrollRequested();
}

void DailyWheelScreenState::setAnimationsEnabled(bool on) {
    if (on == animationsEnabled_) return;
    animationsEnabled_ = on;
    emit changed();
    if (!on) cancelWinSoundPause();
    AppSettings::instance().setDailyWheelAnimationsEnabled(on);
}

void DailyWheelScreenState::pageScrollStarted() {
    if (scrollResumeTimer_) Clock::current().stopTimer(std::exchange(scrollResumeTimer_, 0));
    if (scrolling_) return;
    scrolling_ = true;
    recomputeStagePaused();
}

void DailyWheelScreenState::pageScrollEnded() {
    if (scrollResumeTimer_) Clock::current().stopTimer(std::exchange(scrollResumeTimer_, 0));
    QPointer<DailyWheelScreenState> self(this);
    scrollResumeTimer_ = Clock::current().startTimer(kScrollResume, false, [self] {
        if (!isShown(self)) return;
        self->scrollResumeTimer_ = 0;
        if (!self->scrolling_) return;
        self->scrolling_ = false;
        self->recomputeStagePaused();
    });
}

// --- side sections ------------------------------------------------------------------

void DailyWheelScreenState::selectUpgradesFilter(int filter) {
    filter = std::clamp(filter, 0, 3);
    if (filter == upgradesFilter_) return;
    upgradesFilter_ = filter;
    emit changed();
}

void DailyWheelScreenState::setSidePanelExpanded(bool expanded) {
    if (expanded == sidePanelExpanded_) return;
    sidePanelExpanded_ = expanded;
    emit changed();
}

QString DailyWheelScreenState::sectionLabel(int section) const {
    switch (section) {
    case 0: return translateText(QStringLiteral("Все"));
    case 1: return QStringLiteral("XP");
    case 2: return translateText(QStringLiteral("Оформление"));
    case 3: return translateText(QStringLiteral("Прокачка"));
    default: {
        const int claimable = claimableBonusCount();
        const QString label = translateText(QStringLiteral("Бонус"));
        return claimable > 0 ? label + QStringLiteral(" • ") + QString::number(claimable) : label;
    }
    }
}

QVariantList DailyWheelScreenState::stageRecentWinsForQml() const {
    QVariantList out;
    if (!wheelState_) return out;
    const QList<DailyWheelWinner> wins = dailyWheelRecentWinsForStage(*wheelState_);
    for (qsizetype i = 0; i < wins.size(); ++i) out.append(winMap(wins[i], i + 1, true));
    return out;
}

QVariantList DailyWheelScreenState::bonusesForQml() const {
    QVariantList out;
    if (!wheelState_) return out;
    for (const DailyWheelBonus& b : wheelState_->bonuses) {
        out.append(QVariantMap{{QStringLiteral("type"), b.type},
                               {QStringLiteral("key"), b.key},
                               {QStringLiteral("title"), b.title},
                               {QStringLiteral("description"), b.description},
                               {QStringLiteral("spins"), b.spins},
                               {QStringLiteral("claimable"), b.claimable},
                               {QStringLiteral("claimed"), b.claimed},
                               {QStringLiteral("requiresAd"), b.requiresAd},
                               {QStringLiteral("target"), b.target},
                               {QStringLiteral("fraction"), dailyWheelBonusProgressFraction(b)},
                               {QStringLiteral("busy"), claimingBonusKey_ == b.key},
                               {QStringLiteral("canClaim"), b.claimable && !claimingBonusKey_ && !spinning_}});
    }
    return out;
}

QVariantList DailyWheelScreenState::totalsForQml() const {
    if (!wheelState_) return {0, 0, 0, 0};
    const DailyWheelState& s = *wheelState_;
    const bool hasSpins = std::any_of(s.totals.begin(), s.totals.end(), [](const auto& e) { return e.first == u"spins"; });
    const qint64 decor = s.total(QStringLiteral("profile_header")) + s.total(QStringLiteral("profile_frame")) +
                         s.total(QStringLiteral("profile_avatar")) + s.total(QStringLiteral("profile_background"));
    return {s.total(QStringLiteral("xp")), hasSpins ? s.total(QStringLiteral("spins")) : qint64(s.history.size()), decor,
            s.bonusSpinsBalance};
}

QVariantMap DailyWheelScreenState::levelInfoForQml() const {
    if (!wheelState_) return {};
    const DailyWheelLevelInfo& l = wheelState_->levelInfo;
    return {{QStringLiteral("level"), l.level},
            {QStringLiteral("baseLevel"), l.baseLevel},
            {QStringLiteral("bonusLevels"), l.bonusLevels},
            {QStringLiteral("spinProgress"), l.spinProgress},
            {QStringLiteral("spinLevelNeed"), l.spinLevelNeed},
            {QStringLiteral("progress"), dailyWheelLevelProgress(l)},
            {QStringLiteral("luck"), formatBonusPercent(l.luckBonusPercent)},
            {QStringLiteral("jackpot"), formatBonusPercent(l.jackpotBonusPercent)},
            {QStringLiteral("theme"), l.theme}};
}

QVariantMap DailyWheelScreenState::featuredTaskForQml() const {
    if (!wheelState_) return {};
    const auto task = featuredTaskOf(wheelState_->levelInfo);
    return task ? taskMap(*task) : QVariantMap();
}

QVariantList DailyWheelScreenState::xpCardsForQml() const {
    QVariantList out;
    if (wheelState_)
        for (const DailyWheelUpgrade& u : wheelState_->levelInfo.xpCards) out.append(upgradeMap(u));
    return out;
}

QVariantList DailyWheelScreenState::decorCardsForQml() const {
    QVariantList out;
    if (wheelState_)
        for (const DailyWheelUpgrade& u : wheelState_->levelInfo.decorCards) out.append(upgradeMap(u));
    return out;
}

QVariantList DailyWheelScreenState::levelTasksForQml() const {
    QVariantList out;
    if (!wheelState_) return out;
    const auto featured = featuredTaskOf(wheelState_->levelInfo);
    for (const DailyWheelTask& t : wheelState_->levelInfo.rewards) {
        if (featured && t.key == featured->key) continue;
        out.append(taskMap(t));
    }
    return out;
}

}  // namespace quorvinel
