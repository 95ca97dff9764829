#pragma once

// The decoration picker's state: the four kinds as tabs, the variants of each
// (catalogue and exclusive ones), the grid that shows them six at a time, and
// the one grants load of the daily wheel. The picker stores nothing; it ends
// with a selection its opener saves.

#include "core/async/task.h"
#include "core/decorations/decor_asset_item.h"
#include "core/enums/app_enums.h"
#include "core/users/user_account.h"
#include "profile/own/user_profile_screen_state.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <utility>

namespace quorvinel {

struct ProfileDecorKindInfo {
    ProfileDecorHubKind kind;
    QString name;            // "header", ...: part of the grid and tile keys
    QString tabLabel;        // "Шапка", ...
    QString removeNoun;      // under "Убрать"
    QString grantKind;       // "profile_header", ...
    QString exclusiveTitle;  // title of an exclusive variant the catalogue lacks
    QString defaultFolder;   // "assets/profile_headers/"
    QString defaultSuffix;   // ".webm"
};

const QList<ProfileDecorKindInfo>& profileDecorKinds();
const ProfileDecorKindInfo& profileDecorKindInfo(ProfileDecorHubKind kind);
// The tab index of a kind name; 1 (frame) when the name is none of the four.
int profileDecorKindIndex(const QString& name);

// Grant kind -> granted keys, as the wheel's grants load returns them.
using ProfileDecorGrantKeys = QList<std::pair<QString, QSet<QString>>>;

// What the picker needs of areas above it.
struct ProfileDecorPickerHooks {
    // The daily wheel's active grants of a user (none registered: no grants).
    std::function<Task<ProfileDecorGrantKeys>(qint64 userId)> loadActiveGrants;
};
ProfileDecorPickerHooks& profileDecorPickerHooks();

// The account's current key of a kind, trimmed; none for empty or "none".
std::optional<QString> profileDecorCurrentKey(const UserAccount& account, ProfileDecorHubKind kind);
// Loaded keys then the account's grant keys, trimmed, without blanks, "none"
// and repeats.
QStringList profileDecorExclusiveKeys(ProfileDecorHubKind kind, const QStringList& loaded, const UserAccount& account);
// The catalogue's exclusive entry of each key, else a made-up one; sorted
// naturally by key.
QList<DecorAssetItem> profileDecorExclusiveVariants(ProfileDecorHubKind kind, const QStringList& exclusiveKeys);
// The catalogue's regular list; built-in headers and frames when it has none.
QList<DecorAssetItem> profileDecorCatalogVariants(ProfileDecorHubKind kind);
// The listed variants: the exclusive ones alone, or merged over the catalogue
// by key; current first, then sort order, then naturally by key.
QList<DecorAssetItem> profileDecorListedVariants(const QList<DecorAssetItem>& catalogue,
                                                 const QList<DecorAssetItem>& exclusive, bool exclusiveOnly,
                                                 const std::optional<QString>& currentKey);
// The bottom chip of an exclusive tile: "До dd.MM HH:mm" of the first
// account grant of the key with an end time, else "Эксклюзив".
QString profileDecorExclusiveChip(ProfileDecorHubKind kind, const QString& key, const UserAccount& account);

// Grid columns and tile shape for an available width.
int profileDecorGridColumns(double width);
double profileDecorTileAspect(ProfileDecorHubKind kind, double width);
// The avatar inside a frame tile and the picture of an avatar tile, for the
// shorter side of the tile.
double profileDecorFrameAvatarSize(double side);
double profileDecorAvatarTileSize(double side);

class ProfileDecorPickerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the opener")
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY changed)
    Q_PROPERTY(bool exclusiveOnly READ exclusiveOnly NOTIFY changed)
    Q_PROPERTY(bool loadingGrants READ loadingGrants NOTIFY changed)
    Q_PROPERTY(int gridGeneration READ gridGeneration NOTIFY changed)
    Q_PROPERTY(QStringList tabLabels READ tabLabels CONSTANT)
    Q_PROPERTY(QString kindName READ kindName NOTIFY changed)
    Q_PROPERTY(QString removeNoun READ removeNoun NOTIFY changed)
    Q_PROPERTY(bool removeEnabled READ removeEnabled NOTIFY changed)
    // [{ label, exclusive, selected }]
    Q_PROPERTY(QVariantList filterOptions READ filterOptions NOTIFY changed)
    Q_PROPERTY(QString filterLabel READ filterLabel NOTIFY changed)
    Q_PROPERTY(QString gridKey READ gridKey NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(int listLength READ listLength NOTIFY changed)
    Q_PROPERTY(int shownCount READ shownCount NOTIFY changed)
    // The shown tiles of the selected kind: { key, objectName, title, tooltip,
    // path, lightPath, darkPath, current, exclusive, chip }.
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY changed)
    // The account's own avatar for frame tiles: its decoration picture, else
    // its photo address.
    Q_PROPERTY(QString avatarDecorationPath READ avatarDecorationPath CONSTANT)
    Q_PROPERTY(QString avatarPhoto READ avatarPhoto CONSTANT)
    Q_PROPERTY(QString accountName READ accountName CONSTANT)

