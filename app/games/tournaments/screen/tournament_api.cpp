#include "tournament_api.h"

#include "games/tournaments/tournament_readers.h"

#include "core/apiclient/api_client.h"
#include "core/errors.h"
#include "core/session/user_session.h"
#include "core/values/json_value_readers.h"

#include <algorithm>
#include <cmath>

namespace quorvinel {

namespace {

std::string requestText(qint64 value) { return std::to_string(value); }
std::string requestText(const QString& value) { return value.toStdString(); }

void putUser(Json& map, const TournamentRequestUser& user) {
    map["user_id"] = requestText(user.id);
    map["user_hash"] = requestText(user.hash);
}
void putUser(Json& map, const std::optional<TournamentRequestUser>& user) {
    if (user) putUser(map, *user);
}

// Both cursor keys only behind a positive id.
void putCursor(Json& map, qint64 beforeCreatedAt, qint64 beforeId) {
    if (beforeId <= 0) return;
    map["before_created_at"] = requestText(std::max<qint64>(0, beforeCreatedAt));
    map["before_id"] = requestText(beforeId);
}

Json withMethod(const char* method) {
    Json map = Json::object();
    map["method"] = method;
    return map;
}

std::shared_ptr<TournamentApi>& installedApi() {
    static std::shared_ptr<TournamentApi> api;
    return api;
}

const QString kDetailsSessionText = QStringLiteral(
    "Не удалось подтвердить сессию и загрузить состояние голосования. Войдите в аккаунт повторно.");

Task<TournamentRequestUser> signedUser(qint64 userId) {
    const QString hash = co_await UserSession::instance().requireUserHash(userId);
    co_return TournamentRequestUser{userId, hash};
}

// The user of a request that sends it only for an id above 0.
Task<std::optional<TournamentRequestUser>> optionalUser(qint64 userId) {
    if (userId <= 0) co_return std::nullopt;
    co_return co_await signedUser(userId);
}

Task<Json> sendTournamentRequest(Json map, QString fallback, bool directorRule = false) {
    const Json reply = co_await ApiClient::request(std::move(map), ApiClient::BareFailure::ToCaller);
    co_return checkTournamentReply(reply, fallback, directorRule);
}

}  // namespace

namespace tournament_requests {

Json fetchTournaments(const QString& entityType, const QString& status, std::optional<qint64> year) {
    Json map = withMethod("getAnimeTournaments");
    map["status"] = requestText(status);
    const QString type = entityType.trimmed();
    if (!type.isEmpty()) map["entity_type"] = requestText(type);
    if (year && *year > 0) map["year"] = requestText(*year);
    map["page"] = "1";
    map["limit"] = "30";
    return map;
}

Json fetchTournamentDetails(qint64 tournamentId, const std::optional<TournamentRequestUser>& user, qint64 roundNo,
                            bool allComments, qint64 commentRoundNo) {
    Json map = withMethod("getAnimeTournament");
    map["tournament_id"] = requestText(tournamentId);
    map["comments_threaded"] = "1";
    if (roundNo > 0) map["round_no"] = requestText(roundNo);
    if (allComments) {
        map["comments_scope"] = "all";
        map["comments_all"] = "1";
    } else if (commentRoundNo > 0) {
        map["comment_round_no"] = requestText(commentRoundNo);
    }
    putUser(map, user);
    return map;
}

Json voteTournamentMatch(const TournamentRequestUser& user, qint64 matchId, qint64 entryId) {
    Json map = withMethod("voteAnimeTournamentMatch");
    putUser(map, user);
    map["match_id"] = requestText(matchId);
    map["entry_id"] = requestText(entryId);
    return map;
}

Json skipTournamentMatch(const TournamentRequestUser& user, qint64 matchId) {
    Json map = withMethod("skipAnimeTournamentMatch");
    putUser(map, user);
    map["match_id"] = requestText(matchId);
    return map;
}

Json fetchTournamentCommentReplies(qint64 tournamentId, qint64 rootCommentId, qint64 beforeCreatedAt, qint64 beforeId,
                                   qint64 limit, const std::optional<TournamentRequestUser>& user) {
    if (tournamentId < 1) throw PreconditionError(QStringLiteral("tournamentId: %1").arg(tournamentId));
    if (rootCommentId < 1) throw PreconditionError(QStringLiteral("rootCommentId: %1").arg(rootCommentId));
    Json map = withMethod("getAnimeTournamentCommentsPage");
    map["tournament_id"] = requestText(tournamentId);
    map["comments_threaded"] = "1";
    map["thread_root_id"] = requestText(rootCommentId);
    map["root_comment_id"] = requestText(rootCommentId);
    putCursor(map, beforeCreatedAt, beforeId);
    map["limit"] = requestText(std::clamp<qint64>(limit, 1, 10));
    putUser(map, user);
    return map;
}

Json fetchTournamentComments(qint64 tournamentId, bool allComments, qint64 commentRoundNo, qint64 beforeCreatedAt,
                             qint64 beforeId, qint64 limit, const std::optional<TournamentRequestUser>& user) {
    Json map = withMethod("getAnimeTournamentCommentsPage");
    map["tournament_id"] = requestText(tournamentId);
    map["comments_threaded"] = "1";
    map["thread_root_id"] = "0";
    map["comments_scope"] = allComments ? "all" : "round";
    if (allComments) {
        map["comments_all"] = "1";
    } else if (commentRoundNo > 0) {
        map["comment_round_no"] = requestText(commentRoundNo);
    }
    putCursor(map, beforeCreatedAt, beforeId);
    map["limit"] = requestText(std::clamp<qint64>(limit, 1, 10));
    putUser(map, user);
    return map;
}

Json postTournamentComment(const TournamentRequestUser& user, qint64 tournamentId, const QString& rawText,
                           qint64 replyToId, qint64 roundNo, bool allComments, qint64 commentRoundNo) {
    const QString trimmed = rawText.trimmed();
    if (trimmed.isEmpty()) throw PreconditionError(QStringLiteral("text: Comment must not be empty"));
    if (tournamentCodePointCount(trimmed) > 2000) {
        throw PreconditionError(QStringLiteral("text: Comment exceeds 2000 characters"));
    }
    Json map = withMethod("addAnimeTournamentComment");
    putUser(map, user);
    map["tournament_id"] = requestText(tournamentId);
    map["comments_threaded"] = "1";
    map["text"] = requestText(trimmed);
    if (replyToId > 0) {
        map["parent_id"] = requestText(replyToId);
        map["reply_to_id"] = requestText(replyToId);
    }
    if (roundNo > 0) map["round_no"] = requestText(roundNo);
    if (allComments) {
        map["comments_scope"] = "all";
        map["comments_all"] = "1";
    } else if (commentRoundNo > 0) {
        map["comment_round_no"] = requestText(commentRoundNo);
    }
    return map;
}

Json advanceTournamentRound(const TournamentRequestUser& user, qint64 tournamentId) {
    Json map = withMethod("advanceAnimeTournamentRound");
    putUser(map, user);
    map["tournament_id"] = requestText(tournamentId);
    return map;
}

Json fetchTournamentRoundNotifications(const TournamentRequestUser& user, qint64 tournamentId) {
    Json map = withMethod("getAnimeTournamentNotificationSubscription");
    putUser(map, user);
    map["tournament_id"] = requestText(tournamentId);
    return map;
}

Json setTournamentRoundNotifications(const TournamentRequestUser& user, qint64 tournamentId, bool enabled) {
    Json map = withMethod("setAnimeTournamentNotificationSubscription");
    putUser(map, user);
    map["tournament_id"] = requestText(tournamentId);
    map["enabled"] = enabled ? "1" : "0";
    return map;
}

Json fetchDirectorResults(const QString& directorKey, const QString& mode, std::optional<qint64> year, qint64 offset,
                          qint64 limit) {
    const QString key = directorKey.trimmed();
    if (key.isEmpty()) throw PreconditionError(QStringLiteral("directorKey: Ключ режиссёра не указан"));
    Json map = withMethod("getAnimeTournamentDirector");
    map["director_key"] = requestText(key);
    map["mode"] = mode.trimmed().toLower() == u"worst" ? "worst" : "best";
    if (year && *year > 0) map["year"] = requestText(*year);
    map["offset"] = requestText(std::max<qint64>(0, offset));
    map["limit"] = requestText(std::clamp<qint64>(limit, 1, 10));
    return map;
}

Json createTournament(const TournamentRequestUser& user, const TournamentCreateRequest& r) {
    const QString entity = r.entityType.trimmed().toLower();
    if (entity == u"director" || entity == u"directors") {
        throw PreconditionError(
            QStringLiteral("entityType: Новые турниры режиссёров отключены: используйте режиссёрские итоги"));
    }
    qint64 yearFrom = r.yearFrom;
    qint64 yearTo = r.yearTo;
    if (r.year > 0) yearFrom = yearTo = r.year;
    const QString mode = r.mode.trimmed();
    const bool custom = mode == u"custom";
    const QList<QString> keys = cleanTournamentEntityKeys(r.selectedEntityKeys);

    Json map = withMethod("createAnimeTournament");
    putUser(map, user);
    map["title"] = requestText(r.title.trimmed());
    if (!r.description.trimmed().isEmpty()) map["description"] = requestText(r.description.trimmed());
    map["entity_type"] = requestText(entity);
    map["mode"] = requestText(mode);
    if (custom) {
        if (r.voteFormatId > 0) map["vote_format_id"] = requestText(r.voteFormatId);
        const auto putLabel = [&](const char* key, const QString& label) {
            if (!label.trimmed().isEmpty()) map[key] = requestText(label.trimmed());
        };
        putLabel("mode_label", r.modeLabel);
        putLabel("mode_label_ru", r.modeLabelRu);
        putLabel("mode_label_uk", r.modeLabelUk);
        putLabel("mode_label_en", r.modeLabelEn);
    }
    if (entity == u"person" && !r.yearsKey.trimmed().isEmpty()) map["years"] = requestText(r.yearsKey.trimmed());
    if (yearFrom > 0) map["year_from"] = requestText(yearFrom);
    if (yearTo > 0) map["year_to"] = requestText(yearTo);
    if (!r.categoryIds.trimmed().isEmpty()) map["category_ids"] = requestText(r.categoryIds.trimmed());
    if (!r.excludeCategoryIds.trimmed().isEmpty()) {
        map["exclude_category_ids"] = requestText(r.excludeCategoryIds.trimmed());
    }
    if (!r.genreFilter.trimmed().isEmpty()) map["genre_filter"] = requestText(r.genreFilter.trimmed());
    map["candidate_limit"] = requestText(keys.isEmpty() ? r.candidateLimit : qint64(keys.size()));
    if (r.roundsTotal > 0) map["rounds_total"] = requestText(r.roundsTotal);
    map["round_duration_days"] = requestText(tournamentDurationText(r.roundDurationDays));
    map["seed_strategy"] = requestText(r.seedStrategy.trimmed());
    if (!keys.isEmpty()) {
        Json list = Json::array();
        for (const QString& key : keys) list.push_back(requestText(key));
        map["selected_entity_keys"] = std::move(list);
    }
    return map;
}

Json fetchTournamentCandidates(const TournamentRequestUser& user, const TournamentCandidatesQuery& q) {
    Json map = withMethod("getAnimeTournamentCandidates");
    putUser(map, user);
    map["entity_type"] = "person";
    const QString mode = q.mode.trimmed().isEmpty() ? QStringLiteral("best") : q.mode.trimmed();
    map["mode"] = requestText(mode);
    if (mode == u"custom") {
        if (q.voteFormatId > 0) map["vote_format_id"] = requestText(q.voteFormatId);
        const QString generic = q.modeLabel.trimmed().isEmpty() ? q.modeLabelRu.trimmed() : q.modeLabel.trimmed();
        if (!generic.isEmpty()) map["mode_label"] = requestText(generic);
        const auto putLabel = [&](const char* key, const QString& label) {
            if (!label.trimmed().isEmpty()) map[key] = requestText(label.trimmed());
        };
        putLabel("mode_label_ru", q.modeLabelRu);
        putLabel("mode_label_uk", q.modeLabelUk);
        putLabel("mode_label_en", q.modeLabelEn);
    }
    if (!q.yearsKey.trimmed().isEmpty()) map["years"] = requestText(q.yearsKey.trimmed());
    if (q.yearFrom > 0) map["year_from"] = requestText(q.yearFrom);
    if (q.yearTo > 0) map["year_to"] = requestText(q.yearTo);
    if (!q.categoryIds.trimmed().isEmpty()) map["category_ids"] = requestText(q.categoryIds.trimmed());
    if (!q.excludeCategoryIds.trimmed().isEmpty()) {
        map["exclude_category_ids"] = requestText(q.excludeCategoryIds.trimmed());
    }
    if (!q.genreFilter.trimmed().isEmpty()) map["genre_filter"] = requestText(q.genreFilter.trimmed());
    map["offset"] = requestText(std::max<qint64>(0, q.offset));
    map["page_size"] = requestText(std::clamp<qint64>(q.pageSize, 2, 200));
    if (!q.search.trimmed().isEmpty()) map["search"] = requestText(q.search.trimmed());
    if (!q.characterNames.trimmed().isEmpty()) {
        map["character_names"] = requestText(q.characterNames.trimmed());
        if (q.characterNamesAllYears) map["character_names_all_years"] = "1";
    }
    return map;
}

Json fetchDirectorRatings(std::optional<qint64> year, qint64 offset, qint64 limit) {
    Json map = withMethod("getAnimeTournamentDirectors");
    if (year && *year > 0) map["year"] = requestText(*year);
    map["offset"] = requestText(std::max<qint64>(0, offset));
    map["limit"] = requestText(std::clamp<qint64>(limit, 1, 30));
    return map;
}

}  // namespace tournament_requests

QList<QString> cleanTournamentEntityKeys(const QList<QString>& keys) {
    QList<QString> out;
    for (const QString& raw : keys) {
        const QString key = raw.trimmed();
        if (!key.isEmpty() && !out.contains(key)) out.append(key);
    }
    return out;
}

QString tournamentDurationText(double days) {
    if (std::isfinite(days) && days == std::floor(days) && std::abs(days) < 1e15) {
        return QString::number(qint64(days)) + QStringLiteral(".0");
    }
    return QString::number(days, 'g', 15);
}

qsizetype tournamentCodePointCount(const QString& value) {
    qsizetype count = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i).isHighSurrogate() && i + 1 < value.size() && value.at(i + 1).isLowSurrogate()) ++i;
        ++count;
    }
    return count;
}

