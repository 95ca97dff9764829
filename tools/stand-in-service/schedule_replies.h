#pragma once

#include "fixture_replies.h"

#include <QSet>
#include <QString>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace standin {

// The release schedule, worked out from the demo catalogue: titles 1001–1035
// come out on the seven weekdays in turn (1001 on Monday, 1002 on Tuesday …),
// 1036–1040 are overdue, 1041–1048 are announcements on the weekdays; 1013
// and 1027 count as Chinese. Each title carries its next episode's air time
// ("newepisode", local time of this machine): the next of its weekday from
// today on (today's own at a time of the day), a day to three before today
// when overdue, one to four weeks after its weekday when announced.
// "getScheduleCalendar" answers the page form
// with "section", "day", "offset" and "limit", the week form without them.
// Switches of the method: "slow" (3 s) and "error" pass to the service's own
// handling; "week" answers every request in the week form.
class ScheduleStandIn {
public:
    explicit ScheduleStandIn(QString fixturesFolder);
    std::optional<Json> replyFor(const Json& request, const QSet<QString>& switches) const;

private:
    std::vector<Json> listFor(const std::string& section, const std::string& day, bool chinese) const;
    Json counts(bool chinese) const;

    std::map<long long, Json> titles_;
};

}  // namespace standin
