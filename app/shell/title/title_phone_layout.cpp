#include "shell/title/title_phone_layout.h"

#include "core/texts/translate.h"
#include "core/values/ecma_regex.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvinel {
namespace {

constexpr double kPhoneUnbounded = std::numeric_limits<double>::infinity();

bool isFiniteMeasure(double v) { return std::isfinite(v); }

}  // namespace

double clampGuarded(double value, double lo, double hi) {
    if (std::isnan(value) || !(hi >= lo)) return lo;
    return std::min(std::max(value, lo), hi);
}

double clampedTextScale(double textScale, double hi) {
    return clampGuarded(isFiniteMeasure(textScale) ? textScale : 1.0, 1.0, hi);
}

TitleInfoLayoutKind titleInfoLayoutFor(QSizeF titleLayoutSize, TitleFormFactor formFactor) {
    const TitleLayout layout = titleLayoutFor(titleLayoutSize, formFactor);
    if (layout.wide) return TitleInfoLayoutKind::Wide;
    if (layout.phoneLandscape) return TitleInfoLayoutKind::PhoneLandscape;
    if (formFactor == TitleFormFactor::Phone) return TitleInfoLayoutKind::PhonePortrait;
    return TitleInfoLayoutKind::Compact;
}

QString titleInfoLayoutName(TitleInfoLayoutKind kind) {
    switch (kind) {
    case TitleInfoLayoutKind::PhonePortrait: return QStringLiteral("phonePortrait");
    case TitleInfoLayoutKind::PhoneLandscape: return QStringLiteral("phoneLandscape");
    case TitleInfoLayoutKind::Wide: return QStringLiteral("wide");
    case TitleInfoLayoutKind::Compact: return QStringLiteral("compact");
    }
    return QStringLiteral("compact");
}

bool isTitleOngoing(const AnimeDetails& title) {
    const QString badge = title.badgeCode().value_or(QString()).trimmed().toLower();
    if (!badge.isEmpty()) return badge == u"ongoing";
    return std::any_of(title.categories().begin(), title.categories().end(),
                       [](const AnimeCategory& c) { return c.id == 6; });
}

bool titlePeopleAvailable(bool showCharacters, bool hasCharacters, bool showScreenshots, bool hasScreenshots) {
    return (showCharacters && hasCharacters) || (showScreenshots && hasScreenshots);
}

PhonePortraitPeople phonePortraitPeopleFor(bool ongoing, bool showCharacters, bool hasCharacters, bool showScreenshots,
                                           bool hasScreenshots) {
    const bool available = titlePeopleAvailable(showCharacters, hasCharacters, showScreenshots, hasScreenshots);
    const bool headerAllowed = available && !ongoing;
    PhonePortraitPeople out;
    out.charactersInHeader = headerAllowed && showCharacters && hasCharacters;
    out.screenshotsInHeader = headerAllowed && !out.charactersInHeader && showScreenshots && hasScreenshots;
    out.charactersBelow = showCharacters && !out.charactersInHeader;
    out.screenshotsBelow = showScreenshots && !out.screenshotsInHeader;
    out.galleryBelow = (out.charactersBelow && hasCharacters) || (out.screenshotsBelow && hasScreenshots);
    out.honours = showCharacters && hasCharacters;
    out.allowTaxonomyInHeader = !available;
    return out;
}

double phonePortraitPadding(double screenWidth) {
    return clampGuarded(0.038 * (isFiniteMeasure(screenWidth) ? screenWidth : 0.0), 14, 19);
}

std::optional<double> headerRatingValue(std::optional<double> totalRate, std::optional<qint64> totalVotes,
                                        std::optional<double> siteRating) {
    if (totalRate && totalVotes && *totalVotes >= 1) return totalRate;
    return siteRating;
}

PhoneLandscapeLayout phoneLandscapeLayoutFor(double width, double height, bool peopleAvailable, bool nextReleaseKnown) {
    PhoneLandscapeLayout out;
    out.peopleInInfoHeader = peopleAvailable && !nextReleaseKnown;
    out.peopleBelow = peopleAvailable && nextReleaseKnown;
    // NaN is never below 980.
    out.compactMeasures = nextReleaseKnown || width < 980;
    out.padding = out.compactMeasures ? 10 : 12;
    const double h = std::isnan(height) ? kPhoneUnbounded : std::max(height - 2 * out.padding, 96.0);
    out.posterHeight = std::min(h, 540.0);
    out.posterWidth = 2.0 / 3.0 * out.posterHeight;
    if (out.posterWidth > 148) {
        const double share = out.compactMeasures ? 0.30 : 0.34;
        out.posterWidth = clampGuarded(isFiniteMeasure(width) ? width * share : 2.0 / 3.0 * out.posterHeight, 148,
                                       2.0 / 3.0 * out.posterHeight);
    }
    return out;
}

