#pragma once

// The favourites collection dialog's own copies of the two lists and of the
// tab: tab changes and removals go through the opener's handlers, and the
// dialog shows what they return (a removal answered with none closes it).

#include "core/async/task.h"
#include "core/profile/profile_favorites.h"

#include <QObject>
#include <QSet>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class QQuickItem;

namespace quorvinel {

struct FavoritesCollectionHandlers {
    std::function<Task<ProfileFavoritesActiveTab>(ProfileFavoritesActiveTab)> onTabChanged;
    std::function<void(FavoriteAnimeEntry)> onOpenAnime;
    std::function<void(FavoriteCharacterEntry)> onOpenCharacter;
    // Absent: the collection offers no removal.
    std::function<Task<std::optional<QList<FavoriteAnimeEntry>>>(FavoriteAnimeEntry)> onRemoveAnime;
    std::function<Task<std::optional<QList<FavoriteCharacterEntry>>>(FavoriteCharacterEntry)> onRemoveCharacter;
};

class FavoritesCollectionDialogState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the opener")
    Q_PROPERTY(QString tab READ tabText NOTIFY changed)
    Q_PROPERTY(bool tabBusy READ tabBusy NOTIFY changed)
    Q_PROPERTY(QVariantList titles READ titlesValue NOTIFY changed)
    Q_PROPERTY(QVariantList characters READ charactersValue NOTIFY changed)
    Q_PROPERTY(int titleCount READ titleCount NOTIFY changed)
    Q_PROPERTY(int characterCount READ characterCount NOTIFY changed)
    // The limits of the two lists (0 when the server sets none).
    Q_PROPERTY(double titleLimit READ titleLimit CONSTANT)
    Q_PROPERTY(double characterLimit READ characterLimit CONSTANT)
    Q_PROPERTY(bool removesTitles READ removesTitles CONSTANT)
    Q_PROPERTY(bool removesCharacters READ removesCharacters CONSTANT)
    Q_PROPERTY(bool tv READ tv CONSTANT)

public:
    FavoritesCollectionDialogState(QList<FavoriteAnimeEntry> titles, QList<FavoriteCharacterEntry> characters,
                                   ProfileFavoritesActiveTab tab, ProfileFavoritesLimits limits,
                                   FavoritesCollectionHandlers handlers, bool tv = false, QObject* parent = nullptr);

    ProfileFavoritesActiveTab tab() const { return tab_; }
    QString tabText() const { return profileFavoritesActiveTabText(tab_); }
    bool tabBusy() const { return tabBusy_; }
    const QList<FavoriteAnimeEntry>& titles() const { return titles_; }
    const QList<FavoriteCharacterEntry>& characters() const { return characters_; }
    QVariantList titlesValue() const;
    QVariantList charactersValue() const;
    int titleCount() const;
    int characterCount() const { return int(characters_.size()); }
    bool removesTitles() const { return bool(handlers_.onRemoveAnime); }
    bool removesCharacters() const { return bool(handlers_.onRemoveCharacter); }
    bool tv() const { return tv_; }
    const ProfileFavoritesLimits& limits() const { return limits_; }
    double titleLimit() const { return double(limits_.animeLimit); }
    double characterLimit() const { return double(limits_.characterLimit); }
    bool titleBusy(qint64 postId) const { return busyTitles_.contains(postId); }
    bool characterBusy(const QString& key) const { return busyCharacters_.contains(key); }
    // The dialog is gone: later answers change nothing.
    void markClosed() { open_ = false; }

    Q_INVOKABLE void changeTab(const QString& tab);
    Q_INVOKABLE void openTitle(int index);
    Q_INVOKABLE void openCharacter(int index);
    // Removals name their entry, a title by its post id and a hero by its
    // identity key: the rows move while a confirmation is open, when an
    // earlier removal ends. Whether a removal may be asked for (a handler,
    // the entry still listed and not busy, the dialog open).
    Q_INVOKABLE bool canRemoveTitle(qint64 postId) const;
    Q_INVOKABLE bool canRemoveCharacter(const QString& key) const;
    // After the confirmation said yes.
    Q_INVOKABLE void removeTitle(qint64 postId);
    Q_INVOKABLE void removeCharacter(const QString& key);

    Task<void> changeTabFlow(ProfileFavoritesActiveTab tab);
    Task<void> removeTitleFlow(FavoriteAnimeEntry entry);
    Task<void> removeCharacterFlow(FavoriteCharacterEntry entry);

signals:
    void changed();
    void closeRequested();

private:
    QList<FavoriteAnimeEntry> titles_;
    QList<FavoriteCharacterEntry> characters_;
    ProfileFavoritesActiveTab tab_;
    ProfileFavoritesLimits limits_;
    FavoritesCollectionHandlers handlers_;
    bool tv_ = false;
    bool tabBusy_ = false;
    bool open_ = true;
    QSet<qint64> busyTitles_;
    QSet<QString> busyCharacters_;
    // Entries whose removal has ended: a list read before it ended and
    // answered after it does not bring them back.
    QSet<qint64> removedTitles_;
    QSet<QString> removedCharacters_;
};

// The collection dialog over `view` with its own copies of the lists; the
// state goes with the dialog.
Task<void> showFavoritesCollectionDialog(QQuickItem* view, QList<FavoriteAnimeEntry> titles,
                                         QList<FavoriteCharacterEntry> characters, ProfileFavoritesActiveTab tab,
                                         ProfileFavoritesLimits limits, FavoritesCollectionHandlers handlers);

}  // namespace quorvinel
