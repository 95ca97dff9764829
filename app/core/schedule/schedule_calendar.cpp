#include "core/schedule/schedule_calendar.h"

#include "core/apiclient/api_client.h"
#include "core/async/clock.h"
#include "core/service_reset.h"
#include "core/values/json_value_readers.h"

#include <cmath>
#include <memory>

namespace quorvinel {
namespace {

template <class T>
struct Stored {
    T value;
    std::chrono::steady_clock::time_point at;
};

// One cache of replies and of the requests that still run, by key.
template <class T>
class ReplyCache {
public:
    std::optional<T> fresh(const QString& key) const {
        const auto it = stored_.find(key);
        if (it == stored_.end() || clock::steadyNow() - it->at >= kScheduleCacheLife) return std::nullopt;
        return it->value;
    }
    Task<T> run(const QString& key, bool force, std::function<Task<T>()> request) {
        if (!force) {
            if (std::optional<T> hit = fresh(key)) return [](T value) -> Task<T> { co_return value; }(std::move(*hit));
            if (const auto it = running_.find(key); it != running_.end()) return it->task;
        }
        const quint64 ticket = ++tickets_;
        Task<T> task = drive(key, ticket, std::move(request));
        running_.insert(key, Running{ticket, task});
        return task;
    }
    void clear() {
        stored_.clear();
        running_.clear();
        ++epoch_;
    }
    int runningCount() const { return int(running_.size()); }

private:
    struct Running {
        quint64 ticket;
        Task<T> task;
    };
    Task<T> drive(QString key, quint64 ticket, std::function<Task<T>()> request) {
        const quint64 epoch = epoch_;
        // A forced request may have taken the key over: only the owner of the
        // entry removes it; every answer is stored as it comes, the later last.
        auto forget = [this, key, ticket] {
            const auto it = running_.find(key);
            if (it != running_.end() && it->ticket == ticket) running_.erase(it);
        };
        try {
            T value = co_await request();
            if (epoch == epoch_) {
                stored_.insert(key, Stored<T>{value, clock::steadyNow()});
                forget();
            }
            co_return value;
        } catch (...) {
            if (epoch == epoch_) forget();
            throw;
        }
    }

