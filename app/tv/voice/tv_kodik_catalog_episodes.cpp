// The TV catalog's selection, its episode list and details, the launch of an
// episode and the follow-up when the player has closed.

#include "core/async/clock.h"
#include "core/texts/translate.h"
#include "core/ui/soft_keyboard.h"
#include "core/voiceover/kodik_links.h"
#include "core/voiceover/voice_progress_labels.h"
#include "player/kodik/catalog/kodik_catalog_labels.h"
#include "player/kodik/catalog/kodik_voice_choice.h"
#include "player/kodik/kodik_resume_entry.h"
#include "player/sources/voice_player_args.h"
#include "tv/voice/tv_kodik_catalog_screen_state.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace quorvinel::tv {
namespace {

QString filled(const QString& text, const QString& key, const QString& value) {
    return translateText(text).replace(u'{' + key + u'}', value);
}

double clampedFraction(const KodikWatchProgress& progress) {
    const double fraction = progress.progressFraction();
    return std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
}

}  // namespace

// ---- derived values ----------------------------------------------------------------------------

const KodikTranslation* TvKodikCatalogScreenState::selectedTranslation() const {
    return catalog_ ? kodikTranslationOrFirst(*catalog_, selectedKey_) : nullptr;
}

const KodikSeason* TvKodikCatalogScreenState::selectedSeason() const { return kodikSeasonOrFirst(selectedTranslation(), season_); }

const KodikEpisode* TvKodikCatalogScreenState::selectedEpisode() const {
    const KodikSeason* season = selectedSeason();
    if (!episode_ || !season) return nullptr;
    if (const KodikEpisode* entry = season->episodeContaining(*episode_)) return entry;
    return season->episodes.isEmpty() ? nullptr : &season->episodes.first();
}

int TvKodikCatalogScreenState::selectedTranslationIndex() const {
    if (!catalog_ || catalog_->translations.isEmpty()) return -1;
    for (int i = 0; i < catalog_->translations.size(); ++i) {
        if (kodikTranslationKey(catalog_->translations[i]) == selectedKey_) return i;
    }
    return 0;
}

int TvKodikCatalogScreenState::selectedSeasonIndex() const {
    const KodikTranslation* translation = selectedTranslation();
    if (!translation || translation->seasons.isEmpty()) return -1;
    for (int i = 0; i < translation->seasons.size(); ++i) {
        if (translation->seasons[i].number == season_) return i;
    }
    return 0;
}

QList<KodikEpisode> TvKodikCatalogScreenState::visibleEpisodes() const {
    const KodikSeason* season = selectedSeason();
    if (!season) return {};
    const QString query = searchText_.trimmed().toLower();
    QList<KodikEpisode> out;
    for (const KodikEpisode& entry : season->episodes) {
        if (!query.isEmpty() && !QString::number(entry.number).contains(query) &&
            !entry.label().toLower().contains(query)) {
            continue;
        }
        out << entry;
    }
    if (lastFirst_) std::reverse(out.begin(), out.end());
    return out;
}

int TvKodikCatalogScreenState::selectedEpisodeIndex() const {
    const QList<KodikEpisode> visible = visibleEpisodes();
    if (visible.isEmpty()) return -1;
    if (episode_.value_or(0) < 1) return 0;
    for (int i = 0; i < visible.size(); ++i) {
        if (visible[i].containsNumber(*episode_)) return i;
    }
    return 0;
}

std::optional<KodikWatchProgress> TvKodikCatalogScreenState::progressForEpisode(qint64 season,
                                                                                const KodikEpisode& entry) const {
    // A row claims the progress of its first number only.
    return progressForCatalogEntry(selectedTranslation(), entries_, leading_, season, entry,
                                   KodikEntryMatch::FirstNumber);
}

std::optional<KodikWatchProgress> TvKodikCatalogScreenState::bestProgressFor(
    const KodikTranslation& translation) const {
    return quorvinel::bestProgressFor(translation, entries_, leading_);
}

std::optional<KodikWatchProgress> TvKodikCatalogScreenState::resumableProgressFor(
    const KodikTranslation& translation) const {
    return resumableProgressIn(translation, entries_, leading_);
}

// ---- what the view shows ---------------------------------------------------------------------

QString TvKodikCatalogScreenState::headerSubtitle() const {
    if (loading_) return translateText(QStringLiteral("TV-плеер озвучек"));
    const KodikTranslation* translation = selectedTranslation();
    return translateText(QStringLiteral("{voices} озвучек · {episodes} серий"))
        .replace(QStringLiteral("{voices}"), QString::number(catalog_ ? catalog_->translations.size() : 0))
        .replace(QStringLiteral("{episodes}"), translation ? episodeRangeLabel(*translation) : QStringLiteral("0"));
}

