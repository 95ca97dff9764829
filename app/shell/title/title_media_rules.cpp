#include "shell/title/title_media_rules.h"

#include "core/messages/message_plain_text.h"
#include "core/texts/translate.h"

#include <algorithm>
#include <cmath>

namespace quorvinel {

namespace {

double finiteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

// A clamp that tolerates crossed bounds (an extent that shrank under the offset).
double clampBetween(double value, double low, double high) {
    if (high < low) high = low;
    return std::clamp(value, low, high);
}

}  // namespace

TaxonomyScrollFlags taxonomyScrollFlags(double minExtent, double maxExtent, double offset) {
    minExtent = finiteOr(minExtent, 0);
    maxExtent = finiteOr(maxExtent, minExtent);
    offset = finiteOr(offset, minExtent);
    return {maxExtent > minExtent + 1, offset > minExtent + 1, offset < maxExtent - 1};
}

double taxonomyArrowStep(double viewportWidth) {
    return std::clamp(finiteOr(viewportWidth, 0) * 0.76, 120.0, 280.0);
}

double taxonomyArrowTarget(double offset, double viewportWidth, int direction, double minExtent, double maxExtent) {
    const double step = taxonomyArrowStep(viewportWidth) * (direction < 0 ? -1 : 1);
    return clampBetween(finiteOr(offset, minExtent) + step, minExtent, maxExtent);
}

std::optional<double> taxonomyWheelTarget(double deltaX, double deltaY, double offset, double minExtent,
                                          double maxExtent) {
    const double delta = std::abs(deltaX) > std::abs(deltaY) ? deltaX : deltaY;
    if (!std::isfinite(delta) || delta == 0) return std::nullopt;
    const TaxonomyScrollFlags flags = taxonomyScrollFlags(minExtent, maxExtent, offset);
    if (delta > 0 ? !flags.canScrollForward : !flags.canScrollBack) return std::nullopt;
    return clampBetween(offset + delta, minExtent, maxExtent);
}

int syncPeopleTab(int current, qsizetype characters, qsizetype screenshots) {
    if (characters == 0 && screenshots > 0) return 1;
    if (characters > 0 && screenshots == 0) return 0;
    return current;
}

QStringList peoplePrefetchUrls(const QList<AnimeCharacter>& characters, const QStringList& screenshots) {
    QStringList urls;
    for (qsizetype i = 0; i < std::min<qsizetype>(2, characters.size()); ++i) {
        const QString url = characters[i].imageUrl.value_or(QString());
        if (!url.trimmed().isEmpty()) urls << url;
    }
    int shots = 0;
    for (const QString& url : screenshots) {
        if (shots == 2) break;
        if (url.trimmed().isEmpty()) continue;
        urls << url;
        ++shots;
    }
    return urls;
}

GalleryCardBounds galleryCardBounds(GalleryKind kind, double screenWidth, double screenHeight, bool wide,
                                    const QString& caption) {
    const double w = std::max(0.0, finiteOr(screenWidth, 0));
    const double h = std::max(0.0, finiteOr(screenHeight, 0));
    GalleryCardBounds b;
    b.sideMargin = wide ? 76 : 18;
    b.topMargin = h >= 700 ? 76 : 64;
    b.bottomMargin = caption.trimmed().isEmpty() ? 28 : 94;
    const bool character = kind == GalleryKind::Character;
    const double widest = character ? (wide ? 440 : 360) : (w >= 1200 ? 1120 : 920);
    b.maxWidth = std::max(120.0, std::min(w - 2 * b.sideMargin, widest));
    b.maxHeight = std::max(160.0, std::min(h - b.topMargin - b.bottomMargin, h * (character ? 0.7 : 0.82)));
    return b;
}

double charactersSheetHeight(double screenHeight) {
    return std::clamp(finiteOr(screenHeight, 0) * 0.76, 0.0, 640.0);
}

int charactersSheetColumns(double availableWidth) {
    const double w = finiteOr(availableWidth, 0);
    if (w < 350) return 3;
    if (w < 560) return 4;
    return 6;
}

double charactersSheetCellAspect(double textScale) {
    return std::clamp(finiteOr(textScale, 1), 1.0, 1.8) > 1.35 ? 0.63 : 0.7;
}

QList<AnimeCharacterEntry> mobileCharacterEntries(const AnimeDetails& anime, bool show) {
    QList<AnimeCharacterEntry> entries;
    if (!show) return entries;
    const QList<AnimeCharacter>& characters = anime.characters();
    for (int i = 0; i < characters.size(); ++i) {
        QString name = stripHtmlToText(characters[i].name).trimmed();
        if (name.isEmpty()) name = translateTextWith(QStringLiteral("Персонаж {number}"), {{QStringLiteral("number"), i + 1}});
        entries << AnimeCharacterEntry{characters[i], name, i};
    }
    return entries;
}

QStringList mobileScreenshotEntries(const AnimeDetails& anime, bool show) {
    QStringList entries;
    if (!show) return entries;
    for (const QString& address : anime.screenshots()) {
        const QString trimmed = address.trimmed();
        if (!trimmed.isEmpty()) entries << trimmed;
    }
    return entries;
}

int characterStripCapacity(double width) {
    if (!std::isfinite(width) || width <= 0) return 1;
    return int(std::clamp(std::floor((width + 6) / 78), 1.0, 4.0));
}

int screenshotStripCapacity(double width) {
    if (!std::isfinite(width) || width <= 0) return 1;
    return int(std::clamp(std::floor((width + 4) / 50), 1.0, 4.0));
}

StripSlots stripSlots(int capacity, int count) {
    count = std::max(0, count);
    if (capacity < count) {
        const int shown = std::max(capacity - 1, 0);
        return {shown, count - shown};
    }
    return {count, 0};
}

double mobileMediaPreviewHeight(bool bothCards, double textScale) {
    const double scale = std::clamp(finiteOr(textScale, 1), 1.0, 1.8);
    return bothCards ? (scale - 1) * 30 + 122 : (scale - 1) * 54 + 154;
}

int clampPage(int page, int count) { return std::clamp(page, 0, std::max(count - 1, 0)); }

}  // namespace quorvinel
