#include "games/achievements/achievements_top_screen_state.h"

#include "games/achievements/achievements_top_rules.h"

#include "core/api/api_failure_texts.h"
#include "core/async/async.h"
#include "core/decorations/decor_asset_resolvers.h"
#include "core/decorations/profile_decor_catalog.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "core/widgets/screen_hooks.h"

#include <QTimer>

namespace quorvinel {

AchievementsTopHooks& AchievementsTopHooks::instance() {
    static AchievementsTopHooks hooks;
    return hooks;
}

void AchievementsTopHooks::resetForTesting() { instance() = {}; }

AchievementsTopScreenState::AchievementsTopScreenState(QObject* parent) : QObject(parent) {}

void AchievementsTopScreenState::setUserId(qint64 userId) {
    if (userId_ == userId) return;
    userId_ = userId;
    emit userIdChanged();
    emit changed();
}

qint64 AchievementsTopScreenState::viewerId() const {
    return achievementsViewerId(UserSession::instance().currentUserId());
}

QString AchievementsTopScreenState::totalLabel() const {
    return translateTextWith(QStringLiteral("Всего: {count}"), {{QStringLiteral("count"), page_ ? page_->total : 0}});
}

QString AchievementsTopScreenState::ownPlaceLabel() const {
    if (!page_) return {};
    const std::optional<AchievementTopUser> own = achievementsOwnEntry(*page_, viewerId());
    if (!own) return {};
    return translateTextWith(QStringLiteral("Ваше место: #{place}"), {{QStringLiteral("place"), own->position}});
}

QVariantMap AchievementsTopScreenState::rowOf(const AchievementTopUser& row) const {
    return achievementsRowForQml(row, viewerId(), currentYearMonth());
}

QVariantList AchievementsTopScreenState::podium() const {
    QVariantList cards;
    if (!page_ || !hasPodium(*page_)) return cards;
    for (int index : {1, 0, 2}) {
        QVariantMap card = rowOf(page_->items[index]);
        card.insert(QStringLiteral("champion"), index == 0);
        cards << card;
    }
    return cards;
}

QVariantList AchievementsTopScreenState::rows() const {
    QVariantList rows;
    if (!page_) return rows;
    for (qsizetype i = hasPodium(*page_) ? 3 : 0; i < page_->items.size(); ++i) rows << rowOf(page_->items[i]);
    return rows;
}

QVariant AchievementsTopScreenState::ownRow() const {
    if (!page_) return {};
    const std::optional<AchievementTopUser> own = achievementsOwnEntry(*page_, viewerId());
    if (!appendsOwnRow(*page_, own)) return {};
    return rowOf(*own);
}

void AchievementsTopScreenState::start() {
    if (started_) return;
    started_ = true;
    QPointer<AchievementsTopScreenState> self(this);
    launch([self]() -> Task<void> {
        // The rows repaint with the fresh catalogue, even before the first page.
        const auto rebuild = [self] {
            if (!self) return;
            ++self->decorRevision_;
            emit self->changed();
        };
        const auto& refresh = AchievementsTopHooks::instance().refreshDecorations;
        try {
            if (refresh) {
                co_await refresh();
                rebuild();
            } else {
                co_await refreshDecorationsThenRebuild(self.data(), rebuild);
            }
        } catch (...) {
            // Frames and decorations stay as the catalogue has them.
            rebuild();
        }
    });
    // The first load after the first frame.
    QTimer::singleShot(0, this, [this] { load(); });
}

void AchievementsTopScreenState::load() {
    if (loading_) return;
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->runLoad();
    });
}

Task<void> AchievementsTopScreenState::runLoad() {
    QPointer<AchievementsTopScreenState> self(this);
    loading_ = true;
    errorText_.reset();
    emit changed();
    const qint64 focus = achievementsFocusId(UserSession::instance().currentUserId(), userId_);
    try {
        const auto& hook = AchievementsTopHooks::instance().load;
        AchievementTopPage page;
        if (hook) page = co_await hook(focus);
        else page = co_await AchievementsApi::getAchievementTopUsers(50, focus, false);
        if (!self) co_return;
        page_ = std::move(page);
    } catch (...) {
        const QString text = apiErrorMessage(std::current_exception(), QStringLiteral("загрузить топ достижений"));
        if (!self) co_return;
        errorText_ = text;
    }
    loading_ = false;
    emit changed();
}

void AchievementsTopScreenState::openRow(double userId) {
    if (!std::isfinite(userId) || userId < 1) return;
    if (const auto& open = AchievementsTopHooks::instance().openPublicProfile) open(qint64(userId));
}

}  // namespace quorvinel

#include "moc_achievements_top_screen_state.cpp"
