#pragma once

// What the tournament views compute: the palette, the layout breakpoints,
// the detail panel's bottom inset and the entry posters' initials and
// decode sizes. TournamentViews hands them to QML.

#include <QColor>
#include <QList>
#include <QObject>
#include <QQuickItem>
#include <QSize>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqml.h>

class QQmlEngine;

class QJSEngine;

namespace quorvinel {

// The colour set of the tournament views, by role.
struct TournamentPalette {
    bool dark = false;
    QList<QColor> panelGradient;      // 3
    QList<QColor> cardGradient;       // 2
    QList<QColor> shareCardGradient;  // 3
    QList<QColor> trackGradient;      // 2
    QList<QColor> leftFillGradient;   // 3
    QList<QColor> rightFillGradient;  // 3
    QList<QColor> progressGradient;   // 3
    QColor text, mutedText;
    QColor panelBorder, cardBorder, neutralBorder;
    QColor shadow, patternColor;
    QColor leftAccent, rightAccent;
    QColor idleAccent, inFlightAccent;
    QColor infoBackground, infoBorder, infoText;
    QColor progressTrack;
    QColor pillBackground, pillBorder, pillText;
    QColor chipBackground, chipBorder;
    QColor captionText, leftFillText, rightFillText;
    QColor winnerAccent, roseAccent;
    QColor placeholderBackground;

    static TournamentPalette of(bool dark);
    QVariantMap toVariantMap() const;
};

namespace tournament_layout {
inline constexpr double kWideFrom = 1180;
inline constexpr double kWideRailFrom = 1440;
inline bool isWide(double width) { return width >= kWideFrom; }
inline double railWidth(double width) { return width >= kWideRailFrom ? 408 : 376; }
}  // namespace tournament_layout

// The detail panel's bottom inset B and the height it remembers without a
// keyboard. `navBarInset` < 0: no floating bar below the panel.
struct TournamentDetailInset {
    double bottom = 32;
    double viewportHeightWithoutKeyboard = 0;
};
TournamentDetailInset tournamentDetailBottomInset(double navBarInset, double keyboardInset, double viewInset,
                                                  double panelHeight, double viewportHeightWithoutKeyboard);

// The first two characters (user-perceived, so a flag or an accented letter
// is never split) of the title in upper case; "?" for an empty title.
QString tournamentPosterInitials(const QString& title);
// Pictures decode at twice the box, rounded.
QSize tournamentPosterDecodeSize(double width, double height);

// The header's primary metrics row: the gap between tiles by width and the
// row's height by width and text factor (clamped to 1..1.8).
struct TournamentHeaderMetricsLayout {
    double gap = 8;
    double rowHeight = 82;
};
TournamentHeaderMetricsLayout tournamentHeaderMetricsLayout(double width, double textScale);

// The text scale a view applies: the app's, at most `cap` (an infinite cap
// none); 1 for a scale that is not a positive number.
double tournamentTextScaleWithin(double textScale, double cap);

class TournamentViews : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit TournamentViews(QObject* parent = nullptr);
    static TournamentViews* create(QQmlEngine*, QJSEngine*) { return new TournamentViews; }

