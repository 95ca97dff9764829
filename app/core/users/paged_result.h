#pragma once

// One page of a list reply, generic over the item type.

#include "core/json.h"
#include "core/users/user_profile.h"
#include "core/values/json_value_readers.h"

#include <QList>

#include <functional>

namespace quorvinel {

template <class T>
struct PagedResult {
    qint64 total = 0;
    qint64 start = 0;
    qint64 limit = 0;
    bool hasMore = false;
    QList<T> items;

    // From the reply's "result" (an empty map when it is none): each listed
    // map normalised like a comment and read by `readItem`, others skipped.
    static PagedResult fromReply(const Json& reply, const std::function<T(const Json&)>& readItem) {
        const Json& found = jsonValueAt(reply, "result");
        const Json result = found.is_object() ? found : Json::object();
        PagedResult page;
        if (const Json& items = jsonValueAt(result, "items"); items.is_array()) {
            for (const Json& item : items)
                if (item.is_object()) page.items << readItem(normalizeCommentJson(item));
        }
        page.total = parseIntOr(jsonValueAt(result, "total"), 0);
        page.start = parseIntOr(jsonValueAt(result, "start"), 0);
        page.limit = parseIntOr(jsonValueAt(result, "limit"), page.items.size());
        const Json& more = jsonValueAt(result, "has_more");
        page.hasMore = more == Json(true) || more == Json(1) || more == Json("1");
        return page;
    }
};

}  // namespace quorvinel