    QHash<QString, Stored<T>> stored_;
    QHash<QString, Running> running_;
    quint64 tickets_ = 0;
    quint64 epoch_ = 0;
};

ReplyCache<SchedulePage>& pageCache() {
    static ReplyCache<SchedulePage> cache;
    return cache;
}

ReplyCache<ScheduleWeek>& weekCache() {
    static ReplyCache<ScheduleWeek> cache;
    return cache;
}

const ServiceReset scheduleReset([] { ScheduleCalendarCache::resetForTesting(); });

QHash<QString, qint64> zeroDays() {
    QHash<QString, qint64> days;
    for (const QString& key : scheduleDayKeys()) days.insert(key, 0);
    return days;
}

QHash<QString, QList<AnimeDetails>> readDayMap(const Json& value) {
    QHash<QString, QList<AnimeDetails>> days;
    for (const QString& key : scheduleDayKeys()) {
        QList<AnimeDetails> list;
        const Json& entry = value.is_object() ? jsonValueAt(value, key.toStdString()) : Json();
        if (entry.is_array()) {
            for (const Json& title : entry) list << AnimeDetails::fromSitePost(title);
        }
        days.insert(key, list);
    }
    return days;
}

Json scheduleResult(const Json& reply) {
    const Json& result = jsonValueAt(reply, "result");
    return result;
}

}  // namespace

const QStringList& scheduleDayKeys() {
    static const QStringList keys{"mon", "tue", "wed", "thu", "fri", "sat", "sun", "overdue"};
    return keys;
}

QString todayWeekdayKey() { return scheduleDayKeys().at(clock::localNow().date().dayOfWeek() - 1); }

QString normalizeScheduleDay(const QString& day) {
    const QString key = day.trimmed().toLower();
    return scheduleDayKeys().contains(key) ? key : todayWeekdayKey();
}

QString normalizeScheduleSection(const QString& section) {
    return section.trimmed().toLower() == u"announcements" ? QStringLiteral("announcements") : QStringLiteral("schedule");
}

QString scheduleCacheKey(const QString& day, bool includeChinese, int limit, int offset, const QString& section) {
    return QStringList{includeChinese ? QStringLiteral("1") : QStringLiteral("0"), normalizeScheduleSection(section),
                       normalizeScheduleDay(day), QString::number(offset), QString::number(limit)}
        .join(QLatin1Char('|'));
}

qint64 readScheduleInt(const Json& value, qint64 fallback) {
    if (value.is_null()) return fallback;
    if (value.is_number_integer()) return value.get<qint64>();
    if (value.is_number_float()) {
        const double number = value.get<double>();
        return std::isfinite(number) ? qint64(std::trunc(number)) : fallback;
    }
    bool ok = false;
    const qint64 parsed = jsonTextForm(value).trimmed().toLongLong(&ok);
    return ok ? parsed : fallback;
}

bool readScheduleBool(const Json& value, bool fallback) {
    if (value.is_null()) return fallback;
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>() != 0;
    const QString text = jsonTextForm(value).trimmed().toLower();
    if (text == u"1" || text == u"true" || text == u"yes") return true;
    if (text == u"0" || text == u"false" || text == u"no") return false;
    return fallback;
}

ScheduleDayCounts ScheduleDayCounts::empty() { return ScheduleDayCounts{zeroDays(), zeroDays()}; }

ScheduleDayCounts ScheduleDayCounts::fromJson(const Json& counts) {
    ScheduleDayCounts out = empty();
    for (auto [name, target] : {std::pair{"schedule", &out.schedule}, std::pair{"announcements", &out.announcements}}) {
        const Json& section = jsonValueAt(counts, name);
        if (!section.is_object()) continue;
        for (const QString& key : scheduleDayKeys())
            target->insert(key, readScheduleInt(jsonValueAt(section, key.toStdString()), 0));
    }
    return out;
}

ScheduleDayCounts ScheduleDayCounts::fromLists(const QHash<QString, QList<AnimeDetails>>& schedule,
                                               const QHash<QString, QList<AnimeDetails>>& announcements) {
    ScheduleDayCounts out = empty();
    for (const QString& key : scheduleDayKeys()) {
        out.schedule.insert(key, schedule.value(key).size());
        out.announcements.insert(key, announcements.value(key).size());
    }
    return out;
}

qint64 ScheduleDayCounts::countFor(const QString& section, const QString& day) const {
    return (section == u"announcements" ? announcements : schedule).value(day, 0);
}

qint64 ScheduleDayCounts::sectionTotal(const QString& section) const {
    qint64 total = 0;
    for (const QString& key : scheduleDayKeys()) total += countFor(section, key);
    return total;
}

SchedulePage SchedulePage::fromJson(const Json& result) {
    SchedulePage page;
    page.offset = readScheduleInt(jsonValueAt(result, "offset"), 0);
    const Json& items = jsonValueAt(result, "items");
    if (items.is_array()) {
        for (const Json& title : items) page.items << AnimeDetails::fromSitePost(title);
    }
    page.total = readScheduleInt(jsonValueAt(result, "total"), page.items.size());
    page.hasMore = readScheduleBool(jsonValueAt(result, "has_more"), page.offset + page.items.size() < page.total);
    const Json& counts = jsonValueAt(result, "counts");
    page.counts = counts.is_object() ? ScheduleDayCounts::fromJson(counts) : ScheduleDayCounts::empty();
    return page;
}

ScheduleWeek ScheduleWeek::fromJson(const Json& result) {
    ScheduleWeek week;
    week.schedule = readDayMap(jsonValueAt(result, "schedule"));
    week.announcements = readDayMap(jsonValueAt(result, "announcements"));
    const Json& counts = jsonValueAt(result, "counts");
    week.counts = counts.is_object() ? ScheduleDayCounts::fromJson(counts)
                                     : ScheduleDayCounts::fromLists(week.schedule, week.announcements);
    return week;
}

SchedulePage ScheduleWeek::slicePage(const QString& day, int limit, int offset, const QString& section) const {
    const QList<AnimeDetails> list = (section == u"announcements" ? announcements : schedule).value(day);
    SchedulePage page;
    const qint64 start = std::max(0, offset);
    const qint64 count = limit < 1 ? 10 : limit;
    page.items = list.mid(std::min<qint64>(start, list.size()), count);
    page.total = list.size();
    page.hasMore = start + page.items.size() < page.total;
    page.offset = start;
    page.counts = counts;
    return page;
}

Task<SchedulePage> fetchScheduleCalendar(QString section, QString day, int offset, int limit, bool includeChinese,
                                         bool force) {
    const QString shownSection = normalizeScheduleSection(section);
    const QString shownDay = normalizeScheduleDay(day);
    const int start = std::max(0, offset);
    const int count = limit < 1 ? 10 : std::min(limit, 50);
    const QString key = scheduleCacheKey(shownDay, includeChinese, count, start, shownSection);
    return pageCache().run(key, force, [=]() -> Task<SchedulePage> {
        Json map = Json::object();
        map["method"] = "getScheduleCalendar";
        map["include_chinese"] = includeChinese;
        map["section"] = toJson(shownSection);
        map["day"] = toJson(shownDay);
        map["offset"] = start;
        map["limit"] = count;
        const Json result = scheduleResult(co_await ApiClient::requestRest(std::move(map)));
        if (result.is_object() && (result.contains("items") || (result.contains("section") && result.contains("day")) ||
                                   (result.contains("offset") && result.contains("limit")))) {
            co_return SchedulePage::fromJson(result);
        }
        const ScheduleWeek week = result.is_object() ? ScheduleWeek::fromJson(result) : ScheduleWeek::fromJson(Json::object());
        co_return week.slicePage(shownDay, count, start, shownSection);
    });
}

Task<ScheduleWeek> fetchScheduleWeek(bool includeChinese, bool force) {
    return weekCache().run(includeChinese ? QStringLiteral("1") : QStringLiteral("0"), force,
                           [includeChinese]() -> Task<ScheduleWeek> {
                               Json map = Json::object();
                               map["method"] = "getScheduleCalendar";
                               map["include_chinese"] = includeChinese;
                               const Json result = scheduleResult(co_await ApiClient::requestRest(std::move(map)));
                               co_return ScheduleWeek::fromJson(result.is_object() ? result : Json::object());
                           });
}

namespace ScheduleCalendarCache {
void resetForTesting() {
    pageCache().clear();
    weekCache().clear();
}
int requestsInFlight() { return pageCache().runningCount() + weekCache().runningCount(); }
}  // namespace ScheduleCalendarCache

}  // namespace quorvinel
