#include "core/mylist/my_list_views.h"

#include "core/mylist/my_list_sort.h"
#include "core/mylist/my_list_status.h"
#include "core/texts/translate.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace quorvinel {

QString myListTypeLabel(const AnimeDetails& title) {
    const QString badge = title.badgeCode().value_or(QString()).trimmed().toLower();
    if (badge == QLatin1String("ongoing")) return title.currentEpisodeLabel().value_or(QString()).trimmed();
    if (badge == QLatin1String("full")) return QStringLiteral("Full");
    if (badge == QLatin1String("movie")) return QStringLiteral("Movie");
    if (badge == QLatin1String("ova")) return QStringLiteral("Ova");
    if (badge == QLatin1String("anons")) return QStringLiteral("Anons");
    return {};
}

QString myListMetaLine(const AnimeDetails& title) {
    QStringList parts;
    const QString year = title.year().value_or(QString()).trimmed();
    if (!year.isEmpty()) parts << year;
    const QString type = myListTypeLabel(title);
    if (!type.isEmpty()) {
        parts << type;
    } else {
        QStringList genres;
        for (const QString& piece : title.genre().value_or(QString()).split(u',')) {
            const QString genre = piece.trimmed();
            if (!genre.isEmpty()) genres << genre;
            if (genres.size() == 3) break;
        }
        if (!genres.isEmpty()) parts << genres.join(QStringLiteral(" · "));
    }
    return translateText(parts.join(QStringLiteral("  •  ")));
}

bool myListIsOngoingHighlight(const AnimeDetails& title) {
    return title.badgeCode().value_or(QString()).trimmed().toLower() == QLatin1String("ongoing") &&
           !title.currentEpisodeLabel().value_or(QString()).trimmed().isEmpty();
}

QString formatOwnScore(double score) {
    QString text = QString::number(std::round(score * 10) / 10, 'f', 1);
    if (text.endsWith(QLatin1String(".0"))) text.chop(2);
    return text;
}

QString formatListDate(const QDateTime& listDate) {
    return translateTextWith(QStringLiteral("{date} в {time}"),
                             {{QStringLiteral("date"), listDate.toString(QStringLiteral("dd.MM.yyyy"))},
                              {QStringLiteral("time"), listDate.toString(QStringLiteral("HH:mm"))}});
}

QString myListScorePillText(const std::optional<double>& score, const std::optional<qint64>& count) {
    if (!score || !(*score > 0)) return {};
    const qint64 votes = count.value_or(0);
    if (votes < 3) {
        return translateTextWith(QStringLiteral("Моя оценка {score} ({count}/3)"),
                                 {{QStringLiteral("score"), formatOwnScore(*score)}, {QStringLiteral("count"), votes}});
    }
    return translateTextWith(QStringLiteral("Моя оценка {score}"), {{QStringLiteral("score"), formatOwnScore(*score)}});
}

int myListGridColumns(const QString& layoutMode, bool isDesktop, double width) {
    const QString mode = normalizeMyListLayoutMode(layoutMode);
    if (mode == QLatin1String("list")) return 1;
    if (mode == QLatin1String("grid2")) return 2;
    if (!isDesktop || !std::isfinite(width)) return 3;
    const double available = width - 24;
    if (available >= 2200) return 6;
    if (available >= 1700) return 5;
    if (available >= 1320) return 4;
    return 3;
}

MyListCardSize myListCardSize(double cardWidth, bool compact) {
    MyListCardSize size;
    const double width = std::isfinite(cardWidth) ? cardWidth : 0;
    size.posterWidth = std::max(0.0, width - (compact ? 16 : 20));
    size.posterHeight = compact ? std::clamp(size.posterWidth * 1.22, 108.0, 150.0)
                                : std::clamp(size.posterWidth * 1.16, 142.0, 192.0);
    size.height = compact ? std::clamp(size.posterHeight + 72, 210.0, 230.0)
                          : std::clamp(size.posterHeight + 108, 268.0, 304.0);
    return size;
}

QString normalizeMyListLayoutMode(const QString& mode) {
    const QString normalized = mode.trimmed().toLower();
    if (normalized == QLatin1String("grid2") || normalized == QLatin1String("grid3")) return normalized;
    return QStringLiteral("list");
}