const Json& checkTournamentReply(const Json& reply, const QString& fallback, bool directorRule) {
    const QString status = readJsonString(jsonValueAt(reply, "status"));
    const Json& raw = jsonValueAt(reply, "status");
    bool ok = false;
    if (directorRule) {
        const QString normal = status.trimmed().toLower();
        ok = normal == u"success" || normal == u"ok";
    } else {
        ok = raw.is_string() && raw.get_ref<const std::string&>() == "success";
    }
    if (ok) return unwrapTournamentReply(reply);
    const Json& message = jsonValueAt(reply, "message");
    const QString text = message.is_null() ? QString() : jsonTextForm(message);
    throw MessageException(text.isEmpty() ? fallback : text);
}

std::shared_ptr<TournamentApi> TournamentApi::current() {
    std::shared_ptr<TournamentApi>& api = installedApi();
    if (!api) api = std::make_shared<ServerTournamentApi>();
    return api;
}

void TournamentApi::setForTesting(std::shared_ptr<TournamentApi> api) { installedApi() = std::move(api); }

Task<TournamentListPage> ServerTournamentApi::fetchTournaments(QString entityType, QString status,
                                                               std::optional<qint64> year) {
    const Json payload = co_await sendTournamentRequest(tournament_requests::fetchTournaments(entityType, status, year),
                                       QStringLiteral("Не удалось получить турниры"));
    co_return TournamentListPage::fromJson(payload);
}

