#pragma once

// The naming rules of decoration assets: which file a key stands for, how a
// value becomes an asset path, and how keys are read and ordered. Pure
// functions, shared by the decoration catalogue and the resolvers.

#include "core/json.h"

#include <QString>
#include <QStringView>

#include <initializer_list>
#include <optional>

namespace quorvinel {

// Whether `text` starts with one of `prefixes`.
bool startsWithAny(const QString& text, std::initializer_list<const char*> prefixes);

// "wheel_header_", "daily_header_", "carousel_header_", "exclusive_header_".
bool isDecorHeaderKey(const QString& key);
// "wheel_bg_", "wheel_background_", "daily_bg_", ... "exclusive_background_".
bool isDecorBackgroundKey(const QString& key);
// The key with ".webm" for the animated header and background families,
// else with ".webp".
QString decorAssetFileName(const QString& key, const QString& kind);

// The path with its "." and ".." segments dropped (never resolved), so a
// path can never climb above where it starts.
QString withoutDotSegments(const QString& path);

// An asset path ("assets/...") or an http(s) address for a decoration value
// in `folder`; none for an empty value. Dot segments of asset paths go.
std::optional<QString> normalizeDecorAssetPath(const QString& value, const QString& folder);
// Whether the value names an asset by itself: an http(s) address, a path
// under "assets/" or a known decoration folder, or a path with a media
// extension and a separator (a bare file name is not one).
bool isDirectDecorAssetRef(const QString& value);
// Starts with neither "http://" nor "https://" and holds no "/", "\" or ".".
bool isBareDecorName(const QString& text);

// The trimmed value when it matches ^[a-zA-Z0-9_-]{1,80}$, else the key read
// from it as a file name.
std::optional<QString> normalizeDecorKey(const QString& value);
// The last path segment without its media extension, keeping only letters,
// digits, "_" and "-".
std::optional<QString> decorKeyFromFileName(const QString& text);
// Orders keys with their digit runs by value ("frame_2" before "frame_10");
// equal values by run length ("1" before "01"); a fixed order for texts that
// differ only in letter case. Negative, 0 or positive.
int naturalCompare(QStringView a, QStringView b);
// None false, a boolean itself, else the trimmed lower-case text "1",
// "true" or "yes".
bool parseDecorFlag(const Json& value);

}  // namespace quorvinel
