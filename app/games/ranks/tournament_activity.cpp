#include "games/ranks/tournament_activity.h"

#include "games/ranks/profile_game_fields.h"
#include "games/ranks/profile_game_summary.h"

#include "core/apiclient/api_client.h"
#include "core/errors.h"
#include "core/values/json_value_readers.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

namespace quorvinel {

using namespace profile_game_fields;

namespace {

template <class T>
QList<T> listField(const Json& map, Keys keys) {
    QList<T> list;
    const Json& value = firstNonNullValue(map, keys);
    if (!value.is_array()) return list;
    for (const Json& element : value) {
        if (element.is_object()) list << T::fromJson(element);
    }
    return list;
}

}  // namespace

UserTournamentVotedCard UserTournamentVotedCard::fromJson(const Json& map) {
    UserTournamentVotedCard c;
    c.roundNo = intField(map, {"round_no", "roundNo"});
    c.entryId = intField(map, {"entry_id", "entryId"});
    c.title = textField(map, {"title"}, QStringLiteral("Без названия"));
    c.image = textField(map, {"image", "poster", "poster_url"});
    c.result = textField(map, {"result"}, QStringLiteral("pending"));
    c.votesFor = intField(map, {"votes_for", "votesFor"});
    c.votesAgainst = intField(map, {"votes_against", "votesAgainst"});
    return c;
}

UserTournamentActivityItem UserTournamentActivityItem::fromJson(const Json& map) {
    UserTournamentActivityItem i;
    i.tournamentId = intField(map, {"tournament_id", "id"});
    i.title = textField(map, {"title"}, QStringLiteral("Турнир"));
    i.mode = textField(map, {"mode"}, QStringLiteral("best"));
    i.modeLabel = textField(map, {"mode_label", "custom_mode_label", "format_label", "modeLabel"});
    i.modeLabelRu = textField(map, {"mode_label_ru", "custom_mode_label_ru"});
    i.modeLabelUk = textField(map, {"mode_label_uk", "custom_mode_label_uk"});
    i.modeLabelEn = textField(map, {"mode_label_en", "custom_mode_label_en"});
    i.status = textField(map, {"status"}, QStringLiteral("active"));
    i.currentRound = intField(map, {"current_round", "currentRound"});
    i.roundsTotal = intField(map, {"rounds_total", "roundsTotal"});
    i.votesCount = intField(map, {"votes_count", "votesCount"});
    i.cardsCount = intField(map, {"cards_count", "cardsCount"});
    i.firstVotedAt = intField(map, {"first_voted_at", "firstVotedAt"});
    i.lastVotedAt = intField(map, {"last_voted_at", "lastVotedAt"});
    i.votedCards = listField<UserTournamentVotedCard>(map, {"voted_cards", "votedCards", "cards"});
    return i;
}

QString UserTournamentActivityItem::activityKey() const {
    if (tournamentId > 0) return QStringLiteral("id:") + QString::number(tournamentId);
    return QStringList{title, mode, status, QString::number(firstVotedAt), QString::number(lastVotedAt)}.join(
        QLatin1Char(':'));
}

UserTournamentActivityPage UserTournamentActivityPage::fromJson(const Json& map) {
    UserTournamentActivityPage p;
    p.items = listField<UserTournamentActivityItem>(map, {"tournaments", "items"});
    p.nextOffset = intField(map, {"next_offset", "nextOffset"});
    p.total = intField(map, {"total"});
    p.hasMore = boolField(map, {"has_more", "hasMore"});
    const Json& totalsValue = jsonValueAt(map, "totals");
    const Json totals = totalsValue.is_object() ? totalsValue : Json::object();
    // Each total: the "totals" object's key, else the reply's own.
    const auto total = [&](const char* inTotals, const char* inReply) {
        return jsonValueAt(totals, inTotals).is_null() ? intField(map, {inReply}) : intField(totals, {inTotals});
    };
    p.totalVotes = total("votes", "total_votes");
    p.totalTournaments = total("tournaments", "total_tournaments");
    p.totalCards = total("cards", "total_cards");
    return p;
}

Task<ProfileTournamentActivityPage> collectTournamentActivity(UserTournamentActivityPage firstPage,
                                                              QList<UserTournamentActivityItem> shown,
                                                              TournamentActivityFetch fetch) {
    constexpr int kMostRequests = 50;
    constexpr qint64 kPageSize = 20;
    ProfileTournamentActivityPage result;
    QSet<QString> keys;
    const auto addNew = [&](const QList<UserTournamentActivityItem>& items) {
        int added = 0;
        for (const UserTournamentActivityItem& item : items) {
            if (keys.contains(item.activityKey())) continue;
            keys.insert(item.activityKey());
            result.items << item;
            ++added;
        }
        return added;
    };
    addNew(shown);
    qint64 expected = std::max({firstPage.total, firstPage.totalTournaments, qint64(shown.size())});
    qint64 offset = firstPage.nextOffset >= 1 ? firstPage.nextOffset : qint64(result.items.size());
    bool more = firstPage.hasMore || result.items.size() < expected;
    for (int request = 0; more && request < kMostRequests; ++request) {
        UserTournamentActivityPage page;
        try {
            page = co_await fetch(offset, kPageSize);
        } catch (...) {
            result.error = std::current_exception();
            break;
        }
        expected = std::max({expected, page.total, page.totalTournaments});
        const int added = addNew(page.items);
        const qint64 next = page.nextOffset > offset ? page.nextOffset : offset + page.items.size();
        more = page.hasMore || result.items.size() < expected;
        if (!more) break;
        if (page.items.isEmpty() || next <= offset || (added == 0 && page.nextOffset <= offset)) break;
        offset = next;
    }
    result.total = std::max(expected, qint64(result.items.size()));
    co_return result;
}

namespace profile_game_requests {

Json activityRequest(qint64 targetUserId, qint64 offset, qint64 limit, qint64 accountId, const QString& accountHash) {
    Json map = Json::object();
    map["method"] = "getUserTournamentActivity";
    map["target_user_id"] = std::to_string(targetUserId);
    map["offset"] = std::to_string(offset);
    map["limit"] = std::to_string(limit);
    if (accountId > 0 && !accountHash.isEmpty()) {
        map["user_id"] = std::to_string(accountId);
        map["user_hash"] = accountHash.toStdString();
    }
    return map;
}

UserTournamentActivityPage activityOfReply(const Json& reply) {
    if (jsonTextForm(jsonValueAt(reply, "status")) != u"success") {
        const Json& message = jsonValueAt(reply, "message");
        throw MessageException(message.is_null() ? QStringLiteral("Не удалось получить турнирную активность пользователя")
                                                 : jsonTextForm(message));
    }
    const Json& result = jsonValueAt(reply, "result");
    return result.is_object() ? UserTournamentActivityPage::fromJson(result) : UserTournamentActivityPage::empty();
}

}  // namespace profile_game_requests

Task<UserTournamentActivityPage> ProfileGameApi::getUserTournamentActivity(qint64 targetUserId, qint64 offset,
                                                                          qint64 limit) {
    if (targetUserId < 1) co_return UserTournamentActivityPage::empty();
    const auto [accountId, hash] = co_await profile_game_requests::requestAccount();
    const Json reply = co_await ApiClient::request(
        profile_game_requests::activityRequest(targetUserId, offset, limit, accountId, hash),
        ApiClient::BareFailure::ToCaller);
    co_return profile_game_requests::activityOfReply(reply);
}

}  // namespace quorvinel
