#pragma once

// The statistics tab's layout rules and the list-status chart's geometry,
// pure; widths that are not finite count as unbounded (the given fallback).

#include "shell/title/anime_stats.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqml.h>

namespace quorvinel {

// The desktop from 1120 px: the overview beside the watching rail.
bool statsWideLayout(double width, bool desktop);

struct StatsGrid {
    int columns = 1;
    double spacing = 8;
    double cellWidth = 0;
};
// The metric tiles: 5 columns from 900, else 3; 12 apart from 720, else 8.
StatsGrid statsMetricGrid(double width);
// The live top on the desktop from 620: 2, 3 from 980, 4 from 1440, 10 apart; else one, 9 apart.
StatsGrid statsTopGrid(double width, bool desktop);
double statsOverviewGap(double width);

struct ListStatusChartLayout {
    double diameter = 126;
    double centerX = 180;
    double centerY = 112;
    double leftWidth = 96;
    double rightWidth = 96;
    double rowYs[3] = {0, 0, 0};
    double height = 220;
};
// From the available width (not finite counts as 360).
ListStatusChartLayout listStatusChartLayoutFor(double width);

// "#RRGGBB" of a status; other codes take |code| mod 6 of the palette.
QString listStatusColor(qint64 code);
// One side's three entries, summed by type: left 4, 6, 1; right 3, 2, 5.
QList<ListStatusCount> listStatusSide(const QList<ListStatusCount>& entries, bool left);

// The comment authors' stack: the first two of at most five comments with a
// picture or a name, the number left hidden (0 … 3) and the stack's width.
struct CommentAuthorStackLayout {
    QList<int> shown;  // indexes into the comments
    int hidden = 0;
    double width = 0;
};
CommentAuthorStackLayout commentAuthorStackFor(const QList<AnimeStatsComment>& comments);
// The avatar's letter: the trimmed name's first character in upper case, else "?".
QString letterAvatarText(const QString& name);

// The statistics backdrop's picture: the first screenshot, else the poster
// (both trimmed), else none.
std::optional<QString> animeStatsBackdropImageUrl(const AnimeDetails& anime);

class AnimeStatsRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit AnimeStatsRules(QObject* parent = nullptr) : QObject(parent) {}
    Q_INVOKABLE bool wide(double width, bool desktop) const { return statsWideLayout(width, desktop); }
    // {columns, spacing, cellWidth}
    Q_INVOKABLE QVariantMap metricGrid(double width) const;
    Q_INVOKABLE QVariantMap topGrid(double width, bool desktop) const;
    Q_INVOKABLE double overviewGap(double width) const { return statsOverviewGap(width); }
    // {diameter, centerX, centerY, leftWidth, rightWidth, rowYs, height}
    Q_INVOKABLE QVariantMap chartLayout(double width) const;
    // [{listType, label, count, color}] of one side, from the stats' list entries.
    Q_INVOKABLE QVariantList chartSide(const QVariantList& entries, bool left) const;
    // {shown: [comment maps], hidden, width} of the comments as the state hands them out.
    Q_INVOKABLE QVariantMap authorStack(const QVariantList& comments) const;
    // The backdrop's picture of a title record; "" for none.
    Q_INVOKABLE QString backdropImageUrl(const QVariant& anime) const;
    Q_INVOKABLE QString avatarLetter(const QString& name) const { return letterAvatarText(name); }
    // "<b>author: </b>text" for styled text, both escaped; `emptyText` for a comment without text.
    Q_INVOKABLE QString commentRun(const QString& author, const QString& text, const QString& emptyText) const;
};

}  // namespace quorvinel