QVariantList TvKodikCatalogScreenState::translationItems() const {
    QVariantList out;
    if (!catalog_) return out;
    const int selected = selectedTranslationIndex();
    for (int i = 0; i < catalog_->translations.size(); ++i) {
        const KodikTranslation& translation = catalog_->translations[i];
        const bool subtitles = translation.isSubtitleType();
        out << QVariantMap{
            {"key", kodikTranslationKey(translation)},
            {"title", translation.displayTitle()},
            {"subtitles", subtitles},
            {"selected", i == selected},
            {"subtitle",
             translateText(QStringLiteral("{count} серий · {type}"))
                 .replace(QStringLiteral("{count}"), episodeRangeLabel(translation))
                 .replace(QStringLiteral("{type}"),
                          translateText(subtitles ? QStringLiteral("Субтитры") : QStringLiteral("Озвучка")))},
        };
    }
    return out;
}

QStringList TvKodikCatalogScreenState::translationKeys() const {
    QStringList out;
    if (catalog_) {
        for (const KodikTranslation& t : catalog_->translations) out << kodikTranslationKey(t);
    }
    return out;
}

QStringList TvKodikCatalogScreenState::seasonKeys() const {
    QStringList out;
    const KodikTranslation* translation = selectedTranslation();
    if (translation && translation->seasons.size() >= 2) {
        for (const KodikSeason& season : translation->seasons) out << QString::number(season.number);
    }
    return out;
}

QStringList TvKodikCatalogScreenState::episodeKeys() const {
    QStringList out;
    for (const KodikEpisode& entry : visibleEpisodes()) out << QString::number(season_) + u':' + QString::number(entry.number);
    return out;
}

QVariantList TvKodikCatalogScreenState::seasonItems() const {
    QVariantList out;
    const KodikTranslation* translation = selectedTranslation();
    if (!translation || translation->seasons.size() < 2) return out;
    const KodikSeason* current = selectedSeason();
    for (const KodikSeason& season : translation->seasons) {
        out << QVariantMap{{"number", season.number},
                           {"label", translateText(QStringLiteral("{season} сезон · {count}"))
                                         .replace(QStringLiteral("{season}"), QString::number(season.number))
                                         .replace(QStringLiteral("{count}"), QString::number(season.episodeCount))},
                           {"selected", current && current->number == season.number}};
    }
    return out;
}

QVariantList TvKodikCatalogScreenState::episodeRows() const {
    QVariantList out;
    const KodikSeason* season = selectedSeason();
    if (!season) return out;
    for (const KodikEpisode& entry : visibleEpisodes()) {
        const std::optional<KodikWatchProgress> progress = progressForEpisode(season_, entry);
        const bool completed = progress && progress->isCompleted();
        const bool hasProgress = progress && progress->positionSeconds >= 3;
        QString status;
        if (completed) {
            status = translateText(QStringLiteral("Просмотрено"));
        } else if (hasProgress) {
            status = filled(QStringLiteral("Остановились на {time}"), QStringLiteral("time"),
                            formatProgressTime(progress->positionSeconds));
        } else {
            status = translateText(QStringLiteral("Не начато"));
        }
        const QString screenshot = entry.screenshots.isEmpty() ? QString() : entry.screenshots.first().trimmed();
        out << QVariantMap{
            {"slotKey", QString::number(season_) + u':' + QString::number(entry.number)},
            {"number", entry.number},
            {"heading", filled(QStringLiteral("{episode} серия"), QStringLiteral("episode"),
                               QString::number(entry.number))},
            {"subtitle", entry.title.trimmed()},
            {"status", status},
            {"screenshot", screenshot},
            {"hasProgress", hasProgress},
            {"completed", completed},
            {"selected", episode_ && *episode_ == entry.number},
            {"fraction", completed ? 1.0 : hasProgress ? clampedFraction(*progress) : 0.0},
        };
    }
    return out;
}

QString TvKodikCatalogScreenState::emptyText() const {
    return translateText(searchText_.trimmed().isEmpty() ? QStringLiteral("В этой озвучке пока нет серий")
                                                         : QStringLiteral("Серия не найдена"));
}

