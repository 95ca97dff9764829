#pragma once

// The media views' C++ side: the rules as QML calls them, the wheel handler
// of a chip row, and the viewers' own copies of the favourite and busy sets.

#include "core/async/task.h"
#include "shell/title/anime_details_page_state.h"
#include "shell/title/title_media_rules.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QSet>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqml.h>

namespace quorvinel {


class TitleMediaRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit TitleMediaRules(QObject* parent = nullptr) : QObject(parent) {}

    // {hasOverflow, canScrollBack, canScrollForward}.
    Q_INVOKABLE QVariantMap scrollFlags(double minExtent, double maxExtent, double offset) const;
    Q_INVOKABLE double arrowTarget(double offset, double viewportWidth, int direction, double minExtent,
                                   double maxExtent) const;
    Q_INVOKABLE int syncPeopleTab(int current, int characters, int screenshots) const;
    // {sideMargin, topMargin, bottomMargin, maxWidth, maxHeight}.
    Q_INVOKABLE QVariantMap galleryCardBounds(bool character, double width, double height, bool wide,
                                              const QString& caption) const;
    Q_INVOKABLE double charactersSheetHeight(double screenHeight) const;
    Q_INVOKABLE int charactersSheetColumns(double width) const;
    Q_INVOKABLE double charactersSheetCellAspect(double textScale) const;
    // [{name, displayName, imageUrl, index}] of an AnimeDetails value.
    Q_INVOKABLE QVariantList mobileCharacterEntries(const QVariant& anime, bool show) const;
    Q_INVOKABLE QStringList mobileScreenshotEntries(const QVariant& anime, bool show) const;
    Q_INVOKABLE int characterStripCapacity(double width) const;
    Q_INVOKABLE int screenshotStripCapacity(double width) const;
    // {shown, more}.
    Q_INVOKABLE QVariantMap stripSlots(int capacity, int count) const;
    Q_INVOKABLE double mobileMediaPreviewHeight(bool bothCards, double textScale) const;
    Q_INVOKABLE int clampPage(int page, int count) const;
    Q_INVOKABLE QString plainName(const QString& name) const;
    Q_INVOKABLE int honoursGridColumns(double width, bool compact, double textScale, bool severalColumns,
                                       int honourCount) const;
    // Warms the media cache with the first pictures of the lists, one after
    // another; failures are skipped. Nothing with the traffic saver on.
    Q_INVOKABLE void prefetchPeopleImages(const QVariantList& characters, const QStringList& screenshots) const;
};

// Over a chip row: a wheel turn moves the row only when it can move that way;
// otherwise the event is left to the page around it.
class TaxonomyWheelArea : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* flickable READ flickable WRITE setFlickable NOTIFY flickableChanged)

public:
    explicit TaxonomyWheelArea(QQuickItem* parent = nullptr);
    QQuickItem* flickable() const { return flickable_; }
    void setFlickable(QQuickItem* flickable);

signals:
    void flickableChanged();

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    QPointer<QQuickItem> flickable_;
};

// A viewer's private favourite and busy sets: copied once, then changed only
// by its own toggles, which go to the page state. A toggle of a busy id sends
// nothing.
class CharacterFavoriteToggles : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A QObject for QML: the page state type is not among this type's known ones.
    Q_PROPERTY(QObject* pageState READ pageStateObject WRITE setPageStateObject NOTIFY changed)
    Q_PROPERTY(QVariantList favoriteIds READ favoriteIds NOTIFY changed)
    Q_PROPERTY(QVariantList busyIds READ busyIds NOTIFY changed)

public:
    explicit CharacterFavoriteToggles(QObject* parent = nullptr) : QObject(parent) {}

    AnimeDetailsPageState* pageState() const { return pageState_; }
    void setPageState(AnimeDetailsPageState* state);
    QObject* pageStateObject() const { return pageState_; }
    void setPageStateObject(QObject* state) { setPageState(qobject_cast<AnimeDetailsPageState*>(state)); }
    QVariantList favoriteIds() const;
    QVariantList busyIds() const;

    // Takes the sets as the page knows them; later calls do nothing.
    Q_INVOKABLE void begin(const QVariantList& favorites, const QVariantList& busy);
    Q_INVOKABLE bool isFavorite(int id) const { return favorites_.contains(id); }
    Q_INVOKABLE bool isBusy(int id) const { return busy_.contains(id); }
    Q_INVOKABLE void toggle(int id);
    Task<bool> toggleNow(int id);

signals:
    void changed();

private:
    QPointer<AnimeDetailsPageState> pageState_;
    QSet<int> favorites_;
    QSet<int> busy_;
    bool begun_ = false;
};

}  // namespace quorvinel
