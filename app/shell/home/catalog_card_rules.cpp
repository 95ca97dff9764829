#include "shell/home/catalog_card_rules.h"

#include "core/messages/title_description.h"
#include "core/texts/translate.h"

#include <QFontMetricsF>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace quorvinel::home {
namespace {

QString trimmedOr(const std::optional<QString>& text) { return text ? text->trimmed() : QString(); }

const TitleKindBadgeStyle& kindStyleRow(int row) {
    static const TitleKindBadgeStyle rows[] = {
        {QStringLiteral("Movie"), QColor::fromRgba(0xA83FA2FF), QColor::fromRgba(0x963082E3),
         QColor::fromRgba(0x3DFFFFFF), QColor::fromRgba(0x4011284A)},
        {QStringLiteral("Ova"), QColor::fromRgba(0xA8FF982F), QColor::fromRgba(0x96EC781E),
         QColor::fromRgba(0x38FFFFFF), QColor::fromRgba(0x402E1805)},
        {QStringLiteral("Full"), QColor::fromRgba(0xA88F67F0), QColor::fromRgba(0x96744DDA),
         QColor::fromRgba(0x3CFFFFFF), QColor::fromRgba(0x40281446)},
        {QStringLiteral("Anons"), QColor::fromRgba(0xA8F47F9B), QColor::fromRgba(0x969F5FD9),
         QColor::fromRgba(0x3CFFFFFF), QColor::fromRgba(0x402C1230)},
    };
    return rows[row];
}

// Code points, so a cut never splits a surrogate pair.
QString firstCodePoints(const QString& text, int count) {
    const QList<uint> points = text.toUcs4();
    if (points.size() <= count) return text;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), count);
}

}  // namespace

std::optional<TitleKindBadgeStyle> titleKindBadgeStyleFor(const std::optional<QString>& badgeCode) {
    const QString code = trimmedOr(badgeCode).toLower();
    if (code.isEmpty() || code == "predpokaz" || code == "100" || code == "ongoing") return std::nullopt;
    static const char* const codes[] = {"movie", "ova", "full", "anons"};
    for (int i = 0; i < 4; ++i) {
        if (code == QLatin1String(codes[i])) return kindStyleRow(i);
    }
    return std::nullopt;
}

QString kindLabelForBadgeCode(const QString& code) {
    if (code == "full") return QStringLiteral("Full");
    if (code == "movie") return QStringLiteral("Movie");
    if (code == "ova") return QStringLiteral("OVA");
    if (code == "anons") return QStringLiteral("Анонс");
    return QString();
}

QString catalogTileKindLabel(const AnimeDetails& anime) {
    const QString episode = trimmedOr(anime.currentEpisodeLabel());
    const QString code = trimmedOr(anime.badgeCode()).toLower();
    if (code == "ongoing" && !episode.isEmpty()) return episode;
    if (const QString kind = kindLabelForBadgeCode(code); !kind.isEmpty()) return kind;
    if (!episode.isEmpty()) return episode;
    const QString type = trimmedOr(anime.type()).toLower();
    if (type.isEmpty()) return QString();
    if (type.contains("ova")) return QStringLiteral("OVA");
    if (type.contains("ona")) return QStringLiteral("ONA");
    if (type.contains("movie") || type.contains(QStringLiteral("фильм"))) return QStringLiteral("Movie");
    if (type == "full") return QStringLiteral("Full");
    return QString();
}

QString formatCompactCount(qint64 count) {
    count = std::max<qint64>(0, count);
    if (count >= 1000000) return QString::number(double(count) / 1000000.0, 'f', 1) + QLatin1Char('M');
    if (count >= 1000) return QString::number(double(count) / 1000.0, 'f', 1) + QLatin1Char('K');
    return QString::number(count);
}

QString formatOneDecimal(double value) { return QString::number(value, 'f', 1); }

EpisodeLabelBadgeMetrics episodeLabelBadgeMetrics(bool small) {
    return small ? EpisodeLabelBadgeMetrics{6, 3, 11.5, 2.5, 4, 7.6} : EpisodeLabelBadgeMetrics{8, 5, 14, 4, 5, 9.8};
}

QStringList episodeLabelBadgeSamples() {
    return {QStringLiteral("1245-1234 серия"), QStringLiteral("1245–1234 серия"), QStringLiteral("1245-1234 серія"),
            QStringLiteral("1245-1234 episode")};
}

