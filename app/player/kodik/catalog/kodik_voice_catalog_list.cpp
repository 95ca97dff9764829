// The catalog's episode list, its continue block, revealing the selected
// row, and handing an episode to the voice-over player.

#include "core/async/clock.h"
#include "core/errors.h"
#include "core/texts/translate.h"
#include "core/ui/narrow_portrait_screen.h"
#include "core/voiceover/kodik_links.h"
#include "core/voiceover/voice_progress_labels.h"
#include "player/kodik/catalog/kodik_catalog_labels.h"
#include "player/kodik/catalog/kodik_launch_ticket.h"
#include "player/kodik/catalog/kodik_voice_catalog_state.h"
#include "player/kodik/catalog/kodik_voice_choice.h"
#include "player/kodik/kodik_resume_entry.h"

#include <QPointer>
#include <QUrl>

#include <algorithm>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

bool entryHolds(const KodikEpisode& entry, qint64 episode) {
    return episode >= 1 && episode >= entry.number && episode <= entry.end();
}

QString filled(const QString& text, const QString& key, const QString& value) {
    return translateText(text).replace(u'{' + key + u'}', value);
}

}  // namespace

bool KodikVoiceCatalogState::narrowPortrait(double width, double height) { return isNarrowPortraitScreen(width, height); }

const KodikTranslation* KodikVoiceCatalogState::selectedTranslation() const {
    return catalog_ ? kodikTranslationOrFirst(*catalog_, translationKey_) : nullptr;
}

const KodikSeason* KodikVoiceCatalogState::selectedSeason() const { return kodikSeasonOrFirst(selectedTranslation(), season_); }

QList<KodikEpisode> KodikVoiceCatalogState::visibleEpisodes() const {
    const KodikSeason* season = selectedSeason();
    if (!season) return {};
    QList<KodikEpisode> out;
    const QString query = searchText_.trimmed().toLower();
    bool isNumber = false;
    const qint64 number = query.toLongLong(&isNumber);
    for (const KodikEpisode& entry : season->episodes) {
        if (!query.isEmpty() && !QString::number(entry.number).contains(query) &&
            !entry.rangeLabel().toLower().contains(query) && !(isNumber && entryHolds(entry, number)) &&
            !entry.label().toLower().contains(query)) {
            continue;
        }
        out << entry;
    }
    if (lastFirst_) std::reverse(out.begin(), out.end());
    return out;
}

int KodikVoiceCatalogState::selectedEpisodeIndex() const {
    if (episode_.value_or(0) < 1) return -1;
    const QList<KodikEpisode> visible = visibleEpisodes();
    for (int i = 0; i < visible.size(); ++i) {
        if (entryHolds(visible[i], *episode_)) return i;
    }
    return -1;
}

std::optional<KodikWatchProgress> KodikVoiceCatalogState::progressForEpisode(qint64 season,
                                                                             const KodikEpisode& entry) const {
    return progressForCatalogEntry(selectedTranslation(), entries_, leading_, season, entry, KodikEntryMatch::Range);
}

std::optional<KodikWatchProgress> KodikVoiceCatalogState::resumableProgressFor(
    const KodikTranslation& translation) const {
    return resumableProgressIn(translation, entries_, leading_);
}

// ---- revealing rows ---------------------------------------------------------------------

void KodikVoiceCatalogState::reportVisibleRows(const QVariantList& rows, bool attached) {
    listAttached_ = attached;
    visibleRows_.clear();
    for (const QVariant& row : rows) {
        const QVariantMap map = row.toMap();
        visibleRows_.append({map.value("index").toInt(), map.value("leading").toDouble(),
                             map.value("trailing").toDouble()});
    }
}

bool KodikVoiceCatalogState::isRowComfortablyVisible(int index) const {
    if (index < 0) return false;
    for (const VisibleRow& row : visibleRows_) {
        if (row.index == index) return row.leading >= 0.12 && row.trailing <= 0.82;
    }
    return false;
}

void KodikVoiceCatalogState::revealSelectedEpisode(bool forced, int attempts, bool animate) {
    QPointer<KodikVoiceCatalogState> self(this);
    afterNextFrame([self, forced, attempts, animate] {
        if (!self || !self->mounted()) return;
        const int index = self->selectedEpisodeIndex();
        if (index < 0) return;
        if (self->listAttached_) {
            if (!forced && self->isRowComfortablyVisible(index)) return;
            emit self->revealRequested(index, animate);
            if (attempts > 0) {
                clock::singleShot(140ms, self, [self, attempts] {
                    if (self) self->revealSelectedEpisode(false, attempts - 1, false);
                });
            }
        } else if (attempts > 0) {
            clock::singleShot(80ms, self, [self, forced, attempts, animate] {
                if (self) self->revealSelectedEpisode(forced, attempts - 1, animate);
            });
        }
    });
}