Task<TournamentDetails> ServerTournamentApi::fetchTournamentDetails(qint64 tournamentId, qint64 userId, qint64 roundNo,
                                                                    bool allComments, qint64 commentRoundNo) {
    std::optional<TournamentRequestUser> user;
    bool hashFailed = false;
    try {
        user = co_await optionalUser(userId);
    } catch (...) {
        hashFailed = true;
    }
    if (hashFailed) throw MessageException(kDetailsSessionText);
    const Json payload = co_await sendTournamentRequest(
        tournament_requests::fetchTournamentDetails(tournamentId, user, roundNo, allComments, commentRoundNo),
        QStringLiteral("Не удалось открыть турнир"));
    co_return TournamentDetails::fromJson(payload);
}

Task<TournamentVoteResult> ServerTournamentApi::voteTournamentMatch(qint64 entryId, qint64 matchId, qint64 userId) {
    const TournamentRequestUser user = co_await signedUser(userId);
    const Json payload = co_await sendTournamentRequest(tournament_requests::voteTournamentMatch(user, matchId, entryId),
                                       QStringLiteral("Не удалось засчитать голос"));
    co_return TournamentVoteResult::fromJson(payload);
}

Task<TournamentVoteResult> ServerTournamentApi::skipTournamentMatch(qint64 userId, qint64 matchId) {
    const TournamentRequestUser user = co_await signedUser(userId);
    const Json payload = co_await sendTournamentRequest(tournament_requests::skipTournamentMatch(user, matchId),
                                       QStringLiteral("Не удалось пропустить пару"));
    co_return TournamentVoteResult::fromJson(payload);
}