QString myListLayoutModeIcon(const QString& mode) {
    const QString normalized = normalizeMyListLayoutMode(mode);
    if (normalized == QLatin1String("grid2")) return QStringLiteral("grid_view");
    if (normalized == QLatin1String("grid3")) return QStringLiteral("view_module");
    return QStringLiteral("view_agenda");
}

QString myListLayoutModeTitle(const QString& mode) {
    const QString normalized = normalizeMyListLayoutMode(mode);
    if (normalized == QLatin1String("grid2")) return translateText(QStringLiteral("2 карточки"));
    if (normalized == QLatin1String("grid3")) return translateText(QStringLiteral("3+ карточки"));
    return translateText(QStringLiteral("Списком"));
}

QString myListLayoutModeSubtitle(const QString& mode) {
    const QString normalized = normalizeMyListLayoutMode(mode);
    if (normalized == QLatin1String("grid2"))
        return translateText(QStringLiteral("Постер крупнее, основная информация под ним"));
    if (normalized == QLatin1String("grid3"))
        return translateText(QStringLiteral("Авто-сетка 3–6 карточек на больших мониторах"));
    return translateText(QStringLiteral("Подробные строки с датой и оценкой"));
}

AnimeDetails MyListViews::titleOf(const QVariant& value) {
    if (value.canConvert<AnimeDetails>()) return value.value<AnimeDetails>();
    return {};
}

QString MyListViews::metaLine(const QVariant& title) const { return myListMetaLine(titleOf(title)); }
QString MyListViews::typeLabel(const QVariant& title) const { return myListTypeLabel(titleOf(title)); }
bool MyListViews::ongoingHighlight(const QVariant& title) const { return myListIsOngoingHighlight(titleOf(title)); }

QString MyListViews::scorePillText(const QVariant& title) const {
    const AnimeDetails details = titleOf(title);
    return myListScorePillText(details.userRatingAverage(), details.userRatingCount());
}

QString MyListViews::addedText(const QVariant& title) const {
    const AnimeDetails details = titleOf(title);
    if (!details.listDate()) return {};
    return translateTextWith(QStringLiteral("Добавлено {value}"),
                             {{QStringLiteral("value"), formatListDate(details.listDate()->toLocalTime())}});
}

int MyListViews::gridColumns(const QString& layoutMode, bool isDesktop, double width) const {
    return myListGridColumns(layoutMode, isDesktop, width);
}

QVariantMap MyListViews::cardSize(double cardWidth, bool compact) const {
    const MyListCardSize size = myListCardSize(cardWidth, compact);
    return {{QStringLiteral("posterWidth"), size.posterWidth},
            {QStringLiteral("posterHeight"), size.posterHeight},
            {QStringLiteral("height"), size.height}};
}

QVariantList MyListViews::menuEntries(bool pinned) const {
    const auto entry = [](int value, const QString& label, bool separator = false, bool destructive = false) {
        return QVariantMap{{QStringLiteral("value"), value},
                           {QStringLiteral("label"), label},
                           {QStringLiteral("separator"), separator},
                           {QStringLiteral("destructive"), destructive}};
    };
    QVariantList entries;
    entries << entry(999, translateText(pinned ? QStringLiteral("⭐ Убрать из избранного")
                                               : QStringLiteral("⭐ Показать в избранном")));
    entries << entry(-1, QString(), true);
    for (const MyListStatusTab& tab : myListStatusTabs()) entries << entry(tab.code, tab.label);
    entries << entry(-1, QString(), true);
    entries << entry(0, translateText(QStringLiteral("Удалить из моего списка")), false, true);
    return entries;
}

QVariantList MyListViews::layoutModes() const {
    QVariantList modes;
    const std::pair<const char*, const char*> rows[] = {{"list", ""}, {"grid2", "2"}, {"grid3", "3+"}};
    for (const auto& [value, badge] : rows) {
        const QString mode = QString::fromLatin1(value);
        modes << QVariantMap{{QStringLiteral("value"), mode},
                             {QStringLiteral("title"), myListLayoutModeTitle(mode)},
                             {QStringLiteral("subtitle"), myListLayoutModeSubtitle(mode)},
                             {QStringLiteral("icon"), myListLayoutModeIcon(mode)},
                             {QStringLiteral("badge"), QString::fromLatin1(badge)}};
    }
    return modes;
}