void KodikVoiceCatalogState::scrollEpisodeListToTop(int attempts) {
    QPointer<KodikVoiceCatalogState> self(this);
    afterNextFrame([self, attempts] {
        if (!self || !self->mounted()) return;
        if (self->listAttached_) {
            emit self->scrollToTopRequested();
        } else if (attempts > 0) {
            clock::singleShot(70ms, self, [self, attempts] {
                if (self) self->scrollEpisodeListToTop(attempts - 1);
            });
        }
    });
}

// ---- launching ---------------------------------------------------------------------------

void KodikVoiceCatalogState::openEpisodeAt(int visibleIndex, bool restart) {
    const QList<KodikEpisode> visible = visibleEpisodes();
    if (visibleIndex < 0 || visibleIndex >= visible.size()) return;
    ::quorvinel::launch([self = QPointer<KodikVoiceCatalogState>(this), entry = visible[visibleIndex], restart]() -> Task<void> {
        try {
            if (self) co_await self->openEpisode(entry, restart);
        } catch (const std::exception& failure) {
            // The watch tab has logged why; the row is ready for another tap.
            qWarning("Voice-over episode not opened: %s", failure.what());
        }
    });
}

void KodikVoiceCatalogState::continueFromBlock() {
    const QVariantMap block = continueBlock();
    if (!block.value("visible").toBool()) return;
    const KodikTranslation* translation = selectedTranslation();
    const qint64 season = block.value("season").toLongLong();
    const KodikSeason* numbered = translation ? translation->seasonNumbered(season) : nullptr;
    const KodikEpisode* entry = numbered ? numbered->episodeContaining(block.value("episode").toLongLong()) : nullptr;
    if (!entry) return;
    ::quorvinel::launch([self = QPointer<KodikVoiceCatalogState>(this), season, entry = *entry]() -> Task<void> {
        try {
            if (self) co_await self->continueWatching(season, entry);
        } catch (const std::exception& failure) {
            qWarning("Voice-over episode not opened: %s", failure.what());
        }
    });
}

Task<void> KodikVoiceCatalogState::continueWatching(qint64 season, KodikEpisode entry) {
    if (opening_) co_return;
    if (season != season_) {
        season_ = season;
        emit changed();
    }
    co_await openEpisode(entry, false);
}

Task<void> KodikVoiceCatalogState::openEpisode(KodikEpisode entry, bool restart) {
    const KodikTranslation* selected = selectedTranslation();
    if (opening_ || !selected) co_return;
    const KodikTranslation translation = *selected;
    const QString catalogLink = catalog_ ? catalog_->playerLink.trimmed() : QString();
    const QString fallbackLink = catalogLink.isEmpty() ? view_.playerLink.trimmed() : catalogLink;
    const QStringList candidates{entry.playerUrl,        entry.link,          translation.apiBaseLink,
                                 translation.baseLink,   translation.playerUrl, catalogLink,
                                 fallbackLink};
    // Player links may come without a scheme: normalised first.
    QStringList normalized;
    for (const QString& candidate : candidates) normalized << normalizeKodikLink(candidate);
    const QString sourceLink = firstUsableUrl(normalized);
    const std::optional<KodikWatchProgress> progress = progressForEpisode(season_, entry);
    qint64 number = entry.number;
    if (episode_ && entryHolds(entry, *episode_)) {
        number = *episode_;
    } else if (progress && progress->episode && entryHolds(entry, *progress->episode)) {
        number = *progress->episode;
    }
    const QString url = buildKodikPlayerUrl(candidates, number, season_, translation.id,
                                            effectiveKodikPartnerUid(catalog_ ? &*catalog_ : nullptr));
    if (url.isEmpty()) co_return;
    const bool resume = !restart && progress && progress->positionSeconds >= 3 && !progress->isCompleted();
    const qint64 launchTime = clock::nowMs() / 1000;
    const qint64 launchSeason = season_;
    // The title may change while the player is open: the follow-up belongs to this one.
    const qint64 launchAnimeId = view_.animeId;

    opening_ = true;
    episode_ = number;
    emit changed();
    startSave();

    KodikLaunchRequest request;
    request.url = url;
    request.link = sourceLink.isEmpty() ? fallbackLink : sourceLink;
    request.translation = translation;
    request.season = launchSeason;
    request.episode = number;
    if (resume) request.resumeProgress = progress;
    request.startFromBeginning = restart || !resume;

    QPointer<KodikVoiceCatalogState> self(this);
    try {
        co_await launch(std::move(request));
    } catch (...) {
        if (self && mounted()) {
            opening_ = false;
            emit changed();
        }
        throw;
    }
    if (!self) co_return;
    try {
        co_await afterPlayerClosed(translation, launchSeason, number, launchTime, launchAnimeId);
    } catch (...) {
        // The selection stays as launched.
    }
    if (self && mounted()) {
        opening_ = false;
        emit changed();
    }
}

