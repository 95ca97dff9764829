#include "social/comments/anime_comment.h"

#include "core/async/clock.h"
#include "core/messages/message_plain_text.h"
#include "core/net/server_mirrors.h"
#include "core/net/site_url_normalisation.h"
#include "core/texts/translate.h"
#include "core/values/ecma_regex.h"
#include "core/values/json_value_readers.h"
#include "social/comments/comment_text_cleaning.h"

#include <QRegularExpression>

#include <algorithm>

namespace quorvinel {
namespace {

bool isOneOfTexts(const QString& text, std::initializer_list<const char*> options) {
    for (const char* option : options) {
        if (text == QLatin1String(option)) return true;
    }
    return false;
}

std::optional<bool> flagOf(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>() != 0.0;
    const QString text = jsonTextForm(value).trimmed().toLower();
    if (isOneOfTexts(text, {"1", "true", "yes", "on"})) return true;
    if (isOneOfTexts(text, {"0", "false", "no", "off"})) return false;
    return std::nullopt;
}

// ISO date and time with the first blank as "T"; malformed → now.
QDateTime readCommentDate(const QString& text) {
    QString iso = text;
    const qsizetype blank = iso.indexOf(u' ');
    if (blank >= 0) iso[blank] = u'T';
    QDateTime parsed = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!parsed.isValid()) return clock::localNow();
    return parsed.timeSpec() == Qt::LocalTime ? parsed : parsed.toLocalTime();
}

}  // namespace

std::optional<QString> readFirstTextField(const Json& map, FieldKeys keys) {
    for (const std::string_view key : keys) {
        const Json& value = jsonValueAt(map, key);
        if (value.is_null()) continue;
        const QString text = jsonTextForm(value).trimmed();
        if (!text.isEmpty()) return text;
    }
    return std::nullopt;
}

std::optional<qint64> readFirstIntField(const Json& map, FieldKeys keys) {
    for (const std::string_view key : keys) {
        const Json& value = jsonValueAt(map, key);
        if (value.is_null()) continue;
        if (value.is_number_integer()) {
            if (value.is_number_unsigned() && value.get<quint64>() > quint64(std::numeric_limits<qint64>::max())) continue;
            return value.get<qint64>();
        }
        if (const std::optional<qint64> parsed = parseIntegerText(jsonTextForm(value))) return parsed;
    }
    return std::nullopt;
}

std::optional<bool> readFirstFlagField(const Json& map, FieldKeys keys) {
    for (const std::string_view key : keys) {
        const Json& value = jsonValueAt(map, key);
        if (value.is_null()) continue;
        if (const std::optional<bool> flag = flagOf(value)) return flag;
    }
    return std::nullopt;
}

QString userGroupLabel(qint64 groupId, bool registered, const QString& title, bool administrator) {
    const QString trimmed = title.trimmed();
    if (!trimmed.isEmpty()) return trimmed;
    if (administrator || groupId == 1) return translateText(QStringLiteral("Админ"));
    if (!registered || groupId == 0 || groupId == 5) return translateText(QStringLiteral("Прохожий"));
    switch (groupId) {
    case 2: return translateText(QStringLiteral("Редактор/Даббер"));
    case 3: return translateText(QStringLiteral("Журналист"));
    case 4: return QStringLiteral("Анимешник");
    case 7: return translateText(QStringLiteral("Даббер"));
    case 8: return translateText(QStringLiteral("Технарь"));
    case 16: return translateText(QStringLiteral("Учебный штаб"));
    case 17: return QStringLiteral("F Класс");
    case 18: return QStringLiteral("E Класс");
    case 19: return QStringLiteral("D Класс");
    case 20: return QStringLiteral("C Класс");
    case 21: return QStringLiteral("B Класс");
    case 22: return QStringLiteral("A Класс");
    case 23: return QStringLiteral("A + Класс");
    case 24: return QStringLiteral("A ++ Класс");
    case 25: return QStringLiteral("А+++ Знаток");
    case 26: return QStringLiteral("S Гуру");
    case 27: return QStringLiteral("S+ Властелин");
    default: return translateText(QStringLiteral("Пользователь"));
    }
}

