#pragma once

// The schedule screen's pure rules: day names, the release line under a
// card, the episode texts, the footer texts and the card layouts.

#include "core/titles/anime_details.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace quorvinel {

inline constexpr qint64 kChineseCategoryId = 277;

bool isChineseTitle(const AnimeDetails& title);
// Blank → ""; digits only → "<n> серия"; else the trimmed text.
QString scheduleEpisodeText(const std::optional<QString>& text);

// Day keys to their names; any other text comes back unchanged.
QString scheduleDayName(const QString& day);
QString scheduleDayShortName(const QString& day);
// The day list's tile: "Сегодня" on today's row, else the name's first two characters.
QString scheduleDayTileText(const QString& dayName, bool today);

// The line under a title card. `now` is local time.
QString scheduleReleaseLabel(const std::optional<QDateTime>& nextEpisodeAt, bool todaySelected,
                             const QString& day, const QDateTime& now);

// "Показать ещё · 10 / 37", or "Показать ещё · 10" without a total.
QString scheduleLoadMoreLabel(qint64 loaded, qint64 total);
QString schedulePaginationText(qint64 loaded, qint64 total);

// Two columns only in a window wider than high, from 680 px, with two titles or more.
bool scheduleUsesTwoColumns(bool landscape, double availableWidth, int titleCount);

// Where a card's episode panel goes.
enum class ScheduleEpisodePlacement { None, Column, Below };
struct ScheduleEpisodeLayout {
    ScheduleEpisodePlacement placement = ScheduleEpisodePlacement::None;
    double columnWidth = 0;    // Column: the panel's width
    bool sideBySide = false;   // Below: both cards in a row
};
ScheduleEpisodeLayout scheduleEpisodeLayout(double innerWidth, bool twoColumn, bool hasCurrent, bool hasNext);

// The shown day's position after a step, within 0..7 (no wrap).
int scheduleMovedDayIndex(int index, int step);

}  // namespace quorvinel
