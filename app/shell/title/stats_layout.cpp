#include "shell/title/stats_layout.h"

#include "shell/title/title_info_rules.h"
#include "shell/title/title_page_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvinel {
namespace {

StatsGrid gridOf(double width, int columns, double spacing) {
    StatsGrid grid{columns, spacing, 0};
    grid.cellWidth = std::max((width - (columns - 1) * spacing) / columns, 0.0);
    return grid;
}

QVariantMap gridValue(const StatsGrid& grid) {
    return {{QStringLiteral("columns"), grid.columns},
            {QStringLiteral("spacing"), grid.spacing},
            {QStringLiteral("cellWidth"), grid.cellWidth}};
}

// The status's own name; the chart's rows of no status read "Список".
QString statusName(qint64 code) {
    return code >= 1 && code <= 6 ? listStatusLabelFor(int(code)) : QStringLiteral("Список");
}

}  // namespace

bool statsWideLayout(double width, bool desktop) { return desktop && std::isfinite(width) && width >= 1120; }

StatsGrid statsMetricGrid(double width) {
    const double w = usableWidth(width, 0);
    return gridOf(w, w >= 900 ? 5 : 3, w >= 720 ? 12 : 8);
}

StatsGrid statsTopGrid(double width, bool desktop) {
    const double w = usableWidth(width, 0);
    if (!desktop || w < 620) return gridOf(w, 1, 9);
    return gridOf(w, w >= 1440 ? 4 : (w >= 980 ? 3 : 2), 10);
}

double statsOverviewGap(double width) { return usableWidth(width, 0) >= 1400 ? 16 : 14; }

ListStatusChartLayout listStatusChartLayoutFor(double width) {
    const double w = usableWidth(width, 360);
    ListStatusChartLayout out;
    const double side = std::clamp((w - 164) / 2, 96.0, 156.0);
    out.diameter = std::clamp(w - 2 * side - 18, 126.0, 176.0);
    const double r = out.diameter / 2;
    out.centerX = w / 2;
    out.centerY = std::max(0.68 * out.diameter, 112.0);
    out.leftWidth = std::max(w / 2 - r - 9, 96.0);
    out.rightWidth = std::max(w - (w / 2 + r) - 9, 96.0);
    out.rowYs[0] = out.centerY - 0.38 * out.diameter;
    out.rowYs[1] = out.centerY;
    out.rowYs[2] = out.centerY + 0.38 * out.diameter;
    out.height = std::max(out.centerY + r + 14, 220.0);
    return out;
}

QString listStatusColor(qint64 code) {
    switch (code) {
    case 1: return QStringLiteral("#FFC857");
    case 2: return QStringLiteral("#FF6B6B");
    case 3: return QStringLiteral("#B78CFF");
    case 4: return QStringLiteral("#4C9BFF");
    case 5: return QStringLiteral("#67E8D8");
    case 6: return QStringLiteral("#63B3FF");
    default: break;
    }
    static const char* const palette[] = {"#4C9BFF", "#FFC857", "#63B3FF", "#FF6B6B", "#B78CFF", "#67E8D8"};
    // |INT64_MIN| does not fit; its remainder does.
    const qint64 index = code % 6 < 0 ? -(code % 6) : code % 6;
    return QString::fromLatin1(palette[index]);
}

QList<ListStatusCount> listStatusSide(const QList<ListStatusCount>& entries, bool left) {
    const qint64 order[2][3] = {{4, 6, 1}, {3, 2, 5}};
    QList<ListStatusCount> out;
    for (qint64 code : order[left ? 0 : 1]) {
        ListStatusCount row{code, QString(), 0};
        for (const ListStatusCount& entry : entries) {
            if (entry.listType != code) continue;
            // Sums saturate rather than wrap on absurd counts.
            if (entry.count > 0 && row.count > std::numeric_limits<qint64>::max() - entry.count) {
                row.count = std::numeric_limits<qint64>::max();
            } else if (entry.count < 0 && row.count < std::numeric_limits<qint64>::min() - entry.count) {
                row.count = std::numeric_limits<qint64>::min();
            } else {
                row.count += entry.count;
            }
            if (!entry.label.trimmed().isEmpty()) row.label = entry.label.trimmed();
        }
        if (row.label.isEmpty()) row.label = statusName(code);
        out << row;
    }
    return out;
}