QColor userGroupColor(qint64 groupId, const QString& groupTitle, bool administrator) {
    if (administrator || groupId == 1) return QColor(244, 67, 54);
    switch (groupId) {
    case 2: return QColor(33, 150, 243);
    case 3: return QColor(121, 85, 72);
    case 5: return QColor(158, 158, 158);
    case 7: return QColor(156, 39, 176);
    case 8: return QColor(255, 152, 0);
    case 16: return QColor(0, 184, 212);
    default: break;
    }
    if (groupId >= 17 && groupId <= 21) return QColor(106, 85, 138);
    if (groupId >= 22 && groupId <= 27) return QColor(63, 81, 181);
    const QString lower = groupTitle.toLower();
    if (lower.contains(QStringLiteral("проход")) || lower.contains(QStringLiteral("гость"))) return QColor(158, 158, 158);
    return QColor(96, 125, 139);
}

QString resolveCommentAvatarUrl(const std::optional<QString>& value) {
    if (!value) return {};
    QString text = value->trimmed();
    if (text.isEmpty()) return {};
    if (text.toLower().startsWith(QLatin1String("mailto:"))) return {};
    static const QRegularExpression email = ecmaRegex(uR"(^[^\s/@]+@[^\s/@]+\.[^\s/@]+$)");
    if (!text.startsWith(QLatin1String("@http")) && !text.startsWith(QLatin1String("@//")) &&
        email.match(text).hasMatch()) {
        return {};
    }
    if (text.startsWith(u'@')) text.remove(0, 1);
    static const QRegularExpression bareImage =
        ecmaRegex(uR"(^[\w\-]+\.(jpg|jpeg|png|gif|webp)$)", EcmaRegexFlag::IgnoreCase);
    const QString base = defaultApiBaseUrl();
    QString resolved;
    if (bareImage.match(text).hasMatch()) {
        resolved = base + QStringLiteral("/uploads/fotos/") + text;
    } else if (text.startsWith(QLatin1String("//"))) {
        resolved = QStringLiteral("https:") + text;
    } else if (text.startsWith(u'/')) {
        resolved = base + text;
    } else if (text.startsWith(QLatin1String("http"))) {
        resolved = text;
    } else {
        resolved = base + u'/' + text;
    }
    return ServerMirrors::instance().normalizeSiteUrl(resolved);
}

QString cleanCommentSignature(const std::optional<QString>& value) {
    if (!value || value->trimmed().isEmpty()) return {};
    return stripHtmlToText(*value).trimmed();
}

qint64 derivedLikes(qint64 rating, qint64 voteCount) {
    if (voteCount < 1) return rating >= 1 ? rating : 0;
    // Rounded down, also for a negative sum.
    const qint64 sum = rating + voteCount;
    const qint64 half = sum >= 0 ? sum / 2 : -((-sum + 1) / 2);
    return std::clamp<qint64>(half, 0, voteCount);
}

qint64 derivedDislikes(qint64 rating, qint64 voteCount) {
    if (voteCount < 1) return rating < 0 ? -rating : 0;
    return std::clamp<qint64>(voteCount - derivedLikes(rating, voteCount), 0, voteCount);
}

