// The TV catalog's lifecycle, its load, the switches and the choice memory.

#include "tv/voice/tv_kodik_catalog_screen_state.h"

#include "core/api/api_failure_texts.h"
#include "core/async/clock.h"
#include "core/prefs/preferences_store.h"
#include "core/session/user_session.h"
#include "core/ui/soft_keyboard.h"
#include "core/voiceover/kodik_catalog_request.h"
#include "core/voiceover/kodik_links.h"
#include "player/kodik/catalog/kodik_voice_catalog_state.h"
#include "player/kodik/catalog/kodik_voice_choice.h"
#include "player/kodik/kodik_resume_entry.h"
#include "player/sources/voice_player_args.h"

#include <QPointer>

#include <algorithm>
#include <chrono>

namespace quorvinel::tv {

// The TV player's digit rule (tv_player_remote.h, whose remote class needs
// the player's state to compile).
std::optional<QChar> remoteDigitOfKey(int key);

namespace {

using Keys = KodikVoiceCatalogState;
const QString kLoadAction = QStringLiteral("загрузить озвучки и серии");

QList<qint64> sortedSeasonNumbers(const KodikTranslation& translation) {
    QList<qint64> numbers;
    for (const KodikSeason& season : translation.seasons) numbers << season.number;
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

bool hasFirstNumber(const KodikSeason* season, std::optional<qint64> number) {
    if (!season || !number) return false;
    return std::any_of(season->episodes.begin(), season->episodes.end(),
                       [&](const KodikEpisode& e) { return e.number == *number; });
}

// The choice memory's keys in their order; parameters by value, so the
// coroutine owns them.
Task<void> writeChoice(std::shared_ptr<PreferencesStore> store, qint64 id, QString key, qint64 season,
                       std::optional<qint64> episode, bool lastFirst) {
    if (!key.isEmpty()) co_await store->setString(kodikChoiceKey(Keys::kTranslationPrefix, id), key);
    co_await store->setInt(kodikChoiceKey(Keys::kSeasonPrefix, id), season);
    if (episode.value_or(0) > 0) co_await store->setInt(kodikChoiceKey(Keys::kEpisodePrefix, id), *episode);
    if (const QString trimmed = key.trimmed(); !trimmed.isEmpty()) {
        co_await store->setInt(kodikTranslationChoiceKey(Keys::kTranslationSeasonPrefix, id, trimmed), season);
        if (episode.value_or(0) > 0) {
            co_await store->setInt(kodikTranslationChoiceKey(Keys::kTranslationEpisodePrefix, id, trimmed), *episode);
        }
    }
    co_await store->setBool(kodikChoiceKey(Keys::kSortPrefix, id), lastFirst);
}

TvKodikCatalogScreenState::CatalogSource& catalogSourceForTests() {
    static TvKodikCatalogScreenState::CatalogSource source;
    return source;
}

TvKodikCatalogScreenState::PlayerOpener& catalogOpenerForTests() {
    static TvKodikCatalogScreenState::PlayerOpener opener;
    return opener;
}

}  // namespace

TvKodikCatalogScreenState::TvKodikCatalogScreenState(QObject* parent)
    : QObject(parent), catalogSource(catalogSourceForTests()), openPlayer(catalogOpenerForTests()) {}

TvKodikCatalogScreenState::~TvKodikCatalogScreenState() { dispose(); }

void TvKodikCatalogScreenState::setCatalogSourceForTesting(CatalogSource source) {
    catalogSourceForTests() = std::move(source);
}

void TvKodikCatalogScreenState::setPlayerOpenerForTesting(PlayerOpener opener) {
    catalogOpenerForTests() = std::move(opener);
}

void TvKodikCatalogScreenState::setAnime(const QVariant& anime) {
    if (anime.canConvert<AnimeDetails>()) setTitle(anime.value<AnimeDetails>());
}

void TvKodikCatalogScreenState::setTitle(AnimeDetails title) {
    title_ = std::move(title);
    emit changed();
}

void TvKodikCatalogScreenState::created() {
    if (created_ || disposed_) return;
    created_ = true;
    launch([self = QPointer<TvKodikCatalogScreenState>(this)]() -> Task<void> {
        if (self) co_await self->loadCatalog(false);
    });
}

void TvKodikCatalogScreenState::dispose() {
    if (disposed_) return;
    const bool wasMounted = mounted();
    disposed_ = true;
    ++loadGeneration_;
    ++switchGeneration_;
    ++playerGeneration_;
    ++saveTicket_;
    savePending_ = false;
    // One last write, not awaited: the values are taken now.
    if (wasMounted) launch([self = QPointer<TvKodikCatalogScreenState>(this)]() -> Task<void> {
        if (self) co_await self->saveChoice();
    });
}

void TvKodikCatalogScreenState::reload() {
    launch([self = QPointer<TvKodikCatalogScreenState>(this)]() -> Task<void> {
        if (self) co_await self->loadCatalog(true);
    });
}

// ---- the memory ---------------------------------------------------------------------------

Task<TvKodikCatalogScreenState::StoredChoice> TvKodikCatalogScreenState::readStoredChoice() {
    StoredChoice choice;
    const qint64 id = animeId();
    try {
        const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
        choice.translationKey =
            store->getString(kodikChoiceKey(Keys::kTranslationPrefix, id)).value_or(QString()).trimmed();
        choice.season = store->getInt(kodikChoiceKey(Keys::kSeasonPrefix, id)).value_or(1);
        choice.episode = store->getInt(kodikChoiceKey(Keys::kEpisodePrefix, id));
        choice.lastFirst = store->getBool(kodikChoiceKey(Keys::kSortPrefix, id)).value_or(false);
    } catch (...) {
        // What was read stands; the rest keeps its default.
    }
    // The choice on its way to the store wins over the store's older copy.
    overlayPendingKodikChoice(kodikChoiceKey(Keys::kTranslationPrefix, id), choice);
    co_return choice;
}

Task<void> TvKodikCatalogScreenState::saveChoice() {
    const qint64 id = animeId();
    if (id < 1) co_return;
    // The values as they are now, whatever happens while the store opens.
    const QString key = selectedKey_;
    const qint64 season = season_;
    const std::optional<qint64> episode = episode_;
    const bool lastFirst = lastFirst_;
    // Pending until the store answers, so a screen made meanwhile reads it.
    const QString pendingKey = kodikChoiceKey(Keys::kTranslationPrefix, id);
    const quint64 serial = holdPendingKodikChoice(pendingKey, {key, season, episode, lastFirst});
    try {
        const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
        // One batch: the preferences file is written once.
        co_await store->runInBatch([&] { return writeChoice(store, id, key, season, episode, lastFirst); });
    } catch (...) {
        // The memory is a convenience: a failed write stays unreported.
    }
    releasePendingKodikChoice(pendingKey, serial);
}

void TvKodikCatalogScreenState::scheduleChoiceSave() {
    const int ticket = ++saveTicket_;
    savePending_ = true;
    clock::singleShot(std::chrono::milliseconds(420), this, [this, ticket] {
        if (ticket != saveTicket_) return;
        savePending_ = false;
        launch([self = QPointer<TvKodikCatalogScreenState>(this)]() -> Task<void> {
            if (self) co_await self->saveChoice();
        });
    });
}

// ---- loading ---------------------------------------------------------------------------------

Task<void> TvKodikCatalogScreenState::loadCatalog(bool forceRefresh) {
    QPointer<TvKodikCatalogScreenState> self(this);
    const int generation = ++loadGeneration_;
    if (mounted()) {
        loading_ = true;
        loadError_.reset();
        emit changed();
    }
    const auto current = [&] { return self && mounted() && generation == loadGeneration_; };
    const qint64 id = animeId();
    const QString link = titleLink();
    const qint64 countHint = titleEpisodeCount();

    QList<KodikWatchProgress> entries;
    std::optional<KodikWatchProgress> leading;
    try {
        const bool reset = co_await player::consumeVoicePlayerResetMark(id);
        if (!self) co_return;
        if (!reset) {
            entries = co_await loadTitleProgressEntries(id);
            if (!self) co_return;
            if (!entries.isEmpty()) {
                leading = entries.first();
            } else {
                leading = co_await readLatestTitleProgress(id);
                if (!self) co_return;
            }
        }
    } catch (...) {
        if (!self) co_return;
        entries.clear();
        leading.reset();
    }

    KodikCatalog catalog;
    std::optional<QString> error;
    try {
        const qint64 userId = UserSession::instance().currentUserId();
        Task<KodikCatalog> request = catalogSource ? catalogSource(id, userId, link, countHint, forceRefresh)
                                                   : fetchKodikCatalog(id, userId, link, countHint, forceRefresh);
        catalog = co_await request;
    } catch (...) {
        error = apiErrorMessage(std::current_exception(), kLoadAction);
        catalog = buildLocalFallbackCatalog(id, link, countHint, leading ? &*leading : nullptr,
                                            QStringLiteral("local_fallback_tv"));
    }
    if (!self) co_return;
    catalog = fillMissingKodikEpisodes(catalog, leading ? &*leading : nullptr, link, countHint);
    if (!current()) co_return;
    // Read once the catalog is here: a choice made or stored while it came wins.
    const StoredChoice stored = co_await readStoredChoice();
    if (!current()) co_return;

    // The remembered translation, else the leading progress's, else the
    // default one, else the first.
    const QList<KodikTranslation>& translations = catalog.translations;
    const KodikTranslation* chosen = nullptr;
    const auto pick = [&](auto&& test) {
        if (chosen) return;
        for (const KodikTranslation& t : translations) {
            if (test(t)) {
                chosen = &t;
                return;
            }
        }
    };
    if (!stored.translationKey.isEmpty()) {
        pick([&](const KodikTranslation& t) { return kodikTranslationKey(t) == stored.translationKey; });
    }
    if (leading) pick([&](const KodikTranslation& t) { return progressMatchesTranslation(t, *leading); });
    pick([](const KodikTranslation& t) { return t.isDefault; });
    pick([](const KodikTranslation&) { return true; });
    const std::optional<KodikTranslation> translation = chosen ? std::optional(*chosen) : std::nullopt;

    KodikTranslationChoice choice{std::max<qint64>(stored.season, 1),
                                  stored.episode.value_or(0) >= 1 ? stored.episode : std::nullopt};
    if (translation) {
        choice = co_await readKodikTranslationChoice(id, kodikTranslationKey(*translation), stored.episode,
                                                     stored.season);
    }
    if (!current()) co_return;

    qint64 season = choice.season;
    std::optional<qint64> episode = choice.episode;
    if (translation) {
        const QList<qint64> numbers = sortedSeasonNumbers(*translation);
        const std::optional<KodikWatchProgress> best = quorvinel::bestProgressFor(*translation, entries, leading);
        const bool resume = best && best->episode.value_or(0) >= 1 && !best->isCompleted() &&
                            translationHasEpisode(*translation, *best->episode, best->season.value_or(0));
        const bool storedValid =
            choice.episode.value_or(0) >= 1 && translationHasEpisode(*translation, *choice.episode, choice.season);
        if (resume) season = seasonForEpisode(*translation, *best->episode, choice.season, best->season.value_or(0));
        if (!numbers.isEmpty() && !numbers.contains(season)) season = numbers.first();
        if (season <= 0) season = 1;
        episode = resume ? best->episode : storedValid ? choice.episode : stored.episode;
        if (const KodikSeason* s = translation->seasonNumbered(season); s && !s->episodes.isEmpty()) {
            if (!episode || !s->episodeContaining(*episode)) episode = s->episodes.first().number;
        }
    }
    if (season <= 0) season = 1;

    catalog_ = std::move(catalog);
    leading_ = leading;
    entries_ = entries;
    selectedKey_ = translation ? kodikTranslationKey(*translation) : stored.translationKey;
    season_ = season;
    episode_ = episode;
    lastFirst_ = stored.lastFirst;
    loadError_ = error;
    loading_ = false;
    emit changed();
    emit revealSelectedEpisodeRequested(false);
    emit revealSelectedTranslationRequested();
    co_await saveChoice();
    if (self && mounted() && generation == loadGeneration_) emit focusPrimaryRequested();
}

// ---- switches -----------------------------------------------------------------------------------

void TvKodikCatalogScreenState::selectTranslationAt(int index) {
    if (!catalog_ || index < 0 || index >= catalog_->translations.size()) return;
    launch([self = QPointer<TvKodikCatalogScreenState>(this), t = catalog_->translations[index]]() -> Task<void> {
        if (self) co_await self->selectTranslation(t);
    });
}

Task<void> TvKodikCatalogScreenState::selectTranslation(KodikTranslation translation) {
    const QString key = kodikTranslationKey(translation);
    if (key == selectedKey_) co_return;
    QPointer<TvKodikCatalogScreenState> self(this);
    const int generation = ++switchGeneration_;
    const KodikTranslationChoice choice = co_await readKodikTranslationChoice(animeId(), key, std::nullopt, season_);
    if (!self || !mounted() || generation != switchGeneration_) co_return;

    const QList<qint64> numbers = sortedSeasonNumbers(translation);
    const std::optional<KodikWatchProgress> best = bestProgressFor(translation);
    const bool storedValid =
        choice.episode.value_or(0) >= 1 && translationHasEpisode(translation, *choice.episode, choice.season);
    qint64 season = 1;
    if (storedValid) {
        season = choice.season;
    } else if (!best || best->episode.value_or(0) < 1) {
        season = numbers.contains(season_) ? season_ : numbers.isEmpty() ? 1 : numbers.first();
    } else {
        season = seasonForEpisode(translation, *best->episode, choice.season, best->season.value_or(0));
    }
    if (!numbers.isEmpty() && !numbers.contains(season)) season = numbers.first();

    const KodikSeason* entries = translation.seasonNumbered(season);
    const std::optional<qint64> current = episode_ ? episode_ : (leading_ ? leading_->episode : std::nullopt);
    std::optional<qint64> episode;
    if (storedValid) {
        episode = choice.episode;
    } else if (best && hasFirstNumber(entries, best->episode)) {
        episode = best->episode;
    } else if (hasFirstNumber(entries, current)) {
        episode = current;
    } else if (entries && !entries->episodes.isEmpty()) {
        episode = entries->episodes.first().number;
    }
    selectedKey_ = key;
    season_ = season;
    episode_ = episode;
    searchText_.clear();
    emit searchCleared();
    emit changed();
    emit revealSelectedEpisodeRequested(true);
    emit revealSelectedTranslationRequested();
    co_await saveChoice();
}

void TvKodikCatalogScreenState::selectSeason(int number) {
    season_ = number;
    const KodikTranslation* translation = selectedTranslation();
    const KodikSeason* numbered = translation ? translation->seasonNumbered(number) : nullptr;
    episode_ = numbered && !numbered->episodes.isEmpty() ? std::optional<qint64>(numbered->episodes.first().number)
                                                          : std::nullopt;
    emit changed();
    emit revealSelectedEpisodeRequested(false);
    launch([self = QPointer<TvKodikCatalogScreenState>(this)]() -> Task<void> {
        if (self) co_await self->saveChoice();
    });
}

void TvKodikCatalogScreenState::selectEpisode(const KodikEpisode& entry) {
    if (episode_ && *episode_ == entry.number) return;
    episode_ = entry.number;
    emit changed();
    scheduleChoiceSave();
}

void TvKodikCatalogScreenState::selectEpisodeAt(int visibleIndex) {
    const QList<KodikEpisode> visible = visibleEpisodes();
    if (visibleIndex >= 0 && visibleIndex < visible.size()) selectEpisode(visible[visibleIndex]);
}

void TvKodikCatalogScreenState::selectEpisodeNumbered(int number) {
    for (const KodikEpisode& entry : visibleEpisodes()) {
        if (entry.number == number) {
            selectEpisode(entry);
            return;
        }
    }
}

void TvKodikCatalogScreenState::toggleSortOrder() {
    lastFirst_ = !lastFirst_;
    emit changed();
    emit revealSelectedEpisodeRequested(true);
    launch([self = QPointer<TvKodikCatalogScreenState>(this)]() -> Task<void> {
        if (self) co_await self->saveChoice();
    });
}

void TvKodikCatalogScreenState::setSearchText(const QString& text) {
    if (text == searchText_) return;
    searchText_ = text;
    emit changed();
}

void TvKodikCatalogScreenState::setFocusedTranslationIndex(int index) {
    if (index == focusedTranslationIndex_) return;
    focusedTranslationIndex_ = index;
    emit changed();
}

bool TvKodikCatalogScreenState::panelsSideBySide(double width, double height) {
    if (!std::isfinite(width) || !std::isfinite(height)) return false;
    return width >= 900 && width >= 1.25 * height;
}

void TvKodikCatalogScreenState::hideKeyboard() { hideSoftKeyboard(); }

QString TvKodikCatalogScreenState::digitOfKey(int key) {
    const std::optional<QChar> digit = remoteDigitOfKey(key);
    return digit ? QString(*digit) : QString();
}

}  // namespace quorvinel::tv

#include "moc_tv_kodik_catalog_screen_state.cpp"
