#include "shell/title/title_media_qml.h"

#include "core/media_cache/persistent_media_cache.h"
#include "core/messages/message_plain_text.h"
#include "shell/title/character_honours.h"
#include "shell/title/anime_details_page_state.h"

#include <QWheelEvent>

#include <algorithm>

namespace quorvinel {

namespace {

QVariantList sortedIds(const QSet<int>& ids) {
    QList<int> sorted(ids.begin(), ids.end());
    std::sort(sorted.begin(), sorted.end());
    QVariantList out;
    for (int id : sorted) out << id;
    return out;
}

QSet<int> idsOf(const QVariantList& list) {
    QSet<int> out;
    for (const QVariant& v : list) out.insert(v.toInt());
    return out;
}

}  // namespace

QVariantMap TitleMediaRules::scrollFlags(double minExtent, double maxExtent, double offset) const {
    const TaxonomyScrollFlags f = taxonomyScrollFlags(minExtent, maxExtent, offset);
    return {{QStringLiteral("hasOverflow"), f.hasOverflow},
            {QStringLiteral("canScrollBack"), f.canScrollBack},
            {QStringLiteral("canScrollForward"), f.canScrollForward}};
}

double TitleMediaRules::arrowTarget(double offset, double viewportWidth, int direction, double minExtent,
                                    double maxExtent) const {
    return taxonomyArrowTarget(offset, viewportWidth, direction, minExtent, maxExtent);
}

int TitleMediaRules::syncPeopleTab(int current, int characters, int screenshots) const {
    return quorvinel::syncPeopleTab(current, characters, screenshots);
}

QVariantMap TitleMediaRules::galleryCardBounds(bool character, double width, double height, bool wide,
                                               const QString& caption) const {
    const GalleryCardBounds b = quorvinel::galleryCardBounds(
        character ? GalleryKind::Character : GalleryKind::Screenshot, width, height, wide, caption);
    return {{QStringLiteral("sideMargin"), b.sideMargin}, {QStringLiteral("topMargin"), b.topMargin},
            {QStringLiteral("bottomMargin"), b.bottomMargin}, {QStringLiteral("maxWidth"), b.maxWidth},
            {QStringLiteral("maxHeight"), b.maxHeight}};
}

double TitleMediaRules::charactersSheetHeight(double screenHeight) const {
    return quorvinel::charactersSheetHeight(screenHeight);
}
int TitleMediaRules::charactersSheetColumns(double width) const { return quorvinel::charactersSheetColumns(width); }
double TitleMediaRules::charactersSheetCellAspect(double textScale) const {
    return quorvinel::charactersSheetCellAspect(textScale);
}

QVariantList TitleMediaRules::mobileCharacterEntries(const QVariant& anime, bool show) const {
    QVariantList out;
    for (const AnimeCharacterEntry& e : quorvinel::mobileCharacterEntries(anime.value<AnimeDetails>(), show)) {
        out << QVariantMap{{QStringLiteral("name"), e.character.name},
                           {QStringLiteral("displayName"), e.displayName},
                           {QStringLiteral("imageUrl"), e.character.imageUrl.value_or(QString())},
                           {QStringLiteral("index"), e.index}};
    }
    return out;
}

QStringList TitleMediaRules::mobileScreenshotEntries(const QVariant& anime, bool show) const {
    return quorvinel::mobileScreenshotEntries(anime.value<AnimeDetails>(), show);
}

int TitleMediaRules::characterStripCapacity(double width) const { return quorvinel::characterStripCapacity(width); }
int TitleMediaRules::screenshotStripCapacity(double width) const {
    return quorvinel::screenshotStripCapacity(width);
}

QVariantMap TitleMediaRules::stripSlots(int capacity, int count) const {
    const StripSlots s = quorvinel::stripSlots(capacity, count);
    return {{QStringLiteral("shown"), s.shown}, {QStringLiteral("more"), s.more}};
}

double TitleMediaRules::mobileMediaPreviewHeight(bool bothCards, double textScale) const {
    return quorvinel::mobileMediaPreviewHeight(bothCards, textScale);
}
int TitleMediaRules::clampPage(int page, int count) const { return quorvinel::clampPage(page, count); }
QString TitleMediaRules::plainName(const QString& name) const { return stripHtmlToText(name); }
int TitleMediaRules::honoursGridColumns(double width, bool compact, double textScale, bool severalColumns,
                                        int honourCount) const {
    return quorvinel::honoursGridColumns(width, compact, textScale, severalColumns, honourCount);
}

void TitleMediaRules::prefetchPeopleImages(const QVariantList& characters, const QStringList& screenshots) const {
    QList<AnimeCharacter> list;
    for (const QVariant& v : characters) list << v.value<AnimeCharacter>();
    const QStringList urls = peoplePrefetchUrls(list, screenshots);
    if (urls.isEmpty()) return;
    launch([urls]() -> Task<void> {
        for (const QString& url : urls) {
            try {
                co_await PersistentMediaCache::getFile(url);
            } catch (...) {
                // A picture that cannot be fetched now is fetched when shown.
            }
        }
    });
}

TaxonomyWheelArea::TaxonomyWheelArea(QQuickItem* parent) : QQuickItem(parent) {}

void TaxonomyWheelArea::setFlickable(QQuickItem* flickable) {
    if (flickable_ == flickable) return;
    flickable_ = flickable;
    emit flickableChanged();
}

void TaxonomyWheelArea::wheelEvent(QWheelEvent* event) {
    if (!flickable_) {
        event->ignore();
        return;
    }
    const double originX = flickable_->property("originX").toDouble();
    const double maxExtent =
        originX + std::max(0.0, flickable_->property("contentWidth").toDouble() - flickable_->width());
    const double offset = flickable_->property("contentX").toDouble();
    // Pixel deltas where the device gives them, else the wheel's angle (120 a notch).
    const QPointF delta = !event->pixelDelta().isNull() ? QPointF(event->pixelDelta())
                                                        : QPointF(event->angleDelta()) / 120.0 * 50.0;
    // Turning the wheel down moves the row forward.
    const std::optional<double> target = taxonomyWheelTarget(-delta.x(), -delta.y(), offset, originX, maxExtent);
    if (!target) {
        event->ignore();
        return;
    }
    event->accept();
    flickable_->setProperty("contentX", *target);
}

void CharacterFavoriteToggles::setPageState(AnimeDetailsPageState* state) {
    if (pageState_ == state) return;
    pageState_ = state;
    emit changed();
}

QVariantList CharacterFavoriteToggles::favoriteIds() const { return sortedIds(favorites_); }
QVariantList CharacterFavoriteToggles::busyIds() const { return sortedIds(busy_); }

void CharacterFavoriteToggles::begin(const QVariantList& favorites, const QVariantList& busy) {
    if (begun_) return;
    begun_ = true;
    favorites_ = idsOf(favorites);
    busy_ = idsOf(busy);
    emit changed();
}

void CharacterFavoriteToggles::toggle(int id) {
    launch([this, id] { return toggleNow(id); });
}

Task<bool> CharacterFavoriteToggles::toggleNow(int id) {
    QPointer<CharacterFavoriteToggles> self(this);
    const bool was = favorites_.contains(id);
    if (id < 0 || busy_.contains(id) || !pageState_) co_return was;
    busy_.insert(id);
    emit changed();
    // The page state reports its own failures and answers what it knows.
    const bool now = co_await pageState_->toggleFavoriteCharacter(id);
    if (!self) co_return now;
    if (now) favorites_.insert(id);
    else favorites_.remove(id);
    busy_.remove(id);
    emit changed();
    co_return now;
}

}  // namespace quorvinel

#include "moc_title_media_qml.cpp"
