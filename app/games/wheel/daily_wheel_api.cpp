#include "daily_wheel_api.h"

#include "daily_wheel_values.h"

#include "core/apiclient/api_client.h"
#include "core/errors.h"
#include "core/session/user_session.h"
#include "core/values/json_value_readers.h"

namespace quorvinel {

namespace {

struct WheelCall {
    const char* method;
    QString signedOutText;  // empty: answered empty without a request
    QString badResultText;
    QString fallbackText;
};

const WheelCall kLoad{"getDailyWheel", QStringLiteral("Войдите в аккаунт, чтобы открыть барабан"),
                      QStringLiteral("Некорректный ответ getDailyWheel"), QStringLiteral("Не удалось открыть барабан")};
const WheelCall kHistory{"getDailyWheelHistory", {}, {}, QStringLiteral("Не удалось обновить историю карусели")};
const WheelCall kBonus{"claimDailyWheelBonus", QStringLiteral("Войдите в аккаунт, чтобы забрать бонус"),
                       QStringLiteral("Некорректный ответ claimDailyWheelBonus"),
                       QStringLiteral("Не удалось забрать бонус")};
const WheelCall kAdBonus{"claimDailyWheelAdBonus", QStringLiteral("Войдите в аккаунт, чтобы забрать бонус за рекламу"),
                         QStringLiteral("Некорректный ответ claimDailyWheelAdBonus"),
                         QStringLiteral("Не удалось забрать бонус за рекламу")};
const WheelCall kSpin{"spinDailyWheel", QStringLiteral("Войдите в аккаунт, чтобы крутить барабан"),
                      QStringLiteral("Некорректный ответ spinDailyWheel"),
                      QStringLiteral("Не удалось прокрутить барабан")};
const WheelCall kTopWins{"getDailyWheelTopWins", {}, {}, QStringLiteral("Не удалось обновить топ выигрышей")};
const WheelCall kGrants{"getDailyWheelActiveDecorGrants", {}, {},
                        QStringLiteral("Не удалось загрузить эксклюзивное оформление")};

qint64 signedInUserId() { return UserSession::instance().currentUserId(); }

// Sends the call's map and gives the reply's "result" once the status is
// exactly "success".
Task<Json> send(const WheelCall& call, qint64 userId, Json params) {
    const QString hash = co_await UserSession::instance().requireUserHash(userId);
    Json map = Json::object();
    map["method"] = call.method;
    map["user_id"] = QString::number(userId).toStdString();
    map["user_hash"] = hash.toStdString();
    for (auto& [key, value] : params.items()) map[key] = std::move(value);
    const Json reply = co_await ApiClient::request(std::move(map), ApiClient::BareFailure::ToCaller);
    const Json& status = jsonValueAt(reply, "status");
    if (!(status.is_string() && status.get_ref<const std::string&>() == "success")) {
        const Json& message = jsonValueAt(reply, "message");
        const QString text = message.is_null() ? QString() : jsonTextForm(message).trimmed();
        throw MessageException(text.isEmpty() ? call.fallbackText : text);
    }
    co_return jsonValueAt(reply, "result");
}

Task<DailyWheelState> stateCall(const WheelCall& call, Json params) {
    const qint64 userId = signedInUserId();
    if (userId < 1) throw MessageException(call.signedOutText);
    const Json result = co_await send(call, userId, std::move(params));
    if (!result.is_object()) throw MessageException(call.badResultText);
    co_return DailyWheelState::fromJson(result);
}

const Json& firstListIn(const Json& result, std::initializer_list<std::string_view> keys) {
    if (result.is_array()) return result;
    return firstPresentValue(result, keys);
}

}  // namespace

int DailyWheelApi::spinCountSent(int count) {
    return count == 1 || count == 2 || count == 5 || count == 10 ? count : 1;
}

Task<DailyWheelState> DailyWheelApi::getDailyWheel() {
    return stateCall(kLoad, Json{{"history_filter", "all"}, {"history_limit", "10"}, {"top_wins_limit", "20"}});
}

Task<DailyWheelHistoryPage> DailyWheelApi::getDailyWheelHistory(QString filter, qint64 offset) {
    const qint64 userId = signedInUserId();
    if (userId < 1) co_return DailyWheelHistoryPage::empty();
    const Json result = co_await send(kHistory, userId,
                                      Json{{"limit", "10"},
                                           {"offset", QString::number(offset).toStdString()},
                                           {"filter", filter.toStdString()},
                                           {"include_totals", "0"}});
    co_return historyFromResult(result);
}

Task<DailyWheelState> DailyWheelApi::claimDailyWheelBonus(QString bonusKey) {
    if (signedInUserId() < 1) throw MessageException(kBonus.signedOutText);
    const QString key = bonusKey.trimmed();
    if (key.isEmpty()) throw MessageException(QStringLiteral("Не выбран бонус"));
    co_return co_await stateCall(kBonus, Json{{"bonus_key", key.toStdString()}});
}

Task<DailyWheelState> DailyWheelApi::claimDailyWheelAdBonus() { return stateCall(kAdBonus, Json::object()); }

Task<DailyWheelState> DailyWheelApi::spinDailyWheel(int count) {
    return stateCall(kSpin, Json{{"spin_count", std::to_string(spinCountSent(count))}});
}

Task<QList<DailyWheelWinner>> DailyWheelApi::getDailyWheelTopWins(QString mode) {
    const qint64 userId = signedInUserId();
    if (userId < 1) co_return QList<DailyWheelWinner>{};
    const Json result = co_await send(kTopWins, userId, Json{{"limit", "20"}, {"mode", mode.toStdString()}});
    co_return topWinsFromResult(result);
}

Task<DailyWheelDecorGrantKeys> DailyWheelApi::getDailyWheelActiveDecorGrants(qint64 userId) {
    if (userId < 1) co_return DailyWheelDecorGrantKeys{};
    const Json result = co_await send(kGrants, userId, Json::object());
    co_return decorGrantsFromResult(result);
}

DailyWheelHistoryPage DailyWheelApi::historyFromResult(const Json& result) {
    if (result.is_object()) return DailyWheelHistoryPage::fromJson(result);
    DailyWheelHistoryPage page;
    page.items = wheel::readMapList<DailyWheelSpinRecord>(result, DailyWheelSpinRecord::fromJson);
    page.hasMore = page.items.size() >= 10;
    return page;
}

QList<DailyWheelWinner> DailyWheelApi::topWinsFromResult(const Json& result) {
    return wheel::readMapList<DailyWheelWinner>(firstListIn(result, {"top_wins", "topWins", "items"}),
                                                DailyWheelWinner::fromJson);
}

DailyWheelDecorGrantKeys DailyWheelApi::decorGrantsFromResult(const Json& result) {
    DailyWheelDecorGrantKeys kinds;
    for (const char* kind : {"profile_header", "profile_frame", "profile_avatar", "profile_background"}) {
        kinds.append({QString::fromLatin1(kind), {}});
    }
    const Json& list = firstListIn(result, {"items", "grants"});
    if (list.is_array()) {
        for (const Json& entry : list) {
            if (!entry.is_object()) continue;
            const QString kind = wheel::readText(firstNonNullValue(entry, {"type", "grant_type"}));
            const QString key = wheel::readText(firstNonNullValue(entry, {"key", "prize_key"}));
            if (key.isEmpty()) continue;
            auto it = std::find_if(kinds.begin(), kinds.end(), [&](const auto& e) { return e.first == kind; });
            if (it == kinds.end()) kinds.append({kind, {key}});
            else it->second.insert(key);
        }
    }
    kinds.removeIf([](const auto& e) { return e.second.isEmpty(); });
    return kinds;
}

}  // namespace quorvinel
