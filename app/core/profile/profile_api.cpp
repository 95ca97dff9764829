#include "core/profile/profile_api.h"

#include "core/apiclient/api_client.h"
#include "core/auth/current_profile_refresher.h"
#include "core/errors.h"
#include "core/json.h"
#include "core/profile/profile_json_readers.h"
#include "core/session/user_session.h"
#include "core/users/user_profile.h"
#include "core/values/json_value_readers.h"

namespace quorvinel {

namespace {

QString statusTextOf(const Json& reply) {
    const Json& status = jsonValueAt(reply, "status");
    return status.is_null() ? QString() : jsonTextForm(status);
}

// A renewed hash: at the top level, in "result", or in "session".
QString renewedHashOf(const Json& reply) {
    for (const Json* holder : {&reply, &jsonValueAt(reply, "result"), &jsonValueAt(reply, "session")}) {
        if (!holder->is_object()) continue;
        const Json& hash = firstNonNullValue(*holder, {"session_token", "user_hash"});
        if (!hash.is_null()) return jsonTextForm(hash).trimmed();
    }
    return {};
}

Json profileRequest(const QString& method, qint64 userId, const QString& hash) {
    Json request = Json::object();
    request["method"] = toJson(method);
    request["user_id"] = toJson(QString::number(userId));
    request["user_hash"] = toJson(hash);
    return request;
}

// The viewer's id and hash for a read that may also go out anonymously.
Task<std::optional<QString>> optionalViewerHash(qint64 viewerId) {
    try {
        co_return co_await UserSession::instance().requireUserHash(viewerId);
    } catch (...) {
        co_return std::nullopt;
    }
}

}  // namespace

Task<void> ProfileApi::setUserProfileVisibility(QString userHash, qint64 userId, QString value) {
    QString hash = userHash.trimmed();
    if (hash.isEmpty()) hash = co_await UserSession::instance().requireUserHash(userId);

    Json request = Json::object();
    request["method"] = "setUserProfileVisibility";
    request["user_id"] = userId;
    request["user_hash"] = toJson(hash);
    request["profile_visibility"] = toJson(normalizeProfileVisibility(QStringView(value)));
    const Json reply = co_await ApiClient::requestRest(std::move(request), ApiClient::BareFailure::ToCaller);

    const Json& status = jsonValueAt(reply, "status");
    if (status.is_string() && jsonToQString(status) == QLatin1String("success")) co_return;
    QString message = readJsonString(jsonValueAt(reply, "message"));
    if (message.isEmpty()) message = readJsonString(jsonValueAt(reply, "data"));
    throw MessageException(message.isEmpty() ? kFailed : message);
}

Task<void> ProfileApi::sendProfileUpdate(Json fields, QString method, qint64 userId) {
    UserSession& session = UserSession::instance();
    const QString hash = co_await session.requireUserHash(userId);

    Json request = profileRequest(method, userId, hash);
    if (fields.is_object())
        for (const auto& [key, value] : fields.items()) request[key] = value;
    const Json reply = co_await ApiClient::request(std::move(request), ApiClient::BareFailure::ToCaller);

    // The client lets "ok" through; a write counts as saved only without a
    // status or with exactly "success".
    const QString status = statusTextOf(reply);
    if (!status.isEmpty() && status != QLatin1String("success")) {
        const QString message = readJsonString(jsonValueAt(reply, "message"));
        throw MessageException(message.isEmpty() ? kFailed : message);
    }

    const QString renewed = renewedHashOf(reply);
    if (renewed.isEmpty()) co_return;
    UserSession& now = UserSession::instance();
    now.rememberUserHash(userId, renewed);
    if (now.current() && now.currentUserId() == userId) {
        co_await now.save(now.current()->copyWith({.userHash = renewed}));
    }
}

// What the server took is what the account shows, also over an older copy
// a reload brings afterwards.
Task<void> ProfileApi::setUserProfileCity(QString city, qint64 userId) {
    co_await sendProfileUpdate(Json{{"city", city.toStdString()}}, QStringLiteral("setUserProfileCity"), userId);
    co_await CurrentProfileRefresher::instance().keepSavedText(userId, ProfileText::City, city);
}
Task<void> ProfileApi::setUserProfileSignature(QString signature, qint64 userId) {
    co_await sendProfileUpdate(Json{{"signature", signature.toStdString()}}, QStringLiteral("setUserProfileSignature"),
                               userId);
    co_await CurrentProfileRefresher::instance().keepSavedText(userId, ProfileText::Signature, signature);
}
Task<void> ProfileApi::setUserProfileAbout(QString about, qint64 userId) {
    co_await sendProfileUpdate(Json{{"about", about.toStdString()}}, QStringLiteral("setUserProfileAbout"), userId);
    co_await CurrentProfileRefresher::instance().keepSavedText(userId, ProfileText::About, about);
}
Task<void> ProfileApi::setUserProfileBgKey(QString key, qint64 userId) {
    return sendProfileUpdate(Json{{"bg_key", key.toStdString()}}, QStringLiteral("setUserProfileBgKey"), userId);
}
Task<void> ProfileApi::setUserProfileAvatarKey(QString key, qint64 userId) {
    return sendProfileUpdate(Json{{"avatar_key", key.toStdString()}}, QStringLiteral("setUserProfileAvatarKey"),
                             userId);
}
Task<void> ProfileApi::setUserProfileFrameKey(QString key, qint64 userId) {
    return sendProfileUpdate(Json{{"frame_key", key.toStdString()}}, QStringLiteral("setUserProfileFrameKey"), userId);
}
Task<void> ProfileApi::setUserProfileHeaderKey(QString key, qint64 userId) {
    return sendProfileUpdate(Json{{"header_key", key.toStdString()}}, QStringLiteral("setUserProfileHeaderKey"),
                             userId);
}
Task<void> ProfileApi::setUserProfileHeaderSoundMuted(bool muted, qint64 userId) {
    Json fields = Json::object();
    fields["profile_header_sound_muted"] = muted;
    fields["muted"] = muted;
    return sendProfileUpdate(std::move(fields), QStringLiteral("setUserProfileHeaderSoundMuted"), userId);
}

Task<QList<Json>> ProfileApi::requestResultList(Json request) {
    QList<Json> items;
    try {
        const Json reply = co_await ApiClient::request(std::move(request));
        const Json& result = jsonValueAt(reply, "result");
        if (statusTextOf(reply) != QLatin1String("success") || !result.is_array()) co_return items;
        for (const Json& item : result) items << asJsonMap(item);
    } catch (...) {
        items.clear();
    }
    co_return items;
}

Task<std::optional<Json>> ProfileApi::requestResultMap(Json request) {
    try {
        const Json reply = co_await ApiClient::request(std::move(request));
        const Json& result = jsonValueAt(reply, "result");
        if (statusTextOf(reply) == QLatin1String("success") && result.is_object()) co_return result;
    } catch (...) {
    }
    co_return std::nullopt;
}

Task<QList<PinnedFavoriteEntry>> ProfileApi::getUserPinnedFavorites(qint64 limit, qint64 userId) {
    QList<PinnedFavoriteEntry> entries;
    if (userId < 1) co_return entries;
    const qint64 bounded = limit < 1 ? 15 : std::min<qint64>(limit, 15);

    Json request = Json::object();
    request["method"] = "getUserPinnedFavorites";
    request["user_id"] = toJson(QString::number(userId));
    request["limit"] = toJson(QString::number(bounded));
    const qint64 viewer = UserSession::instance().currentUserId();
    if (viewer > 0) {
        if (const std::optional<QString> hash = co_await optionalViewerHash(viewer)) {
            request["viewer_user_id"] = toJson(QString::number(viewer));
            request["viewer_user_hash"] = toJson(*hash);
        }
    }
    const Json reply = co_await ApiClient::request(std::move(request), ApiClient::BareFailure::ToCaller);
    if (statusTextOf(reply) != QLatin1String("success")) {
        const Json& message = jsonValueAt(reply, "message");
        throw MessageException(message.is_null() ? QStringLiteral("Не удалось получить избранное")
                                                 : jsonTextForm(message));
    }
    const Json& result = jsonValueAt(reply, "result");
    if (!result.is_array()) co_return entries;
    for (const Json& item : result)
        if (item.is_object()) entries << PinnedFavoriteEntry::fromJson(normalizePostCardJson(item));
    co_return entries;
}

Task<ProfileFavorites> ProfileApi::getUserProfileFavorites(qint64 profileUserId) {
    if (profileUserId < 1) co_return ProfileFavorites::noProfile();

    Json request = Json::object();
    request["method"] = "getUserProfileFavorites";
    request["profile_user_id"] = toJson(QString::number(profileUserId));
    request["target_user_id"] = toJson(QString::number(profileUserId));
    request["include_locked"] = "1";
    const qint64 viewer = UserSession::instance().currentUserId();
    if (viewer > 0) {
        std::optional<QString> hash;
        // The own collection needs the session; another one may be read anonymously.
        if (viewer == profileUserId) hash = co_await UserSession::instance().requireUserHash(viewer);
        else hash = co_await optionalViewerHash(viewer);
        if (hash) {
            request["user_id"] = toJson(QString::number(viewer));
            request["user_hash"] = toJson(*hash);
        }
    }
    const Json reply = co_await ApiClient::request(std::move(request), ApiClient::BareFailure::ToCaller);
    ensureFavoritesReplySucceeded(reply, QStringLiteral("Не удалось загрузить избранное профиля"),
                                  QStringLiteral("getUserProfileFavorites"));
    Json payload = unwrapFavoritesPayload(jsonValueAt(reply, "result"));
    if (payload.empty()) co_return ProfileFavorites::emptyOf(profileUserId);
    if (jsonValueAt(payload, "user_id").is_null()) payload["user_id"] = profileUserId;
    co_return co_await completeFavorites(ProfileFavorites::fromJson(normalizeFavoritesImages(payload)));
}

Task<FavoriteCharacterToggleResult> ProfileApi::toggleFavoriteCharacter(QString characterId, QString characterImage,
                                                                        qint64 characterIndex, QString characterKey,
                                                                        QString characterName, bool desiredFavorite,
                                                                        qint64 postId, qint64 userId) {
    if (userId < 1 || postId < 1 || characterIndex < 0) throw PreconditionError(kBadCharacter);
    const QString hash = co_await UserSession::instance().requireUserHash(userId);

    Json request = profileRequest(QStringLiteral("toggleFavoriteCharacter"), userId, hash);
    request["post_id"] = toJson(QString::number(postId));
    request["character_index"] = toJson(QString::number(characterIndex));
    request["character_name"] = toJson(characterName.trimmed());
    request["character_image"] = toJson(characterImage.trimmed());
    if (!characterId.trimmed().isEmpty()) request["character_id"] = toJson(characterId.trimmed());
    if (!characterKey.trimmed().isEmpty()) request["character_key"] = toJson(characterKey.trimmed());
    request["desired_favorite"] = desiredFavorite ? "1" : "0";
    const Json reply = co_await ApiClient::request(std::move(request), ApiClient::BareFailure::ToCaller);
    ensureFavoritesReplySucceeded(reply, QStringLiteral("Не удалось изменить избранного персонажа"),
                                  QStringLiteral("toggleFavoriteCharacter"));
    co_return FavoriteCharacterToggleResult::fromJson(unwrapFavoritesPayload(jsonValueAt(reply, "result")));
}

Task<ProfileFavoritesActiveTab> ProfileApi::setProfileFavoritesActiveTab(ProfileFavoritesActiveTab tab,
                                                                         qint64 userId) {
    if (userId < 1) throw PreconditionError(QStringLiteral("userId: must be a signed-in user id"));
    const QString hash = co_await UserSession::instance().requireUserHash(userId);

    const QString sent = profileFavoritesActiveTabText(tab);
    Json request = profileRequest(QStringLiteral("setProfileFavoritesActiveTab"), userId, hash);
    request["active_tab"] = toJson(sent);
    const Json reply = co_await ApiClient::request(std::move(request), ApiClient::BareFailure::ToCaller);
    ensureFavoritesReplySucceeded(reply, QStringLiteral("Не удалось сохранить вкладку избранного"),
                                  QStringLiteral("setProfileFavoritesActiveTab"));
    const Json payload = unwrapFavoritesPayload(jsonValueAt(reply, "result"));
    const Json& answered = firstNonNullValue(payload, {"active_tab", "activeTab"});
    co_return parseProfileFavoritesActiveTab(answered.is_null() ? toJson(sent) : answered);
}

Task<bool> setPinnedFavorite(bool desiredPinned, qint64 postId, qint64 userId) {
    if (userId < 1 || postId < 1) co_return false;
    const QString hash = co_await UserSession::instance().requireUserHash(userId);

    Json request = profileRequest(QStringLiteral("togglePinnedFavorite"), userId, hash);
    request["post_id"] = toJson(QString::number(postId));
    request["desired_pinned"] = desiredPinned ? "1" : "0";
    const Json reply = co_await ApiClient::request(std::move(request), ApiClient::BareFailure::ToCaller);
    if (statusTextOf(reply) == QLatin1String("success")) {
        const Json& result = jsonValueAt(reply, "result");
        // Without a result map the title counts as pinned, an unpin included.
        if (!result.is_object()) co_return true;
        const Json& pinned = jsonValueAt(result, "pinned");
        if (pinned.is_boolean()) co_return pinned.get<bool>();
        // A number reads by its text too: 1 is pinned.
        const QString text = jsonTextForm(pinned).toLower();
        co_return text == QLatin1String("1") || text == QLatin1String("true");
    }
    const Json& message = jsonValueAt(reply, "message");
    const Json& said = message.is_null() ? jsonValueAt(reply, "result") : message;
    if (said.is_string() && jsonToQString(said) == QLatin1String("limit_reached"))
        throw MessageException(QStringLiteral("limit_reached"));
    throw MessageException(message.is_null() ? QStringLiteral("Не удалось изменить избранное") : jsonTextForm(message));
}

Task<QSet<qint64>> fetchPinnedFavoriteIds(qint64 userId) {
    if (userId < 1) co_return QSet<qint64>();
    const QString hash = co_await UserSession::instance().requireUserHash(userId);
    const Json reply = co_await ApiClient::request(profileRequest(QStringLiteral("getPinnedFavoriteIds"), userId, hash),
                                                   ApiClient::BareFailure::ToCaller);
    if (statusTextOf(reply) != QLatin1String("success")) {
        const Json& message = jsonValueAt(reply, "message");
        throw MessageException(message.is_null() ? QStringLiteral("Не удалось получить ids избранного")
                                                 : jsonTextForm(message));
    }
    QSet<qint64> ids;
    const Json& result = jsonValueAt(reply, "result");
    if (result.is_array()) {
        for (const Json& element : result) {
            const qint64 id = parseIntOrZero(element);
            if (id > 0) ids.insert(id);
        }
    }
    co_return ids;
}

}  // namespace quorvinel
