#include "profile/public/favorites_collection_dialog_state.h"

#include "profile/public/public_profile_rules.h"

#include <QPointer>

#include <algorithm>

namespace quorvinel {

FavoritesCollectionDialogState::FavoritesCollectionDialogState(QList<FavoriteAnimeEntry> titles,
                                                               QList<FavoriteCharacterEntry> characters,
                                                               ProfileFavoritesActiveTab tab,
                                                               ProfileFavoritesLimits limits,
                                                               FavoritesCollectionHandlers handlers, bool tv,
                                                               QObject* parent)
    : QObject(parent),
      titles_(std::move(titles)),
      characters_(std::move(characters)),
      tab_(tab),
      limits_(limits),
      handlers_(std::move(handlers)),
      tv_(tv) {}

QVariantList FavoritesCollectionDialogState::titlesValue() const {
    QVariantList out;
    for (const FavoriteAnimeEntry& entry : titles_) {
        out << QVariantMap{{QStringLiteral("postId"), entry.postId},
                           {QStringLiteral("title"), entry.title},
                           {QStringLiteral("poster"), webImageAddress(entry.posterUrl)},
                           {QStringLiteral("busy"), busyTitles_.contains(entry.postId)}};
    }
    return out;
}

QVariantList FavoritesCollectionDialogState::charactersValue() const {
    QVariantList out;
    for (const FavoriteCharacterEntry& entry : characters_) {
        out << QVariantMap{{QStringLiteral("key"), entry.identityKey()},
                           {QStringLiteral("name"), entry.characterName},
                           {QStringLiteral("image"), webImageAddress(entry.characterImage)},
                           {QStringLiteral("animeTitle"), entry.animeTitle},
                           {QStringLiteral("busy"), busyCharacters_.contains(entry.identityKey())}};
    }
    return out;
}

int FavoritesCollectionDialogState::titleCount() const {
    return int(collectionTitleCount(titles_.size(), limits_.animeTotal));
}

void FavoritesCollectionDialogState::changeTab(const QString& tab) {
    const ProfileFavoritesActiveTab chosen = parseProfileFavoritesActiveTab(Json(tab.toStdString()));
    launch([self = QPointer<FavoritesCollectionDialogState>(this), chosen]() -> Task<void> {
        if (self) co_await self->changeTabFlow(chosen);
    });
}

Task<void> FavoritesCollectionDialogState::changeTabFlow(ProfileFavoritesActiveTab tab) {
    const QPointer<FavoritesCollectionDialogState> self(this);
    if (tab == tab_ || tabBusy_) co_return;
    const ProfileFavoritesActiveTab previous = tab_;
    tab_ = tab;
    tabBusy_ = true;
    emit changed();
    ProfileFavoritesActiveTab after = tab;
    try {
        if (handlers_.onTabChanged) {
            const auto handler = handlers_.onTabChanged;
            after = co_await handler(tab);
        }
    } catch (...) {
        after = previous;  // reverted silently: the handler told its own failure
    }
    if (!self || !self->open_) co_return;
    self->tab_ = after;
    self->tabBusy_ = false;
    emit self->changed();
}

void FavoritesCollectionDialogState::openTitle(int index) {
    if (index >= 0 && index < titles_.size() && handlers_.onOpenAnime) handlers_.onOpenAnime(titles_[index]);
}

void FavoritesCollectionDialogState::openCharacter(int index) {
    if (index >= 0 && index < characters_.size() && handlers_.onOpenCharacter) handlers_.onOpenCharacter(characters_[index]);
}

bool FavoritesCollectionDialogState::canRemoveTitle(qint64 postId) const {
    return open_ && handlers_.onRemoveAnime && !busyTitles_.contains(postId) &&
           std::any_of(titles_.begin(), titles_.end(), [postId](const FavoriteAnimeEntry& e) { return e.postId == postId; });
}

bool FavoritesCollectionDialogState::canRemoveCharacter(const QString& key) const {
    return open_ && handlers_.onRemoveCharacter && !busyCharacters_.contains(key) &&
           std::any_of(characters_.begin(), characters_.end(),
                       [&key](const FavoriteCharacterEntry& e) { return e.identityKey() == key; });
}

void FavoritesCollectionDialogState::removeTitle(qint64 postId) {
    if (!canRemoveTitle(postId)) return;
    const auto entry = std::find_if(titles_.begin(), titles_.end(),
                                    [postId](const FavoriteAnimeEntry& e) { return e.postId == postId; });
    launch([self = QPointer<FavoritesCollectionDialogState>(this), entry = *entry]() -> Task<void> {
        if (self) co_await self->removeTitleFlow(entry);
    });
}

void FavoritesCollectionDialogState::removeCharacter(const QString& key) {
    if (!canRemoveCharacter(key)) return;
    const auto entry = std::find_if(characters_.begin(), characters_.end(),
                                    [&key](const FavoriteCharacterEntry& e) { return e.identityKey() == key; });
    launch([self = QPointer<FavoritesCollectionDialogState>(this), entry = *entry]() -> Task<void> {
        if (self) co_await self->removeCharacterFlow(entry);
    });
}

Task<void> FavoritesCollectionDialogState::removeTitleFlow(FavoriteAnimeEntry entry) {
    const QPointer<FavoritesCollectionDialogState> self(this);
    if (!handlers_.onRemoveAnime || busyTitles_.contains(entry.postId)) co_return;
    busyTitles_.insert(entry.postId);
    emit changed();
    std::optional<QList<FavoriteAnimeEntry>> after;
    try {
        const auto handler = handlers_.onRemoveAnime;
        after = co_await handler(entry);
    } catch (...) {
        after.reset();
    }
    if (!self || !self->open_) co_return;
    if (!after) {
        emit self->closeRequested();
        co_return;
    }
    self->removedTitles_.insert(entry.postId);
    after->removeIf([self](const FavoriteAnimeEntry& e) { return self->removedTitles_.contains(e.postId); });
    self->titles_ = *after;
    self->busyTitles_.remove(entry.postId);
    emit self->changed();
}

Task<void> FavoritesCollectionDialogState::removeCharacterFlow(FavoriteCharacterEntry entry) {
    const QPointer<FavoritesCollectionDialogState> self(this);
    const QString key = entry.identityKey();
    if (!handlers_.onRemoveCharacter || busyCharacters_.contains(key)) co_return;
    busyCharacters_.insert(key);
    emit changed();
    std::optional<QList<FavoriteCharacterEntry>> after;
    try {
        const auto handler = handlers_.onRemoveCharacter;
        after = co_await handler(entry);
    } catch (...) {
        after.reset();
    }
    if (!self || !self->open_) co_return;
    if (!after) {
        emit self->closeRequested();
        co_return;
    }
    self->removedCharacters_.insert(key);
    after->removeIf([self](const FavoriteCharacterEntry& e) { return self->removedCharacters_.contains(e.identityKey()); });
    self->characters_ = *after;
    self->busyCharacters_.remove(key);
    emit self->changed();
}

}  // namespace quorvinel

#include "moc_favorites_collection_dialog_state.cpp"
