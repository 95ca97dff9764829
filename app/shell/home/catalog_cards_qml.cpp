#include "shell/home/catalog_cards_qml.h"

#include <cmath>

namespace quorvinel::home {
namespace {

AnimeDetails animeOf(const QVariant& value) { return value.value<AnimeDetails>(); }

std::optional<double> realOf(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok) return std::nullopt;
    return number;
}

}  // namespace

QVariantMap CatalogCards::kindBadge(const QVariant& anime) const {
    const auto style = titleKindBadgeStyleFor(animeOf(anime).badgeCode());
    if (!style) return {};
    return {{QStringLiteral("label"), style->label},
            {QStringLiteral("start"), style->gradientStart},
            {QStringLiteral("end"), style->gradientEnd},
            {QStringLiteral("border"), style->border},
            {QStringLiteral("shadow"), style->shadow}};
}

QString CatalogCards::tileKindLabel(const QVariant& anime) const { return catalogTileKindLabel(animeOf(anime)); }

QString CatalogCards::compactCount(const QVariant& count) const {
    const auto number = realOf(count);
    return number && std::isfinite(*number) ? formatCompactCount(qint64(*number)) : QString();
}

QString CatalogCards::oneDecimal(const QVariant& value) const {
    const auto number = realOf(value);
    return number && std::isfinite(*number) ? formatOneDecimal(*number) : QString();
}

QVariantList CatalogCards::counters(const QVariant& value) const {
    const AnimeDetails anime = animeOf(value);
    QVariantList out;
    const auto add = [&out](const QString& text, const char* glyph) {
        out << QVariantMap{{QStringLiteral("text"), text}, {QStringLiteral("glyph"), QString::fromLatin1(glyph)}};
    };
    if (anime.views()) add(formatCompactCount(*anime.views()), "visibility");
    if (anime.comments()) add(QString::number(*anime.comments()), "chat_bubble_outline");
    if (anime.rating() && std::isfinite(*anime.rating())) add(formatOneDecimal(*anime.rating()), "star");
    return out;
}

double CatalogCards::episodeBadgeWidth(const QString& label, bool small, double maxWidth, const QFont& font) const {
    return episodeLabelBadgeWidth(label, small, maxWidth, font);
}

QVariantMap CatalogCards::cardMetrics(int columns, double cellWidth, bool compact, double themeTitleSize,
                                      double themeGenreSize) const {
    const AnimeCardMetrics m = AnimeCardMetrics::of(columns, cellWidth, compact, themeTitleSize, themeGenreSize);
    return {{QStringLiteral("dense"), m.dense},           {QStringLiteral("narrow"), m.narrow},
            {QStringLiteral("titleGap"), m.titleGap},     {QStringLiteral("titleSize"), m.titleSize},
            {QStringLiteral("titleLines"), m.titleLines}, {QStringLiteral("titleLineHeight"), m.titleLineHeight},
            {QStringLiteral("genreSize"), m.genreSize},   {QStringLiteral("genreLineHeight"), m.genreLineHeight},
            {QStringLiteral("genreGap"), m.genreGap},     {QStringLiteral("showType"), m.showType},
            {QStringLiteral("typeSize"), m.typeSize},     {QStringLiteral("largeCards"), m.largeCards}};
}

QVariantMap CatalogCards::listPoster(bool compact, bool landscape) const {
    const ListPosterSize size = listPosterSize(compact, landscape);
    return {{QStringLiteral("width"), size.width}, {QStringLiteral("height"), size.height}};
}

QString CatalogCards::excerpt(const QVariant& anime) const { return descriptionExcerpt(animeOf(anime)); }

QString CatalogCards::tileImageUrl(const QVariant& anime) const {
    return catalogTileImageUrl(animeOf(anime)).value_or(QString());
}

QString CatalogCards::tileMetaLine(const QVariant& anime) const { return catalogTileMetaLine(animeOf(anime)); }

QString CatalogCards::genresSummary(const QVariant& anime) const { return categoryGenresSummary(animeOf(anime)); }

QString CatalogCards::ratingText(const QVariant& rating) const { return categoryRatingText(realOf(rating)); }

}  // namespace quorvinel::home

#include "moc_catalog_cards_qml.cpp"
