#pragma once

// The rules of the public profile's sections that deserve tables: how a
// recent comment reads, the desktop overview and activity cards, the counts'
// short form, the compatibility sheet's sizes and the achievements section.

#include "core/json.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

namespace quorvinel {

// Recent comments.
// "post_id", "news_id", "postId", "newsId", "id_post", "post": the first that
// reads as an integer.
std::optional<qint64> readCommentPostId(const Json& comment);
// "date", "datetime", "created_at", "createdAt": the first not blank, trimmed.
QString readCommentDateText(const Json& comment);
// Tags ("<[^>]*>") removed, "&nbsp;" as a blank, trimmed.
QString stripCommentHtml(const QString& text);
// "text", "comment", "comments", "message": the first not blank, with its
// HTML stripped and its BBCode reduced to the words (a spoiler's content
// stays). Other users' text: shown only as plain text.
QString readCommentText(const Json& comment);
// Longer than 220 characters: collapsed to 4 lines with an expand button.
inline constexpr int kLongCommentLength = 220;
bool isLongProfileCommentText(const QString& text);
// "dd.MM HH:mm" of the comment's date in local time; "—" without one.
QString commentDateLabel(const Json& comment);

// Counts in short form by the UI language: "999", "1,5к" / "1.5K",
// "12,3к" / "12.3K", "1м" / "1M"; one decimal, halves up, a trailing zero
// decimal dropped.
QString shortCount(qint64 count, const QString& language);

// The previous month's top badge: places 1 to 10 only.
struct PreviousMonthBadge {
    QString color;
    QString icon;
    // The trophy of the second and third places is drawn in outline.
    bool outlined = false;
};
std::optional<PreviousMonthBadge> previousMonthTopBadge(qint64 position);

// The overview's panel for a tab ("activity", "profile", "friends"): the
// content, or an empty state with its untranslated title, text and icon.
struct OverviewPanel {
    bool content = false;
    QString title, text, icon;
};
OverviewPanel overviewPanel(const QString& tab, bool hasStats, bool statsLoading, bool aboutShown, bool friendsShown,
                            bool signedIn);

// The compatibility sheet's metrics block at a content width.
struct CompatibilitySheetMetrics {
    bool narrow = false;
    bool compact = false;
    double gap = 16;
    double columnWidth = 0;
    double tileHeight = 68;
    double ringDiameter = 108;
};
CompatibilitySheetMetrics compatibilitySheetMetrics(double width, double devicePixelRatio);
inline constexpr int kCompatibilityPreviewLimit = 6;

// The public achievements section: "progress", "none" or "card".
struct AchievementsSectionView {
    QString mode;
    bool allEnabled = false;
};
AchievementsSectionView publicAchievementsView(bool loading, bool hasRecord, int achievements, int catalogue,
                                               bool hasRank);
// "Топ" focuses the viewer, or the shown user without one.
qint64 achievementsTopFocus(qint64 viewerId, qint64 recordUserId);

class PublicProfileSectionRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    static PublicProfileSectionRules* create(QQmlEngine*, QJSEngine*) { return new PublicProfileSectionRules; }
    // In the current UI language.
    Q_INVOKABLE QString shortCount(double count) const;
    // {shown, color, icon}.
    Q_INVOKABLE QVariantMap previousMonthBadge(int position) const;
    // {content, title, text, icon}, texts translated.
    Q_INVOKABLE QVariantMap overviewPanel(const QString& tab, bool hasStats, bool statsLoading, bool aboutShown,
                                          bool friendsShown, bool signedIn) const;
    // {narrow, compact, gap, columnWidth, tileHeight, ringDiameter}.
    Q_INVOKABLE QVariantMap compatibilityMetrics(double width, double dpr) const;
    Q_INVOKABLE int previewLimit() const { return kCompatibilityPreviewLimit; }
};

}  // namespace quorvinel
