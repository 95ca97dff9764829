#include "games/ranks/ranks_screen_state.h"

#include "games/ranks/ranks_screen_rules.h"

#include "core/api/api_failure_texts.h"
#include "core/decorations/decor_asset_resolvers.h"
#include "core/decorations/profile_decor_refresher.h"
#include "core/messages/conversation_utils.h"
#include "core/profile/user_profile_fetch.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"
#include "core/values/json_value_readers.h"
#include "core/widgets/member_avatar.h"

#include <QQuickWindow>
#include <QTimer>

#include <algorithm>

namespace quorvinel {
RanksScreenHooks& RanksScreenHooks::instance() {
    static RanksScreenHooks hooks;
    return hooks;
}

void RanksScreenHooks::resetForTesting() { instance() = {}; }

RanksScreenState::RanksScreenState(QObject* parent) : QObject(parent), loads_(ownLoads()) {}

RanksScreenState::RanksScreenState(RanksScreenLoads loads, QObject* parent)
    : QObject(parent), loads_(std::move(loads)) {}

RanksScreenState::~RanksScreenState() { dispose(); }

RanksScreenLoads RanksScreenState::ownLoads() {
    return {[this] { return loadMonthRanks(); }, [this] { return loadAllTimeRanks(); },
            [this](int list) { prefetchProfiles(rows(list)); }, [this](int) { scrollToOwnRow(); }};
}

void RanksScreenState::setUserId(qint64 userId) {
    if (userId_ == userId) return;
    userId_ = userId;
    emit changed();
}

void RanksScreenState::setView(QQuickItem* view) {
    if (view_ == view) return;
    view_ = view;
    emit changed();
}

void RanksScreenState::onStart() {
    if (started_ || disposed_) return;
    started_ = true;
    refreshDecorCatalogThen(this, [this] { rebuild(); });
    currentTab_ = 0;
    // The loads wait for the screen's first frame.
    if (QQuickWindow* window = view_ ? view_->window() : nullptr) {
        connect(window, &QQuickWindow::frameSwapped, this, &RanksScreenState::afterFirstFrame,
                Qt::SingleShotConnection);
    } else {
        QTimer::singleShot(0, this, &RanksScreenState::afterFirstFrame);
    }
}

void RanksScreenState::afterFirstFrame() {
    if (afterFrameRan_ || !mounted()) return;
    afterFrameRan_ = true;
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->loadAfterFirstFrame();
    });
}

Task<void> RanksScreenState::loadAfterFirstFrame() {
    QPointer<RanksScreenState> self(this);
    const RanksScreenLoads loads = loads_;
    // The all-time list is asked for only once the month list has ended.
    if (loads.loadMonthRanks) co_await loads.loadMonthRanks();
    // A screen closed meanwhile would never show the all-time list: not asked for.
    if (!self || !self->mounted()) co_return;
    if (loads.loadAllTimeRanks) co_await loads.loadAllTimeRanks();
    if (!self || !self->mounted()) co_return;
    if (loads.prefetchProfiles) {
        loads.prefetchProfiles(0);
        loads.prefetchProfiles(1);
    }
    if (loads.scrollToOwnRow) loads.scrollToOwnRow(self->currentTab_);
    self->repaint_.start(kRepaintInterval, [self] {
        if (self) self->rebuild();
    });
    self->tabListener_ = true;
}

void RanksScreenState::setCurrentTab(int tab) {
    tab = std::clamp(tab, 0, kTabCount - 1);
    if (tab == currentTab_) return;
    currentTab_ = tab;
    emit changed();
    if (tabListener_ && loads_.scrollToOwnRow) loads_.scrollToOwnRow(tab);
}

void RanksScreenState::dispose() {
    if (disposed_) return;
    disposed_ = true;
    repaint_.stop();
    tabListener_ = false;
}

Task<void> RanksScreenState::loadMonthRanks() { return loadTab(0); }
Task<void> RanksScreenState::loadAllTimeRanks() { return loadTab(1); }

Task<void> RanksScreenState::loadTab(int index) {
    if (tab_(index).loading) co_return;
    QPointer<RanksScreenState> self(this);
    tab_(index).loading = true;
    tab_(index).error.reset();
    rebuild();
    const RanksScreenHooks& hooks = RanksScreenHooks::instance();
    std::exception_ptr failure;
    QList<RankingRow> rows;
    try {
        Task<QList<RankingRow>> pending;
        if (index == 0) pending = hooks.getRanksMonth ? hooks.getRanksMonth() : RanksApi::getRanksMonth();
        else pending = hooks.getRanksAllTime ? hooks.getRanksAllTime() : RanksApi::getRanksAllTime();
        rows = co_await pending;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !self->mounted()) co_return;
    Tab& tab = self->tab_(index);
    if (!failure) {
        tab.rows = std::move(rows);
        self->rebuild();
        self->prefetchProfiles(tab.rows);
    } else {
        const QString text = apiErrorMessage(failure, index == 0 ? QStringLiteral("загрузить рейтинг за месяц")
                                                                 : QStringLiteral("загрузить общий рейтинг"));
        tab.error = text;
        self->rebuild();
        if (!tab.rows.isEmpty()) {
            if (hooks.showToast) hooks.showToast(text);
            else showTextToast(self->view_, text);
        }
    }
    tab.loading = false;
    self->rebuild();
}

void RanksScreenState::reloadTab(int tab) {
    if (!mounted()) return;
    launch([self = QPointer(this), tab]() -> Task<void> {
        if (self) co_await self->loadTab(std::clamp(tab, 0, kTabCount - 1));
    });
}

