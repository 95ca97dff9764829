#include "desktop/updater/installer_rules.h"

#include "core/net/server_mirrors.h"

#include <QRegularExpression>
#include <QUrl>

namespace quorvinel::installer_rules {

QStringList installerCandidates(const ReleaseManifestEntry& release, const QStringList& bases) {
    QStringList joined;
    for (const QString& address : release.windowsInstallerUrls) joined << ServerMirrors::mirrorVariants(address, bases);
    QStringList candidates;
    for (const QString& address : uniqueNonEmptyTrimmed(joined)) {
        const QUrl url(address);
        // Installers come over TLS only, and only as ".exe".
        if (!url.isValid() || url.scheme().compare(u"https", Qt::CaseInsensitive) != 0) continue;
        if (!url.path().toLower().endsWith(u".exe")) continue;
        candidates << address;
    }
    return candidates;
}

QString installerFileName(qint64 versionCode) {
    QString name = QStringLiteral("QuorvinelSetup");
    if (versionCode >= 1) name += u'_' + QString::number(versionCode);
    name += QStringLiteral(".exe");
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    return name.replace(unsafe, QStringLiteral("_"));
}

QString normalizeSha256(const QString& text) {
    static const QRegularExpression notHex(QStringLiteral("[^0-9a-f]"));
    const QString hex = text.trimmed().toLower().remove(notHex);
    return hex.size() == 64 ? hex : QString();
}

QString normalizeWindowsPath(const QString& text) {
    QString path = text.trimmed();
    while (path.size() >= 2 && path.startsWith(u'"') && path.endsWith(u'"')) path = path.mid(1, path.size() - 2).trimmed();
    path.replace(u'/', u'\\');
    if (path.startsWith(QStringLiteral("\\\\?\\UNC\\"))) return QStringLiteral("\\\\") + path.mid(8);
    if (path.startsWith(QStringLiteral("\\\\?\\"))) return path.mid(4);
    return path;
}

QString launchLogLine(const QDateTime& at, qint64 microsecondsInMillisecond, const QString& message) {
    QString stamp = at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (microsecondsInMillisecond > 0) stamp += QStringLiteral("%1").arg(microsecondsInMillisecond % 1000, 3, 10, QLatin1Char('0'));
    return stamp + u' ' + message + QStringLiteral("\r\n");
}

}  // namespace quorvinel::installer_rules