Task<TournamentRootCommentsPage> ServerTournamentApi::fetchTournamentComments(qint64 tournamentId, bool allComments,
                                                                              qint64 commentRoundNo,
                                                                              qint64 beforeCreatedAt, qint64 beforeId,
                                                                              qint64 limit, qint64 userId) {
    const std::optional<TournamentRequestUser> user = co_await optionalUser(userId);
    const Json payload = co_await sendTournamentRequest(tournament_requests::fetchTournamentComments(
                                           tournamentId, allComments, commentRoundNo, beforeCreatedAt, beforeId, limit,
                                           user),
                                       QStringLiteral("Не удалось загрузить комментарии турнира"));
    co_return TournamentRootCommentsPage::fromJson(payload);
}

Task<TournamentCommentsPage> ServerTournamentApi::fetchTournamentCommentReplies(qint64 tournamentId,
                                                                                qint64 rootCommentId,
                                                                                qint64 beforeCreatedAt,
                                                                                qint64 beforeId, qint64 limit,
                                                                                qint64 userId) {
    // The ids are checked before the session is asked.
    (void)tournament_requests::fetchTournamentCommentReplies(tournamentId, rootCommentId, 0, 0, limit, std::nullopt);
    const std::optional<TournamentRequestUser> user = co_await optionalUser(userId);
    const Json payload = co_await sendTournamentRequest(tournament_requests::fetchTournamentCommentReplies(
                                           tournamentId, rootCommentId, beforeCreatedAt, beforeId, limit, user),
                                       QStringLiteral("Не удалось загрузить ответы комментария"));
    co_return TournamentCommentsPage::fromJson(payload);
}