AnimeComment AnimeComment::fromJson(const Json& map, int depth) {
    AnimeComment c;
    c.id = readFirstIntField(map, {"id", "comm_id", "comment_id"}).value_or(0);
    c.authorName = readFirstTextField(map, {"autor", "author", "user"}).value_or(translateText(QStringLiteral("Без имени")));
    c.userId = readFirstIntField(map, {"user_id", "userid", "author_id", "autor_id", "uid"});
    c.groupId = readFirstIntField(map, {"user_group_id", "user_group", "group_id"}).value_or(0);
    const QString registeredText = readFirstTextField(map, {"is_register", "is_reg", "registered"}).value_or(QString());
    const bool registered = registeredText == u"1" || registeredText == u"true";
    const QString title = readFirstTextField(map, {"user_group_name", "group_title", "group_name", "group"}).value_or(QString());
    c.groupTitle = userGroupLabel(c.groupId, registered, title);

    const std::optional<QString> avatar = readFirstTextField(map, {"avatar", "user_avatar", "foto"});
    if (avatar) {
        const QString url = resolveCommentAvatarUrl(avatar);
        if (!url.isEmpty()) c.avatarUrl = url;
    }

    c.signature = cleanCommentSignature(readFirstTextField(map, {"author_signature", "profile_signature", "signature"}));
    c.showSignature = !c.signature.isEmpty() &&
                      readFirstFlagField(map, {"author_can_show_signature", "can_show_signature"}).value_or(true);

    const QString raw = readFirstTextField(map, {"text", "comment"}).value_or(QString());
    const std::optional<QString> stripped = stripSpoilerMarkup(raw);
    const QString spoilerFlag = readFirstTextField(map, {"is_spoiler", "spoiler"}).value_or(QString()).toLower();
    c.isSpoiler = spoilerFlag == u"1" || spoilerFlag == u"true" || stripped.has_value();
    c.rawText = stripped.value_or(raw);
    c.text = stripSpoilerToggleCaptions(stripHtmlToText(c.rawText));

    c.date = readCommentDate(readFirstTextField(map, {"date", "datetime"}).value_or(QString()));

    c.childrenCount = readFirstIntField(map, {"children_count"}).value_or(0);
    c.totalReplies = readFirstIntField(map, {"total_replies_count", "replies_count", "children_count"}).value_or(c.childrenCount);

    c.rating = readFirstIntField(map, {"rating"}).value_or(0);
    c.voteCount = readFirstIntField(map, {"vote_num", "votes_count"}).value_or(0);
    c.likes = readFirstIntField(map, {"likes_count", "likes"}).value_or(derivedLikes(c.rating, c.voteCount));
    c.dislikes = readFirstIntField(map, {"dislikes_count", "dislikes"}).value_or(derivedDislikes(c.rating, c.voteCount));
    c.userVote = readFirstIntField(map, {"user_vote", "my_vote"}).value_or(0);

    // Only the first present key counts; a later one is not tried.
    const Json& rank = firstNonNullValue(map, {"current_rank", "author_rank", "user_rank"});
    if (rank.is_object()) c.rank = RankLevel::fromJson(rank);

    c.parentId = readFirstIntField(map, {"parent"}).value_or(0);
    c.depth = depth;
    c.groupColor = userGroupColor(c.groupId, c.groupTitle);
    c.hasMoreReplies = c.childrenCount > 0;
    return c;
}

AnimeCommentWriteResult AnimeCommentWriteResult::fromReply(const Json& reply, qint64 sentParentId) {
    AnimeCommentWriteResult r;
    const Json& result = jsonValueAt(reply, "result");
    const Json& payload = result.is_object() ? result : reply;
    const Json& blockValue = jsonValueAt(payload, "comment_write");
    const Json block = blockValue.is_object() ? blockValue : Json::object();
    const Json& comment = jsonValueAt(block, "comment");

    const Json& parentValue = firstNonNullValue(payload, {"parent_id"});
    qint64 parent = parseIntOrZero(parentValue.is_null() ? jsonValueAt(reply, "parent_id") : parentValue);
    r.parentId = parent != 0 ? parent : sentParentId;

    r.mode = readJsonString(jsonValueAt(block, "mode")).toLower();

    std::optional<qint64> id;
    for (const Json* candidate : {&jsonValueAt(block, "id"), comment.is_object() ? &jsonValueAt(comment, "id") : nullptr,
                                  &jsonValueAt(payload, "comment_id"), &jsonValueAt(reply, "comment_id")}) {
        if (!candidate || candidate->is_null()) continue;
        id = parseNullableInt(*candidate);
        if (id) break;
    }
    r.id = id.value_or(0);

    const Json& approvedPayload = jsonValueAt(payload, "approved");
    const Json& approvedValue = approvedPayload.is_null() ? jsonValueAt(reply, "approved") : approvedPayload;
    const QString approved = approvedValue.is_null() ? QStringLiteral("1") : readJsonString(approvedValue).toLower();
    r.approved = isOneOfTexts(approved, {"1", "true", "yes"});

    const QString merged = readJsonString(jsonValueAt(block, "merged")).toLower();
    r.merged = isOneOfTexts(merged, {"1", "true", "yes"}) || r.mode == u"merged";

    const Json& text = jsonValueAt(block, "text");
    if (!text.is_null()) r.text = jsonTextForm(text);
    if (comment.is_object()) r.comment = comment;
    return r;
}

}  // namespace quorvinel