CommentAuthorStackLayout commentAuthorStackFor(const QList<AnimeStatsComment>& comments) {
    CommentAuthorStackLayout out;
    int candidates = 0;
    for (int i = 0; i < comments.size() && candidates < 5; ++i) {
        const AnimeStatsComment& c = comments[i];
        if (!c.avatarUrl && c.author.trimmed().isEmpty()) continue;
        ++candidates;
        if (out.shown.size() < 2) out.shown << i;
    }
    out.hidden = candidates - int(out.shown.size());
    if (!out.shown.isEmpty()) out.width = (out.shown.size() - 1) * 22.0 + 30 + (out.hidden > 0 ? 28 : 0);
    return out;
}

QString letterAvatarText(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) return QStringLiteral("?");
    // A letter outside the basic plane is two UTF-16 units.
    const int length = trimmed.at(0).isHighSurrogate() && trimmed.size() > 1 ? 2 : 1;
    return trimmed.left(length).toUpper();
}

std::optional<QString> animeStatsBackdropImageUrl(const AnimeDetails& anime) {
    if (!anime.screenshots().isEmpty()) {
        if (const QString first = anime.screenshots().first().trimmed(); !first.isEmpty()) return first;
    }
    if (const QString poster = anime.poster().value_or(QString()).trimmed(); !poster.isEmpty()) return poster;
    return std::nullopt;
}

QString AnimeStatsRules::backdropImageUrl(const QVariant& anime) const {
    if (!anime.canConvert<AnimeDetails>()) return QString();
    return animeStatsBackdropImageUrl(anime.value<AnimeDetails>()).value_or(QString());
}

QString AnimeStatsRules::commentRun(const QString& author, const QString& text, const QString& emptyText) const {
    // The server's texts never become markup.
    return QStringLiteral("<b>%1: </b>%2").arg(author.toHtmlEscaped(), (text.isEmpty() ? emptyText : text).toHtmlEscaped());
}

QVariantMap AnimeStatsRules::authorStack(const QVariantList& comments) const {
    QList<AnimeStatsComment> list;
    for (const QVariant& v : comments) {
        const QVariantMap m = v.toMap();
        AnimeStatsComment c;
        c.author = m.value(QStringLiteral("author")).toString();
        const QString avatar = m.value(QStringLiteral("avatarUrl")).toString();
        if (!avatar.isEmpty()) c.avatarUrl = avatar;
        list << c;
    }
    const CommentAuthorStackLayout layout = commentAuthorStackFor(list);
    QVariantList shown;
    for (int i : layout.shown) shown << comments.value(i);
    return {{QStringLiteral("shown"), shown}, {QStringLiteral("hidden"), layout.hidden},
            {QStringLiteral("width"), layout.width}};
}

QVariantMap AnimeStatsRules::metricGrid(double width) const { return gridValue(statsMetricGrid(width)); }

QVariantMap AnimeStatsRules::topGrid(double width, bool desktop) const {
    return gridValue(statsTopGrid(width, desktop));
}

QVariantMap AnimeStatsRules::chartLayout(double width) const {
    const ListStatusChartLayout l = listStatusChartLayoutFor(width);
    return {{QStringLiteral("diameter"), l.diameter},   {QStringLiteral("centerX"), l.centerX},
            {QStringLiteral("centerY"), l.centerY},     {QStringLiteral("leftWidth"), l.leftWidth},
            {QStringLiteral("rightWidth"), l.rightWidth},
            {QStringLiteral("rowYs"), QVariantList{l.rowYs[0], l.rowYs[1], l.rowYs[2]}},
            {QStringLiteral("height"), l.height}};
}

QVariantList AnimeStatsRules::chartSide(const QVariantList& entries, bool left) const {
    QList<ListStatusCount> rows;
    for (const QVariant& v : entries) {
        const QVariantMap m = v.toMap();
        rows << ListStatusCount{qint64(m.value(QStringLiteral("listType")).toDouble()),
                                m.value(QStringLiteral("label")).toString(),
                                qint64(m.value(QStringLiteral("count")).toDouble())};
    }
    QVariantList out;
    for (const ListStatusCount& row : listStatusSide(rows, left)) {
        out << QVariantMap{{QStringLiteral("listType"), double(row.listType)},
                           {QStringLiteral("label"), row.label},
                           {QStringLiteral("count"), double(row.count)},
                           {QStringLiteral("color"), listStatusColor(row.listType)}};
    }
    return out;
}

}  // namespace quorvinel

#include "moc_stats_layout.cpp"
