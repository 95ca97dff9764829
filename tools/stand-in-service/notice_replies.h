#pragma once

#include "fixture_replies.h"

#include <QSet>
#include <QString>

#include <optional>

namespace standin {

// "markAppNotificationRead" confirms the ids it was sent ("notice_id" and the
// JSON text "notice_ids"); with the switch "partial" only the first. None for
// other methods, and under other switches (which then apply as usual).
std::optional<Json> noticeReplyFor(const Json& request, const QSet<QString>& switches);

}  // namespace standin