QStringList MyListViews::sortModeLabels() const {
    QStringList labels;
    for (int mode = 0; mode <= int(MyListSortMode::MyRatingDesc); ++mode) labels << myListSortModeLabel(MyListSortMode(mode));
    return labels;
}

MyListToolbarMetrics myListToolbarMetrics(bool large, bool landscape, bool narrow) {
    MyListToolbarMetrics m;
    m.buttonSize = large ? 40 : (landscape ? 36 : 38);
    m.fieldHeight = large ? 42 : (landscape ? 38 : 40);
    m.searchIcon = large ? 20 : 18;
    m.clearIcon = large ? 18 : 17;
    m.sortIcon = large ? 20 : 18;
    m.layoutIcon = m.buttonSize >= 40 ? 20 : 18;
    m.fieldRadius = landscape ? 16 : 18;
    m.fieldPadding = large ? 12 : 10;
    m.sortDot = narrow ? 8 : 9;
    return m;
}

QVariantMap MyListViews::toolbarMetrics(bool large, bool landscape, bool narrow) const {
    const MyListToolbarMetrics m = myListToolbarMetrics(large, landscape, narrow);
    return {{QStringLiteral("buttonSize"), m.buttonSize},   {QStringLiteral("fieldHeight"), m.fieldHeight},
            {QStringLiteral("searchIcon"), m.searchIcon},   {QStringLiteral("clearIcon"), m.clearIcon},
            {QStringLiteral("sortIcon"), m.sortIcon},       {QStringLiteral("layoutIcon"), m.layoutIcon},
            {QStringLiteral("fieldRadius"), m.fieldRadius}, {QStringLiteral("fieldPadding"), m.fieldPadding},
            {QStringLiteral("sortDot"), m.sortDot}};
}

QVariantMap MyListPalette::of(bool dark, const QColor& primary) const {
    const auto tint = [](const QColor& base, const QColor& over, double amount) {
        return QColor::fromRgbF(base.redF() + (over.redF() - base.redF()) * amount,
                                base.greenF() + (over.greenF() - base.greenF()) * amount,
                                base.blueF() + (over.blueF() - base.blueF()) * amount);
    };
    const QColor accent = primary.isValid() ? primary : QColor(QStringLiteral("#6750A4"));
    const QColor onAccent = accent.lightnessF() > 0.6 ? QColor(QStringLiteral("#10141C")) : QColor(Qt::white);
    QColor background, surface, border, text, muted;
    if (dark) {
        background = tint(QColor(QStringLiteral("#121418")), accent, 0.04);
        surface = tint(QColor(QStringLiteral("#1C1F26")), accent, 0.06);
        border = tint(QColor(QStringLiteral("#2E323C")), accent, 0.10);
        text = QColor(QStringLiteral("#E7E9EE"));
        muted = QColor(QStringLiteral("#A2A8B5"));
    } else {
        background = tint(QColor(QStringLiteral("#F7F8FA")), accent, 0.02);
        surface = QColor(QStringLiteral("#FFFFFF"));
        border = tint(QColor(QStringLiteral("#E3E7EE")), accent, 0.05);
        text = QColor(QStringLiteral("#1E293B"));
        muted = QColor(QStringLiteral("#64748B"));
    }
    return {{QStringLiteral("background"), background},
            {QStringLiteral("surface"), surface},
            {QStringLiteral("surfaceHighlighted"), tint(surface, accent, dark ? 0.16 : 0.08)},
            {QStringLiteral("border"), border},
            {QStringLiteral("text"), text},
            {QStringLiteral("mutedText"), muted},
            {QStringLiteral("accent"), accent},
            {QStringLiteral("accentText"), onAccent},
            {QStringLiteral("selectedFill"), tint(surface, accent, dark ? 0.28 : 0.14)},
            {QStringLiteral("selectedBorder"), accent},
            {QStringLiteral("selectedText"), dark ? tint(accent, Qt::white, 0.35) : accent},
            {QStringLiteral("unselectedFill"), tint(surface, text, 0.05)},
            {QStringLiteral("unselectedText"), text},
            {QStringLiteral("danger"), QColor(QStringLiteral("#E53935"))}};
}

}  // namespace quorvinel

#include "moc_my_list_views.cpp"
