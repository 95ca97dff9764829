#include "games/ranks/profile_game_summary.h"

#include "games/ranks/profile_game_fields.h"

#include "core/apiclient/api_client.h"
#include "core/async/clock.h"
#include "core/errors.h"
#include "core/session/user_session.h"
#include "core/values/json_value_readers.h"

#include <cmath>

namespace quorvinel {
using namespace profile_game_fields;

ProfileGamePrize ProfileGamePrize::fromJson(const Json& map) {
    ProfileGamePrize p;
    p.id = intField(map, {"id"});
    p.type = textField(map, {"type", "prize_type"});
    p.key = textField(map, {"key", "prize_key"});
    p.value = intField(map, {"value", "prize_value"});
    p.title = textField(map, {"title"}, QStringLiteral("Приз"));
    p.subtitle = textField(map, {"subtitle"});
    p.rarity = textField(map, {"rarity"}, QStringLiteral("common"));
    p.asset = assetField(map, {"asset", "path", "file", "url"});
    p.lightAsset = assetField(map, {"light_asset", "lightAsset", "asset_light", "assetLight", "light"});
    p.darkAsset = assetField(map, {"dark_asset", "darkAsset", "asset_dark", "assetDark", "dark"});
    p.stars = intField(map, {"stars"});
    p.maxStars = intField(map, {"max_stars", "maxStars"});
    if (p.maxStars <= 0) p.maxStars = 5;
    p.chancePercent = realField(map, {"chance_percent", "chancePercent"});
    return p;
}

ProfileGameSummary ProfileGameSummary::fromJson(const Json& map) {
    ProfileGameSummary s;
    s.level = intField(map, {"wheel_level", "level"});
    s.totalSpins = intField(map, {"total_spins", "totalSpins"});
    s.prizesWon = intField(map, {"prizes_won", "prizesWon"});
    s.valuablePrizes = intField(map, {"valuable_prizes", "valuablePrizes"});
    s.bonusSpinsBalance = intField(map, {"bonus_spins_balance", "bonusSpinsBalance"});
    s.streakDays = intField(map, {"streak_days", "visit_streak_days", "streakDays"});
    s.xpTotal = intField(map, {"xp_total", "xpTotal"});
    s.spinProgress = intField(map, {"spin_progress", "spinProgress"});
    s.spinLevelNeed = intField(map, {"spin_level_need", "spinLevelNeed"});
    if (s.spinLevelNeed <= 0) s.spinLevelNeed = 50;
    s.luckBonusPercent = realField(map, {"luck_bonus_percent", "luckBonusPercent"});
    s.lastSpinMultiplier = intField(map, {"last_spin_multiplier", "lastSpinMultiplier"});
    const Json& prizes = firstNonNullValue(map, {"recent_prizes", "recentPrizes"});
    if (prizes.is_array()) {
        for (const Json& element : prizes) {
            if (element.is_object()) s.recentPrizes << ProfileGamePrize::fromJson(element);
        }
    }
    return s;
}

QVariantList ProfileGameSummary::qmlRecentPrizes() const {
    QVariantList list;
    for (const ProfileGamePrize& prize : recentPrizes) list << QVariant::fromValue(prize);
    return list;
}

namespace profile_game_requests {

Json summaryRequest(qint64 targetUserId, qint64 accountId, const QString& accountHash) {
    Json map = Json::object();
    map["method"] = "getUserProfileGameSummary";
    map["target_user_id"] = std::to_string(targetUserId);
    if (accountId > 0 && !accountHash.isEmpty()) {
        map["user_id"] = std::to_string(accountId);
        map["user_hash"] = accountHash.toStdString();
    }
    return map;
}

ProfileGameSummary summaryOfReply(const Json& reply) {
    if (jsonTextForm(jsonValueAt(reply, "status")) != u"success") {
        const Json& message = jsonValueAt(reply, "message");
        throw MessageException(message.is_null() ? QStringLiteral("Не удалось получить игровую статистику профиля")
                                                 : jsonTextForm(message));
    }
    const Json& result = jsonValueAt(reply, "result");
    return result.is_object() ? ProfileGameSummary::fromJson(result) : ProfileGameSummary::empty();
}

}  // namespace profile_game_requests

namespace profile_game_requests {

Task<std::pair<qint64, QString>> requestAccount() {
    const qint64 accountId = UserSession::instance().currentUserId();
    if (accountId <= 0) co_return std::pair<qint64, QString>(0, QString());
    QString hash;
    try {
        hash = co_await UserSession::instance().requireUserHash(accountId);
    } catch (...) {
        // Sent without the account then.
        hash.clear();
    }
    co_return std::pair<qint64, QString>(hash.isEmpty() ? 0 : accountId, hash);
}

}  // namespace profile_game_requests

Task<ProfileGameSummary> ProfileGameApi::getUserProfileGameSummary(qint64 targetUserId) {
    if (targetUserId < 1) co_return ProfileGameSummary::empty();
    const auto [accountId, hash] = co_await profile_game_requests::requestAccount();
    const Json reply =
        co_await ApiClient::request(profile_game_requests::summaryRequest(targetUserId, accountId, hash),
                                    ApiClient::BareFailure::ToCaller);
    co_return profile_game_requests::summaryOfReply(reply);
}

ProfileGameSummaryCache& ProfileGameSummaryCache::instance() {
    static ProfileGameSummaryCache cache;
    return cache;
}

std::optional<ProfileGameSummary> ProfileGameSummaryCache::peek(qint64 userId) {
    const auto& values = instance().values_;
    const auto it = values.constFind(userId);
    if (it == values.constEnd()) return std::nullopt;
    return *it;
}

bool ProfileGameSummaryCache::isFresh(qint64 userId) {
    const auto& times = instance().fetchedAt_;
    const auto it = times.constFind(userId);
    return it != times.constEnd() && clock::now() - *it < kFreshFor;
}

void ProfileGameSummaryCache::invalidate(qint64 userId) { instance().fetchedAt_.remove(userId); }

Task<ProfileGameSummary> ProfileGameSummaryCache::load(qint64 userId, bool force) {
    ProfileGameSummaryCache& cache = instance();
    std::optional<ProfileGameSummary> cached = peek(userId);
    if (!force && cached && isFresh(userId)) return Task<ProfileGameSummary>::fromValue(*cached);
    if (const auto it = cache.inFlight_.find(userId); it != cache.inFlight_.end()) return it->second.task;
    const quint64 token = ++cache.nextToken_;
    Task<ProfileGameSummary> task = fetchAndStore(userId, token, std::move(cached));
    // A fetch that answered at once has nothing left to share.
    if (!task.isReady()) cache.inFlight_[userId] = InFlight{token, task};
    return task;
}

Task<ProfileGameSummary> ProfileGameSummaryCache::fetchAndStore(qint64 userId, quint64 token,
                                                                std::optional<ProfileGameSummary> cachedAtStart) {
    const auto finish = [userId, token] {
        auto& inFlight = instance().inFlight_;
        const auto it = inFlight.find(userId);
        if (it != inFlight.end() && it->second.token == token) inFlight.erase(it);
    };
    std::exception_ptr failure;
    try {
        const Fetch fetch = instance().fetch_;
        Task<ProfileGameSummary> pending;
        if (fetch) pending = fetch(userId);
        else pending = ProfileGameApi::getUserProfileGameSummary(userId);
        ProfileGameSummary summary = co_await pending;
        ProfileGameSummaryCache& cache = instance();
        cache.values_.insert(userId, summary);
        cache.fetchedAt_.insert(userId, clock::now());
        finish();
        co_return summary;
    } catch (...) {
        failure = std::current_exception();
    }
    finish();
    if (cachedAtStart) co_return *cachedAtStart;
    std::rethrow_exception(failure);
}

void ProfileGameSummaryCache::resetForTesting() { instance() = ProfileGameSummaryCache(); }

void ProfileGameSummaryCache::setFetchForTesting(Fetch fetch) { instance().fetch_ = std::move(fetch); }

}  // namespace quorvinel

#include "moc_profile_game_summary.cpp"
