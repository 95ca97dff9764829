#pragma once

// The installer download's pure rules: the candidate installer addresses of
// a release (https ".exe" only), the installer's file name, the checksum
// text, Windows path cleaning and the launch log's line form.

#include "desktop/updater/update_manifest.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace quorvinel {

namespace installer_rules {
// The mirror variants (ServerMirrors::mirrorVariants on `bases`) of each
// installer address, https ".exe" only, once each.
QStringList installerCandidates(const ReleaseManifestEntry& release, const QStringList& bases);
// "QuorvinelSetup", "_" and the code when it is 1 or more, ".exe"; outside
// A-Z, a-z, 0-9, ".", "_" and "-" every character becomes "_".
QString installerFileName(qint64 versionCode);
// 64 lower-case hexadecimal digits, or empty.
QString normalizeSha256(const QString& text);
QString normalizeWindowsPath(const QString& text);
// "yyyy-MM-dd HH:mm:ss.zzz[uuu] message\r\n".
QString launchLogLine(const QDateTime& at, qint64 microsecondsInMillisecond, const QString& message);
}  // namespace installer_rules

}  // namespace quorvinel