Task<TournamentDetails> ServerTournamentApi::postTournamentComment(qint64 commentRoundNo, bool allComments,
                                                                   qint64 replyToId, qint64 roundNo, QString text,
                                                                   qint64 tournamentId, qint64 userId) {
    // The text is checked before the session is asked.
    (void)tournament_requests::postTournamentComment({}, tournamentId, text, replyToId, roundNo, allComments,
                                                     commentRoundNo);
    const TournamentRequestUser user = co_await signedUser(userId);
    const Json payload = co_await sendTournamentRequest(tournament_requests::postTournamentComment(
                                           user, tournamentId, text, replyToId, roundNo, allComments, commentRoundNo),
                                       QStringLiteral("Не удалось отправить комментарий"));
    co_return TournamentDetails::fromJson(payload);
}

Task<TournamentDetails> ServerTournamentApi::advanceTournamentRound(qint64 tournamentId, qint64 userId) {
    const TournamentRequestUser user = co_await signedUser(userId);
    const Json payload = co_await sendTournamentRequest(tournament_requests::advanceTournamentRound(user, tournamentId),
                                       QStringLiteral("Не удалось завершить раунд"));
    co_return TournamentDetails::fromJson(payload);
}

Task<TournamentSubscription> ServerTournamentApi::fetchTournamentRoundNotifications(qint64 userId,
                                                                                   qint64 tournamentId) {
    const TournamentRequestUser user = co_await signedUser(userId);
    const Json payload = co_await sendTournamentRequest(tournament_requests::fetchTournamentRoundNotifications(user, tournamentId),
                                       QStringLiteral("Не удалось проверить подписку на уведомления турнира"));
    co_return TournamentSubscription::fromJson(payload);
}

