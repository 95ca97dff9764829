#include "schedule_replies.h"

#include "demo_titles.h"

#include <QDateTime>

#include <algorithm>

namespace standin {
namespace {

const std::vector<std::string> kDays{"mon", "tue", "wed", "thu", "fri", "sat", "sun", "overdue"};

long long scheduleNumberOf(const Json& value, long long fallback) {
    try {
        if (value.is_number_integer()) return value.get<long long>();
        const std::string text = FixtureReplies::textOf(value);
        return text.empty() ? fallback : std::stoll(text);
    } catch (...) {
        return fallback;
    }
}

bool isChineseDemo(long long id) { return id == 1013 || id == 1027; }

// Where a title stands in the week.
std::pair<std::string, std::string> placeOf(long long id) {
    if (id <= 1035) return {"schedule", kDays[size_t((id - 1001) % 7)]};
    if (id <= 1040) return {"schedule", "overdue"};
    return {"announcements", kDays[size_t((id - 1041) % 7)]};
}

// The next episode's air time of a title at its place, as the service gives it
// in the title's extra fields: seconds since the epoch.
long long airTimeOf(long long id, const std::string& section, const std::string& day) {
    const QDateTime now = QDateTime::currentDateTime();
    const QTime at(12 + int(id % 10), int(id % 4) * 15);
    QDate date = now.date();
    if (day == "overdue") {
        date = date.addDays(-1 - id % 3);
    } else {
        const auto weekday = std::find(kDays.begin(), kDays.end(), day);
        const int wanted = weekday == kDays.end() ? date.dayOfWeek() : int(weekday - kDays.begin()) + 1;
        date = date.addDays((wanted - date.dayOfWeek() + 7) % 7);
        if (section == "announcements") date = date.addDays(7 * (1 + id % 4));
    }
    return QDateTime(date, at).toSecsSinceEpoch();
}

Json withAirTime(Json title, long long id, const std::string& section, const std::string& day) {
    std::string fields = FixtureReplies::textOf(title.value("xfields", Json()));
    if (!fields.empty()) fields += "||";
    title["xfields"] = fields + "newepisode|" + std::to_string(airTimeOf(id, section, day));
    return title;
}

}  // namespace

ScheduleStandIn::ScheduleStandIn(QString fixturesFolder) {
    for (const Json& title : DemoTitles(fixturesFolder).titles()) {
        const long long id = scheduleNumberOf(title.value("id", Json()), 0);
        if (id >= 1001 && id <= 1048) titles_[id] = title;
    }
}

std::vector<Json> ScheduleStandIn::listFor(const std::string& section, const std::string& day, bool chinese) const {
    std::vector<Json> out;
    for (const auto& [id, title] : titles_) {
        if (!chinese && isChineseDemo(id)) continue;
        if (placeOf(id) == std::pair{section, day}) out.push_back(withAirTime(title, id, section, day));
    }
    return out;
}

Json ScheduleStandIn::counts(bool chinese) const {
    Json counts{{"schedule", Json::object()}, {"announcements", Json::object()}};
    for (const char* section : {"schedule", "announcements"}) {
        for (const std::string& day : kDays) counts[section][day] = listFor(section, day, chinese).size();
    }
    return counts;
}

std::optional<Json> ScheduleStandIn::replyFor(const Json& request, const QSet<QString>& switches) const {
    if (FixtureReplies::textOf(request.value("method", Json())) != "getScheduleCalendar") return std::nullopt;
    for (const char* generic : {"error", "error-silent", "non-json", "auth-rejected", "no-rest", "reset"}) {
        if (switches.contains(QString::fromLatin1(generic))) return std::nullopt;
    }
    const Json& flag = request.value("include_chinese", Json(true));
    const bool chinese = !(flag.is_boolean() ? !flag.get<bool>() : FixtureReplies::textOf(flag) == "0");
    const bool pageForm = request.contains("section") && request.contains("day") && !switches.contains("week");
    if (!pageForm) {
        Json result{{"schedule", Json::object()}, {"announcements", Json::object()}};
        for (const char* section : {"schedule", "announcements"}) {
            for (const std::string& day : kDays) result[section][day] = listFor(section, day, chinese);
        }
        result["counts"] = counts(chinese);
        return Json{{"status", "success"}, {"result", result}};
    }
    const std::string section = FixtureReplies::textOf(request["section"]);
    const std::string day = FixtureReplies::textOf(request["day"]);
    const long long offset = std::max(0LL, scheduleNumberOf(request.value("offset", Json()), 0));
    const long long limit = std::clamp(scheduleNumberOf(request.value("limit", Json()), 10), 1LL, 50LL);
    const std::vector<Json> list = listFor(section, day, chinese);
    Json items = Json::array();
    for (long long i = offset; i < (long long)list.size() && i < offset + limit; ++i) items.push_back(list[size_t(i)]);
    return Json{{"status", "success"},
                {"result",
                 {{"section", section}, {"day", day}, {"offset", offset}, {"limit", limit}, {"items", items},
                  {"total", list.size()}, {"has_more", offset + limit < (long long)list.size()},
                  {"counts", counts(chinese)}}}};
}

}  // namespace standin