Task<void> KodikVoiceCatalogState::launch(KodikLaunchRequest request) {
    if (onOpenPlayer) {
        co_await onOpenPlayer(std::move(request));
        co_return;
    }
    // Through the view: the watch tab completes the ticket once the player closed.
    auto* ticket = new KodikLaunchTicket(this);
    QPointer<KodikLaunchTicket> held(ticket);
    emit launchRequested(
        QVariantMap{{QStringLiteral("request"), QVariant::fromValue(request)},
                    {QStringLiteral("ticket"), QVariant::fromValue<QObject*>(ticket)}});
    const Task<void> closed = ticket->closed();
    co_await closed;
    const bool opened = held && held->opened();
    if (held) held->deleteLater();
    // The tab could not show the player: its failure, not a return from it.
    if (!opened) throw StateException(QStringLiteral("the voice-over player was not opened"));
}

Task<void> KodikVoiceCatalogState::afterPlayerClosed(KodikTranslation translation, qint64 launchSeason,
                                                     qint64 launchEpisode, qint64 launchTime, qint64 launchAnimeId) {
    QPointer<KodikVoiceCatalogState> self(this);
    QList<KodikWatchProgress> entries = co_await loadTitleProgressEntries(launchAnimeId);
    if (!self) co_return;
    std::optional<KodikWatchProgress> leading;
    if (!entries.isEmpty()) {
        leading = entries.first();
    } else {
        leading = co_await readLatestTitleProgress(launchAnimeId);
        if (!self) co_return;
    }
    // Another title is shown now: its memory is not this one's.
    if (!mounted() || view_.animeId != launchAnimeId) co_return;
    qint64 season = launchSeason;
    qint64 episode = launchEpisode;
    const std::optional<KodikWatchProgress> best = lastPlayedSince(translation, entries, leading, launchTime - 1);
    if (best) {
        const qint64 found = seasonForEpisode(translation, *best->episode, season_, best->season.value_or(0));
        const KodikSeason* numbered = translation.seasonNumbered(found);
        if (numbered && numbered->episodeContaining(*best->episode)) {
            season = found;
            episode = *best->episode;
        }
    }
    leading_ = leading;
    entries_ = entries;
    season_ = season;
    episode_ = episode;
    emit changed();
    revealSelectedEpisode(true, 12, false);
    startSave();
}

// ---- what the view shows -------------------------------------------------------------------

QString KodikVoiceCatalogState::translationTitle() const {
    const KodikTranslation* translation = selectedTranslation();
    return translation ? translation->displayTitle() : QStringLiteral("Kodik");
}

bool KodikVoiceCatalogState::translationIsSubtitles() const {
    const KodikTranslation* translation = selectedTranslation();
    return translation && translation->isSubtitleType();
}

QString KodikVoiceCatalogState::translationCount() const {
    const KodikTranslation* translation = selectedTranslation();
    return translation ? episodeRangeLabel(*translation) : QStringLiteral("0");
}

QVariantList KodikVoiceCatalogState::translationItems() const {
    QVariantList out;
    if (!catalog_) return out;
    for (const KodikTranslation& translation : catalog_->translations) {
        const QString key = kodikTranslationKey(translation);
        out << QVariantMap{{"key", key},
                           {"title", translation.displayTitle()},
                           {"subtitles", translation.isSubtitleType()},
                           {"selected", key == kodikTranslationKey(*selectedTranslation())},
                           {"count", episodeRangeLabel(translation)}};
    }
    return out;
}