    Q_INVOKABLE QVariantMap palette(bool dark) const { return TournamentPalette::of(dark).toVariantMap(); }
    Q_INVOKABLE bool isWide(double width) const { return tournament_layout::isWide(width); }
    Q_INVOKABLE double railWidth(double width) const { return tournament_layout::railWidth(width); }
    Q_INVOKABLE QString posterInitials(const QString& title) const { return tournamentPosterInitials(title); }
    Q_INVOKABLE QSizeF posterDecodeSize(double width, double height) const {
        return QSizeF(tournamentPosterDecodeSize(width, height));
    }
    // Pops the page that holds `item` from its stack when the stack can go
    // back; false otherwise.
    Q_INVOKABLE bool popEnclosingPage(QQuickItem* item) const;
    // The duel views' numbers and thresholds (tournament_duel.h).
    Q_INVOKABLE QString formatVoteCount(qint64 n) const;
    Q_INVOKABLE QString formatVotePercent(bool whole, double x) const;
    // {left, right}: the bar's shares, 50/50 without votes.
    Q_INVOKABLE QVariantMap voteShare(qint64 leftVotes, qint64 rightVotes) const;
    Q_INVOKABLE bool duelWide(double width) const;
    Q_INVOKABLE double duelSideFloor(bool wide, bool anyEarlierWins) const;
    Q_INVOKABLE bool duelSideHorizontal(double screenWidth, double cardWidth) const;
    Q_INVOKABLE int emblemCycleMs(bool pending) const;
    // The tournament card (tournament_card.h): the status colour and
    // {kind: "wide"|"medium"|"compact", height, posterWidth, fadeWidth,
    // rowHeight, leaderWidth}.
    Q_INVOKABLE QColor cardStatusColor(const QString& status, bool dark, const QColor& primary) const;
    Q_INVOKABLE QColor cardLeaderAccent(const QString& status, const QColor& statusColor) const;
    Q_INVOKABLE QVariantMap cardLayout(double width, double textScale) const;
    // The landing's featured card for a tournament given as its server map.
    Q_INVOKABLE QVariantMap featuredModel(const QVariantMap& tournament) const;
    Q_INVOKABLE QVariantMap landingPalette(bool dark) const;
    Q_INVOKABLE double posterFadeStop(double fadeWidth, double panelWidth) const;
    // {gap, rowHeight} of TournamentHeaderMetrics.
    Q_INVOKABLE QVariantMap headerMetricsLayout(double width, double textScale) const;
    Q_INVOKABLE double textScaleWithin(double textScale, double cap) const {
        return tournamentTextScaleWithin(textScale, cap);
    }
    // The round match section's views (tournament_rounds.h).
    Q_INVOKABLE bool roundDuelStacked(double windowWidth, double windowHeight, double width) const;
    Q_INVOKABLE bool roundDuelRoomy(double windowWidth, double width) const;
    Q_INVOKABLE bool roundSideCompact(double windowWidth, double cardWidth) const;
    // {narrow, shareBelow, posterWidth, posterHeight}
    Q_INVOKABLE QVariantMap roundCompactSide(double windowWidth, double cardWidth) const;
    Q_INVOKABLE int earlierWinsAvatars(double width) const;
    // {pills, columns}
    Q_INVOKABLE QVariantMap roundStatsGrid(double windowWidth, double width) const;
    Q_INVOKABLE double roundStatCardWidth(double width, int index, int count) const;
    Q_INVOKABLE bool placePathNarrow(double windowWidth, double width) const;
    Q_INVOKABLE double placePathHeight(double givenHeight) const;
    // {maxHeight, minHeight, listHeight, bottomPadding, keyboardInset} of the round picker
    // over `item`'s window; the floating bar's reserve only when embedded.
    Q_INVOKABLE QVariantMap roundPickerHeights(QQuickItem* item, int rounds, bool embedded) const;
    // The final standings' views (tournament_standings.h).
    Q_INVOKABLE QColor placeColor(int place, bool dark, const QColor& primary) const;
    Q_INVOKABLE bool podiumCompact(double windowWidth, double width) const;
    Q_INVOKABLE double podiumWideViewportHeight(double width) const;
    Q_INVOKABLE int podiumSwipeStep(double startX, double startY, double endX, double endY) const;
    Q_INVOKABLE int podiumStepTarget(int index, int delta, int pages) const;
    Q_INVOKABLE QString podiumMeasureKey(double width, double textScale) const;
    Q_INVOKABLE bool podiumHeightsChanged(const QVariantMap& stored, const QVariantMap& measured) const;
    // The statistics header's arrangement ("row", "columns", "stacked") and
    // the composer's layout (tournament_stats_header.h,
    // tournament_comment_views.h).
    Q_INVOKABLE QString headerArrangement(double width, double windowWidth, double windowHeight) const;
    Q_INVOKABLE bool composerCompact(double width) const;
    // The keyboard inset over `item`'s window in logical pixels: the larger
    // of the window's own and the app's first view's.
    Q_INVOKABLE double keyboardInset(QQuickItem* item) const;
    Q_INVOKABLE QString limitToCodePoints(const QString& text, int limit) const;
    Q_INVOKABLE QVariantMap detailBottomInset(double navBarInset, double keyboardInset, double viewInset,
                                              double panelHeight, double viewportHeightWithoutKeyboard) const;
    // The floating navigation bar's content bottom inset at `item`, or -1
    // while the bar is hidden there.
    Q_INVOKABLE double navBarContentInset(QQuickItem* item) const;

signals:
    // The on-screen keyboard moved, appeared or went away.
    void viewInsetsChanged();
};

}  // namespace quorvinel
