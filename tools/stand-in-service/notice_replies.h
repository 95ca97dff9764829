#pragma once

#include "fixture_replies.h"

#include <QSet>
#include <QString>

#include <optional>

namespace standin {

// "markAppNotificationRead" confirms the ids it was sent ("notice_id" and the
// JSON text "notice_ids"); with the switch "partial" only the first. None for
// other methods, and under other switches (which then apply as usual).
// "getAppNotifications" with the switch "notice_targets" gives one notice
// of each material kind the notice dialog opens (a user post, a profile, a
// group chat, the feed) in place of its fixture.
std::optional<Json> noticeReplyFor(const Json& request, const QSet<QString>& switches);

}  // namespace standin
