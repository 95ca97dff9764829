// The catalog's lifecycle, its load and the choice memory of the title.

#include "player/kodik/catalog/kodik_voice_catalog_state.h"

#include "core/api/api_failure_texts.h"
#include "core/async/clock.h"
#include "core/prefs/preferences_store.h"
#include "core/session/progress_scope.h"
#include "core/session/user_session.h"
#include "core/settings/app_settings.h"
#include "core/voiceover/kodik_catalog_request.h"
#include "core/voiceover/kodik_links.h"
#include "player/kodik/catalog/kodik_voice_choice.h"
#include "player/kodik/kodik_resume_entry.h"

#include <QPointer>

#include <algorithm>

namespace quorvinel {
namespace {

const QString kLoadAction = QStringLiteral("загрузить озвучки и серии");

QList<qint64> sortedSeasonNumbers(const KodikTranslation& translation) {
    QList<qint64> numbers;
    for (const KodikSeason& season : translation.seasons) numbers << season.number;
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

bool resumes(const KodikTranslation& translation, const std::optional<KodikWatchProgress>& best) {
    return best && best->episode.value_or(0) >= 1 && !best->isCompleted() && progressFitsTranslation(translation, *best);
}

KodikVoiceCatalogState::CatalogSource& testCatalogSource() {
    static KodikVoiceCatalogState::CatalogSource source;
    return source;
}

}  // namespace

KodikVoiceCatalogState::KodikVoiceCatalogState(QObject* parent) : QObject(parent), catalogSource(testCatalogSource()) {}

void KodikVoiceCatalogState::setCatalogSourceForTesting(CatalogSource source) { testCatalogSource() = std::move(source); }

KodikVoiceCatalogState::~KodikVoiceCatalogState() { dispose(); }

void KodikVoiceCatalogState::setView(qint64 animeId, const QString& playerLink, qint64 episodeCountHint) {
    setView(View{animeId, playerLink, episodeCountHint});
}

void KodikVoiceCatalogState::setView(View view) {
    if (view == view_) return;
    view_ = std::move(view);
    if (!mounted()) return;
    // Another title: its search and scroll start over and the old load is dropped.
    searchText_.clear();
    emit searchCleared();
    scrollEpisodeListToTop();
    ::quorvinel::launch([self = QPointer<KodikVoiceCatalogState>(this)]() -> Task<void> {
        if (self) co_await self->loadCatalog(false);
    });
}

void KodikVoiceCatalogState::created() {
    if (created_ || disposed_) return;
    created_ = true;
    // While shown, the launch settings follow the setting however it changes.
    settingConnection_ = connect(&AppSettings::instance(), &AppSettings::forceLandscapeVoicePlayerChanged, this,
                                 &KodikVoiceCatalogState::forceLandscapeChanged);
    ::quorvinel::launch([self = QPointer<KodikVoiceCatalogState>(this)]() -> Task<void> {
        if (self) co_await self->loadCatalog(false);
    });
}

void KodikVoiceCatalogState::dispose() {
    if (disposed_) return;
    disposed_ = true;
    disconnect(settingConnection_);
    ++loadGeneration_;
}

void KodikVoiceCatalogState::afterNextFrame(std::function<void()> work) {
    clock::singleShot(std::chrono::milliseconds(0), this, std::move(work));
}

void KodikVoiceCatalogState::retry() {
    ::quorvinel::launch([self = QPointer<KodikVoiceCatalogState>(this)]() -> Task<void> {
        if (self) co_await self->loadCatalog(true);
    });
}

// ---- keys ------------------------------------------------------------------------

QString KodikVoiceCatalogState::choiceKey(const char* prefix) const { return kodikChoiceKey(prefix, view_.animeId); }

QString KodikVoiceCatalogState::translationChoiceKey(const char* prefix, const QString& translationKey) const {
    return kodikTranslationChoiceKey(prefix, view_.animeId, translationKey);
}

// ---- reading the memory ----------------------------------------------------------------

Task<KodikVoiceCatalogState::StoredChoice> KodikVoiceCatalogState::readStoredChoice() {
    StoredChoice choice;
    const QString key = choiceKey(kTranslationPrefix);
    try {
        const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
        choice.translationKey = store->getString(key).value_or(QString()).trimmed();
        choice.season = store->getInt(choiceKey(kSeasonPrefix)).value_or(1);
        choice.episode = store->getInt(choiceKey(kEpisodePrefix));
        choice.lastFirst = store->getBool(choiceKey(kSortPrefix)).value_or(false);
    } catch (...) {
        // What was read stands; the rest keeps its default.
    }
    // A batch becomes readable only once the platform has it: until then the
    // choice on its way wins, value by value as writeChoice writes them.
    overlayPendingKodikChoice(key, choice);
    co_return choice;
}

Task<KodikVoiceCatalogState::TranslationChoice> KodikVoiceCatalogState::readTranslationChoice(
    QString translationKey, std::optional<qint64> storedEpisode, qint64 season) {
    return readKodikTranslationChoice(view_.animeId, std::move(translationKey), storedEpisode, season);
}

// ---- loading -------------------------------------------------------------------------

Task<void> KodikVoiceCatalogState::loadCatalog(bool forceRefresh) {
    QPointer<KodikVoiceCatalogState> self(this);
    const int generation = ++loadGeneration_;
    const View view = view_;
    if (mounted()) {
        loading_ = true;
        loadError_.reset();
        emit changed();
    }
    const auto current = [&] { return self && mounted() && generation == loadGeneration_; };

    QList<KodikWatchProgress> entries;
    std::optional<KodikWatchProgress> leading;
    try {
        entries = co_await loadTitleProgressEntries(view.animeId);
        if (!self) co_return;
        if (!entries.isEmpty()) {
            leading = entries.first();
        } else {
            leading = co_await readLatestTitleProgress(view.animeId);
            if (!self) co_return;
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
        Task<KodikCatalog> request =
            catalogSource ? catalogSource(view.animeId, userId, view.playerLink, view.episodeCountHint, forceRefresh)
                          : fetchKodikCatalog(view.animeId, userId, view.playerLink, view.episodeCountHint,
                                              forceRefresh);
        catalog = co_await request;
    } catch (...) {
        error = apiErrorMessage(std::current_exception(), kLoadAction);
        catalog = buildLocalFallbackCatalog(view.animeId, view.playerLink, view.episodeCountHint,
                                            leading ? &*leading : nullptr, QStringLiteral("local_fallback"));
    }
    if (!current()) co_return;
    // Read once the catalog is here: a choice made or stored while it came wins.
    const StoredChoice stored = co_await readStoredChoice();
    if (!current()) co_return;

    // The translation: the remembered one, else the leading progress's,
    // else the default one, else the first.
    const KodikTranslation* chosen = nullptr;
    const QList<KodikTranslation>& translations = catalog.translations;
    if (!stored.translationKey.isEmpty()) {
        for (const KodikTranslation& t : translations) {
            if (kodikTranslationKey(t) == stored.translationKey) {
                chosen = &t;
                break;
            }
        }
    }
    if (!chosen && leading) {
        for (const KodikTranslation& t : translations) {
            if (progressMatchesTranslation(t, *leading)) {
                chosen = &t;
                break;
            }
        }
    }
    if (!chosen) {
        for (const KodikTranslation& t : translations) {
            if (t.isDefault) {
                chosen = &t;
                break;
            }
        }
    }
    if (!chosen && !translations.isEmpty()) chosen = &translations.first();
    const std::optional<KodikTranslation> translation = chosen ? std::optional(*chosen) : std::nullopt;

    TranslationChoice choice{std::max<qint64>(stored.season, 1),
                             stored.episode.value_or(0) >= 1 ? stored.episode : std::nullopt};
    if (translation) {
        choice = co_await readTranslationChoice(kodikTranslationKey(*translation), stored.episode, stored.season);
        if (!current()) co_return;
    }

    qint64 season = choice.season;
    std::optional<qint64> episode = stored.episode;
    if (translation) {
        const QList<qint64> numbers = sortedSeasonNumbers(*translation);
        const std::optional<KodikWatchProgress> best = bestProgressFor(*translation, entries, leading);
        const bool resume = resumes(*translation, best);
        const bool storedValid =
            choice.episode && translationHasEpisode(*translation, *choice.episode, choice.season);
        if (resume) season = seasonForEpisode(*translation, *best->episode, choice.season, best->season.value_or(0));
        if (!numbers.isEmpty() && !numbers.contains(season)) season = numbers.first();
        if (season <= 0) season = 1;
        episode = resume ? best->episode : storedValid ? choice.episode : stored.episode;
        // A stale or foreign number gives way to the season's first episode.
        if (const KodikSeason* s = translation->seasonNumbered(season); s && !s->episodes.isEmpty()) {
            if (!episode || !s->episodeContaining(*episode)) episode = s->episodes.first().number;
        }
    }
    if (season <= 0) season = 1;

    catalog_ = std::move(catalog);
    leading_ = leading;
    entries_ = entries;
    translationKey_ = translation ? kodikTranslationKey(*translation) : QString();
    season_ = season;
    episode_ = episode;
    lastFirst_ = stored.lastFirst;
    loadError_ = error;
    loading_ = false;
    emit changed();
    revealSelectedEpisode(true, 12, false);
    startSave();
}

// ---- switches --------------------------------------------------------------------------

void KodikVoiceCatalogState::selectTranslation(const QString& key) {
    ::quorvinel::launch([self = QPointer<KodikVoiceCatalogState>(this), key]() -> Task<void> {
        if (self) co_await self->selectTranslationNow(key);
    });
}

Task<void> KodikVoiceCatalogState::selectTranslationNow(QString key) {
    if (!catalog_ || key == translationKey_) co_return;
    std::optional<KodikTranslation> translation;
    for (const KodikTranslation& t : catalog_->translations) {
        if (kodikTranslationKey(t) == key) {
            translation = t;
            break;
        }
    }
    if (!translation) co_return;
    QPointer<KodikVoiceCatalogState> self(this);
    const TranslationChoice choice = co_await readTranslationChoice(key, std::nullopt, season_);
    if (!self || !mounted()) co_return;

    const QList<qint64> numbers = sortedSeasonNumbers(*translation);
    const std::optional<KodikWatchProgress> best = bestProgressFor(*translation, entries_, leading_);
    const bool storedValid = choice.episode && translationHasEpisode(*translation, *choice.episode, choice.season);
    const bool resume = resumes(*translation, best);
    qint64 season = 1;
    if (resume) {
        season = seasonForEpisode(*translation, *best->episode, choice.season, best->season.value_or(0));
    } else if (storedValid) {
        season = choice.season;
    } else if (translation->seasonNumbered(season_)) {
        season = season_;
    } else if (!numbers.isEmpty()) {
        season = numbers.first();
    }
    if (!numbers.isEmpty() && !numbers.contains(season)) season = numbers.first();

    const KodikSeason* entries = translation->seasonNumbered(season);
    const auto contains = [entries](std::optional<qint64> n) {
        return entries && n && entries->episodeContaining(*n) != nullptr;
    };
    std::optional<qint64> episode;
    const std::optional<qint64> current = episode_ ? episode_ : (leading_ ? leading_->episode : std::nullopt);
    if (resume && contains(best->episode)) {
        episode = best->episode;
    } else if (storedValid) {
        episode = choice.episode;
    } else if (contains(current)) {
        episode = current;
    } else if (entries && !entries->episodes.isEmpty()) {
        episode = entries->episodes.first().number;
    }
    translationKey_ = key;
    season_ = season;
    episode_ = episode;
    searchText_.clear();
    emit searchCleared();
    emit changed();
    revealSelectedEpisode(true, 12, true);
    co_await saveChoice();
}

void KodikVoiceCatalogState::selectSeason(int season) {
    if (opening_) return;
    season_ = season;
    const KodikTranslation* translation = selectedTranslation();
    const KodikSeason* numbered = translation ? translation->seasonNumbered(season) : nullptr;
    episode_ = numbered && !numbered->episodes.isEmpty() ? std::optional<qint64>(numbered->episodes.first().number)
                                                          : std::nullopt;
    emit changed();
    scrollEpisodeListToTop();
    startSave();
}

void KodikVoiceCatalogState::toggleSortOrder() {
    if (opening_) return;
    lastFirst_ = !lastFirst_;
    emit changed();
    revealSelectedEpisode(true, 12, true);
    startSave();
}

// ---- writing the memory -----------------------------------------------------------------

void KodikVoiceCatalogState::startSave() {
    ::quorvinel::launch([self = QPointer<KodikVoiceCatalogState>(this)]() -> Task<void> {
        if (self) co_await self->saveChoice();
    });
}

Task<void> KodikVoiceCatalogState::saveChoice() {
    if (view_.animeId < 1) co_return;
    QPointer<KodikVoiceCatalogState> self(this);
    // Pending from here until the store answers, whether this state lives
    // on or not; a later save of the title takes its place.
    const QString key = choiceKey(kTranslationPrefix);
    const quint64 serial = holdPendingKodikChoice(key, {translationKey_, season_, episode_, lastFirst_});
    try {
        const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
        if (self) {
            // One batch: the preferences file is written once. Each value is
            // read from the state when it is written.
            co_await store->runInBatch([this, store] { return writeChoice(store); });
        }
    } catch (...) {
        // The memory is a convenience: a failed write stays unreported.
    }
    releasePendingKodikChoice(key, serial);
}

Task<void> KodikVoiceCatalogState::writeChoice(std::shared_ptr<PreferencesStore> store) {
    // Each value is read from the state when it is written.
    QPointer<KodikVoiceCatalogState> self(this);
    if (!translationKey_.isEmpty()) {
        co_await store->setString(choiceKey(kTranslationPrefix), translationKey_);
        if (!self) co_return;
    }
    co_await store->setInt(choiceKey(kSeasonPrefix), season_);
    if (!self) co_return;
    if (episode_.value_or(0) >= 1) {
        co_await store->setInt(choiceKey(kEpisodePrefix), *episode_);
        if (!self) co_return;
    }
    if (const QString key = translationKey_.trimmed(); !key.isEmpty()) {
        co_await store->setInt(translationChoiceKey(kTranslationSeasonPrefix, key), season_);
        if (!self) co_return;
        if (episode_.value_or(0) >= 1) {
            co_await store->setInt(translationChoiceKey(kTranslationEpisodePrefix, key), *episode_);
            if (!self) co_return;
        }
    }
    co_await store->setBool(choiceKey(kSortPrefix), lastFirst_);
}

// ---- launch settings -------------------------------------------------------------------

bool KodikVoiceCatalogState::forceLandscape() const { return AppSettings::instance().forceLandscapeVoicePlayer(); }

void KodikVoiceCatalogState::setForceLandscape(bool on) {
    // The setting tells its change (forceLandscapeChanged) at once; the write is not awaited.
    AppSettings::instance().setForceLandscapeVoicePlayer(on);
}

}  // namespace quorvinel

#include "moc_kodik_voice_catalog_state.cpp"