double episodeLabelBadgeWidth(const QString& label, bool small, double maxWidth, const QFont& font) {
    const QString trimmed = label.trimmed();
    if (trimmed.isEmpty()) return 0;
    const QFontMetricsF metrics(font);
    double widest = metrics.horizontalAdvance(trimmed);
    for (const QString& sample : episodeLabelBadgeSamples()) widest = std::max(widest, metrics.horizontalAdvance(sample));
    const EpisodeLabelBadgeMetrics m = episodeLabelBadgeMetrics(small);
    const double content = std::max(1.0, 2 * m.sidePadding + m.glyph + m.gap + m.extra + widest);
    const double limit = std::isfinite(maxWidth) ? std::max(1.0, maxWidth) : content;
    return std::ceil(std::min(limit, content));
}

bool animeCardCompact(double screenWidth, double pixelRatio) {
    return screenWidth < 380 || (pixelRatio >= 2.05 && screenWidth <= 430);
}

AnimeCardMetrics AnimeCardMetrics::of(int columns, double cellWidth, bool compact, double themeTitleSize,
                                      double themeGenreSize) {
    AnimeCardMetrics m;
    const bool c = compact;
    if (columns >= 3) {
        m.dense = columns >= 6;
        m.narrow = cellWidth > 0 && cellWidth < 165;
        m.veryNarrow = m.dense && cellWidth > 0 && cellWidth < 94;
        m.titleGap = (m.dense && !m.veryNarrow) ? 4 : 3;
        m.titleLines = m.narrow ? 1 : 2;
        m.titleLineHeight = (m.dense || m.narrow) ? 1.06 : 1.12;
        m.genreLineHeight = m.dense ? 1.0 : (m.narrow ? 1.02 : 1.08);
        m.genreGap = m.dense ? 1 : 0;
        if (m.dense && m.veryNarrow) {
            m.titleSize = c ? 11.2 : 11.8;
            m.genreSize = c ? 9.2 : 9.8;
        } else if (m.dense) {
            m.titleSize = c ? 12.0 : 12.6;
            m.genreSize = c ? 9.8 : 10.3;
        } else if (m.narrow) {
            m.titleSize = c ? 12.2 : 12.8;
            m.genreSize = c ? 9.4 : 9.9;
        } else {
            m.titleSize = c ? 13.5 : themeTitleSize;
            m.genreSize = c ? 10.0 : themeGenreSize;
        }
        m.showType = !m.dense && !m.narrow;
        m.typeSize = c ? 10 : 10.5;
        return m;
    }
    m.largeCards = true;
    const bool wide = cellWidth <= 0 || cellWidth >= 210;
    m.titleGap = c ? 5 : 6;
    m.titleLines = 2;
    m.titleLineHeight = 1.15;
    m.titleSize = c ? (wide ? 13 : 12.4) : (wide ? 14 : 13.2);
    m.genreLineHeight = 1.08;
    m.genreSize = c ? (wide ? 10 : 9.6) : (wide ? 10.6 : 10.2);
    m.showType = true;
    m.typeSize = c ? 10 : 10.5;
    return m;
}

double AnimeCardMetrics::textHeight(bool hasGenre, bool hasType) const {
    double h = titleGap + titleSize * titleLineHeight * titleLines;
    if (hasGenre) h += genreGap + genreSize * genreLineHeight;
    if (hasType && showType) h += 2 + typeSize * 1.08;
    return h;
}

ListPosterSize listPosterSize(bool compact, bool landscape) {
    if (compact) return landscape ? ListPosterSize{64, 90} : ListPosterSize{80, 112};
    return landscape ? ListPosterSize{68, 96} : ListPosterSize{85, 120};
}

namespace {
double cellBasedWidth(double cellWidth, double mediaWidth, int columns) {
    return cellWidth > 0 ? cellWidth : mediaWidth / std::max(columns, 1) - 12;
}
}  // namespace

bool gridBadgeSmall(double cellWidth, double mediaWidth, int columns, bool compact) {
    return cellBasedWidth(cellWidth, mediaWidth, columns) < 142 || compact;
}

double gridBadgeMaxWidth(double cellWidth, double mediaWidth, int columns, bool compact) {
    const double base = cellBasedWidth(cellWidth, mediaWidth, columns);
    const double width = base - (gridBadgeSmall(cellWidth, mediaWidth, columns, compact) ? 10 : 14);
    return std::isfinite(width) ? std::max(44.0, width) : 44.0;
}

