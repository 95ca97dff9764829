#include "player/downloads/offline_cache_names.h"

#include "core/values/ecma_regex.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QUrl>

namespace quorvinel {

QString offlineCacheName(const QString& prefix, const QString& text) {
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray(kOfflineCacheNamePrefix) + text.toUtf8(), QCryptographicHash::Sha256)
            .toHex();
    static const QRegularExpression outside = ecmaRegex(u"[^a-z0-9_-]+");
    static const QRegularExpression runs = ecmaRegex(u"_+");
    static const QRegularExpression ends = ecmaRegex(u"^_+|_+$");
    QString clean = prefix.toLower();
    clean.replace(outside, QStringLiteral("_"));
    clean.replace(runs, QStringLiteral("_"));
    clean.replace(ends, QString());
    if (clean.isEmpty()) clean = QStringLiteral("c");
    return clean + u'_' + QString::fromLatin1(digest.left(24));
}

QString offlineCacheFileName(const QString& prefix, const QString& text, const QString& extension) {
    const QString ext = extension.trimmed().toLower();
    const bool usable = ext.startsWith(u'.') && ext.size() <= 10;
    return offlineCacheName(prefix, text) + (usable ? ext : QStringLiteral(".bin"));
}

QString urlExtension(const QString& url, const QString& fallback) {
    const QUrl parsed(url, QUrl::StrictMode);
    const QString path = parsed.isValid() ? parsed.path(QUrl::FullyDecoded) : url;
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0) return fallback;
    const QString extension = path.mid(dot);
    static const QRegularExpression safe = ecmaRegex(u"^\\.[a-z0-9]{1,7}$", EcmaRegexFlag::IgnoreCase);
    return safe.match(extension).hasMatch() ? extension : fallback;
}

QString titleFolderName(const QString& salt, qint64 animeId, const QString& animeTitle) {
    return offlineCacheName(QStringLiteral("a"), salt + QStringLiteral("|anime|") + QString::number(animeId) + u'|' +
                                                     animeTitle);
}

QString episodeFolderName(const QString& salt, qint64 animeId, qint64 episodeIndex, const QString& episodeTitle,
                          const QString& episodeLink) {
    return offlineCacheName(QStringLiteral("e"), salt + QStringLiteral("|episode|") + QString::number(animeId) + u'|' +
                                                     QString::number(episodeIndex) + u'|' + episodeTitle + u'|' +
                                                     episodeLink);
}

}  // namespace quorvinel
