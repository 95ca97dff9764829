#include "player/downloads/hls_playlist_rewrite.h"

#include "player/downloads/local_hls_server.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace quorvinel {

namespace {

QStringList pathSegments(const QString& path) {
    QString unified = path;
    unified.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return unified.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

}  // namespace

QStringList splitPlaylistLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            lines.append(text.sliced(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < size && text.at(i + 1) == QLatin1Char('\n')) ++i;
            start = i + 1;
        }
    }
    if (start < size) lines.append(text.sliced(start));
    return lines;
}

namespace {

QString schemeOf(const QString& text) {
    if (!hasUriScheme(text)) return {};
    return text.left(text.indexOf(QLatin1Char(':'))).toLower();
}

}  // namespace

bool hasUriScheme(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^[a-zA-Z][a-zA-Z0-9+.-]*:"));
    return pattern.match(text).hasMatch();
}

bool isWindowsDrivePath(const QString& text) {
    if (text.size() < 3) return false;
    const QChar letter = text.at(0);
    const bool latin = (letter >= QLatin1Char('a') && letter <= QLatin1Char('z')) ||
                       (letter >= QLatin1Char('A') && letter <= QLatin1Char('Z'));
    return latin && text.at(1) == QLatin1Char(':') &&
           (text.at(2) == QLatin1Char('\\') || text.at(2) == QLatin1Char('/'));
}

QString playlistFolderOf(const QString& relativePath) {
    QString unified = relativePath;
    unified.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype slash = unified.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QString() : unified.left(slash);
}

QString joinPlaylistPath(const QString& folder, const QString& reference) {
    QStringList collected;
    for (const QString& part : {folder, reference}) {
        for (const QString& segment : pathSegments(part)) {
            if (segment == QLatin1String(".")) continue;
            if (segment == QLatin1String("..")) {
                if (!collected.isEmpty()) collected.removeLast();
                continue;
            }
            collected.append(segment);
        }
    }
    return collected.join(QLatin1Char('/'));
}

std::optional<QString> normaliseRelativePath(const QString& path) {
    QStringList collected;
    for (const QString& segment : pathSegments(path)) {
        if (segment == QLatin1String(".")) continue;
        if (segment == QLatin1String("..")) {
            if (collected.isEmpty()) return std::nullopt;
            collected.removeLast();
            continue;
        }
        collected.append(segment);
    }
    return collected.join(QLatin1Char('/'));
}

QString resolvePlaylistReference(const QString& reference, const QString& root, const QString& folder,
                                 const HlsUrlBuilder& urlFor) {
    const QString trimmed = reference.trimmed();
    if (trimmed.isEmpty()) return trimmed;

    const QString scheme = schemeOf(trimmed);
    QString relative;
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        return trimmed;
    } else if (scheme == QLatin1String("file")) {
        const QUrl url(trimmed);
        if (!url.isValid() || url.hasQuery() || url.hasFragment()) return trimmed;
        const QString path = url.toLocalFile();
        if (path.isEmpty()) return trimmed;
        relative = LocalHlsServer::relativePathFromFolder(root, path);
    } else if (isWindowsDrivePath(trimmed) || trimmed.startsWith(QLatin1Char('/'))) {
        relative = LocalHlsServer::relativePathFromFolder(root, trimmed);
    } else if (hasUriScheme(trimmed)) {
        return trimmed;
    } else {
        relative = joinPlaylistPath(folder, trimmed);
    }

    const std::optional<QString> normalised = normaliseRelativePath(relative);
    if (normalised && !normalised->isEmpty()) return urlFor(*normalised);
    return trimmed;
}

QStringList rewritePlaylistReferences(QStringList lines, const std::function<QString(const QString&)>& rewrite) {
    static const QRegularExpression uriAttribute(QStringLiteral(R"re(URI=(?:"([^"]+)"|([^,\s]+)))re"),
                                                 QRegularExpression::CaseInsensitiveOption);
    for (QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty()) continue;
        if (!trimmed.startsWith(QLatin1Char('#'))) {
            line = rewrite(line);
            continue;
        }
        const QRegularExpressionMatch match = uriAttribute.match(line);
        if (!match.hasMatch()) continue;
        const QString value =
            (match.capturedLength(1) > 0 ? match.captured(1) : match.captured(2)).trimmed();
        if (value.isEmpty()) continue;
        QString resolved = rewrite(value);
        resolved.replace(QLatin1Char('"'), QLatin1String("%22"));
        line.replace(match.capturedStart(0), match.capturedLength(0),
                     QLatin1String("URI=\"") + resolved + QLatin1Char('"'));
    }
    return lines;
}

QString rewritePlaylistForServer(const QString& text, const QString& root, const QString& playlistRelativePath,
                                 const HlsUrlBuilder& urlFor) {
    const QString folder = playlistFolderOf(playlistRelativePath);
    return rewritePlaylistReferences(splitPlaylistLines(text), [&](const QString& reference) {
               return resolvePlaylistReference(reference, root, folder, urlFor);
           }).join(QLatin1Char('\n'));
}

}  // namespace quorvinel
