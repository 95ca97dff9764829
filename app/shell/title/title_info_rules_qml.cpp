#include "shell/title/title_info_rules_qml.h"

#include "core/async/clock.h"
#include "shell/title/title_info_rules.h"

#include <QDateTime>

#include <limits>

namespace quorvinel {
namespace {

QString arrangementName(TaxonomyArrangement arrangement) {
    switch (arrangement) {
    case TaxonomyArrangement::None: return QStringLiteral("none");
    case TaxonomyArrangement::Columns: return QStringLiteral("columns");
    case TaxonomyArrangement::Tabbed: return QStringLiteral("tabbed");
    case TaxonomyArrangement::SideBySide: return QStringLiteral("sideBySide");
    case TaxonomyArrangement::Stacked: return QStringLiteral("stacked");
    }
    return QStringLiteral("none");
}

}  // namespace

double TitleInfoRules::wideLeftColumnWidth(double availableWidth) const {
    return wideInfoLeftColumnWidth(availableWidth);
}

bool TitleInfoRules::peopleInLeftColumn(bool hasGallery, bool desktop, bool tablet, bool hasNextEpisode) const {
    return wideInfoPeopleInLeftColumn(hasGallery, desktop, tablet, hasNextEpisode);
}

QVariantMap TitleInfoRules::releasePanelLayout(const QVariantMap& input) const {
    ReleasePanelInput in;
    const auto flag = [&](const char* key, bool fallback) {
        const QVariant v = input.value(QString::fromLatin1(key));
        return v.isValid() ? v.toBool() : fallback;
    };
    const auto count = [&](const char* key) { return input.value(QString::fromLatin1(key)).toInt(); };
    const QVariant width = input.value(QStringLiteral("width"));
    in.width = width.isValid() ? width.toDouble() : std::numeric_limits<double>::infinity();
    in.landscape = flag("landscape", false);
    in.phone = flag("phone", false);
    in.compact = flag("compact", false);
    in.showRelease = flag("showRelease", true);
    in.hasNextRelease = flag("hasNextRelease", false);
    in.nextReleaseInFuture = flag("nextReleaseInFuture", false);
    in.metaChipCount = count("metaChipCount");
    in.themeCount = count("themeCount");
    in.genreCount = count("genreCount");
    in.widePair = flag("widePair", false);
    in.phoneColumns = flag("phoneColumns", false);
    in.hasWatchOrder = flag("hasWatchOrder", false);
    const ReleasePanelLayout out = releasePanelLayoutFor(in);
    return {{QStringLiteral("split"), out.split},
            {QStringLiteral("splitHeight"), out.splitHeight},
            {QStringLiteral("showCountdown"), out.showCountdown},
            {QStringLiteral("showMetaChips"), out.showMetaChips},
            {QStringLiteral("taxonomy"), arrangementName(out.taxonomy)},
            {QStringLiteral("gapBeforeTaxonomy"), out.gapBeforeTaxonomy},
            {QStringLiteral("gap"), out.gap},
            {QStringLiteral("padding"), out.padding},
            {QStringLiteral("radius"), out.radius},
            {QStringLiteral("dividerHeight"), out.dividerHeight}};
}

QVariantMap TitleInfoRules::infoBlocks(bool hasInformation, bool descriptionSetting, bool charactersSetting,
                                       bool screenshotsSetting, bool hasDescriptionText, int characterCount,
                                       int screenshotCount) const {
    const TitleInfoBlocks blocks = titleInfoBlocksFor(hasInformation, descriptionSetting, charactersSetting,
                                                      screenshotsSetting, hasDescriptionText, characterCount,
                                                      screenshotCount);
    return {{QStringLiteral("showDescription"), blocks.showDescription},
            {QStringLiteral("showCharacters"), blocks.showCharacters},
            {QStringLiteral("showScreenshots"), blocks.showScreenshots},
            {QStringLiteral("hasGallery"), blocks.hasGallery}};
}

bool TitleInfoRules::descriptionFolds(const QString& text) const { return quorvinel::descriptionFolds(text); }

bool TitleInfoRules::isFutureTime(const QVariant& time) const {
    const QDateTime at = time.toDateTime();
    return at.isValid() && at.toMSecsSinceEpoch() > clock::nowMs();
}

}  // namespace quorvinel

#include "moc_title_info_rules_qml.cpp"
