#pragma once

// The rules behind the voice-over player's controls, its pickers and its
// episode panel: which controls the bottom bar holds at a width, the slider
// ranges and clock texts, the TV headline, quality and speed labels, the
// panel's width, search and row texts. Pure functions; the screen state and
// its views call them.

#include "core/enums/app_enums.h"
#include "core/progress/kodik_watch_progress.h"
#include "player/kodik/kodik_playlist_item.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace quorvinel {

// Hidden without a web view or on TV; in the bottom bar on a desktop at
// least 760 wide; floating above it elsewhere.
KodikPlayerToolsPlacement resolveKodikToolsPlacement(bool hasWebView, bool desktop, bool tv, double width);

// The small-window form: sizes that are not numbers or not above 0, a usable
// height (less the insets above 0) of at most 320, or below 420 while the
// width is at least 1.55 times it.
bool isShortPlayerViewport(double bottomInset, double topInset, double height, double width);

// What the bottom bar holds at a screen width.
struct KodikBottomBarLayout {
    bool includesTools = false;
    bool compactTools = false;
    bool showsSteps = false;       // previous and next episode
    bool volumePill = false;       // mute button with a slider; else one button
    bool showsFullScreen = false;
    int rowHeight = 56;
    int playSize = 44;
    int timeWidth = 46;
};
KodikBottomBarLayout kodikBottomBarLayout(KodikPlayerToolsPlacement placement, bool desktop, bool hasTranslation,
                                          double width);

// A seek slider as shown: its range, value and the two time texts.
struct KodikSeekSliderModel {
    double maximum = 1;
    double value = 0;
    bool enabled = true;
    QString leftText;
    QString rightText;
};
// The TV panel's slider: disabled while the duration is unknown (below 2 s).
KodikSeekSliderModel kodikTvSeekSlider(qint64 position, qint64 duration, std::optional<double> dragValue);
// The bottom bar's slider: always enabled, position + 1 (1..86400) as the
// range while the duration is unknown.
KodikSeekSliderModel kodikBarSeekSlider(qint64 position, qint64 duration, std::optional<double> dragValue);
// The whole second a released drag seeks to (0..86400).
qint64 kodikSeekDragTarget(double value);

// "{episode} серия", with " • " and the title when the title adds something.
QString kodikEpisodeHeadline(std::optional<qint64> episode, const QString& title);

// The focusability of the eight TV buttons in their order: previous, back 10,
// play, forward 10, next, quality, speed, scale.
std::array<bool, 8> kodikTvControlFocusability(bool hasWebView, bool pageFailed, bool switching, bool canPrevious,
                                               bool canNext);

// ---- quality, speed and scale -------------------------------------------------
QString normalizeKodikQualityLabel(const QString& label);
// The "quality" parameter, else the first "NNNp" path segment, else "720p".
QString kodikQualityFromLink(const QString& link);
// The fixed five, with `current` after "Авто" when it is not among them.
QStringList kodikQualityOptions(const QString& current);
// "1.0x", "0.75x", "1.5x": untranslated, always with ".".
QString kodikPlaybackRateLabel(double rate);
const QList<double>& kodikSpeedChoices();
bool kodikSpeedChipSelected(double chip, double rate);
// The translated label and the icon of a scale mode (0 normal, 1 zoom, 2 stretch).
QString kodikScaleModeLabel(int mode);
QString kodikScaleModeIcon(int mode);

// ---- the episode panel ------------------------------------------------------------
// 0.255 of the width within 292..390 (292 for sizes that are not numbers).
double kodikEpisodePanelWidth(double screenWidth);
// Whether `item` is the episode the page reports (an absent season: the item's own).
bool kodikIsCurrentItem(const KodikPlaylistItem& item, std::optional<qint64> episode, std::optional<qint64> season);
// The indexes of the items a search shows, in playlist order.
QList<int> kodikFilteredPlaylist(const QList<KodikPlaylistItem>& playlist, const QString& query);
// "5 / 12" with a current item, else "12 серий".
QString kodikEpisodeCountText(std::optional<int> currentIndex, int length);

struct KodikEpisodeRowModel {
    QString title;
    QString subtitle;
    QString statusIcon;
    bool completed = false;
    bool hasProgress = false;
    bool accentSubtitle = false;
    bool showsBar = false;
    double barValue = 0;
};
KodikEpisodeRowModel kodikEpisodeRow(const KodikPlaylistItem& item, int seasonCount,
                                     const std::optional<KodikWatchProgress>& snapshot, bool current, bool playing);

}  // namespace quorvinel
