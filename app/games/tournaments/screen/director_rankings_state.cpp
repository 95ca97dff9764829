#include "games/tournaments/screen/director_rankings_state.h"

#include "games/tournaments/screen/director_views.h"
#include "games/tournaments/screen/tournament_api.h"

#include "core/errors.h"
#include "core/texts/translate.h"

#include <QPointer>

#include <algorithm>

namespace quorvinel {

namespace {
constexpr qint64 kFirstDirectors = 18;
constexpr qint64 kMoreDirectors = 12;
constexpr qint64 kFirstResults = 5;
constexpr qint64 kMoreResults = 2;

QVariantMap analyticsVariant(const DirectorAnalytics& a) {
    return {{QStringLiteral("indexingPending"), a.indexingPending},
            {QStringLiteral("available"), a.analyticsAvailable},
            {QStringLiteral("indexMessage"), directorRankingsIndexMessage(a.analyticsDiagnostics, a.analyticsStatus)}};
}
}  // namespace

QString directorRankingsErrorText(const QString& error) {
    QString text = error;
    text.remove(QStringLiteral("Exception: "));
    text = text.trimmed();
    return text.isEmpty() ? translateText(QStringLiteral("Попробуйте ещё раз.")) : text;
}

QString directorRankingsIndexMessage(const DirectorDiagnostics& diagnostics, const QString& status) {
    static const std::pair<const char*, const char*> kParts[] = {
        {"eligible_tournaments", "турниров: {count}"},
        {"top10_entries", "мест в топ-10: {count}"},
        {"linked_top10_entries", "связано с аниме: {count}"},
        {"director_source_entries", "с полем director: {count}"},
        {"indexed_rows", "в индексе: {count}"},
    };
    QStringList parts;
    for (const auto& [key, text] : kParts) {
        const QString name = QString::fromLatin1(key);
        const auto& entries = diagnostics.entries();
        const bool present = std::any_of(entries.cbegin(), entries.cend(), [&](const auto& e) { return e.first == name; });
        const qint64 value = diagnostics.value(name);
        if (present && value >= 0)
            parts << translateTextWith(QString::fromUtf8(text), {{QStringLiteral("count"), value}});
    }
    const QString details = parts.isEmpty() ? QString() : QStringLiteral(" (") + parts.join(QStringLiteral(", ")) + u')';
    const QString code = status.trimmed().isEmpty() ? QStringLiteral("unknown") : status.trimmed();
    return translateTextWith(
        QStringLiteral("Сервер не смог подготовить каталог. Обновите серверный модуль и повторите запрос. Код: {code}{details}."),
        {{QStringLiteral("code"), code}, {QStringLiteral("details"), details}});
}

int directorRankingsColumns(double width) {
    if (width >= 1160) return 3;
    if (width >= 720) return 2;
    return 1;
}

DirectorRankingsScreenState::DirectorRankingsScreenState(QObject* parent) : QObject(parent) {
    loadDirectors_ = [](qint64 limit, qint64 offset, std::optional<qint64> year) {
        return TournamentApi::current()->fetchDirectorRatings(year, offset, limit);
    };
    loadResults_ = [](QString key, QString mode, std::optional<qint64> year, qint64 offset, qint64 limit) {
        return TournamentApi::current()->fetchDirectorResults(key, mode, year, offset, limit);
    };
}

void DirectorRankingsScreenState::setLoaders(DirectorsLoader directors, ResultsLoader results) {
    loadDirectors_ = std::move(directors);
    loadResults_ = std::move(results);
    if (!started_) return;
    (void)_loadDirectors(true);
    if (results_.director) (void)_loadResults(true);
}

void DirectorRankingsScreenState::setHostYear(std::optional<qint64> year) {
    const std::optional<qint64> previous = hostYear_;
    hostYear_ = year;
    if (previous != year) emit hostYearChanged();
    if (!started_) {
        year_ = year;
        return;
    }
    // The page's own choice coming back, or nothing new.
    if (year == previous || year == year_) return;
    year_ = year;
    rebuild();
    (void)_loadDirectors(true);
    if (results_.director) (void)_loadResults(true);
}

void DirectorRankingsScreenState::start() {
    if (started_) {
        // Shown again: the catalog at the screen's year, no director open.
        _closeDirector();
        mode_ = QStringLiteral("best");
    }
    started_ = true;
    year_ = hostYear_;
    (void)_loadDirectors(true);
}

Task<void> DirectorRankingsScreenState::_loadDirectors(bool reset) {
    Catalog& c = catalog_;
    if (reset) {
        ++c.generation;
        c.loading = true;
        c.loadingMore = false;
        c.error.reset();
        c.nextOffset = 0;
        c.hasMore = false;
        c.analytics = DirectorAnalytics{};
        rebuild();
    } else {
        if (c.loading || c.loadingMore || !c.hasMore) co_return;
        c.loadingMore = true;
        c.error.reset();
        rebuild();
    }
    const qint64 generation = c.generation;
    const std::optional<qint64> year = year_;
    QPointer<DirectorRankingsScreenState> self(this);
    DirectorRatingPage page;
    try {
        page = co_await loadDirectors_(reset ? kFirstDirectors : kMoreDirectors, reset ? 0 : c.nextOffset, year);
    } catch (...) {
        const QString error = errorTextForm(std::current_exception());
        if (!self || self->catalog_.generation != generation) co_return;
        self->catalog_.error = error;
        self->catalog_.loading = false;
        self->catalog_.loadingMore = false;
        self->rebuild();
        co_return;
    }
    if (!self || self->catalog_.generation != generation || self->year_ != year) co_return;
    Catalog& now = self->catalog_;
    if (reset) now.rows.clear();
    for (const DirectorRatingRow& row : page.rows) {
        if (row.directorKey.trimmed().isEmpty()) continue;
        const bool listed = std::any_of(now.rows.cbegin(), now.rows.cend(),
                                        [&](const DirectorRatingRow& r) { return r.directorKey == row.directorKey; });
        if (!listed) now.rows.append(row);
    }
    now.years = page.availableYears;
    now.nextOffset = page.nextOffset;
    now.hasMore = page.hasMore;
    now.analytics = page.analytics;
    now.loading = false;
    now.loadingMore = false;
    self->rebuild();
}

Task<void> DirectorRankingsScreenState::_loadResults(bool reset) {
    if (!results_.director) co_return;
    Results& r = results_;
    if (reset) {
        ++r.generation;
        r.loading = true;
        r.loadingMore = false;
        r.error.reset();
        r.details.reset();
        r.items.clear();
        r.nextOffset = 0;
        r.hasMore = false;
        r.analytics = DirectorAnalytics{};
        rebuild();
    } else {
        if (r.loading || r.loadingMore || !r.hasMore) co_return;
        r.loadingMore = true;
        r.error.reset();
        rebuild();
    }
    const qint64 generation = r.generation;
    const QString key = r.director->directorKey;
    const QString mode = mode_;
    const std::optional<qint64> year = year_;
    QPointer<DirectorRankingsScreenState> self(this);
    DirectorRatingDetails details;
    try {
        details = co_await loadResults_(key, mode, year, reset ? 0 : r.nextOffset, reset ? kFirstResults : kMoreResults);
    } catch (...) {
        const QString error = errorTextForm(std::current_exception());
        if (!self || self->results_.generation != generation) co_return;
        self->results_.error = error;
        self->results_.loading = false;
        self->results_.loadingMore = false;
        self->rebuild();
        co_return;
    }
    if (!self || self->results_.generation != generation || !self->results_.director ||
        self->results_.director->directorKey != key || self->mode_ != mode || self->year_ != year)
        co_return;
    Results& now = self->results_;
    if (reset) now.items.clear();
    for (const DirectorTournamentResult& item : details.items) {
        const bool listed = std::any_of(now.items.cbegin(), now.items.cend(), [&](const DirectorTournamentResult& x) {
            return x.tournamentId == item.tournamentId && x.sourcePostId == item.sourcePostId;
        });
        if (!listed) now.items.append(item);
    }
    now.nextOffset = details.nextOffset;
    now.hasMore = details.hasMore;
    now.analytics = details.analytics;
    now.details = std::move(details);
    now.loading = false;
    now.loadingMore = false;
    self->rebuild();
}

Task<void> DirectorRankingsScreenState::_refresh() {
    QPointer<DirectorRankingsScreenState> self(this);
    co_await _loadDirectors(true);
    if (self && self->results_.director) co_await self->_loadResults(true);
}

void DirectorRankingsScreenState::refresh() {
    if (refreshing_) return;
    refreshing_ = true;
    rebuild();
    QPointer<DirectorRankingsScreenState> self(this);
    [](QPointer<DirectorRankingsScreenState> self) -> Task<void> {
        if (self) co_await self->_refresh();
        if (!self) co_return;
        self->refreshing_ = false;
        self->rebuild();
    }(self);
}

void DirectorRankingsScreenState::_openDirector(const DirectorRatingRow& row) {
    mode_ = row.bestCount < 1 ? QStringLiteral("worst") : QStringLiteral("best");
    results_.director = row;
    results_.items.clear();
    results_.details.reset();
    results_.error.reset();
    results_.analytics.indexingPending = 0;
    rebuild();
    (void)_loadResults(true);
}

void DirectorRankingsScreenState::openDirector(const QString& key) {
    for (const DirectorRatingRow& row : catalog_.rows)
        if (row.directorKey == key) return _openDirector(row);
}

void DirectorRankingsScreenState::_closeDirector() {
    ++results_.generation;
    results_.director.reset();
    results_.items.clear();
    results_.details.reset();
    results_.error.reset();
    results_.loading = false;
    results_.loadingMore = false;
    rebuild();
}

void DirectorRankingsScreenState::_switchMode(const QString& mode) {
    if (mode == mode_) return;
    mode_ = mode;
    results_.items.clear();
    rebuild();
    (void)_loadResults(true);
}

void DirectorRankingsScreenState::_setYear(std::optional<qint64> year) {
    if (year == year_) return;
    year_ = year;
    rebuild();
    if (onYearChanged) onYearChanged(year);
    emit yearChosen(year ? int(*year) : 0);
    (void)_loadDirectors(true);
    if (results_.director) (void)_loadResults(true);
}

QList<qint64> DirectorRankingsScreenState::_yearOptions() const {
    QList<qint64> years;
    const auto add = [&years](qint64 y) {
        if (!years.contains(y)) years.append(y);
    };
    for (qint64 y : catalog_.years) add(y);
    if (results_.details)
        for (qint64 y : results_.details->availableYears) add(y);
    if (year_) add(*year_);
    std::sort(years.begin(), years.end(), std::greater<>());
    return years;
}

qint64 DirectorRankingsScreenState::_tabCount(const QString& mode) const {
    if (!results_.details) return 0;
    if (mode == u"best") return results_.details->bestCount;
    if (mode == u"worst") return results_.details->worstCount;
    return 0;
}

QVariantList DirectorRankingsScreenState::yearOptionsForQml() const {
    QVariantList out;
    for (qint64 y : _yearOptions()) out.append(int(y));
    return out;
}

QVariantMap DirectorRankingsScreenState::catalogForQml() const {
    QVariantList rows;
    int place = 0;
    for (const DirectorRatingRow& row : catalog_.rows) {
        ++place;
        QVariantMap m = directorRowVariant(row);
        m.insert(QStringLiteral("rank"), row.rankPosition >= 1 ? row.rankPosition : place);
        rows.append(m);
    }
    QVariantMap m = analyticsVariant(catalog_.analytics);
    m.insert(QStringLiteral("rows"), rows);
    m.insert(QStringLiteral("loading"), catalog_.loading);
    m.insert(QStringLiteral("loadingMore"), catalog_.loadingMore);
    m.insert(QStringLiteral("hasMore"), catalog_.hasMore);
    m.insert(QStringLiteral("hasError"), catalog_.error.has_value());
    m.insert(QStringLiteral("errorText"), catalog_.error ? _errorText(*catalog_.error) : QString());
    return m;
}

QVariantMap DirectorRankingsScreenState::resultsForQml() const {
    QVariantList items;
    for (const DirectorTournamentResult& r : results_.items) {
        QVariantMap item = directorResultVariant(r);
        item.insert(QStringLiteral("tournamentId"), r.tournamentId);
        items.append(item);
    }
    QVariantMap m = analyticsVariant(results_.analytics);
    const DirectorRatingRow row = results_.director.value_or(DirectorRatingRow{});
    const QString detailsName = results_.details ? results_.details->name.trimmed() : QString();
    m.insert(QStringLiteral("name"), detailsName.isEmpty() ? row.name : detailsName);
    m.insert(QStringLiteral("animeCount"), row.animeCount);
    m.insert(QStringLiteral("bestCount"), results_.details ? _tabCount(QStringLiteral("best")) : row.bestCount);
    m.insert(QStringLiteral("worstCount"), results_.details ? _tabCount(QStringLiteral("worst")) : row.worstCount);
    m.insert(QStringLiteral("items"), items);
    m.insert(QStringLiteral("loading"), results_.loading);
    m.insert(QStringLiteral("loadingMore"), results_.loadingMore);
    m.insert(QStringLiteral("hasMore"), results_.hasMore);
    m.insert(QStringLiteral("hasError"), results_.error.has_value());
    m.insert(QStringLiteral("errorText"), results_.error ? _errorText(*results_.error) : QString());
    return m;
}

QVariantMap DirectorRankingsScreenState::resultForOpen(qint64 tournamentId, qint64 sourcePostId) const {
    for (const DirectorTournamentResult& r : results_.items)
        if (r.tournamentId == tournamentId && r.sourcePostId == sourcePostId) return directorResultVariant(r);
    return {};
}

}  // namespace quorvinel

#include "moc_director_rankings_state.cpp"
