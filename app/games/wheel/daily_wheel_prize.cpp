#include "daily_wheel_prize.h"

#include "daily_wheel_values.h"

#include "core/values/json_value_readers.h"

#include <array>
#include <string>

namespace quorvinel {

using namespace wheel;

namespace {

// The variant keys in their search order; "light" stands for the variant.
constexpr std::array<const char*, 17> kVariantKeyForms = {
    "%_asset", "asset_%", "%Asset", "asset%", "%_file", "file_%", "%File", "file%", "%_path",
    "path_%",  "%Path",   "path%",  "%_url", "url_%",  "%Url",   "url%",  "%",
};

std::string variantKey(const char* form, const std::string& lower, const std::string& capital) {
    std::string key(form);
    const auto at = key.find('%');
    // A leading variant is lower case, one after another word capitalised.
    key.replace(at, 1, at == 0 || key[at - 1] == '_' ? lower : capital);
    return key;
}

// Unlike the other fields an empty value does not end the search.
QString variantAsset(const Json& map, const std::string& lower, const std::string& capital) {
    for (const char* form : kVariantKeyForms) {
        const QString text = readText(jsonValueAt(map, variantKey(form, lower, capital)));
        if (!text.isEmpty()) return text;
    }
    return {};
}

}  // namespace

QString dailyWheelPrizeLabel(const QString& type, qint64 value, const QString& key) {
    if (type == u"xp") return QStringLiteral("+%1 XP").arg(value > 0 ? value : 10);
    if (type == u"bonus_spins") return QStringLiteral("+%1 прокрутка").arg(value > 0 ? value : 1);
    if (type == u"profile_header") return QStringLiteral("Шапка профиля");
    if (type == u"profile_frame") return QStringLiteral("Рамка профиля");
    if (type == u"profile_avatar") return QStringLiteral("Анимированная аватарка");
    if (type == u"profile_background") return QStringLiteral("Фон профиля");
    return key.isEmpty() ? QStringLiteral("Приз") : key;
}

DailyWheelPrize DailyWheelPrize::fromJson(const Json& map) {
    DailyWheelPrize p;
    p.type = readText(pick(map, {"type"}));
    p.key = readText(pick(map, {"key"}));
    p.value = readInteger(pick(map, {"value"}));
    p.title = readText(pick(map, {"title"}));
    if (p.title.isEmpty()) p.title = dailyWheelPrizeLabel(p.type, p.value, p.key);
    p.subtitle = readText(pick(map, {"subtitle"}));
    p.rarity = readText(pick(map, {"rarity"}));
    if (p.rarity.isEmpty()) p.rarity = QStringLiteral("common");
    p.icon = readText(pick(map, {"icon"}));
    p.asset = readText(pick(map, {"asset"}));
    p.lightAsset = variantAsset(map, "light", "Light");
    p.darkAsset = variantAsset(map, "dark", "Dark");
    p.expiresAt = readInteger(pick(map, {"expires_at", "expiresAt"}));
    p.spinId = readInteger(pick(map, {"spin_id", "spinId"}));
    p.baseValue = readInteger(pick(map, {"base_value", "baseValue"}));
    p.bonusValue = readInteger(pick(map, {"bonus_value", "bonusValue"}));
    p.stars = readInteger(pick(map, {"stars"}));
    p.maxStars = readInteger(pick(map, {"max_stars", "maxStars"}));
    if (p.maxStars == 0) p.maxStars = 5;
    p.upgradeCount = readInteger(pick(map, {"upgrade_count", "upgradeCount"}));
    p.upgradeNextTarget = readInteger(pick(map, {"upgrade_next_target", "upgradeNextTarget"}));
    p.upgradeProgress = readInteger(pick(map, {"upgrade_progress", "upgradeProgress"}));
    p.upgradeTarget = readInteger(pick(map, {"upgrade_target", "upgradeTarget"}));
    p.durationDays = readInteger(pick(map, {"duration_days", "durationDays"}));
    p.levelLuckBonusPercent = readDecimal(pick(map, {"level_luck_bonus_percent", "levelLuckBonusPercent"}));
    p.chanceBonusPercent = readDecimal(pick(map, {"chance_bonus_percent", "chanceBonusPercent"}));
    p.baseChancePercent = readDecimal(pick(map, {"base_chance_percent", "baseChancePercent"}));
    p.chancePercent = readDecimal(pick(map, {"chance_percent", "chancePercent"}));
    p.dailyLimit = readInteger(pick(map, {"daily_limit", "dailyLimit"}));
    p.dailyUsed = readInteger(pick(map, {"daily_used", "dailyUsed"}));
    p.dailyRemaining = readInteger(pick(map, {"daily_remaining", "dailyRemaining"}));
    p.limitLabel = readText(pick(map, {"limit_label", "limitLabel"}));
    p.applied = mapOrEmpty(pick(map, {"applied"}));
    return p;
}

DailyWheelWinner DailyWheelWinner::fromJson(const Json& map) {
    const Json& user = mapOrEmpty(jsonValueAt(map, "user"));
    // The first present of keys spread over the entry and its user map.
    auto first = [](std::initializer_list<std::pair<const Json*, const char*>> sources) -> const Json& {
        for (const auto& [source, key] : sources) {
            const Json& value = jsonValueAt(*source, key);
            if (!value.is_null()) return value;
        }
        static const Json none;
        return none;
    };
    DailyWheelWinner w;
    w.id = readInteger(pick(map, {"id"}));
    w.userId = readInteger(first({{&map, "user_id"}, {&map, "userId"}, {&user, "user_id"}, {&user, "id"}}));
    w.userName = readText(first({{&user, "name"}, {&map, "user_name"}, {&map, "name"}}));
    if (w.userName.isEmpty()) w.userName = QStringLiteral("Пользователь");
    w.avatar = readText(first({{&user, "avatar"}, {&user, "foto"}, {&user, "photo"}, {&map, "avatar"}}));
    w.profileFrameKey = readText(pick(user, {"profile_frame", "profile_frame_key", "profileFrameKey"}));
    w.profileAvatarKey = readText(pick(user, {"profile_avatar", "profile_avatar_key", "profileAvatarKey"}));
    w.decorActive = readFlag4(pick(user, {"profile_decor_active", "can_use_profile_decor", "decor_active"}));
    const Json& prize = jsonValueAt(map, "prize");
    w.prize = DailyWheelPrize::fromJson(prize.is_object() ? prize : map);
    w.createdAt = readInteger(pick(map, {"created_at", "createdAt"}));
    return w;
}

DailyWheelSpinRecord DailyWheelSpinRecord::fromJson(const Json& map) {
    DailyWheelSpinRecord r;
    r.prize = DailyWheelPrize::fromJson(map);
    r.createdAt = readInteger(pick(map, {"created_at", "createdAt"}));
    r.expiresAt = readInteger(pick(map, {"expires_at", "expiresAt"}));
    return r;
}

}  // namespace quorvinel