QVariantList KodikVoiceCatalogState::seasonItems() const {
    QVariantList out;
    const KodikTranslation* translation = selectedTranslation();
    if (!translation || translation->seasons.size() < 2) return out;
    const KodikSeason* current = selectedSeason();
    for (const KodikSeason& season : translation->seasons) {
        const qint64 count = season.episodeCount > 0 ? season.episodeCount : season.episodes.size();
        out << QVariantMap{{"number", season.number},
                           {"label", translateText(QStringLiteral("{season} сезон · {count}"))
                                         .replace(QStringLiteral("{season}"), QString::number(season.number))
                                         .replace(QStringLiteral("{count}"), QString::number(count))},
                           {"selected", current && current->number == season.number}};
    }
    return out;
}

int KodikVoiceCatalogState::seasonEntryCount() const {
    const KodikSeason* season = selectedSeason();
    return season ? int(season->episodes.size()) : 0;
}

QString KodikVoiceCatalogState::slotKey(qint64 season, const KodikEpisode& entry) const {
    return QString::number(season) + u':' + QString::number(entry.number);
}

QVariantList KodikVoiceCatalogState::episodeRows() const {
    QVariantList out;
    const KodikSeason* season = selectedSeason();
    if (!season) return out;
    for (const KodikEpisode& entry : visibleEpisodes()) {
        const std::optional<KodikWatchProgress> progress = progressForEpisode(season->number, entry);
        const bool started = progress && progress->positionSeconds > 2;
        const bool watched = progress && progress->isCompleted();
        QString status;
        if (started) {
            if (watched) {
                status = progress->durationSeconds < 1
                             ? translateText(QStringLiteral("Просмотрено"))
                             : filled(QStringLiteral("Просмотрено · {time}"), QStringLiteral("time"),
                                      formatProgressTime(progress->durationSeconds));
            } else if (progress->durationSeconds < 1) {
                status = filled(QStringLiteral("Остановились на {time}"), QStringLiteral("time"),
                                formatProgressTime(progress->positionSeconds));
            } else {
                status = formatProgressTime(progress->positionSeconds) + QStringLiteral(" / ") +
                         formatProgressTime(progress->durationSeconds);
            }
        }
        const QString screenshot = entry.screenshots.isEmpty() ? QString() : entry.screenshots.first().trimmed();
        out << QVariantMap{
            {"slotKey", slotKey(season->number, entry)},
            {"rangeLabel", entry.rangeLabel()},
            {"title", filled(QStringLiteral("{episode} серия"), QStringLiteral("episode"), entry.rangeLabel())},
            {"subtitle", entry.title.trimmed()},
            {"screenshot", screenshot},
            {"started", started},
            {"watched", watched},
            {"resumable", started && !watched},
            {"selected", episode_ && entryHolds(entry, *episode_)},
            {"status", status},
            {"fraction", watched ? 1.0 : started ? std::clamp(progress->progressFraction(), 0.0, 1.0) : 0.0},
        };
    }
    return out;
}

QString KodikVoiceCatalogState::emptyText() const {
    return translateText(searchText_.isEmpty() ? QStringLiteral("В этой озвучке нет серий")
                                               : QStringLiteral("Серия не найдена"));
}

QVariantMap KodikVoiceCatalogState::continueBlock() const {
    const KodikTranslation* translation = selectedTranslation();
    if (!translation) return {{"visible", false}};
    const std::optional<KodikWatchProgress> candidate = resumableProgressFor(*translation);
    if (!candidate) return {{"visible", false}};
    const qint64 season = candidate->season.value_or(season_);
    const KodikSeason* numbered = translation->seasonNumbered(season);
    const KodikEpisode* entry = numbered ? numbered->episodeContaining(candidate->episode.value_or(0)) : nullptr;
    if (!entry) return {{"visible", false}};
    return {{"visible", true},
            {"season", season},
            {"episode", *candidate->episode},
            {"title", filled(QStringLiteral("Продолжить: {episode} серия"), QStringLiteral("episode"),
                             entry->rangeLabel())},
            {"subtitle", translation->displayTitle() + QStringLiteral(" · ") +
                             formatProgressTime(candidate->positionSeconds)},
            {"inToolbar", seasonEntryCount() >= 1 && seasonEntryCount() <= 10}};
}

void KodikVoiceCatalogState::setSearchText(const QString& text) {
    if (text == searchText_) return;
    searchText_ = text;
    emit changed();
}

}  // namespace quorvinel