QString descriptionExcerptOf(const QString& formattedDescription) {
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    QString text = QString(formattedDescription).replace(spaces, QStringLiteral(" ")).trimmed();
    if (text.isEmpty()) return QString();
    constexpr int kLimit = 680;
    constexpr int kBlankAfter = 560;
    if (text.toUcs4().size() <= kLimit) return text;
    QString cut = firstCodePoints(text, kLimit);
    while (!cut.isEmpty() && cut.back().isSpace()) cut.chop(1);
    const int blank = int(cut.lastIndexOf(QLatin1Char(' ')));
    // The position counted in code points, as the limit is.
    if (blank >= 0 && QStringView(cut).left(blank).toUcs4().size() > kBlankAfter) {
        cut.truncate(blank);
        while (!cut.isEmpty() && cut.back().isSpace()) cut.chop(1);
    }
    return cut + QChar(0x2026);
}

QString descriptionExcerpt(const AnimeDetails& anime) {
    return descriptionExcerptOf(formatAnimeDescription(anime.fullStory(), anime.title()));
}

std::optional<QString> catalogTileFirstScreenshot(const AnimeDetails& anime) {
    for (const QString& shot : anime.screenshots()) {
        if (!shot.trimmed().isEmpty()) return shot.trimmed();
    }
    return std::nullopt;
}

std::optional<QString> catalogTileImageUrl(const AnimeDetails& anime) {
    if (const QString poster = trimmedOr(anime.poster()); !poster.isEmpty()) return poster;
    return catalogTileFirstScreenshot(anime);
}

QString catalogTileMetaLine(const AnimeDetails& anime) {
    QStringList parts;
    for (const auto* field : {&anime.year(), &anime.type(), &anime.genre()}) {
        if (const QString text = trimmedOr(*field); !text.isEmpty()) parts << text;
    }
    return parts.join(QStringLiteral(" • "));
}

QString categoryGenresSummary(const AnimeDetails& anime) {
    if (const QString genre = trimmedOr(anime.genre()); !genre.isEmpty()) return genre;
    static const QRegularExpression year(QStringLiteral("^(19|20)\\d{2}$"));
    QStringList taken;
    for (const AnimeCategory& category : anime.categories()) {
        const QString name = category.name.trimmed();
        if (name.isEmpty() || year.match(name).hasMatch() || taken.contains(name)) continue;
        taken << name;
        if (taken.size() == 3) break;
    }
    return taken.join(QStringLiteral(", "));
}

QString categoryRatingText(const std::optional<double>& rating) {
    if (!rating || !std::isfinite(*rating) || *rating <= 0) return QStringLiteral("—");
    return formatOneDecimal(*rating);
}

double filterSheetMaxHeight(double width, double height, double topInset) {
    if (!std::isfinite(width) || !std::isfinite(height)) return 280;
    const double reserve =
        width > height ? std::clamp(0.16 * height, 82.0, 132.0) : std::clamp(0.08 * height, 28.0, 66.0);
    const double inset = std::isfinite(topInset) ? std::max(0.0, topInset) : 0.0;
    return std::max(280.0, height - inset - reserve);
}

QList<ExtraCategoryOption> extraCategoryOptionsFrom(const QList<SiteCategory>& categories) {
    QList<ExtraCategoryOption> out;
    for (const SiteCategory& category : categories) {
        if (category.parentId != 4) continue;
        if (category.id == 4 || category.id == 84 || category.id == 277 || category.id == 338) continue;
        const QString name = category.name.trimmed();
        if (name.isEmpty()) continue;
        out << ExtraCategoryOption{category.id, name, category.position};
    }
    std::stable_sort(out.begin(), out.end(), [](const ExtraCategoryOption& a, const ExtraCategoryOption& b) {
        if (a.position != b.position) return a.position < b.position;
        return a.name < b.name;
    });
    return out;
}

QList<ExtraCategoryOption> builtInExtraCategoryOptions() {
    const std::pair<qint64, const char*> rows[] = {{17, "Сериалы"}, {9, "Фильмы"}, {10, "Овы"},
                                                   {6, "Онгоинги"}, {5, "Герои"},  {200, "3D"}};
    QList<ExtraCategoryOption> out;
    for (const auto& [id, name] : rows) out << ExtraCategoryOption{id, translateText(QString::fromUtf8(name)), id};
    std::stable_sort(out.begin(), out.end(),
                     [](const ExtraCategoryOption& a, const ExtraCategoryOption& b) { return a.name < b.name; });
    return out;
}

std::optional<QString> pickSpeechLocale(const QStringList& offered) {
    for (const char* preferred : {"ru_RU", "uk_UA", "en_US"}) {
        if (offered.contains(QLatin1String(preferred))) return QString::fromLatin1(preferred);
    }
    if (offered.isEmpty()) return std::nullopt;
    return offered.front();
}

}  // namespace quorvinel::home
