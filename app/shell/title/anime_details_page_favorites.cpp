// The title page's favourite characters (the shared load, the account's
// changes, the toggle and its failure texts) and its tournament cards (the
// cached load, the honours, opening a card's or an honour's tournament).

#include "core/api/api_failure_texts.h"
#include "core/log/app_log_service.h"
#include "core/profile/keyed_request_cache.h"
#include "core/session/user_session.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "shell/title/anime_details_page_state.h"

#include <algorithm>

namespace quorvinel {
namespace {

QVariantList sortedList(const QSet<int>& ids) {
    QList<int> sorted(ids.begin(), ids.end());
    std::sort(sorted.begin(), sorted.end());
    QVariantList out;
    for (int id : sorted) out << id;
    return out;
}

const QString kSignInToAdd = QStringLiteral("Войдите в профиль, чтобы добавлять любимых персонажей.");
const QString kOffline = QStringLiteral("Избранное персонажей недоступно без соединения с сервером.");
const QString kUnavailable = QStringLiteral("Избранное персонажей появится после обновления сервера.");
const QString kNotChecked = QStringLiteral("Не удалось проверить коллекцию героев. Повторите попытку чуть позже.");

bool containsAny(const QString& text, std::initializer_list<QLatin1String> words) {
    return std::any_of(words.begin(), words.end(), [&](QLatin1String w) { return text.contains(w); });
}

}  // namespace

// --- Favourite characters -------------------------------------------------

QSet<int> AnimeDetailsPageState::favoriteCharacterIndexes() const {
    if (!favoriteCharactersState_) return {};
    return selectedCharacterIndexes(*favoriteCharactersState_, currentAnime().characters());
}

QSet<int> AnimeDetailsPageState::lockedSelectedCharacterIndexes() const {
    if (!favoriteCharactersState_) return {};
    return quorvinel::lockedSelectedCharacterIndexes(*favoriteCharactersState_, currentAnime().characters());
}

QHash<int, FavoriteCharacterSlot> AnimeDetailsPageState::favoriteSlots() const {
    if (!favoriteCharactersState_) return {};
    return favoriteSlotsByCharacter(*favoriteCharactersState_, currentAnime().characters());
}

QVariantList AnimeDetailsPageState::favoriteCharacterIndexesValue() const {
    return sortedList(favoriteCharacterIndexes());
}
QVariantList AnimeDetailsPageState::favoriteTogglesInFlightValue() const {
    return sortedList(favoriteTogglesInFlight_);
}
QVariantList AnimeDetailsPageState::levelLockedCharacterIndexesValue() const {
    return sortedList(lockedSelectedCharacterIndexes());
}

Task<void> AnimeDetailsPageState::loadFavorites(bool force) {
    if (!force && pendingFavoritesLoad_) return *pendingFavoritesLoad_;
    Task<void> load = fetchFavoritesIntoState();
    if (load.isReady()) return load;
    const quint64 id = ++pendingFavoritesLoadId_;
    pendingFavoritesLoad_ = load;
    static_cast<void>([](QPointer<AnimeDetailsPageState> self, Task<void> running, quint64 loadId) -> Task<void> {
        try {
            co_await running;
        } catch (...) {
        }
        if (self && self->pendingFavoritesLoadId_ == loadId) self->pendingFavoritesLoad_.reset();
    }(this, load, id));
    return load;
}

Task<void> AnimeDetailsPageState::fetchFavoritesIntoState() {
    QPointer<AnimeDetailsPageState> self(this);
    const auto& account = UserSession::instance().current();
    const qint64 userId = account ? account->id : 0;
    const qint64 titleId = currentAnime().id();
    favoritesUserId_ = account ? std::optional<qint64>(userId) : std::nullopt;
    if (offlineMode_ || userId < 1 || titleId < 1) {
        favoritesLoaded_ = false;
        favoriteCharactersState_.reset();
        rebuildIfShown();
        co_return;
    }
    favoritesLoaded_ = false;
    const quint64 gen = ++favoritesGeneration_;
    std::optional<FavoriteCharactersState> loaded;
    std::exception_ptr failure;
    try {
        loaded = co_await AnimeDetailsPageServices::instance().fetchFavoriteCharacters(titleId, userId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || gen != favoritesGeneration_) co_return;
    if (loaded) {
        favoriteCharactersState_ = std::move(*loaded);
        favoritesLoaded_ = true;
        favoritesUnavailable_ = false;
    } else {
        favoritesLoaded_ = false;
        if (!favoriteCharactersState_) favoriteCharactersState_ = FavoriteCharactersState::emptyFor(titleId);
        favoritesUnavailable_ = isApiMethodUnavailableError(failure);
    }
    rebuildIfShown();
}

void AnimeDetailsPageState::onAccountChanged() {
    const auto& account = UserSession::instance().current();
    const std::optional<qint64> user = account ? std::optional<qint64>(account->id) : std::nullopt;
    if (user == favoritesUserId_) return;
    // Replies of older loads and toggles belong to the account before.
    ++favoritesGeneration_;
    pendingFavoritesLoad_.reset();
    favoritesUserId_ = user;
    favoritesLoaded_ = false;
    favoriteTogglesInFlight_.clear();
    favoritesUnavailable_ = false;
    if (user && !offlineMode_) {
        QPointer<AnimeDetailsPageState> self(this);
        launch([self]() -> Task<void> {
            if (self) co_await self->loadFavorites();
        });
    } else {
        favoriteCharactersState_.reset();
        rebuildIfShown();
    }
}

void AnimeDetailsPageState::toggleFavoriteCharacterFromView(int index) {
    launch([this, index] { return toggleFavoriteCharacter(index); });
}

void AnimeDetailsPageState::signInSheetClosed() {
    if (!signInSheetDone_) return;
    Completer<void> done = *signInSheetDone_;
    signInSheetDone_.reset();
    done.complete();
}

Task<void> AnimeDetailsPageState::openSignInForFavorites() {
    // Without a view there is no sheet to wait for.
    if (!view_) co_return;
    if (!signInSheetDone_) {
        signInSheetDone_ = Completer<void>();
        emit favoritesSignInRequested();
    }
    if (!signInSheetDone_) co_return;  // closed at once
    co_await signInSheetDone_->task();
}

Task<bool> AnimeDetailsPageState::toggleFavoriteCharacter(int index) {
    QPointer<AnimeDetailsPageState> self(this);
    // 1–2.
    bool was = favoriteCharacterIndexes().contains(index);
    if (favoriteTogglesInFlight_.contains(index) || index < 0 || index >= currentAnime().characters().size())
        co_return was;
    // 3.
    const auto& account = UserSession::instance().current();
    const qint64 userId = account ? account->id : 0;
    if (userId < 1) {
        toast(translateText(kSignInToAdd));
        co_await openSignInForFavorites();
        if (!self) co_return was;
        co_return favoriteCharacterIndexes().contains(index);
    }
    // 4–5.
    if (offlineMode_) {
        toast(translateText(kOffline));
        co_return was;
    }
    if (favoritesUnavailable_) {
        toast(translateText(kUnavailable));
        co_return was;
    }
    // 6.
    if (!favoritesLoaded_) {
        favoriteTogglesInFlight_.insert(index);
        rebuild();
        try {
            co_await loadFavorites();
        } catch (...) {
            // The load ends its own failures; nothing reaches here.
        }
        if (!self) co_return was;
        favoriteTogglesInFlight_.remove(index);
        rebuild();
        was = favoriteCharacterIndexes().contains(index);
        if (!favoritesLoaded_) {
            toast(translateText(kNotChecked));
            co_return was;
        }
    }
    // The record may have changed while the load ran.
    if (index >= currentAnime().characters().size()) co_return was;
    // 7.
    const AnimeCharacter character = currentAnime().characters().at(index);
    const QHash<int, FavoriteCharacterSlot> slotMap = favoriteSlots();
    const std::optional<FavoriteCharacterSlot> slot =
        slotMap.contains(index) ? std::optional<FavoriteCharacterSlot>(slotMap.value(index)) : std::nullopt;
    // 8. Removing is never blocked by a lock.
    if (slot && slot->locked && !was) {
        const QString label = slot->requiredLevelLabel.trimmed();
        toast(label.isEmpty()
                  ? translateText(QStringLiteral("Этот слот доступен на более высоком уровне профиля."))
                  : translateTextWith(QStringLiteral("Этот слот доступен с уровнем «{label}»."),
                                      {{QStringLiteral("label"), label}}));
        co_return false;
    }
    // 9.
    FavoriteCharacterToggleRequest request;
    request.characterId = slot ? slot->characterId : QString();
    request.characterImage = character.imageUrl.value_or(QString()).trimmed();
    request.characterIndex = index;
    request.characterKey = slot ? slot->characterKey : QString();
    request.characterName = character.name;
    request.desiredFavorite = !was;
    request.postId = currentAnime().id();
    request.userId = userId;
    favoriteTogglesInFlight_.insert(index);
    rebuild();
    std::optional<FavoriteCharacterToggleResult> answer;
    std::exception_ptr failure;
    try {
        answer = co_await AnimeDetailsPageServices::instance().toggleFavoriteCharacter(std::move(request));
    } catch (...) {
        failure = std::current_exception();
    }
    // 10.
    if (!self) co_return was;
    // An account change meanwhile: the answer is the other account's.
    if (favoritesUserId_ != std::optional<qint64>(userId)) co_return was;
    bool result = was;
    if (failure) {
        if (toastToggleFailure(failure)) {
            co_await openSignInForFavorites();
            if (!self) co_return was;
        }
        result = favoriteCharacterIndexes().contains(index) ? true : was;
        launch([failure]() -> Task<void> {
            co_await AppLogService::instance().logError(failure, QString(),
                                                        QStringLiteral("AnimeDetailsPage favourite character"));
        });
    } else {
        // 11.
        mergeToggleAnswer(index, *answer, slot);
        rebuild();
        // 12.
        co_await loadFavorites(true);
        if (!self) co_return answer->favorite;
        result = favoritesLoaded_ ? favoriteCharacterIndexes().contains(index) : answer->favorite;
    }
    // 13.
    favoriteTogglesInFlight_.remove(index);
    rebuild();
    co_return result;
}

void AnimeDetailsPageState::mergeToggleAnswer(int index, const FavoriteCharacterToggleResult& answer,
                                              const std::optional<FavoriteCharacterSlot>& slot) {
    const FavoriteCharactersState base =
        favoriteCharactersState_ ? *favoriteCharactersState_ : FavoriteCharactersState::emptyFor(titleId());
    QSet<qint64> indexes;
    QSet<QString> keys;
    const auto addOrRemove = [&](QSet<qint64>& set) {
        if (answer.favorite) set.insert(index);
        else set.remove(index);
    };
    if (answer.hasSelection) {
        for (qint64 i : answer.selectedIndices.items) indexes.insert(i);
        for (const QString& k : answer.selectedKeys.items) keys.insert(k);
        if (indexes.isEmpty() && !keys.isEmpty()) {
            for (const FavoriteCharacterSlot& s : base.characterSlots) {
                if (s.characterIndex >= 0 && ((!s.characterKey.isEmpty() && keys.contains(s.characterKey)) ||
                                              (!s.characterId.isEmpty() && keys.contains(s.characterId))))
                    indexes.insert(s.characterIndex);
            }
            if (indexes.isEmpty()) {
                indexes = base.selectedIndexes;
                addOrRemove(indexes);
            }
        }
    } else {
        indexes = base.selectedIndexes;
        keys = base.selectedKeys;
        addOrRemove(indexes);
        QString key = answer.characterKey;
        if (key.isEmpty()) key = answer.characterId;
        if (key.isEmpty() && slot) key = favoriteSlotKey(*slot);
        if (!key.isEmpty()) {
            if (answer.favorite) keys.insert(key);
            else keys.remove(key);
        }
    }
    FavoriteCharactersState merged;
    merged.postId = base.postId;
    merged.characterSlots = base.characterSlots;
    merged.selectedIndexes = indexes;
    merged.selectedKeys = keys;
    merged.limit = answer.limit >= 1 ? answer.limit : base.limit;
    // The slots' own flags follow the answer for this character.
    for (FavoriteCharacterSlot& s : merged.characterSlots) {
        if (s.characterIndex == index || (slot && favoriteSlotKey(s) == favoriteSlotKey(*slot)))
            s.selected = answer.favorite && indexes.contains(index);
    }
    favoriteCharactersState_ = std::move(merged);
}

bool AnimeDetailsPageState::toastToggleFailure(std::exception_ptr failure) {
    const QString t = cleanErrorText(failure).toLower();
    if (isApiMethodUnavailableError(failure)) {
        favoritesUnavailable_ = true;
        rebuild();
        toast(translateText(kUnavailable));
        return false;
    }
    if (containsAny(t, {QLatin1String("limit_reached"), QLatin1String("limit reached")}) ||
        t.contains(QStringLiteral("лимит"))) {
        const qint64 limit = favoriteCharactersState_ ? favoriteCharactersState_->limit : 0;
        toast(limit < 1 ? translateText(QStringLiteral("Достигнут лимит любимых персонажей."))
                        : translateTextWith(QStringLiteral("Можно выбрать не больше {limit} любимых персонажей."),
                                            {{QStringLiteral("limit"), limit}}));
        return false;
    }
    if (containsAny(t, {QLatin1String("stale_character"), QLatin1String("character_not_found_or_ambiguous")})) {
        toast(translateText(QStringLiteral("Список персонажей изменился. Обновляем данные — попробуйте ещё раз.")));
        QPointer<AnimeDetailsPageState> self(this);
        launch([self]() -> Task<void> {
            if (self) co_await self->loadFavorites();
        });
        return false;
    }
    if (isFavoritesSignInFailure(failure)) {
        toast(translateText(QStringLiteral("Нужно заново войти в аккаунт, чтобы продолжить.")));
        return true;
    }
    toast(apiErrorMessage(failure, QStringLiteral("изменить избранного персонажа")));
    return false;
}

// --- Tournament cards -----------------------------------------------------

Task<TitleTournamentCards> AnimeDetailsPageState::tournamentCardsFor(const AnimeDetails& record) {
    const qint64 id = record.id();
    if (id < 1 || !canLoadOnline()) return Task<TitleTournamentCards>::fromValue(TitleTournamentCards{});
    if (tournamentCardsFuture_ && tournamentCardsAnimeId_ == id) return *tournamentCardsFuture_;
    if (loadedCardsId_ != id) tournamentCards_.reset();
    tournamentCardsAnimeId_ = id;
    ++tournamentCardRequests_;
    tournamentCardsFuture_ = AnimeDetailsPageServices::instance().loadTournamentCards(id);
    watchTournamentCardsLoad();
    return *tournamentCardsFuture_;
}

QList<CharacterTournamentHonour> AnimeDetailsPageState::characterHonours() const {
    const AnimeDetails& record = currentAnime();
    if (!AppSettings::instance().showAnimeCharactersBlock() || record.characters().isEmpty() || record.id() < 1 ||
        !canLoadOnline() || !tournamentCards_)
        return {};
    return tournamentCards_->honours;
}

QVariantList AnimeDetailsPageState::characterHonoursValue() const {
    QVariantList out;
    for (const CharacterTournamentHonour& honour : characterHonours()) out << honour.toVariant();
    return out;
}

bool AnimeDetailsPageState::showTournamentSection() const {
    return titleId() > 0 && canLoadOnline() && tournamentCards_ && !visibleTournamentCards(*tournamentCards_).isEmpty();
}

void AnimeDetailsPageState::openHonourTournament(const QVariantMap& honour) {
    CharacterTournamentHonour h;
    h.tournamentId = qint64(honour.value(QStringLiteral("tournamentId")).toDouble());
    h.entryId = qint64(honour.value(QStringLiteral("entryId")).toDouble());
    openHonourTournamentOf(h);
}

void AnimeDetailsPageState::openHonourTournamentOf(const CharacterTournamentHonour& honour) {
    const auto& open = AnimeDetailsPageServices::instance().openTournament;
    if (honour.tournamentId < 1 || !open) return;
    open(view_, honour.tournamentId, 0, honour.entryId, 0);
}

void AnimeDetailsPageState::openTournamentCard(const QVariantMap& card) {
    const qint64 id = qint64(card.value(QStringLiteral("tournamentId")).toDouble());
    if (!tournamentCards_) return;
    for (const TitleTournamentCard& c : tournamentCards_->cards) {
        if (c.tournamentId == id) {
            openTournamentCardOf(c);
            return;
        }
    }
}

void AnimeDetailsPageState::openTournamentCardOf(const TitleTournamentCard& card) {
    const auto& open = AnimeDetailsPageServices::instance().openTournament;
    if (card.tournamentId < 1 || !open) return;
    const qint64 postId = titleId() >= 1 ? titleId() : card.sourcePostId;
    const bool running = card.isRunning();
    open(view_, card.tournamentId, running ? 0 : int(card.currentRound), running ? card.entryId : 0,
         running ? postId : 0);
}

}  // namespace quorvinel