QVariantMap TvKodikCatalogScreenState::details() const {
    const KodikTranslation* translation = selectedTranslation();
    const KodikEpisode* entry = selectedEpisode();
    QVariantMap out;
    QString backdrop = entry && !entry->screenshots.isEmpty() ? entry->screenshots.first().trimmed() : QString();
    if (backdrop.isEmpty()) backdrop = title_.poster().value_or(QString()).trimmed();
    out["backdrop"] = backdrop;
    out["heading"] = entry ? filled(QStringLiteral("{episode} серия"), QStringLiteral("episode"),
                                    QString::number(entry->number))
                           : translateText(QStringLiteral("Серия пока не выбрана"));
    QString subheading = entry ? entry->title.trimmed() : QString();
    if (subheading.isEmpty() && translation) subheading = translation->displayTitle();
    if (subheading.isEmpty()) subheading = QStringLiteral("Kodik");
    out["subheading"] = subheading;

    const std::optional<KodikWatchProgress> progress =
        entry ? progressForEpisode(season_, *entry) : std::optional<KodikWatchProgress>();
    const bool hasPosition = progress && progress->positionSeconds >= 3;
    const bool completed = hasPosition && progress->isCompleted();
    out["hasProgress"] = hasPosition;
    out["completed"] = completed;
    out["summary"] = !hasPosition ? QString()
                     : completed  ? translateText(QStringLiteral("Серия просмотрена"))
                                  : filled(QStringLiteral("Продолжить с {time}"), QStringLiteral("time"),
                                           formatProgressTime(progress->positionSeconds));
    out["fraction"] = completed ? 1.0 : hasPosition ? clampedFraction(*progress) : 0.0;
    out["playLabel"] = translateText(completed     ? QStringLiteral("Смотреть снова")
                                     : hasPosition ? QStringLiteral("Продолжить")
                                                   : QStringLiteral("Открыть серию"));
    out["playIcon"] = completed ? QStringLiteral("replay")
                      : hasPosition ? QStringLiteral("play_circle_filled")
                                    : QStringLiteral("play_arrow");
    out["restartVisible"] = hasPosition;
    out["hasEpisode"] = entry != nullptr;
    return out;
}

// ---- launching ------------------------------------------------------------------------------------

void TvKodikCatalogScreenState::openEpisodeAt(int visibleIndex, bool restart) {
    const QList<KodikEpisode> visible = visibleEpisodes();
    if (visibleIndex < 0 || visibleIndex >= visible.size()) return;
    launch([self = QPointer<TvKodikCatalogScreenState>(this), entry = visible[visibleIndex], restart]() -> Task<void> {
        if (self) co_await self->openEpisode(entry, restart);
    });
}

void TvKodikCatalogScreenState::openSelected(bool restart) {
    const KodikEpisode* entry = selectedEpisode();
    if (!entry) return;
    launch([self = QPointer<TvKodikCatalogScreenState>(this), entry = *entry, restart]() -> Task<void> {
        if (self) co_await self->openEpisode(entry, restart);
    });
}

void TvKodikCatalogScreenState::openLast() {
    launch([self = QPointer<TvKodikCatalogScreenState>(this)]() -> Task<void> {
        if (self) co_await self->openLastWatched();
    });
}

bool TvKodikCatalogScreenState::submitSearch() {
    const QList<KodikEpisode> visible = visibleEpisodes();
    if (!visible.isEmpty()) {
        selectEpisode(visible.first());
        openEpisodeAt(0, false);
        return true;
    }
    return searchText_.trimmed().isEmpty();
}

Task<void> TvKodikCatalogScreenState::openLastWatched() {
    const KodikTranslation* translation = selectedTranslation();
    if (!translation) co_return;
    const std::optional<KodikWatchProgress> progress = resumableProgressFor(*translation);
    if (!progress) {
        if (const KodikEpisode* entry = selectedEpisode()) co_await openEpisode(*entry, false);
        co_return;
    }
    const qint64 season = progress->season.value_or(season_);
    const KodikSeason* numbered = translation->seasonNumbered(season);
    const KodikEpisode* entry = numbered ? numbered->episodeContaining(progress->episode.value_or(0)) : nullptr;
    if (!entry) co_return;
    const KodikEpisode chosen = *entry;
    if (season != season_) {
        season_ = season;
        emit changed();
    }
    co_await openEpisode(chosen, false);
}

