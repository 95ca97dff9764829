#include "games/tournaments/screen/tournament_landing.h"

#include "games/tournaments/screen/tournament_card.h"
#include "games/tournaments/screen/tournament_featured.h"
#include "games/tournaments/screen/tournament_screen_rules.h"
#include "games/tournaments/screen/tournaments_screen_state.h"

#include "core/async/task.h"
#include "core/errors.h"
#include "core/texts/translate.h"

#include <algorithm>

namespace quorvinel {

const Tournament& pickFeaturedTournament(const QList<Tournament>& tournaments) {
    if (tournaments.isEmpty()) throw StateException(QStringLiteral("TournamentLandingPage requires at least one item"));
    for (const Tournament& t : tournaments)
        if (t.status == u"active") return t;
    return tournaments.first();
}

qint64 tournamentLandingRoundEnd(const Tournament& t) {
    if (t.roundEndsAt >= 1) return t.roundEndsAt;
    if (t.startedAt >= 1 && t.roundDurationSec >= 1 && t.currentRound >= 1)
        return t.startedAt + t.roundDurationSec * t.currentRound;
    return 0;
}

QString tournamentLandingStatusText(const Tournament& t, qint64 serverNow) {
    if (t.status == u"finished") return translateText(QStringLiteral("Завершён"));
    const qint64 end = tournamentLandingRoundEnd(t);
    if (end == 0) return translateText(t.status == u"active" ? QStringLiteral("Раунд идёт") : QStringLiteral("Не начат"));
    const qint64 rest = end - serverNow;
    if (rest < 1) return translateText(QStringLiteral("Завершается"));
    const qint64 days = rest / 86400;
    const qint64 hours = (rest % 86400) / 3600;
    const qint64 minutes = (rest % 3600) / 60;
    const auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    if (days >= 1)
        return translateTextWith(QStringLiteral("{days}д {hours}ч"),
                                 {{QStringLiteral("days"), days}, {QStringLiteral("hours"), two(hours)}});
    if (hours == 0)
        return translateTextWith(QStringLiteral("{minutes}м"),
                                 {{QStringLiteral("minutes"), std::clamp<qint64>(minutes, 1, 59)}});
    return translateTextWith(QStringLiteral("{hours}ч {minutes}м"),
                             {{QStringLiteral("hours"), hours}, {QStringLiteral("minutes"), two(minutes)}});
}

QList<qint64> tournamentLandingYearOptions(const QList<Tournament>& tournaments, std::optional<qint64> selected,
                                           qint64 currentYear) {
    QList<qint64> years;
    const auto add = [&years](qint64 y) {
        if (y > 0 && !years.contains(y)) years.append(y);
    };
    for (const Tournament& t : tournaments) {
        add(t.yearFrom);
        add(t.yearTo);
    }
    if (selected) add(*selected);
    add(currentYear - 1);
    add(currentYear);
    add(currentYear + 1);
    std::sort(years.begin(), years.end(), std::greater<>());
    return years;
}

TournamentSecondaryPlacement tournamentSecondaryPlacement(double w, int shownCards, bool showAll) {
    const double third = std::clamp((w - 62) / 3, 250.0, 500.0);
    if (w >= 920 && shownCards <= 3) return {true, showAll ? third : 0.0, 19};
    if (w >= 920) return {false, third, 14};
    if (w >= 600) return {false, (w - 42) / 2, 14};
    return {false, std::max(0.0, w - 28), 14};
}

QVariantMap tournamentSecondaryCardModel(const Tournament& t, bool subscribed, bool busy) {
    const bool qualifies = isTournamentActiveOrPaused(t);
    const TournamentLeaderPicture picture =
        t.leader ? tournamentLeaderPicture(t.leader->coverImage()) : TournamentLeaderPicture{};
    const QString round =
        t.currentRound < 1
            ? translateText(QStringLiteral("Ожидает старта"))
            : translateTextWith(QStringLiteral("Раунд {current}/{total}"),
                                {{QStringLiteral("current"), t.currentRound}, {QStringLiteral("total"), t.roundsTotal}});
    return {
        {QStringLiteral("id"), t.id},
        {QStringLiteral("title"), tournamentCardTitle(t)},
        {QStringLiteral("kindLabel"), tournamentCardKindLabel(t.entityType)},
        {QStringLiteral("statusLabel"), tournamentCardStatusLabel(t.status)},
        {QStringLiteral("active"), t.status == u"active"},
        {QStringLiteral("participants"),
         translateTextWith(QStringLiteral("{count} участников"),
                           {{QStringLiteral("count"), formatGroupedCount(t.participantsCount)}})},
        {QStringLiteral("round"), round},
        {QStringLiteral("pictureKind"), picture.kind == TournamentLeaderPicture::Kind::Asset     ? QStringLiteral("asset")
                                        : picture.kind == TournamentLeaderPicture::Kind::Network ? QStringLiteral("network")
                                                                                                  : QString()},
        {QStringLiteral("picture"), picture.source},
        {QStringLiteral("subscribed"), subscribed},
        {QStringLiteral("busy"), busy},
        {QStringLiteral("canToggle"), qualifies && !busy},
        {QStringLiteral("toggleLabel"), translateText(subscribed ? QStringLiteral("Отключить уведомления о новых раундах")
                                                                 : QStringLiteral("Уведомлять о новых раундах"))},
    };
}

// --- the page's state ---

TournamentLandingPageState::TournamentLandingPageState(QObject* parent) : QObject(parent) {
    connect(this, &TournamentLandingPageState::changed, this, &TournamentLandingPageState::statusTextChanged);
}

TournamentLandingPageState::~TournamentLandingPageState() { ticker_.stop(); }

void TournamentLandingPageState::setScreen(TournamentsScreenState* screen) {
    if (screen_ == screen) return;
    if (hostConnection_) disconnect(hostConnection_);
    screen_ = screen;
    if (screen) hostConnection_ = connect(screen, &TournamentsScreenState::changed, this, [this] { readHost(); });
    emit screenChanged();
    readHost();
}

void TournamentLandingPageState::readHost() {
    if (!screen_ || disposed_) return;
    subscribed_.clear();
    for (auto it = screen_->subscriptions().cbegin(); it != screen_->subscriptions().cend(); ++it)
        if (it.value().subscribed) subscribed_.insert(it.key());
    busy_ = screen_->subscriptionsInFlight();
    year_ = screen_->yearFilter();
    applyPage(screen_->listPage().value_or(TournamentListPage{}));
}

void TournamentLandingPageState::setInputs(const TournamentListPage& page, std::optional<qint64> year,
                                           QSet<qint64> subscribed, QSet<qint64> busy) {
    year_ = year;
    subscribed_ = std::move(subscribed);
    busy_ = std::move(busy);
    applyPage(page);
}

void TournamentLandingPageState::applyPage(const TournamentListPage& page) {
    // A new server time anchors again; the same one keeps the clock running.
    const bool anchor = !hasPage_ || page.serverTime != page_.serverTime;
    page_ = page;
    hasPage_ = true;
    if (anchor) _anchor();
    _syncTicker();
    emit changed();
}

void TournamentLandingPageState::_anchor() {
    serverAnchor_ = page_.serverTime >= 1 ? page_.serverTime : clock::nowMs() / 1000;
    localAnchor_ = clock::steadyNow();
}

qint64 TournamentLandingPageState::_serverNow() const {
    const qint64 elapsedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(clock::steadyNow() - localAnchor_).count();
    return serverAnchor_ + std::max<qint64>(0, elapsedMs / 1000);
}

void TournamentLandingPageState::_syncTicker() {
    const qint64 now = _serverNow();
    const bool running = !disposed_ && std::any_of(page_.tournaments.cbegin(), page_.tournaments.cend(),
                                                   [&](const Tournament& t) {
                                                       return t.status == u"active" && now < _roundEnd(t);
                                                   });
    if (!running) {
        ticker_.stop();
        return;
    }
    if (ticker_.isActive()) return;
    QPointer<TournamentLandingPageState> self(this);
    ticker_.start(kTick, [self] {
        if (!self || self->disposed_) return;
        self->_syncTicker();
        // Once stopped, tickerRunning changes too (and `changed` carries the text).
        if (self->ticker_.isActive()) {
            emit self->statusTextChanged();
        } else {
            emit self->changed();
        }
    });
}

void TournamentLandingPageState::dispose() {
    disposed_ = true;
    ticker_.stop();
}

QList<qint64> TournamentLandingPageState::_yearOptions() const {
    return tournamentLandingYearOptions(page_.tournaments, year_, clock::localNow().date().year());
}

QList<Tournament> TournamentLandingPageState::otherTournaments() const {
    QList<Tournament> out;
    if (page_.tournaments.isEmpty()) return out;
    const qint64 featuredId = pickFeaturedTournament(page_.tournaments).id;
    for (const Tournament& t : page_.tournaments)
        if (t.id != featuredId) out.append(t);
    return out;
}

QVariantMap TournamentLandingPageState::featured() const {
    if (page_.tournaments.isEmpty()) return {};
    const Tournament& t = pickFeaturedTournament(page_.tournaments);
    QVariantMap m = tournamentFeaturedModel(t, appLanguage());
    m.insert(QStringLiteral("subscribed"), subscribed_.contains(t.id));
    m.insert(QStringLiteral("busy"), busy_.contains(t.id));
    return m;
}

QString TournamentLandingPageState::statusText() const {
    if (page_.tournaments.isEmpty()) return {};
    return _statusText(pickFeaturedTournament(page_.tournaments));
}

QVariantList TournamentLandingPageState::others() const {
    QVariantList out;
    const QList<Tournament> rest = otherTournaments();
    const qsizetype shown = showAllOthers_ ? rest.size() : std::min<qsizetype>(3, rest.size());
    for (qsizetype i = 0; i < shown; ++i)
        out.append(tournamentSecondaryCardModel(rest[i], subscribed_.contains(rest[i].id), busy_.contains(rest[i].id)));
    return out;
}

int TournamentLandingPageState::otherCount() const { return int(otherTournaments().size()); }

QString TournamentLandingPageState::othersTitle() const {
    if (page_.tournaments.isEmpty()) return {};
    return translateText(pickFeaturedTournament(page_.tournaments).status == u"active"
                             ? QStringLiteral("Другие активные турниры")
                             : QStringLiteral("Другие турниры"));
}

void TournamentLandingPageState::setShowAllOthers(bool on) {
    if (on == showAllOthers_) return;
    showAllOthers_ = on;
    emit changed();
}

QVariantList TournamentLandingPageState::yearOptionsForQml() const {
    QVariantList out;
    for (qint64 y : _yearOptions()) out.append(int(y));
    return out;
}

bool TournamentLandingPageState::isFinishedWithLeader(qint64 id) const {
    for (const Tournament& t : page_.tournaments)
        if (t.id == id) return t.status == u"finished" && t.leader.has_value();
    return false;
}

QVariantMap TournamentLandingPageState::leaderOf(qint64 id) const {
    for (const Tournament& t : page_.tournaments)
        if (t.id == id && t.leader)
            return {{QStringLiteral("sourcePostId"), t.leader->sourcePostId}, {QStringLiteral("title"), t.leader->title}};
    return {{QStringLiteral("sourcePostId"), 0}, {QStringLiteral("title"), QString()}};
}

void TournamentLandingPageState::refresh() {
    QPointer<TournamentLandingPageState> self(this);
    QPointer<TournamentsScreenState> host = screen_;
    [](QPointer<TournamentLandingPageState> self, QPointer<TournamentsScreenState> host) -> Task<void> {
        if (host) co_await host->_refreshLanding();
        if (self) emit self->refreshed();
    }(self, host);
}

QVariantMap TournamentLandingPageState::placement(double contentWidth, int shown, bool showAll) const {
    const TournamentSecondaryPlacement p = tournamentSecondaryPlacement(contentWidth, shown, showAll);
    return {{QStringLiteral("row"), p.row},
            {QStringLiteral("cardWidth"), p.cardWidth},
            {QStringLiteral("spacing"), p.spacing}};
}

}  // namespace quorvinel

#include "moc_tournament_landing.cpp"
