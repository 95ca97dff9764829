#pragma once

// The game panel's view rules: compact counts, vote words, the tournament
// pages, card labels, the wheel tab's width ladder, the prize pages and the
// stat tiles.

#include "games/ranks/profile_game_summary.h"
#include "games/ranks/tournament_activity.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace quorvinel {

// 999, 1.5K, 12K, 2.5M, 12M.
QString profileGameCompactCount(qint64 count);
// "голос", "голоса" or "голосов" for |n|, translated.
QString profileGameVoteWord(qint64 count);

struct ProfileGameTournamentPages {
    int shown = 0;
    bool showAll = false;
    int pages = 0;
};
// Two items a page from the first 10, plus the show-all page when more are
// announced than shown.
ProfileGameTournamentPages profileGameTournamentPages(int itemCount, qint64 total, qint64 totalTournaments,
                                                      bool hasMore);
// "Завершён", "Пауза", "Активен"; any other status as it came.
QString profileGameStatusLabel(const QString& status);
// By the language code: the worst, custom or best label.
QString profileGameModeLabel(const UserTournamentActivityItem& item, const QString& languageCode);
// "win", "loss" or "pending".
QString profileGameResultKind(const QString& result);

// The wheel tab at a width: "narrow", "medium", "wide" or "desktop".
struct ProfileGameWheelLayout {
    QString scene;
    double sceneHeight = 0;
    bool statGrid = true;
    bool recentStrip = true;
    bool statsColumn = false;
    int gridColumns = 2;
    double tileHeight = 88;
    // Wide: the side columns; desktop: the cards, the stats and the prizes.
    double sideWidth = 0;
    double cardWidth = 0;
    double statsWidth = 0;
    double recentWidth = 0;
};
// NaN, infinite and negative widths count as 0.
ProfileGameWheelLayout profileGameWheelLayout(double width);

// ceil(n / 4); 0 without prizes.
int profileGamePrizePages(int prizeCount);
// The positions of page p: [4p, min(4p + 4, n)).
std::pair<int, int> profileGamePrizePageSlice(int prizeCount, int page);
// spinProgress / spinLevelNeed clamped to 0..1; 0 below a need of 1.
double wheelLevelProgress(const ProfileGameSummary& summary);

struct ProfileGameStatTile {
    QString id;
    QString icon;
    QString label;
    QString value;
    QColor color;
};
QList<ProfileGameStatTile> profileGameStatTiles(const ProfileGameSummary& summary, bool dark);

// The voted-cards strip: at most 4 thumbnails and a "+N" bubble.
struct ProfileGameVotedStrip {
    int shown = 0;
    int rest = 0;
    double width = 0;
};
ProfileGameVotedStrip profileGameVotedStrip(int cardCount);

// One move of a drag over the voted-cards sheet's list (dy in pixels, up
// negative): going up, the sheet grows to its top fraction before the list
// scrolls on; going down, the list scrolls back to its start before the
// sheet shrinks, down to its bottom fraction. The sheet's fraction is of
// the window's height.
struct ProfileGameSheetDrag {
    double fraction = 0;
    double contentY = 0;
};
ProfileGameSheetDrag profileGameSheetDrag(double fraction, double contentY, double maxContentY, double dy,
                                          double windowHeight, double lowest, double highest);

QVariantMap activityItemVariant(const UserTournamentActivityItem& item);

}  // namespace quorvinel
