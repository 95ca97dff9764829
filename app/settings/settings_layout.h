#pragma once

// The settings screen's layout rules and the one-line values its start page
// and sidebar show. Plain functions of their inputs, so both layouts and the
// tests read the same rules.

#include "core/enums/app_enums.h"

#include <QString>

#include <optional>

namespace quorvinel::settings {

// The ten section ids, in the order of the sidebar and the start page
// ("home" is the start page itself).
inline constexpr const char* kSectionIds[] = {"home",       "general", "playback", "notifications", "appearance",
                                              "screen",     "data",    "sync",     "downloads",     "support"};

// `text` trimmed and lower-cased when it is a section id, else "home".
QString normalizeSection(const QString& text);
// `text` trimmed and lower-cased when "all" or "settings", else "all".
QString normalizeDownloadsTab(const QString& text);
// The app bar's title of a section (translated); unknown ids give "Настройки".
QString sectionTitle(const QString& id);

// A single column: false on TV, true on a phone; else at most 920 wide, or a
// portrait window up to 1280 wide.
bool isCompactLayout(AppFormFactor formFactor, double width, double height);
// None: unlimited.
std::optional<double> maxContentWidth(AppFormFactor formFactor, bool compact);
inline constexpr double kTwoPaneMinWidth = 980;
bool usesTwoPane(bool desktop, double availableWidth);
// The section shown: "general" in place of the start page in two panes.
QString shownSection(const QString& selected, bool twoPane);
double sidebarWidth(double bodyWidth);
// One or two columns of section cards.
int sectionGridColumns(bool compact, AppFormFactor formFactor, double width);
// One or two columns of start page tiles.
int startTileColumns(bool compact, double width);

// Value lines of the start page.
QString themeLabel(bool autoByTime, bool dark);
QString qualityLabel(const QString& quality);
QString quietHoursLabel(bool on);
QString homeLayoutLabel(const QString& mode);
QString scaleLabel(double interfaceScale, double fontScale);
QString syncSummary(bool signedIn, DeviceSyncActivity activity, qint64 pending, bool enabled, bool autoSync);
// The sync section header's status pill and its icon.
QString syncStatus(bool signedIn, DeviceSyncActivity activity, bool enabled);
QString syncStatusIcon(bool enabled);

QString deviceIcon(AppFormFactor formFactor);
QString formFactorWord(AppFormFactor formFactor);
// "Windows · " in the footer names the platform this build runs on.
QString platformName();

}  // namespace quorvinel::settings
