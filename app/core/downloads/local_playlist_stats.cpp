#include "core/downloads/local_playlist_stats.h"

#include "core/values/ecma_regex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <filesystem>
#include <system_error>

namespace quorvinel {
namespace {

// QFileInfo answers "does not exist" for every failure to examine a path;
// the error code tells a missing file from one that could not be examined.
bool isAbsentError(const std::error_code& error) {
    return error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory;
}

double durationValue(const QRegularExpression& pattern, const QString& line) {
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch()) return 0;
    bool ok = false;
    const double value = match.captured(1).toDouble(&ok);
    return ok ? value : 0;
}

QString uriAttributeValue(const QString& line) {
    static const QRegularExpression pattern =
        ecmaRegex(uR"re(URI=(?:"([^"]+)"|([^,\s]+)))re", EcmaRegexFlag::IgnoreCase);
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch()) return {};
    return (match.capturedLength(1) > 0 ? match.captured(1) : match.captured(2)).trimmed();
}

}  // namespace

bool isPathInsideFolder(const QString& path, const QString& folder) {
    const QString base = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return clean.startsWith(base.endsWith(u'/') ? base : base + u'/');
}

LocalFileState localFileState(const QString& path) {
    const std::filesystem::path native(QFile::encodeName(path).toStdString());
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(native, error);
    if (error) return isAbsentError(error) ? LocalFileState::absentOrEmpty : LocalFileState::unreadable;
    if (!std::filesystem::exists(status) || std::filesystem::is_directory(status)) {
        return LocalFileState::absentOrEmpty;
    }
    const std::uintmax_t size = std::filesystem::file_size(native, error);
    if (error) return LocalFileState::unreadable;
    return size == 0 ? LocalFileState::absentOrEmpty : LocalFileState::present;
}

LocalPlaylistStats analyseLocalPlaylist(const QString& playlistPath) {
    QFile file(playlistPath);
    if (!file.open(QIODevice::ReadOnly)) throw LocalFileUnreadable(playlistPath);
    const QString text = QString::fromUtf8(file.readAll());
    if (file.error() != QFileDevice::NoError) throw LocalFileUnreadable(playlistPath);
    file.close();

    static const QRegularExpression lineBreaks = ecmaRegex(u"\\r\\n|\\r|\\n");
    static const QRegularExpression extinf =
        ecmaRegex(u"^#EXTINF:([0-9]+(?:\\.[0-9]+)?)", EcmaRegexFlag::IgnoreCase);
    static const QRegularExpression partDuration =
        ecmaRegex(u"DURATION=([0-9]+(?:\\.[0-9]+)?)", EcmaRegexFlag::IgnoreCase);
    static const QRegularExpression scheme = ecmaRegex(u"^([a-zA-Z][a-zA-Z0-9+.-]*):");
    const QString folder = QFileInfo(playlistPath).absolutePath();

    LocalPlaylistStats stats;
    double extinfSum = 0;
    double partSum = 0;
    const auto check = [&](const QString& reference) {
        const QRegularExpressionMatch schemeMatch = scheme.match(reference);
        const QString schemeName = schemeMatch.hasMatch() ? schemeMatch.captured(1).toLower() : QString();
        if (schemeName == u"http" || schemeName == u"https" || reference.startsWith(QLatin1String("//"))) {
            stats.outsideReference = true;
            return;
        }
        QString path;
        if (reference.startsWith(QLatin1String("file://"), Qt::CaseInsensitive)) {
            path = QUrl(reference).toLocalFile();
        } else {
            const QString relative = reference.startsWith(QLatin1String("./")) ? reference.mid(2) : reference;
            path = folder + u'/' + relative;
        }
        if (!isPathInsideFolder(path, folder)) stats.leavesFolder = true;
        switch (localFileState(path)) {
        case LocalFileState::present: break;
        case LocalFileState::absentOrEmpty: stats.missingFile = true; break;
        case LocalFileState::unreadable: throw LocalFileUnreadable(path);
        }
    };

    for (const QString& raw : text.split(lineBreaks)) {
        const QString line = raw.trimmed();
        if (line.isEmpty()) continue;
        if (line.startsWith(QLatin1String("#EXTINF:"))) {
            extinfSum += durationValue(extinf, line);
        } else if (line.startsWith(QLatin1String("#EXT-X-PART"))) {
            partSum += durationValue(partDuration, line);
            const QString uri = uriAttributeValue(line);
            if (!uri.isEmpty()) check(uri);
        } else if (line.startsWith(QLatin1String("#EXT-X-KEY")) ||
                   line.startsWith(QLatin1String("#EXT-X-SESSION-KEY")) ||
                   line.startsWith(QLatin1String("#EXT-X-MAP"))) {
            const QString uri = uriAttributeValue(line);
            if (!uri.isEmpty()) check(uri);
        } else if (line.startsWith(u'#')) {
            continue;
        } else {
            check(line);
            ++stats.segmentCount;
        }
    }
    stats.durationSeconds = extinfSum > 0 ? extinfSum : partSum;
    return stats;
}

}  // namespace quorvinel
