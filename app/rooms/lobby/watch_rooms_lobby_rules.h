#pragma once

// The rooms lobby's decisions, kept apart from its views so they can be
// tested with tables: page sizes, the paging trigger, the tile's size class
// and the fitting of its bottom row, the card's classes, the two-column
// threshold, and what a tile shows of its room.

#include "core/enums/app_enums.h"
#include "core/titles/anime_details.h"
#include "rooms/watch_room.h"

#include <QString>
#include <QVariantMap>

namespace quorvinel {

using enums::WatchRoomsScope;

inline constexpr int kWatchRoomCapacity = 20;

// The "scope" sent for a scope: by index, above 1 "public", 1 "mine", else "post".
QString watchRoomsScopeText(WatchRoomsScope scope);
// "Этот тайтл", "Мои", "Публичные" (untranslated keys).
QString watchRoomsScopeLabel(WatchRoomsScope scope);

// Rooms asked for by a list load: a from-scratch load asks 5 public rooms or
// 40 of the others; a refresh keeps every public page shown (at least 5).
int watchRoomsPageSize(WatchRoomsScope scope, bool reset, int shown);
inline constexpr int kWatchRoomsNextPageSize = 5;
// The next public page is asked for this close to the list's end.
inline constexpr double kWatchRoomsLoadMoreExtent = 520;
// Whether a scroll position is near enough to the end: the remaining extent
// (maximum minus offset, at least 0; not finite counts as far away).
bool watchRoomsNearListEnd(double maxScrollExtent, double offset);

// A title has a player when some episode has a link or it has a Kodik link
// (each non-empty after trimming).
bool titleHasRoomPlayer(const AnimeDetails& title);
bool titleHasInternalEpisodes(const AnimeDetails& title);
bool titleHasKodikLink(const AnimeDetails& title);

// The tile's four nested size classes by its width and the screen's device
// pixel ratio (2.55 or more makes the compact and dense bounds wider).
enum class WatchRoomTileClass { Narrow, Compact, Dense, Regular };
WatchRoomTileClass watchRoomTileClass(double width, double devicePixelRatio);

struct WatchRoomTileMetrics {
    WatchRoomTileClass tileClass = WatchRoomTileClass::Regular;
    bool narrow = false, compact = false, dense = false;
    double posterWidth = 0, posterHeight = 0, posterGap = 0;
    double bottomRowHeight = 0;
    double buttonWidth = 0, membersWidth = 0, columnGap = 0, episodeMinWidth = 0;
    double titleFontSize = 0, episodeFontSize = 0;
    // Top chips' maximum widths.
    double playerChipWidth = 0, accessChipWidth = 0, qualityChipWidth = 0, voiceChipWidth = 0, autoNextChipWidth = 0;
    // The bottom row as fitted into the tile (button and members shrink
    // first, to their floors; the episode column takes what remains, 0 at least).
    double fittedButtonWidth = 0, fittedMembersWidth = 0, fittedEpisodeWidth = 0;
};
// A width that is not finite or below 0 counts as 0.
WatchRoomTileMetrics watchRoomTileMetrics(double width, double devicePixelRatio);
QVariantMap watchRoomTileMetricsMap(const WatchRoomTileMetrics& metrics);

// Two tile columns at 980 logical pixels and more, else one.
int watchRoomsColumnCount(double width);
// The tab's side margins: 28 for a tablet, desktop or TV layout, or for any
// form factor but a phone from 900 wide; else 10.
double watchRoomsSideMargin(bool tabletDesktopOrTv, bool phone, double width);
// The card's own classes: compact below 470, tiny below 380 (tiny is compact).
bool watchTogetherCardCompact(double width);
bool watchTogetherCardTiny(double width);

// What a tile shows of its room, its texts translated: keys roomId, postId,
// title, episodeLine, membersLine, creator, poster, voice, privateRoom,
// quality, voiceOver, autoNext.
QVariantMap watchRoomTileValues(const WatchRoom& room);
// The quality chip: the trimmed label, "Авто" for none or "auto" in any case.
QString watchRoomQualityChip(const QString& label);

}  // namespace quorvinel
