#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace quorvinel {
namespace ui {
Q_NAMESPACE

// The user's interface mode. Values start upper-case because QML only reads
// enum values that do; their stored names are appUiModeName's.
enum class AppUiMode { Auto, Mobile, Tablet, Desktop, Tv };
Q_ENUM_NS(AppUiMode)

}  // namespace ui

using ui::AppUiMode;

// "auto", "mobile", "tablet", "desktop", "tv".
QString appUiModeName(AppUiMode mode);

// Trimmed and lower-cased: "mobile"/"phone", "tablet"/"pad", "desktop"/"pc",
// "tv"/"android_tv"/"android-tv"; anything else (and no text) is Auto.
AppUiMode parseUiModePreference(const QString& text);

// parseUiModePreference, none for Auto.
std::optional<AppUiMode> pinnedUiMode(const QString& text);

// The build's UI-mode code as a name: "update", "mobile", "desktop", "tv",
// "tablet", or none.
std::optional<QString> parseBuildUiModeCode(const QString& text);

// parseBuildUiModeCode as a mode; "update" and none give none.
std::optional<AppUiMode> uiModeFromBuildCode(const QString& text);

}  // namespace quorvinel
