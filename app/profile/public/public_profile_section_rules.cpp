#include "profile/public/public_profile_section_rules.h"

#include "core/messages/message_plain_text.h"
#include "core/profile/public_profile_data.h"
#include "core/texts/translate.h"
#include "core/values/json_value_readers.h"
#include "profile/public/public_profile_rules.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace quorvinel {

std::optional<qint64> readCommentPostId(const Json& comment) {
    for (const char* key : {"post_id", "news_id", "postId", "newsId", "id_post", "post"}) {
        const Json& value = jsonValueAt(comment, key);
        if (value.is_null()) continue;
        if (const auto id = parseIntegerText(jsonTextForm(value))) return *id;
    }
    return std::nullopt;
}

QString readCommentDateText(const Json& comment) {
    for (const char* key : {"date", "datetime", "created_at", "createdAt"}) {
        const Json& value = jsonValueAt(comment, key);
        if (value.is_null()) continue;
        const QString text = jsonTextForm(value).trimmed();
        if (!text.isEmpty()) return text;
    }
    return {};
}

QString stripCommentHtml(const QString& text) {
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    QString s = text;
    s.remove(tags);
    s.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    return s.trimmed();
}

QString readCommentText(const Json& comment) {
    QString raw;
    for (const char* key : {"text", "comment", "comments", "message"}) {
        const Json& value = jsonValueAt(comment, key);
        if (value.is_null()) continue;
        raw = jsonTextForm(value).trimmed();
        if (!raw.isEmpty()) break;
    }
    if (raw.isEmpty()) return {};
    return bbcodeToPlainText(stripCommentHtml(raw));
}

bool isLongProfileCommentText(const QString& text) { return text.size() > kLongCommentLength; }

QString commentDateLabel(const Json& comment) {
    const QString text = readCommentDateText(comment);
    return formatShortDateTime(text.isEmpty() ? std::nullopt : parseCommentDate(text));
}

QString shortCount(qint64 count, const QString& language) {
    if (count < 1000) return QString::number(count);
    const bool english = language.trimmed().toLower().startsWith(u"en");
    const bool millions = count >= 1000000;
    const qint64 unit = millions ? 1000000 : 1000;
    // Whole tenths, a half rounded up.
    const qint64 tenths = (count * 10 + unit / 2) / unit;
    QString number = QString::number(tenths / 10);
    if (tenths % 10 != 0) number += (english ? u'.' : u',') + QString::number(tenths % 10);
    if (english) return number + (millions ? u'M' : u'K');
    return number + (millions ? QStringLiteral("м") : QStringLiteral("к"));
}

std::optional<PreviousMonthBadge> previousMonthTopBadge(qint64 position) {
    if (position < 1 || position > 10) return std::nullopt;
    const QString trophy = QStringLiteral("emoji_events");
    if (position == 1) return PreviousMonthBadge{QStringLiteral("#FFC928"), trophy, false};
    if (position == 2) return PreviousMonthBadge{QStringLiteral("#B8C5D1"), trophy, true};
    if (position == 3) return PreviousMonthBadge{QStringLiteral("#CD7F32"), trophy, true};
    return PreviousMonthBadge{QStringLiteral("#8292A6"), QStringLiteral("military_tech"), false};
}

OverviewPanel overviewPanel(const QString& tab, bool hasStats, bool statsLoading, bool aboutShown, bool friendsShown,
                            bool signedIn) {
    if (tab == u"profile") {
        if (aboutShown) return {true, {}, {}, {}};
        return {false, QStringLiteral("Профиль пока не заполнен"),
                QStringLiteral("Пользователь ещё не добавил информацию о себе, подпись или город."),
                QStringLiteral("person")};
    }
    if (tab == u"friends") {
        if (friendsShown) return {true, {}, {}, {}};
        return {false, QStringLiteral("Друзья недоступны"),
                signedIn ? QStringLiteral("Здесь пока нет доступной информации о друзьях.")
                         : QStringLiteral("Войдите в аккаунт, чтобы увидеть социальные связи."),
                QStringLiteral("people")};
    }
    if (hasStats || !statsLoading) return {true, {}, {}, {}};
    return {false, QStringLiteral("Загружаем активность"),
            QStringLiteral("Собираем просмотры, комментарии, списки и позицию в рейтинге."), QStringLiteral("insights")};
}

CompatibilitySheetMetrics compatibilitySheetMetrics(double width, double devicePixelRatio) {
    CompatibilitySheetMetrics m;
    const double w = std::isfinite(width) ? std::max(0.0, width) : 0.0;
    const double dpr = std::isfinite(devicePixelRatio) ? devicePixelRatio : 1.0;
    m.narrow = w < 360;
    m.compact = w < 430 || (w < 500 && dpr >= 2.75);
    m.gap = m.narrow ? 10 : m.compact ? 12 : 16;
    m.columnWidth = std::max(0.0, (w - m.gap) / 2);
    m.tileHeight = m.narrow ? 58 : m.compact ? 62 : 68;
    m.ringDiameter = std::clamp(m.columnWidth - (m.compact ? 28 : 36), 108.0, 176.0);
    return m;
}

AchievementsSectionView publicAchievementsView(bool loading, bool hasRecord, int achievements, int catalogue,
                                               bool hasRank) {
    if (loading && !hasRecord) return {QStringLiteral("progress"), false};
    if (!hasRecord || (achievements == 0 && catalogue == 0 && !hasRank)) return {QStringLiteral("none"), false};
    return {QStringLiteral("card"), achievements > 0 || catalogue > 0};
}

qint64 achievementsTopFocus(qint64 viewerId, qint64 recordUserId) { return viewerId > 0 ? viewerId : recordUserId; }

QString PublicProfileSectionRules::shortCount(double count) const {
    return quorvinel::shortCount(std::isfinite(count) ? qint64(count) : 0, appLanguage());
}

QVariantMap PublicProfileSectionRules::previousMonthBadge(int position) const {
    const auto badge = previousMonthTopBadge(position);
    if (!badge) return {{QStringLiteral("shown"), false}};
    return {{QStringLiteral("shown"), true}, {QStringLiteral("color"), badge->color}, {QStringLiteral("icon"), badge->icon},
            {QStringLiteral("outlined"), badge->outlined}};
}

QVariantMap PublicProfileSectionRules::overviewPanel(const QString& tab, bool hasStats, bool statsLoading,
                                                     bool aboutShown, bool friendsShown, bool signedIn) const {
    const OverviewPanel panel = quorvinel::overviewPanel(tab, hasStats, statsLoading, aboutShown, friendsShown, signedIn);
    return {{QStringLiteral("content"), panel.content},
            {QStringLiteral("title"), panel.title.isEmpty() ? QString() : translateText(panel.title)},
            {QStringLiteral("text"), panel.text.isEmpty() ? QString() : translateText(panel.text)},
            {QStringLiteral("icon"), panel.icon}};
}

QVariantMap PublicProfileSectionRules::compatibilityMetrics(double width, double dpr) const {
    const CompatibilitySheetMetrics m = compatibilitySheetMetrics(width, dpr);
    return {{QStringLiteral("narrow"), m.narrow},         {QStringLiteral("compact"), m.compact},
            {QStringLiteral("gap"), m.gap},               {QStringLiteral("columnWidth"), m.columnWidth},
            {QStringLiteral("tileHeight"), m.tileHeight}, {QStringLiteral("ringDiameter"), m.ringDiameter}};
}

}  // namespace quorvinel

#include "moc_public_profile_section_rules.cpp"
