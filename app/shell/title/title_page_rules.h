#pragma once

// The title page's pure rules: which tabs it has and where they are, the bar
// heights, the layout predicates, whether a record must be read again, the
// episodes tab's restart key, the copied title and the list status label.

#include "core/titles/anime_details.h"

#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvinel {

enum class TitleFormFactor { Phone, Tablet, Desktop, Tv };

struct TitleLayout {
    bool wide = false;
    bool phoneLandscape = false;
    bool compact = false;
    bool condensed() const { return phoneLandscape || compact; }
};
// From the layout size and the form factor.
TitleLayout titleLayoutFor(QSizeF size, TitleFormFactor formFactor);

struct TitleTabs {
    bool infoShown = false;
    QStringList labels;  // untranslated; the statistics tab has an empty label
    int episodesIndex = 0;
    int roomsIndex = -1;
    int statsIndex = -1;
    int initialIndex = 0;
    int count() const { return int(labels.size()); }
};
TitleTabs titleTabsFor(bool infoShown, bool offlineMode, int initialTab);

// The Инфо rule: something to show, or a connection or cache that may bring it.
bool titleInfoTabShown(const AnimeDetails& title, std::optional<bool> reachability, bool offlineCacheEnabled);
// The same with the title's description already made (formatAnimeDescription).
bool titleInfoTabShown(const AnimeDetails& title, const QString& description, std::optional<bool> reachability,
                       bool offlineCacheEnabled);

// Heights in logical pixels for the screen's text scale (clamped 1.0 … 1.8).
double titleTopBarHeight(double textScale, bool phoneLandscape);
double titleTabBarHeight(double textScale, bool compact, bool phoneLandscape);

bool hasPlayableSource(const AnimeDetails& title);
bool needsTitleRefresh(const AnimeDetails& title);

enum class TitleRefreshMode { Skip, Background, Blocking };
TitleRefreshMode titleRefreshModeFor(const AnimeDetails& title);

QString episodesTabKey(const AnimeDetails& title, bool playAtOnce, std::optional<int> initialEpisodeIndex,
                       std::optional<qint64> startPositionSeconds, bool hydrating);

// The title before the first "(", trimmed.
QString copyableTitle(const QString& title);

// Untranslated label of a list status code.
QString listStatusLabelFor(int code);

// "legacy-details:<id>:<episode>:<position>:<µs since epoch>:<identity>".
QString legacyDetailsKeyFor(qint64 animeId, std::optional<int> episodeIndex, std::optional<qint64> position,
                            qint64 microsSinceEpoch, quintptr identity);

}  // namespace quorvinel

namespace quorvinel {

// The rating pill's text: the page's rating state when it has votes, else the
// site rating, one decimal each; "—" without either.
QString titleRatingText(std::optional<double> stateRate, std::optional<qint64> stateVotes,
                        std::optional<double> siteRating);

}  // namespace quorvinel
