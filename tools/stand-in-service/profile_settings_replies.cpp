#include "profile_settings_replies.h"

#include <algorithm>
#include <array>

namespace standin {
namespace {

Json ok() { return Json{{"status", "success"}, {"result", Json{{"saved", true}}}}; }
Json profileFailure(const std::string& message) { return Json{{"status", "error"}, {"message", message}}; }

std::string textArg(const Json& request, const char* key) {
    const auto it = request.find(key);
    return it == request.end() ? std::string() : FixtureReplies::textOf(*it);
}

long long userIdOf(const Json& request) {
    try {
        const std::string text = textArg(request, "user_id");
        return text.empty() ? 0 : std::stoll(text);
    } catch (...) {
        return 0;
    }
}

// The sign-in passwords of the demo accounts.
std::string demoPassword(long long userId) {
    switch (userId) {
    case 1: return "demo";
    case 2: return "secret1";
    case 3: return "demo2";
    case 4: return "admin";
    default: return {};
    }
}

// Method -> (request field, user record field).
const std::array<std::array<const char*, 3>, 4> kDecorKeys{{
    {"setUserProfileHeaderKey", "header_key", "profile_header"},
    {"setUserProfileFrameKey", "frame_key", "profile_frame"},
    {"setUserProfileAvatarKey", "avatar_key", "profile_avatar"},
    {"setUserProfileBgKey", "bg_key", "profile_bg"},
}};

}  // namespace

std::optional<Json> ProfileSettingsStandIn::replyFor(const Json& request, const QSet<QString>& switches) {
    if (!request.is_object() || !switches.isEmpty()) return std::nullopt;
    const std::string method = textArg(request, "method");
    const bool decor = std::any_of(kDecorKeys.begin(), kDecorKeys.end(), [&](const auto& e) { return method == e[0]; });
    if (method != "changeUserPassword" && method != "setUserShowEmail" && method != "setUserProfileRankPeriod" &&
        method != "setUserProfileRankMode" && method != "setUserProfileRank" && method != "setUserProfileVisibility" &&
        !decor)
        return std::nullopt;
    const long long userId = userIdOf(request);
    if (userId < 1 || textArg(request, "user_hash") != "stand-in-session-" + std::to_string(userId))
        return profileFailure("Недостаточно прав");
    // Only the demo account may hide its profile (the refusal path has an account to show it).
    if (method == "setUserProfileVisibility" && userId != 1) return profileFailure("Недостаточно прав");
    Json& user = stored_[userId];
    if (method == "changeUserPassword") {
        const auto known = passwords_.find(userId);
        const std::string current = known != passwords_.end() ? known->second : demoPassword(userId);
        if (textArg(request, "old_password") != current) return profileFailure("Старый пароль указан неверно");
        const std::string next = textArg(request, "new_password");
        if (QString::fromStdString(next).size() < 6) return profileFailure("Пароль слишком короткий");
        passwords_[userId] = next;
        return ok();
    }
    if (method == "setUserShowEmail") {
        user["show_email"] = textArg(request, "show_email") == "1" ? 1 : 0;
        return ok();
    }
    if (method == "setUserProfileVisibility") {
        user["profile_visibility"] = textArg(request, "profile_visibility");
        return ok();
    }
    if (method == "setUserProfileRankPeriod") return profileFailure("API Method not valid");
    if (method == "setUserProfileRankMode" || method == "setUserProfileRank") {
        std::string mode = textArg(request, "profile_rank_mode");
        if (mode.empty()) mode = textArg(request, "rank_mode");
        if (mode != "month" && mode != "all" && mode != "none") return profileFailure("Неизвестный режим ранга");
        user["profile_rank_mode"] = mode;
        return ok();
    }
    for (const auto& [name, field, record] : kDecorKeys) {
        if (method != name) continue;
        user[record] = textArg(request, field);
        return ok();
    }
    return std::nullopt;
}

void ProfileSettingsStandIn::applyTo(Json& user) const {
    if (!user.is_object()) return;
    const Json id = user.value("user_id", Json());
    const auto it = stored_.find(id.is_number_integer() ? id.get<long long>() : 0);
    if (it == stored_.end()) return;
    for (const auto& [key, value] : it->second.items()) user[key] = value;
}

}  // namespace standin
