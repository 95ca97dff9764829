// The account settings page's writes: the password change, the e-mail
// visibility and which rank the statistics show.

#include "core/profile/profile_settings_api.h"

#include "core/errors.h"
#include "core/profile/profile_api.h"

#include <exception>

namespace quorvinel {

QString normalizeRankDisplay(const QString& value) {
    const QString text = value.trimmed();
    if (text.isEmpty()) return QStringLiteral("all");
    if (text == u"month" || text == u"all" || text == u"none") return text;
    return QStringLiteral("all");
}

Task<void> ProfileApi::changeUserPassword(QString oldPassword, QString newPassword, qint64 userId) {
    return sendProfileUpdate(Json{{"old_password", oldPassword.toStdString()}, {"new_password", newPassword.toStdString()}},
                             QStringLiteral("changeUserPassword"), userId);
}

Task<void> ProfileApi::setUserShowEmail(bool show, qint64 userId) {
    return sendProfileUpdate(Json{{"show_email", show ? "1" : "0"}}, QStringLiteral("setUserShowEmail"), userId);
}

Task<void> ProfileApi::setUserProfileRankPeriod(QString value, qint64 userId) {
    const std::string normalized = normalizeRankDisplay(value.toLower()).toStdString();
    const Json fields{{"profile_rank_period", normalized},
                      {"profile_rank_mode", normalized},
                      {"rank_mode", normalized},
                      {"rank_period", normalized}};
    std::exception_ptr last;
    for (const char* method : {"setUserProfileRankPeriod", "setUserProfileRankMode", "setUserProfileRank"}) {
        try {
            co_await sendProfileUpdate(fields, QString::fromLatin1(method), userId);
            co_return;
        } catch (const std::exception& e) {
            const QString text = QString::fromUtf8(e.what());
            if (!text.contains(QLatin1String("API Method not valid"))) throw;
            last = std::current_exception();
        }
    }
    std::rethrow_exception(last);
}

}  // namespace quorvinel
