#include "notice_replies.h"

#include <algorithm>

namespace standin {
namespace {

long long idOf(const Json& value) {
    try {
        if (value.is_number_integer()) return value.get<long long>();
        if (value.is_string()) return std::stoll(value.get<std::string>());
    } catch (...) {
    }
    return 0;
}

}  // namespace

std::optional<Json> noticeReplyFor(const Json& request, const QSet<QString>& switches) {
    if (!request.is_object() || request.value("method", Json()) != "markAppNotificationRead") return std::nullopt;
    for (const QString& name : switches) {
        if (name != QStringLiteral("partial")) return std::nullopt;
    }
    Json ids = Json::array();
    if (const long long first = idOf(request.value("notice_id", Json())); first > 0) ids.push_back(first);
    const Json& text = request.contains("notice_ids") ? request["notice_ids"] : Json();
    const Json listed = text.is_string() ? Json::parse(text.get<std::string>(), nullptr, false) : Json();
    if (listed.is_array()) {
        for (const Json& value : listed) {
            const long long id = idOf(value);
            if (id > 0 && std::find(ids.begin(), ids.end(), Json(id)) == ids.end()) ids.push_back(id);
        }
    }
    if (switches.contains(QStringLiteral("partial")) && ids.size() > 1) ids.erase(ids.begin() + 1, ids.end());
    return Json{{"status", "success"}, {"result", {{"notice_ids", ids}, {"marked", ids.size()}}}};
}

}  // namespace standin
