#include "shell/title/title_phone_rules_qml.h"

#include "core/texts/translate.h"
#include "core/titles/anime_details.h"
#include "shell/title/taxonomy_chip_fitting.h"
#include "shell/title/title_taxonomy.h"
#include "shell/title/title_phone_layout.h"
#include "shell/title/watch_order_summary.h"

#include <QFontMetricsF>
#include <QtNumeric>

#include <cmath>

namespace quorvinel {
namespace {

AnimeDetails phoneRulesAnime(const QVariant& value) { return value.value<AnimeDetails>(); }

double phoneRulesNumber(const QVariantMap& map, const char* key, double fallback = 0) {
    const QVariant v = map.value(QString::fromLatin1(key));
    return v.isValid() && !v.isNull() ? v.toDouble() : fallback;
}

bool phoneRulesFlag(const QVariantMap& map, const char* key) { return map.value(QString::fromLatin1(key)).toBool(); }

QVariantList phoneRulesNumbers(const QList<double>& values) {
    QVariantList out;
    for (double v : values) out << v;
    return out;
}

}  // namespace

QString TitlePhoneRules::infoLayout(double width, double height, bool phone, bool tablet, bool tv) const {
    const TitleFormFactor form = tv ? TitleFormFactor::Tv
                                    : (phone ? TitleFormFactor::Phone
                                             : (tablet ? TitleFormFactor::Tablet : TitleFormFactor::Desktop));
    return titleInfoLayoutName(titleInfoLayoutFor(QSizeF(width, height), form));
}

bool TitlePhoneRules::ongoing(const QVariant& anime) const { return isTitleOngoing(phoneRulesAnime(anime)); }

QVariantMap TitlePhoneRules::portraitPeople(bool ongoing, bool showCharacters, bool hasCharacters,
                                            bool showScreenshots, bool hasScreenshots) const {
    const PhonePortraitPeople p =
        phonePortraitPeopleFor(ongoing, showCharacters, hasCharacters, showScreenshots, hasScreenshots);
    return {{QStringLiteral("charactersInHeader"), p.charactersInHeader},
            {QStringLiteral("screenshotsInHeader"), p.screenshotsInHeader},
            {QStringLiteral("peopleInHeader"), p.peopleInHeader()},
            {QStringLiteral("charactersBelow"), p.charactersBelow},
            {QStringLiteral("screenshotsBelow"), p.screenshotsBelow},
            {QStringLiteral("galleryBelow"), p.galleryBelow},
            {QStringLiteral("honours"), p.honours},
            {QStringLiteral("allowTaxonomyInHeader"), p.allowTaxonomyInHeader}};
}

double TitlePhoneRules::portraitPadding(double screenWidth) const { return phonePortraitPadding(screenWidth); }

QVariantMap TitlePhoneRules::landscapeLayout(double width, double height, bool peopleAvailable,
                                             bool nextReleaseKnown) const {
    const PhoneLandscapeLayout l = phoneLandscapeLayoutFor(width, height, peopleAvailable, nextReleaseKnown);
    return {{QStringLiteral("peopleInInfoHeader"), l.peopleInInfoHeader},
            {QStringLiteral("peopleBelow"), l.peopleBelow},
            {QStringLiteral("compactMeasures"), l.compactMeasures},
            {QStringLiteral("padding"), l.padding},
            {QStringLiteral("posterHeight"), l.posterHeight},
            {QStringLiteral("posterWidth"), l.posterWidth}};
}

QVariantMap TitlePhoneRules::compactLayout(const QVariantMap& in) const {
    CompactInfoInput input;
    input.width = phoneRulesNumber(in, "width");
    input.height = phoneRulesNumber(in, "height");
    input.titleLayoutSize = QSizeF(phoneRulesNumber(in, "layoutWidth"), phoneRulesNumber(in, "layoutHeight"));
    input.peopleAvailable = phoneRulesFlag(in, "peopleAvailable");
    input.nextReleaseKnown = phoneRulesFlag(in, "nextReleaseKnown");
    input.hasCategories = phoneRulesFlag(in, "hasCategories");
    input.hasFranchise = phoneRulesFlag(in, "hasFranchise");
    input.showCharacters = phoneRulesFlag(in, "showCharacters");
    input.showScreenshots = phoneRulesFlag(in, "showScreenshots");
    input.hasCharacters = phoneRulesFlag(in, "hasCharacters");
    input.hasScreenshots = phoneRulesFlag(in, "hasScreenshots");
    const CompactInfoLayout l = compactInfoLayoutFor(input);
    const QString cards = in.value(QStringLiteral("cards")).toString();
    const CompactTopPart top = compactTopPartFor(
        l, phoneRulesFlag(in, "mayLoadCards"),
        cards == u"empty" ? TournamentCardsLoad::Empty
                          : (cards == u"cards" ? TournamentCardsLoad::WithCards : TournamentCardsLoad::Pending));
    return {{QStringLiteral("w"), l.w},
            {QStringLiteral("g"), l.g},
            {QStringLiteral("roomy"), l.roomy},
            {QStringLiteral("listStatusInInfoColumn"), top.listStatusInInfoColumn},
            {QStringLiteral("peopleInInfoColumn"), top.peopleInInfoColumn},
            {QStringLiteral("waitsForCards"), top.waitsForCards}};
}

QVariantMap TitlePhoneRules::headerLayout(const QVariantMap& in) const {
    MobileHeaderInput input;
    input.width = phoneRulesNumber(in, "width", qInf());
    input.screenWidth = phoneRulesNumber(in, "screenWidth");
    input.screenHeight = phoneRulesNumber(in, "screenHeight");
    input.textScale = phoneRulesNumber(in, "textScale", 1);
    input.allowTaxonomyInHeader = phoneRulesFlag(in, "allowTaxonomyInHeader");
    input.showCountdown = phoneRulesFlag(in, "showCountdown");
    input.hasPeopleSection = phoneRulesFlag(in, "hasPeopleSection");
    input.hasThemes = phoneRulesFlag(in, "hasThemes");
    input.hasGenres = phoneRulesFlag(in, "hasGenres");
    input.film = phoneRulesFlag(in, "film");
    const MobileHeaderLayout l = mobileHeaderLayoutFor(input);
    return {{QStringLiteral("landscape"), l.landscape},
            {QStringLiteral("k"), l.k},
            {QStringLiteral("posterWidth"), l.posterWidth},
            {QStringLiteral("posterHeight"), l.posterHeight},
            {QStringLiteral("gap"), l.gap},
            {QStringLiteral("smallGap"), l.smallGap},
            {QStringLiteral("hasTaxonomy"), l.hasTaxonomy},
            {QStringLiteral("taxonomyInHeader"), l.taxonomyInHeader},
            {QStringLiteral("headerHeight"), l.headerHeight}};
}

double TitlePhoneRules::peopleTopHeight(double maxHeight, double textScale) const {
    return headerPeopleTopHeight(maxHeight, textScale);
}

double TitlePhoneRules::countdownTopHeight(double maxHeight, double maxWidth, double textScale) const {
    return headerCountdownTopHeight(maxHeight, maxWidth, textScale);
}

QVariantMap TitlePhoneRules::taxonomyStrip(double screenWidth, double textScale) const {
    const HeaderTaxonomyStrip s = headerTaxonomyStripFor(screenWidth, textScale);
    return {{QStringLiteral("height"), s.height}, {QStringLiteral("gap"), s.gap}};
}

bool TitlePhoneRules::metadataCompact(double screenWidth) const { return metadataCardCompact(screenWidth); }

QVariantMap TitlePhoneRules::actionsBar(const QVariant& rating, int code, const QString& label,
                                        double textScale) const {
    std::optional<double> value;
    if (rating.isValid() && !rating.isNull()) value = rating.toDouble();
    const std::optional<double> score = shownTitleScore(value);
    return {{QStringLiteral("scoreText"), score ? QString::number(*score, 'f', 1) : QString()},
            {QStringLiteral("scoreColor"), score ? titleScoreColor(*score) : QString()},
            {QStringLiteral("statusLabel"), actionsBarStatusLabel(code, label)},
            {QStringLiteral("subLabel"), actionsBarSubLabel(code)},
            {QStringLiteral("inList"), code > 0},
            {QStringLiteral("height"), actionsBarHeight(textScale)}};
}

QVariantMap TitlePhoneRules::avatarSize(double maxWidth, double maxHeight, bool rowLayout) const {
    const CharacterAvatarSize s = characterAvatarSizeFor(maxWidth, maxHeight, rowLayout);
    return {{QStringLiteral("diameter"), s.diameter}, {QStringLiteral("ring"), s.ring}};
}

QString TitlePhoneRules::twoLineName(const QString& name) const { return splitNameInTwoLines(name); }

QVariantMap TitlePhoneRules::favoriteBadge(bool favorite, bool busy, bool locked, bool compact, bool hasToggle) const {
    const FavoriteBadgeLook look = favoriteBadgeLookFor(favorite, busy, locked, compact, hasToggle);
    return {{QStringLiteral("size"), look.size},
            {QStringLiteral("iconSize"), look.iconSize},
            {QStringLiteral("enabled"), look.enabled},
            {QStringLiteral("label"), look.label}};
}

QVariantMap TitlePhoneRules::fitChips(const QStringList& labels, double width, bool compact, double pixelSize) const {
    const QFontMetricsF metrics(taxonomyChipFont(pixelSize));
    const TaxonomyChipFit fit = fitTaxonomyChips(
        labels, width, compact, [&metrics](const QString& label) { return measureChipLabelWidth(metrics, label); });
    return {{QStringLiteral("widths"), phoneRulesNumbers(fit.widths)},
            {QStringLiteral("hidden"), fit.hidden},
            {QStringLiteral("moreWidth"), fit.moreWidth},
            {QStringLiteral("single"), fit.single}};
}

QString TitlePhoneRules::watchOrderSummary(const QVariant& anime) const {
    return quorvinel::watchOrderSummary(phoneRulesAnime(anime));
}

QString TitlePhoneRules::commentsSheetTitle(const QVariant& count) const {
    if (!count.isValid() || count.isNull()) return quorvinel::commentsSheetTitle(std::nullopt);
    return quorvinel::commentsSheetTitle(qint64(count.toDouble()));
}

QString TitlePhoneRules::countLine(int count) const {
    return translateTextWith(QStringLiteral("{count} элементов"), {{QStringLiteral("count"), count}});
}

QVariantMap TitlePhoneRules::typeMetadata(const QVariant& anime) const {
    const TitleTypeMetadata m = parseTitleTypeMetadata(phoneRulesAnime(anime));
    return {{QStringLiteral("year"), m.year},
            {QStringLiteral("typeLabel"), m.typeLabel},
            {QStringLiteral("episodesText"), m.episodesText},
            {QStringLiteral("durationText"), m.durationText},
            {QStringLiteral("film"), m.film}};
}

QString TitlePhoneRules::strippedEpisodeLabel(const QString& label) const { return stripEpisodeWord(label); }

}  // namespace quorvinel

#include "moc_title_phone_rules_qml.cpp"