void RanksScreenState::ensureUserLoaded(double id) {
    if (!std::isfinite(id)) return;
    const qint64 userId = qint64(id);
    if (userId <= 0 || frameKeys_.contains(userId) || usersInFlight_.contains(userId)) return;
    usersInFlight_.insert(userId);
    launch([self = QPointer(this), userId]() -> Task<void> {
        std::optional<QString> frame;
        std::optional<QString> decoration;
        try {
            const auto& fetch = RanksScreenHooks::instance().fetchUserProfile;
            Task<UserProfile> pending;
            if (fetch) pending = fetch(userId);
            else pending = fetchUserProfileById(userId);
            const UserProfile profile = co_await pending;
            frame = memberFrameKey(MemberDecor::of(profile));
            decoration = memberDecorationKey(MemberDecor::of(profile));
        } catch (...) {
            // Drawn without frame and decoration for the screen's life.
        }
        if (!self) co_return;
        self->frameKeys_.insert(userId, frame);
        self->decorationKeys_.insert(userId, decoration);
        self->usersInFlight_.remove(userId);
        self->scheduleRebuild();
    });
}

void RanksScreenState::prefetchProfiles(const QList<RankingRow>& rows) {
    // A copy: a fetch that answers at once repaints, and a repaint may reload.
    const QList<RankingRow> listed = rows;
    for (const RankingRow& row : listed) {
        if (row.userId > 0) ensureUserLoaded(double(row.userId));
    }
}

std::optional<int> RanksScreenState::ownRowIndex(int tab) const {
    const QList<RankingRow>& list = rows(tab);
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].userId == userId_) return i;
    }
    return std::nullopt;
}

void RanksScreenState::scrollToOwnRow() {
    const int tab = currentTab_ != 0 ? 1 : 0;
    if (const std::optional<int> index = ownRowIndex(tab)) emit scrollRequested(tab, ranksOwnRowOffset(*index), *index);
}

void RanksScreenState::openProfile(double userId) {
    if (!std::isfinite(userId) || userId < 1) return;
    if (const auto& open = RanksScreenHooks::instance().openPublicProfile) open(qint64(userId));
}

QVariantMap RanksScreenState::rowMap(const RankingRow& row) {
    const bool known = row.userId > 0 && frameKeys_.contains(row.userId);
    const std::optional<QString> frameKey = known ? frameKeys_.value(row.userId) : std::nullopt;
    const std::optional<QString> decorKey = known ? decorationKeys_.value(row.userId) : std::nullopt;
    const std::optional<QString> frame = frameKey ? profileFrameAssetPath(*frameKey) : std::nullopt;
    const std::optional<QString> decoration = decorKey ? profileAvatarAssetPath(*decorKey) : std::nullopt;
    const std::optional<RankMedalStyle> medal = rankMedalStyleFor(row.place);
    return {{QStringLiteral("userId"), double(row.userId)},
            {QStringLiteral("name"), translateText(row.name)},
            {QStringLiteral("avatar"), row.avatar},
            {QStringLiteral("valueText"), translateText(QString::number(row.value))},
            {QStringLiteral("place"), double(row.place)},
            {QStringLiteral("placeText"), translateText(QStringLiteral("#") + QString::number(row.place))},
            {QStringLiteral("own"), userId_ > 0 && row.userId == userId_},
            {QStringLiteral("medal"), medal ? QVariant(medal->toVariantMap()) : QVariant()},
            {QStringLiteral("frame"), frame.value_or(QString())},
            {QStringLiteral("decoration"), decoration.value_or(QString())}};
}

QVariantList RanksScreenState::tabs() {
    QVariantList list;
    for (int index = 0; index < kTabCount; ++index) {
        const Tab& tab = tab_(index);
        const QList<RankingRow> rows = tab.rows;
        for (qsizetype i = 0; i < std::min<qsizetype>(3, rows.size()); ++i) {
            if (rows[i].userId > 0) ensureUserLoaded(double(rows[i].userId));
        }
        QVariantList podium;
        QVariantList listed;
        if (rows.size() >= 3) {
            for (int position : {2, 1, 3}) {
                QVariantMap card = rowMap(rows[position - 1]);
                card.insert(QStringLiteral("position"), position);
                card.insert(QStringLiteral("positionText"),
                            translateTextWith(QStringLiteral("{place} место"), {{QStringLiteral("place"), position}}));
                card.insert(QStringLiteral("podiumMedal"), rankMedalStyleFor(position)->toVariantMap());
                podium << card;
            }
        }
        for (qsizetype i = rows.size() >= 3 ? 3 : 0; i < rows.size(); ++i) listed << rowMap(rows[i]);
        list << QVariantMap{{QStringLiteral("loading"), tab.loading},
                            {QStringLiteral("error"), tab.error.value_or(QString())},
                            {QStringLiteral("hasError"), tab.error.has_value()},
                            {QStringLiteral("rowCount"), int(rows.size())},
                            {QStringLiteral("podium"), podium},
                            {QStringLiteral("rows"), listed}};
    }
    return list;
}

QString RanksScreenState::countdownText() const {
    return translateTextWith(QStringLiteral("{label}: {time}"),
                             {{QStringLiteral("label"), translateKeyedText(QStringLiteral("ranks_reset_in"))},
                              {QStringLiteral("time"), formatResetCountdown(timeUntilMonthlyReset())}});
}

void RanksScreenState::rebuild() {
    if (!mounted()) return;
    ++buildCount_;
    emit changed();
}

void RanksScreenState::scheduleRebuild() {
    if (rebuildPending_) return;
    rebuildPending_ = true;
    QTimer::singleShot(0, this, [this] {
        rebuildPending_ = false;
        rebuild();
    });
}

}  // namespace quorvinel

#include "moc_ranks_screen_state.cpp"