Task<TournamentSubscription> ServerTournamentApi::setTournamentRoundNotifications(qint64 userId, qint64 tournamentId,
                                                                                 bool enabled) {
    const TournamentRequestUser user = co_await signedUser(userId);
    const Json payload = co_await sendTournamentRequest(tournament_requests::setTournamentRoundNotifications(user, tournamentId, enabled),
                                       QStringLiteral("Не удалось изменить подписку на уведомления турнира"));
    co_return TournamentSubscription::fromJson(payload);
}

Task<DirectorRatingDetails> ServerTournamentApi::fetchDirectorResults(QString directorKey, QString mode,
                                                                      std::optional<qint64> year, qint64 offset,
                                                                      qint64 limit) {
    Json map = tournament_requests::fetchDirectorResults(directorKey, mode, year, offset, limit);
    const Json reply = co_await ApiClient::request(std::move(map), ApiClient::BareFailure::ToCaller);
    checkTournamentReply(reply, QStringLiteral("Не удалось получить результаты режиссёра"), true);
    co_return DirectorRatingDetails::fromJson(reply);
}

Task<DirectorRatingPage> ServerTournamentApi::fetchDirectorRatings(std::optional<qint64> year, qint64 offset,
                                                                   qint64 limit) {
    Json map = tournament_requests::fetchDirectorRatings(year, offset, limit);
    const Json reply = co_await ApiClient::request(std::move(map), ApiClient::BareFailure::ToCaller);
    checkTournamentReply(reply, QStringLiteral("Не удалось получить рейтинг режиссёров"), true);
    co_return DirectorRatingPage::fromJson(reply);
}

}  // namespace quorvinel

namespace quorvinel {

Task<TournamentDetails> ServerTournamentApi::createTournament(TournamentCreateRequest request) {
    // A director tournament is refused before the session is asked.
    (void)tournament_requests::createTournament({}, request);
    const TournamentRequestUser user = co_await signedUser(request.userId);
    const Json payload = co_await sendTournamentRequest(tournament_requests::createTournament(user, request),
                                                        QStringLiteral("Не удалось создать турнир"));
    co_return TournamentDetails::fromJson(payload);
}

Task<TournamentCandidatesPage> ServerTournamentApi::fetchTournamentCandidates(TournamentCandidatesQuery query) {
    const TournamentRequestUser user = co_await signedUser(query.userId);
    const Json payload = co_await sendTournamentRequest(tournament_requests::fetchTournamentCandidates(user, query),
                                                        QStringLiteral("Не удалось получить кандидатов для турнира"));
    co_return TournamentCandidatesPage::fromJson(payload);
}

}  // namespace quorvinel