Task<void> TvKodikCatalogScreenState::openEpisode(KodikEpisode entry, bool restart) {
    const KodikTranslation* selected = selectedTranslation();
    if (opening_ || !selected) co_return;
    const KodikTranslation translation = *selected;
    const QString catalogLink = catalog_ ? catalog_->playerLink.trimmed() : QString();
    const QString fallbackLink = catalogLink.isEmpty() ? titleLink() : catalogLink;
    const std::optional<KodikWatchProgress> progress = progressForEpisode(season_, entry);
    const bool resume = !restart && progress && progress->positionSeconds >= 3 && !progress->isCompleted();
    const qint64 start = resume ? progress->positionSeconds : 0;
    const QStringList candidates{entry.playerUrl,      entry.link,            translation.apiBaseLink,
                                 translation.baseLink, translation.playerUrl, catalogLink,
                                 fallbackLink};
    // Player links may come without a scheme: normalised first.
    QStringList normalized;
    for (const QString& candidate : candidates) normalized << normalizeKodikLink(candidate);
    const QString sourceLink = firstUsableUrl(normalized);
    const QString url = buildKodikPlayerUrl(candidates, entry.number, season_, translation.id,
                                            effectiveKodikPartnerUid(catalog_ ? &*catalog_ : nullptr), start);
    if (url.isEmpty()) co_return;

    const qint64 launchTime = clock::nowMs() / 1000;
    const qint64 launchSeason = season_;
    const qint64 launchEpisode = entry.number;
    const QString launchKey = selectedKey_;
    // The title may change while the player is open: the follow-up belongs to this one.
    const qint64 launchAnimeId = animeId();
    opening_ = true;
    episode_ = entry.number;
    emit changed();
    QPointer<TvKodikCatalogScreenState> self(this);
    co_await saveChoice();
    if (!self) co_return;
    emit searchUnfocusRequested();
    hideSoftKeyboard();

    KodikPlayerScreenArguments arguments;
    arguments.playerUrl = url;
    arguments.title = title_.title();
    arguments.animeId = launchAnimeId;
    arguments.startFromBeginning = restart || !resume;
    arguments.startPositionSeconds = start;
    arguments.episode = entry.number;
    arguments.season = launchSeason;
    arguments.translationId = translation.numericId();
    arguments.translationTitle = translation.displayTitle();
    arguments.lockTranslation = true;
    arguments.translation = translation;
    arguments.episodeTitle = entry.label();
    if (!entry.screenshots.isEmpty()) arguments.screenshotUrl = entry.screenshots.first();
    arguments.posterUrl = title_.poster().value_or(QString());
    arguments.sourceLink = sourceLink.isEmpty() ? fallbackLink : sourceLink;

    try {
        co_await runOpener(std::move(arguments));
    } catch (...) {
        if (self && mounted()) {
            opening_ = false;
            emit changed();
            emit restoreFocusRequested();
        }
        throw;
    }
    if (!self || !mounted()) co_return;
    opening_ = false;
    emit changed();
    emit restoreFocusRequested();
    const int generation = ++playerGeneration_;
    co_await refreshAfterPlayer(launchAnimeId, launchKey, translation, launchSeason, launchEpisode, launchTime,
                                generation);
}

Task<void> TvKodikCatalogScreenState::runOpener(KodikPlayerScreenArguments arguments) {
    if (openPlayer) {
        co_await openPlayer(std::move(arguments));
    } else {
        co_await player::launchVoicePlayer(std::move(arguments));
    }
}

Task<void> TvKodikCatalogScreenState::refreshAfterPlayer(qint64 launchAnimeId, QString launchKey,
                                                         KodikTranslation translation, qint64 launchSeason,
                                                         qint64 launchEpisode, qint64 launchTime, int generation) {
    QPointer<TvKodikCatalogScreenState> self(this);
    try {
        QList<KodikWatchProgress> entries = co_await loadTitleProgressEntries(launchAnimeId);
        if (!self) co_return;
        std::optional<KodikWatchProgress> leading;
        if (!entries.isEmpty()) {
            leading = entries.first();
        } else {
            leading = co_await readLatestTitleProgress(launchAnimeId);
            if (!self) co_return;
        }
        // Another launch, another voice-over or another title since: not ours to follow.
        if (!mounted() || generation != playerGeneration_ || selectedKey_ != launchKey ||
            animeId() != launchAnimeId) {
            co_return;
        }
        qint64 season = launchSeason;
        qint64 episode = launchEpisode;
        const std::optional<KodikWatchProgress> best =
            quorvinel::lastPlayedSince(translation, entries, leading, launchTime - 1);
        if (best) {
            const qint64 found = seasonForEpisode(translation, *best->episode, launchSeason, best->season.value_or(0));
            const KodikSeason* numbered = translation.seasonNumbered(found);
            if (numbered && numbered->episodeContaining(*best->episode)) {
                season = found;
                episode = *best->episode;
            }
        }
        // Focus follows only from the row that was launched.
        bool onLaunchedRow = false;
        if (const KodikSeason* s = translation.seasonNumbered(launchSeason); s && focusedEpisodeNumber_ > 0) {
            for (const KodikEpisode& e : s->episodes) {
                if (e.number == focusedEpisodeNumber_) onLaunchedRow = e.containsNumber(launchEpisode);
            }
        }
        const bool followFocus = onLaunchedRow && (season != launchSeason || episode != launchEpisode);
        leading_ = leading;
        entries_ = entries;
        season_ = season;
        episode_ = episode;
        emit changed();
        emit revealSelectedEpisodeRequested(false);
        if (followFocus) emit focusSelectedEpisodeRequested();
        co_await saveChoice();
    } catch (...) {
        // The selection stays as launched.
    }
}

}  // namespace quorvinel::tv