CompactInfoLayout compactInfoLayoutFor(const CompactInfoInput& in) {
    // Only an unbounded side takes the layout size's; NaN stays NaN and fails every comparison.
    const double width = std::isinf(in.width) ? in.titleLayoutSize.width() : in.width;
    const double height = std::isinf(in.height) ? in.titleLayoutSize.height() : in.height;
    CompactInfoLayout out;
    // NaN stays NaN through max() below only when it is the first operand.
    out.w = std::isnan(width) ? width : std::max(width - 32, 0.0);
    out.g = std::isnan(out.w) ? out.w : std::max((out.w - 16) * 3 / 5, 0.0);
    out.roomy = out.g >= 480;
    double need = out.roomy ? 480 : 396;
    if (out.roomy && in.nextReleaseKnown) {
        if (in.hasCategories) need += 70;
        if (in.hasFranchise) need += 50;
    }
    if (!out.roomy && in.nextReleaseKnown && in.hasCategories && in.hasFranchise) need += 50;
    if (in.showCharacters && in.showScreenshots && in.hasCharacters && in.hasScreenshots) need += 14;
    out.peopleNeed = need;
    const QSizeF layout = in.titleLayoutSize;
    const bool widerThanTall = layout.width() > layout.height();
    out.peopleBesideByShape = in.peopleAvailable && !in.nextReleaseKnown && !widerThanTall && out.w >= 320 &&
                              out.g >= 186 && height >= 560;
    out.peopleInInfoColumn = out.peopleBesideByShape || (in.peopleAvailable && out.g >= need && height >= 560);
    out.listStatusInInfoColumn = out.roomy;
    return out;
}

CompactTopPart compactTopPartFor(const CompactInfoLayout& layout, bool mayLoadCards, TournamentCardsLoad cards) {
    CompactTopPart out;
    out.waitsForCards = layout.roomy && mayLoadCards;
    if (out.waitsForCards && cards != TournamentCardsLoad::Empty) return out;
    out.listStatusInInfoColumn = layout.listStatusInInfoColumn;
    out.peopleInInfoColumn = layout.peopleInInfoColumn;
    return out;
}

MobileHeaderLayout mobileHeaderLayoutFor(const MobileHeaderInput& in) {
    MobileHeaderLayout out;
    const bool screenKnown = isFiniteMeasure(in.screenWidth) && isFiniteMeasure(in.screenHeight) && in.screenWidth > 0 &&
                             in.screenHeight > 0;
    out.landscape = screenKnown && in.screenWidth > in.screenHeight;
    double w = in.width;
    if (!isFiniteMeasure(w)) w = screenKnown ? in.screenWidth : 360;
    w = std::max(w, 0.0);
    out.width = w;
    const double k = clampedTextScale(in.textScale, 1.8);
    out.k = k;
    if (out.landscape) out.posterFraction = 0.24;
    else if (w >= 360) out.posterFraction = 0.48;
    else if (w >= 320) out.posterFraction = 0.47;
    else out.posterFraction = k >= 1.5 ? 0.45 : 0.5;
    out.posterWidth = out.landscape ? clampGuarded(out.posterFraction * w, 145, 230)
                                    : clampGuarded(out.posterFraction * w, 116, 240);
    out.posterHeight = 1.5 * out.posterWidth;
    out.narrowExtra = (w < 320 && k >= 1.5) ? 0.15 * w : 0;
    out.gap = w >= 360 ? 12 : 9;
    out.smallGap = w >= 360 ? 9 : 8;
    out.hasTaxonomy = in.hasThemes || in.hasGenres;
    out.taxonomyInHeader = in.allowTaxonomyInHeader && !out.landscape && !in.showCountdown && !in.hasPeopleSection &&
                           out.hasTaxonomy;
    if (out.taxonomyInHeader && in.film) {
        const bool both = in.hasThemes && in.hasGenres;
        out.filmExtra = clampGuarded((both ? 170 : 80) * (k - 1), 0, both ? 120 : 64);
    }
    if (out.taxonomyInHeader && w < 360) out.scaleExtra = clampGuarded((k - 1) * 40, 0, 32);
    out.headerHeight = 1.5 * out.posterWidth + 120 * (k - 1) + out.narrowExtra + (out.taxonomyInHeader ? 12 : 0) +
                       out.filmExtra + out.scaleExtra;
    return out;
}

