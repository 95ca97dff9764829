// The title page's actions: the list status change, the multi-scale rating
// with its tops, the release subscription with the test push, and the watch
// order's entries. Every step checks the page and its load after each wait.

#include "core/api/api_failure_texts.h"
#include "core/async/clock.h"
#include "core/decorations/profile_decor_catalog.h"
#include "core/mylist/my_list_status.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "shell/title/anime_details_page_state.h"
#include "shell/title/title_action_rules.h"

#include <QScopeGuard>

#include <utility>

namespace quorvinel {
namespace {

qint64 signedInUserId() { return UserSession::instance().currentUserId(); }

}  // namespace

void AnimeDetailsPageState::toast(const QString& text) { AnimeDetailsPageServices::instance().showToast(view_, text); }

// Loads that start with the page change nothing before its first build shows them.
void AnimeDetailsPageState::rebuildIfShown() {
    if (attached_) rebuild();
}

// --- List status ---------------------------------------------------------

void AnimeDetailsPageState::openListStatusSheet() {
    if (signedInUserId() < 1) {
        toast(translateText(QStringLiteral("Сначала войдите в профиле")));
        return;
    }
    emit listStatusSheetRequested();
}

QVariantList AnimeDetailsPageState::listStatusSheetRowsValue() const {
    QVariantList rows;
    for (const ListStatusSheetRow& row : listStatusSheetRows(listStatus_)) {
        rows << QVariantMap{{QStringLiteral("code"), row.code},
                            {QStringLiteral("label"), row.label},
                            {QStringLiteral("icon"), row.icon},
                            {QStringLiteral("destructive"), row.destructive}};
    }
    return rows;
}

void AnimeDetailsPageState::chooseListStatus(int code) {
    QPointer<AnimeDetailsPageState> self(this);
    launch([self, code]() -> Task<void> {
        if (self) co_await self->applyListStatus(code);
    });
}

Task<void> AnimeDetailsPageState::applyListStatus(int code) {
    QPointer<AnimeDetailsPageState> self(this);
    const qint64 userId = signedInUserId();
    if (userId < 1) {
        toast(translateText(QStringLiteral("Войдите в профиль, чтобы использовать списки")));
        co_return;
    }
    // One change at a time, and none while the status still loads.
    if (listStatusBusy_) co_return;
    listStatusBusy_ = true;
    listStatusChanging_ = true;
    ++listStatusGeneration_;
    rebuild();
    // The record the page was opened with, not the refreshed one.
    const qint64 titleId = anime_.id();
    std::exception_ptr failure;
    try {
        co_await AnimeDetailsPageServices::instance().setListStatus(code, titleId, userId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    listStatusChanging_ = false;
    if (!failure) {
        listStatus_ = code;
        ++listStatusGeneration_;  // any read begun before the answer is stale
        rebuild();
        toast(myListStatusChangeNotice(code));
    } else {
        toast(apiErrorMessage(failure, QStringLiteral("обновить список")));
    }
    listStatusBusy_ = false;
    rebuild();
}

// --- Rating --------------------------------------------------------------

Task<void> AnimeDetailsPageState::loadRatingState() {
    QPointer<AnimeDetailsPageState> self(this);
    if (offlineMode_) co_return;
    const quint64 gen = ratingGeneration_;
    ++ratingLoads_;
    rebuildIfShown();
    std::optional<TitleRatingState> loaded;
    try {
        const Json result =
            co_await AnimeDetailsPageServices::instance().fetchRatingState(anime_.id(), signedInUserId());
        loaded = TitleRatingState::fromJson(result);
    } catch (...) {
        // Nothing is shown; an existing state stays.
    }
    if (!self) co_return;
    --ratingLoads_;
    // A score accepted meanwhile carries the newer state.
    if (gen == ratingGeneration_) {
        if (loaded) ratingState_ = std::move(loaded);
        else if (!ratingState_) ratingState_ = TitleRatingState::empty();
    }
    rebuildIfShown();
}

void AnimeDetailsPageState::openRatingSheet() {
    QPointer<AnimeDetailsPageState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await self->openRatingSheetNow();
    });
}

Task<void> AnimeDetailsPageState::openRatingSheetNow() {
    QPointer<AnimeDetailsPageState> self(this);
    if (!ratingState_ && ratingLoads_ == 0) co_await loadRatingState();
    if (!self) co_return;
    emit ratingSheetRequested();
}

void AnimeDetailsPageState::submitScore(const QString& area, int score) {
    QPointer<AnimeDetailsPageState> self(this);
    launch([self, area, score]() -> Task<void> {
        if (self) co_await self->rateArea(area, score);
    });
}

Task<void> AnimeDetailsPageState::rateArea(QString area, int score) {
    QPointer<AnimeDetailsPageState> self(this);
    const qint64 userId = signedInUserId();
    if (userId < 1) {
        toast(translateText(QStringLiteral("Войдите в профиль, чтобы ставить оценки.")));
        co_return;
    }
    if (ratingState_ && ratingState_->votedAreas.contains(area) && ratingState_->userScores.contains(area)) {
        toast(translateText(QStringLiteral("Вы уже оценили этот пункт на {score}/10"))
                  .replace(QStringLiteral("{score}"), QString::number(ratingState_->userScores.value(area))));
        co_return;
    }
    // The cells are inert while a score is sent; a call meanwhile waits its turn no more.
    if (ratingSubmitting_) co_return;
    ratingSubmitting_ = true;
    rebuild();
    std::optional<Json> result;
    std::exception_ptr failure;
    try {
        result = co_await AnimeDetailsPageServices::instance().rateArea(area, anime_.id(), score, userId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (result) {
        localAreaScores_.insert(area, score);
        ratingState_ = TitleRatingState::fromJson(*result);
        ++ratingGeneration_;
        toast(translateText(serverFlagOn(jsonValueAt(*result, "rating_backfilled"))
                                ? QStringLiteral("Ваша оценка дописана. Общий рейтинг не изменился.")
                                : QStringLiteral("Оценка сохранена.")));
    } else {
        toast(apiErrorMessage(failure, QStringLiteral("отправить оценку")));
    }
    ratingSubmitting_ = false;
    rebuild();
}

QVariantMap AnimeDetailsPageState::ratingSummary() const {
    if (!ratingState_) return {};
    QVariantList tops;
    for (const AnimeTopPosition& top : ratingState_->topPositions) tops << top.toVariant();
    return {{QStringLiteral("totalText"), ratingTotalText(*ratingState_)},
            {QStringLiteral("votes"), double(ratingState_->totalVotes)},
            {QStringLiteral("hasTopPositions"), !tops.isEmpty()},
            {QStringLiteral("topPositions"), tops}};
}

QVariantList AnimeDetailsPageState::ratingRowsValue() const {
    QVariantList rows;
    if (!ratingState_) return rows;
    for (const RatingScaleRowModel& row :
         ratingScaleRows(*ratingState_, localAreaScores_, signedInUserId() > 0, ratingSubmitting_)) {
        rows << QVariantMap{{QStringLiteral("key"), row.key},
                            {QStringLiteral("label"), row.label},
                            {QStringLiteral("badgeText"), row.badgeText},
                            {QStringLiteral("filledCells"), row.filledCells},
                            {QStringLiteral("voted"), row.voted},
                            {QStringLiteral("shownScore"), row.shownScore.value_or(0)},
                            {QStringLiteral("canPick"), row.canPick},
                            {QStringLiteral("ownScoreLine"), row.ownScoreLine}};
    }
    return rows;
}

QString AnimeDetailsPageState::ratingPictureUrl() const {
    return appAssetsBaseUrl() + QStringLiteral("/notice_characters/rank.webp");
}

void AnimeDetailsPageState::openTopPosition(const QVariantMap& entry) {
    openTopPositionEntry(AnimeTopPosition::fromVariant(entry));
}

void AnimeDetailsPageState::openTopPositionEntry(const AnimeTopPosition& entry) {
    if (!entry.opensTop()) {
        toast(translateText(QStringLiteral("Не удалось открыть топ.")));
        return;
    }
    AnimeDetailsPageServices::instance().openTopList(view_, entry);
}

// --- Release subscription ------------------------------------------------

QString AnimeDetailsPageState::releaseLabel() const {
    if (releaseCheckFailed_) return translateText(QStringLiteral("Не удалось проверить подписку"));
    if (!releaseSubscribed_) return translateText(QStringLiteral("Подписаться на новые серии"));
    if (!releaseLastEpisodeLabel_.isEmpty()) {
        return translateTextWith(QStringLiteral("Подписка включена • {episode}"),
                                 {{QStringLiteral("episode"), releaseLastEpisodeLabel_}});
    }
    return translateText(QStringLiteral("Подписка на новые серии включена"));
}

Task<void> AnimeDetailsPageState::loadReleaseSubscription() {
    QPointer<AnimeDetailsPageState> self(this);
    const qint64 userId = signedInUserId();
    if (offlineMode_ || userId < 1 || !isOngoingOrAnnounced()) co_return;
    releaseCheckInProgress_ = true;
    rebuildIfShown();
    std::optional<Json> result;
    try {
        result = co_await AnimeDetailsPageServices::instance().checkReleaseSubscription(anime_.id(), userId);
    } catch (...) {
        // Kept apart from "not allowed": the bell offers the check again.
    }
    if (!self) co_return;
    if (result) {
        releaseSubscribeAllowed_ = serverFlagOn(jsonValueAt(*result, "allow_release_subscribe"));
        releaseSubscribed_ = serverFlagOn(jsonValueAt(*result, "subscribed"));
        releaseLastEpisodeLabel_ = readJsonString(jsonValueAt(*result, "last_episode_label"));
        releaseCheckFailed_ = false;
    } else {
        releaseSubscribeAllowed_ = false;
        releaseSubscribed_ = false;
        releaseCheckFailed_ = true;
    }
    releaseCheckInProgress_ = false;
    rebuildIfShown();
}

void AnimeDetailsPageState::onReleaseSubscriptionTap() {
    if (!isOngoingOrAnnounced() || releaseCheckInProgress_ || releaseBusy_) return;
    QPointer<AnimeDetailsPageState> self(this);
    if (signedInUserId() < 1) {
        toast(translateText(QStringLiteral("Войдите в профиль, чтобы включать уведомления о новых сериях.")));
        return;
    }
    if (releaseCheckFailed_) {
        launch([self]() -> Task<void> {
            if (self) co_await self->loadReleaseSubscription();
        });
        return;
    }
    if (releaseSubscribeAllowed_ || releaseSubscribed_) {
        const bool enable = !releaseSubscribed_;
        launch([self, enable]() -> Task<void> {
            if (self) co_await self->applyReleaseSubscription(enable);
        });
        return;
    }
    toast(translateText(QStringLiteral("Подписка доступна только для новинок и анонсов.")));
}

Task<void> AnimeDetailsPageState::applyReleaseSubscription(bool enabled) {
    QPointer<AnimeDetailsPageState> self(this);
    const qint64 userId = signedInUserId();
    if (userId < 1) {
        toast(translateText(QStringLiteral("Войдите в профиль, чтобы подписаться на новые серии")));
        co_return;
    }
    if (releaseBusy_) co_return;
    releaseBusy_ = true;
    rebuild();
    std::optional<Json> result;
    std::exception_ptr failure;
    try {
        result = co_await AnimeDetailsPageServices::instance().setReleaseSubscription(enabled, anime_.id(), userId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (result) {
        releaseSubscribed_ = serverFlagOn(jsonValueAt(*result, "subscribed"));
        const QString label = readJsonString(jsonValueAt(*result, "last_episode_label"));
        if (!label.isEmpty()) releaseLastEpisodeLabel_ = label;
        toast(translateText(releaseSubscribed_
                                ? QStringLiteral("Подписка включена. При выходе новой серии придёт уведомление.")
                                : QStringLiteral("Подписка на новые серии отключена.")));
    } else {
        toast(apiErrorMessage(failure, QStringLiteral("изменить подписку")));
    }
    releaseBusy_ = false;
    rebuild();
}

void AnimeDetailsPageState::sendTestPush() {
    QPointer<AnimeDetailsPageState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await self->sendTestPushNow();
    });
}

Task<void> AnimeDetailsPageState::sendTestPushNow() {
    QPointer<AnimeDetailsPageState> self(this);
    const qint64 userId = signedInUserId();
    if (userId < 1 || releaseBusy_) co_return;
    releaseBusy_ = true;
    rebuild();
    const QString label = currentAnime().currentEpisodeLabel().value_or(QString());
    std::exception_ptr failure;
    try {
        co_await AnimeDetailsPageServices::instance().sendTestReleasePush(label, anime_.id(), userId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    toast(failure ? apiErrorMessage(failure, QStringLiteral("отправить push"))
                  : translateText(QStringLiteral("Тестовый push новой серии отправлен")));
    releaseBusy_ = false;
    rebuild();
}

// --- Watch order ---------------------------------------------------------

QVariantList AnimeDetailsPageState::watchOrderRowsValue() const {
    QVariantList rows;
    const QList<FranchiseEntry>& entries = currentAnime().chronology();
    for (int i = 0; i < entries.size(); ++i) {
        const WatchOrderRow row = buildWatchOrderRow(i, entries[i], currentAnime().id(), QColor(0x4A, 0x90, 0xFF));
        rows << QVariantMap{{QStringLiteral("number"), row.number},
                            {QStringLiteral("richTitle"), row.richTitle},
                            {QStringLiteral("status"), row.status},
                            {QStringLiteral("icon"), row.icon},
                            {QStringLiteral("hasLink"), row.hasLink},
                            {QStringLiteral("current"), row.current},
                            {QStringLiteral("tappable"), row.tappable}};
    }
    return rows;
}

void AnimeDetailsPageState::chooseWatchOrderRow(int index) {
    const QList<FranchiseEntry>& entries = currentAnime().chronology();
    if (index < 0 || index >= entries.size()) return;
    if (!buildWatchOrderRow(index, entries[index], currentAnime().id(), QColor()).tappable) return;
    QPointer<AnimeDetailsPageState> self(this);
    launch([self, entry = entries[index]]() -> Task<void> {
        if (self) co_await self->openChronologyEntryAfterSheet(entry);
    });
}

Task<void> AnimeDetailsPageState::openChronologyEntryAfterSheet(FranchiseEntry entry) {
    QPointer<AnimeDetailsPageState> self(this);
    co_await clock::delay(kChronologyOpenDelay);
    if (!self) co_return;
    co_await openChronologyEntry(std::move(entry));
}

Task<void> AnimeDetailsPageState::openChronologyEntry(FranchiseEntry entry) {
    QPointer<AnimeDetailsPageState> self(this);
    if (!entry.postId || *entry.postId < 1) {
        toast(translateText(QStringLiteral("Не удалось определить тайтл из хронологии.")));
        co_return;
    }
    if (*entry.postId == currentAnime().id()) co_return;
    AnimeDetailsPageServices& services = AnimeDetailsPageServices::instance();
    // The dialog this step opened, and only it, goes on every path, also
    // when the page went meanwhile.
    std::function<void()> closeProgress = services.showProgress(view_);
    const auto closeOnce = [&closeProgress] {
        if (closeProgress) std::exchange(closeProgress, nullptr)();
    };
    const auto guard = qScopeGuard(closeOnce);
    std::optional<AnimeDetails> found;
    std::exception_ptr failure;
    try {
        found = co_await services.fetchAnime(*entry.postId);
    } catch (...) {
        failure = std::current_exception();
    }
    closeOnce();
    if (!self) co_return;
    if (failure) {
        toast(translateText(QStringLiteral("Не удалось открыть тайтл: ")) + cleanErrorText(failure));
    } else if (!found) {
        toast(translateText(QStringLiteral("Не удалось открыть тайтл из хронологии.")));
    } else {
        services.openTitlePage(view_, *found);
    }
}

}  // namespace quorvinel