public:
    static constexpr int kGrowthStep = 6;
    static constexpr double kNearEnd = 180;

    ProfileDecorPickerState(UserAccount account, QString initialKind, QObject* parent = nullptr);

    // Tests give their own loader before start().
    void setGrantsLoader(std::function<Task<ProfileDecorGrantKeys>(qint64)> loader) { loader_ = std::move(loader); }
    // The start steps; the grants load begins and is not awaited.
    void start();
    // The sheet is gone: later replies and posted steps change nothing.
    void markClosed() { mounted_ = false; }
    bool mounted() const { return mounted_; }

    // The tab controller's listener.
    Q_INVOKABLE void onTabChanged(int index);
    Q_INVOKABLE void chooseFilter(bool exclusive);
    // The kind's scroll position: `attached` false when no view shows it,
    // `measured` false before its extent is known.
    Q_INVOKABLE void reportScroll(int kindIndex, bool attached, bool measured, double maxExtent, double offset);
    // The grid built the tile at `index` of the selected kind.
    Q_INVOKABLE void tileBuilt(int index);
    Q_INVOKABLE void choose(const QString& key);
    Q_INVOKABLE void removeCurrent();
    Q_INVOKABLE int gridColumns(double width) const { return profileDecorGridColumns(width); }
    Q_INVOKABLE double tileAspect(double width) const { return profileDecorTileAspect(kind(), width); }
    Q_INVOKABLE double frameAvatarSize(double side) const { return profileDecorFrameAvatarSize(side); }
    Q_INVOKABLE double avatarTileSize(double side) const { return profileDecorAvatarTileSize(side); }

    Task<void> loadActiveGrants();

    const std::optional<ProfileDecorSelection>& selection() const { return selection_; }
    ProfileDecorHubKind kind() const { return ProfileDecorHubKind(selectedIndex_); }
    int selectedIndex() const { return selectedIndex_; }
    bool exclusiveOnly() const { return exclusiveOnly_; }
    bool loadingGrants() const { return loadingGrants_; }
    int gridGeneration() const { return gridGeneration_; }
    QStringList tabLabels() const;
    QString kindName() const;
    QString removeNoun() const;
    bool removeEnabled() const;
    bool anyExclusive() const;
    QVariantList filterOptions() const;
    QString filterLabel() const;
    QString gridKey() const;
    QString emptyText() const;
    QList<DecorAssetItem> listed(ProfileDecorHubKind kind) const;
    int listLength() const { return int(listed(kind()).size()); }
    int shownCount(ProfileDecorHubKind kind) const;
    int shownCount() const { return shownCount(kind()); }
    QVariantList tiles() const;
    QString avatarDecorationPath() const;
    QString avatarPhoto() const;
    QString accountName() const { return account_.name; }
    QStringList exclusiveKeys(ProfileDecorHubKind kind) const;
    bool nearEnd(ProfileDecorHubKind kind) const;
    void grow(ProfileDecorHubKind kind);

signals:
    void changed();
    // The sheet closes with selection().
    void finished();
    // Every attached grid scrolls back to its top.
    void scrollToTopRequested();

private:
    struct ScrollMetrics {
        bool attached = false;
        bool measured = false;
        double maxExtent = 0;
        double offset = 0;
    };
    void resetGrid();
    void rebuild() { emit changed(); }

    UserAccount account_;
    QString initialKind_;
    std::function<Task<ProfileDecorGrantKeys>(qint64)> loader_;
    bool mounted_ = true;
    bool started_ = false;
    int selectedIndex_ = 1;
    bool exclusiveOnly_ = false;
    bool loadingGrants_ = false;
    QHash<int, QStringList> loadedExclusiveKeys_;
    QHash<int, ScrollMetrics> scroll_;
    QHash<int, int> visibleCounts_;
    QSet<int> pendingGrowth_;
    int gridGeneration_ = 0;
    std::optional<ProfileDecorSelection> selection_;
};

}  // namespace quorvinel