double headerPeopleTopHeight(double maxHeight, double textScale) {
    const double k = clampedTextScale(textScale, 1.8);
    return clampGuarded(0.35 * maxHeight + 14 * (k - 1), 90, 118);
}

double headerCountdownTopHeight(double maxHeight, double maxWidth, double textScale) {
    const double k = clampedTextScale(textScale, 1.8);
    // NaN is below nothing: it takes the widest case.
    const double lo = maxWidth < 165 ? 100 : (maxWidth < 215 ? 110 : 78);
    return clampGuarded(0.37 * maxHeight + 36 * (k - 1), lo, 128 + 44 * (k - 1));
}

HeaderTaxonomyStrip headerTaxonomyStripFor(double screenWidth, double textScale) {
    const double k = clampedTextScale(textScale, 1.8);
    const bool wide = screenWidth > 390;
    return {(wide ? 56.0 : 54.0) + 35 * (k - 1), wide ? 6.0 : 5.0};
}

bool metadataCardCompact(double screenWidth) { return screenWidth <= 390; }

std::optional<double> shownTitleScore(std::optional<double> rating) {
    if (!rating || !(*rating > 0)) return std::nullopt;
    return std::min(*rating, 10.0);
}

QString titleScoreColor(double score) {
    if (score < 3) return QStringLiteral("#FF5C6C");
    if (score < 6) return QStringLiteral("#FF963D");
    if (score < 8) return QStringLiteral("#F2C94C");
    return QStringLiteral("#43C77B");
}

double actionsBarHeight(double textScale) { return 58 + 28 * (clampedTextScale(textScale, 1.6) - 1); }

QString actionsBarStatusLabel(int code, const QString& label) {
    const char* own = nullptr;
    switch (code) {
    case 1: own = "Просмотрено"; break;
    case 2: own = "Брошено"; break;
    case 3: own = "Отложено"; break;
    case 4: own = "Запланировано"; break;
    case 5: own = "Пересматриваю"; break;
    case 6: own = "Смотрю"; break;
    default: break;
    }
    if (own) return translateText(QString::fromUtf8(own));
    const QString trimmed = label.trimmed();
    if (code <= 0 || trimmed.isEmpty()) return translateText(QStringLiteral("Добавить"));
    return trimmed;
}

QString actionsBarSubLabel(int code) {
    return translateText(code > 0 ? QStringLiteral("В списках") : QStringLiteral("В список"));
}

CharacterAvatarSize characterAvatarSizeFor(double maxWidth, double maxHeight, bool rowLayout) {
    const double byWidth = (rowLayout ? 0.31 : 0.47) * maxWidth;
    const double byHeight = (rowLayout ? 0.62 : 0.57) * maxHeight;
    // An unbounded side leaves the other to decide; NaN gives the smallest.
    double d = std::min(std::isnan(byWidth) ? 0 : byWidth, std::isnan(byHeight) ? 0 : byHeight);
    d = clampGuarded(d, 38, rowLayout ? 44 : 58);
    return {d, d >= 54 ? 7.0 : 6.0};
}

QString splitNameInTwoLines(const QString& name) {
    static const QRegularExpression blanks = ecmaRegex(u"\\s+");
    QString s = name;
    s.replace(blanks, QStringLiteral(" "));
    s = s.trimmed();
    const qsizetype blank = s.indexOf(QLatin1Char(' '));
    if (blank < 0) return s;
    s[blank] = QLatin1Char('\n');
    return s;
}

FavoriteBadgeLook favoriteBadgeLookFor(bool favorite, bool busy, bool locked, bool compact, bool hasToggle) {
    FavoriteBadgeLook out;
    out.size = compact ? 22 : 25;
    out.iconSize = compact ? 12 : 14;
    out.enabled = hasToggle && !busy && (!locked || favorite);
    const char* label = favorite ? "Убрать персонажа из избранного"
                                 : (locked ? "Недоступно для текущего уровня" : "Добавить персонажа в избранное");
    out.label = translateText(QString::fromUtf8(label));
    return out;
}

bool commentsSheetMayOpen(bool pageShown, bool phoneLandscapeLayout, bool topRoute) {
    return pageShown && phoneLandscapeLayout && topRoute;
}

QString commentsSheetTitle(std::optional<qint64> count) {
    if (!count) return translateText(QStringLiteral("Комментарии"));
    return translateTextWith(QStringLiteral("Комментарии ({count})"), {{QStringLiteral("count"), *count}});
}

}  // namespace quorvinel
