#include "core/media_view/app_media_sources.h"

#include "core/decorations/decor_asset_names.h"
#include "core/decorations/profile_decor_catalog.h"
#include "core/net/server_mirrors.h"
#include "core/values/ecma_regex.h"

#include <QUrl>

namespace quorvinel {
namespace {

// The URI path when the text parses with one, else the text itself.
QString pathOf(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    if (url.isValid() && !url.path().isEmpty()) return url.path();
    return text;
}

bool endsWithClipExtension(const QString& lowerPath) {
    for (const char* extension : {".webm", ".mp4", ".m4v", ".mov"}) {
        if (lowerPath.endsWith(QLatin1String(extension))) return true;
    }
    return false;
}

bool inDecorationFolder(const QString& lowerPath) {
    for (const char* folder : {"/profile_headers/", "/profile_backgrounds/", "/daily_carousel/", "/daily_wheel/",
                               "/wheel/", "/carousel/"}) {
        if (lowerPath.contains(QLatin1String(folder))) return true;
    }
    return false;
}

// A ".." segment, also percent-encoded (once or more), a backslash (a
// separator to some servers and file systems) or a NUL.
bool climbsOrEscapes(const QString& path) {
    QString decoded = path;
    for (int round = 0; round < 4; ++round) {
        const QString next = QUrl::fromPercentEncoding(decoded.toUtf8());
        if (next == decoded) break;
        decoded = next;
    }
    if (decoded.contains(QLatin1Char('\\')) || decoded.contains(QChar(0))) return true;
    for (const QString& segment : decoded.split(QLatin1Char('/'))) {
        if (segment == QLatin1String("..")) return true;
    }
    return false;
}

}  // namespace

QString resolveAppAssetUrl(const QString& reference) {
    QString text = trimmedText(reference);
    if (text.isEmpty()) return {};
    if (text.startsWith(QLatin1String("http://")) || text.startsWith(QLatin1String("https://"))) return text;
    if (text.startsWith(QLatin1String("./"))) text = text.mid(2);
    if (text.startsWith(QLatin1Char('/'))) text = text.mid(1);
    if (text.startsWith(QLatin1String("assets/"))) text = text.mid(7);
    // Catalogue paths and user keys are outside input: a path that may climb
    // out of the app-assets folder, however it is spelt, names no asset.
    if (climbsOrEscapes(text)) return {};
    text = withoutDotSegments(text);
    while (text.startsWith(QLatin1Char('/'))) text = text.mid(1);
    return ServerMirrors::instance().normalizeSiteUrl(appAssetsBaseUrl() + QLatin1Char('/') + text);
}

bool isVideoFilePath(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return false;
    return endsWithClipExtension(pathOf(trimmed).toLower());
}

bool isDecorationArtUrl(const QString& text) { return inDecorationFolder(pathOf(text).toLower()); }

QString replaceVideoExtension(const QString& text, const QString& suffix) {
    const QString base = text.section(QLatin1Char('?'), 0, 0).section(QLatin1Char('#'), 0, 0);
    static const QRegularExpression clipExtension = ecmaRegex(u"\\.(webm|mp4|m4v|mov)$", EcmaRegexFlag::IgnoreCase);
    const QRegularExpressionMatch match = clipExtension.match(base);
    if (match.hasMatch()) return base.left(match.capturedStart()) + suffix;
    return base + suffix;
}

QStringList videoPosterCandidates(const QString& address) {
    const QString text = trimmedText(address);
    if (text.isEmpty()) return {};
    const QString lowerPath = pathOf(text).toLower();
    if (lowerPath.endsWith(QLatin1String(".webm")) && inDecorationFolder(lowerPath)) return {};
    static const char* const suffixes[] = {
        "_poster.webp", "_preview.webp", "_thumb.webp", "-poster.webp", "-preview.webp", ".webp",
        "_poster.jpg",  "_preview.jpg",  "_thumb.jpg",  "-poster.jpg",  "-preview.jpg",  ".jpg",
        "_poster.png",  "_preview.png",  "_thumb.png",  "-poster.png",  "-preview.png",  ".png"};
    const QUrl url(text, QUrl::StrictMode);
    const bool hasUriPath = url.isValid() && !url.path().isEmpty();
    QStringList candidates;
    for (const char* suffix : suffixes) {
        QString candidate;
        if (hasUriPath) {
            QUrl replaced = url;
            replaced.setPath(replaceVideoExtension(url.path(), QLatin1String(suffix)));
            candidate = replaced.toString();
        } else {
            candidate = replaceVideoExtension(text, QLatin1String(suffix));
        }
        candidate = trimmedText(candidate);
        if (candidate.isEmpty() || candidates.contains(candidate)) continue;
        candidates << candidate;
        if (candidates.size() == 18) break;
    }
    return candidates;
}

}  // namespace quorvinel
