#pragma once

// The release schedule's data: one day's page of a section, or the whole
// week for the my-lists filter, over "getScheduleCalendar" in either reply
// form the servers give. Replies are kept 120 s and identical requests that
// still run are shared; a forced call skips both and takes the key over.
// Process-wide, UI thread.

#include "core/async/task.h"
#include "core/json.h"
#include "core/titles/anime_details.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>

namespace quorvinel {

inline constexpr std::chrono::seconds kScheduleCacheLife{120};

// "mon" … "sun", then "overdue" (due and not out yet).
const QStringList& scheduleDayKeys();
QString normalizeScheduleDay(const QString& day);
QString normalizeScheduleSection(const QString& section);
// Today's weekday in local time; never "overdue".
QString todayWeekdayKey();
QString scheduleCacheKey(const QString& day, bool includeChinese, int limit, int offset, const QString& section);

qint64 readScheduleInt(const Json& value, qint64 fallback);
bool readScheduleBool(const Json& value, bool fallback);

struct ScheduleDayCounts {
    QHash<QString, qint64> schedule;
    QHash<QString, qint64> announcements;

    static ScheduleDayCounts empty();
    static ScheduleDayCounts fromJson(const Json& counts);
    static ScheduleDayCounts fromLists(const QHash<QString, QList<AnimeDetails>>& schedule,
                                       const QHash<QString, QList<AnimeDetails>>& announcements);
    qint64 countFor(const QString& section, const QString& day) const;
    qint64 sectionTotal(const QString& section) const;
};

struct SchedulePage {
    qint64 offset = 0;
    qint64 total = 0;
    bool hasMore = false;
    QList<AnimeDetails> items;
    ScheduleDayCounts counts = ScheduleDayCounts::empty();

    static SchedulePage fromJson(const Json& result);
};

struct ScheduleWeek {
    QHash<QString, QList<AnimeDetails>> schedule;
    QHash<QString, QList<AnimeDetails>> announcements;
    ScheduleDayCounts counts = ScheduleDayCounts::empty();

    static ScheduleWeek fromJson(const Json& result);
    SchedulePage slicePage(const QString& day, int limit, int offset, const QString& section) const;
};

Task<SchedulePage> fetchScheduleCalendar(QString section, QString day, int offset = 0, int limit = 10,
                                         bool includeChinese = true, bool force = false);
Task<ScheduleWeek> fetchScheduleWeek(bool includeChinese, bool force = false);

namespace ScheduleCalendarCache {
void resetForTesting();
int requestsInFlight();
}  // namespace ScheduleCalendarCache

}  // namespace quorvinel
