#include "core/net/site_url_normalisation.h"

#include "core/build_settings.h"
#include "core/net/server_mirrors.h"
#include "core/values/ecma_regex.h"
#include "core/values/json_value_readers.h"

#include <QByteArray>
#include <QSet>
#include <QStringDecoder>
#include <QUrl>

namespace quorvinel {
namespace {

struct SiteHosts {
    QSet<QString> names;           // exact host names
    QStringList domainSuffixes;    // ".domain" for the sub-domain rule
};

// Read once: the names are configuration of the build.
const SiteHosts& siteHosts() {
    static const SiteHosts hosts = [] {
        SiteHosts result;
        QStringList domains;
        for (const QString& domain : BuildSettings::siteDomains()) domains << trimmedText(domain).toLower();
        const QString api = trimmedText(BuildSettings::apiDomain()).toLower();
        domains << api;
        for (const QString& domain : domains) {
            result.names << domain << QStringLiteral("www.") + domain;
            result.domainSuffixes << QLatin1Char('.') + domain;
        }
        const QString apiHost = QStringLiteral("api.") + api;
        result.names << apiHost << QStringLiteral("www.") + apiHost;
        result.domainSuffixes << QLatin1Char('.') + apiHost;
        return result;
    }();
    return hosts;
}

const QRegularExpression& bareImageName() {
    static const QRegularExpression re = ecmaRegex(uR"(^[\w\-]+\.(jpg|jpeg|png|gif|webp)$)", EcmaRegexFlag::IgnoreCase);
    return re;
}

QString hostOf(const QString& url) {
    return QUrl(url).host().toLower();
}

bool isApiMirrorHost(const QString& host) {
    if (host.isEmpty()) return false;
    QStringList bases{defaultApiBaseUrl()};
    try {
        bases << ServerMirrors::instance().currentApiBase();
        for (const ApiMirror& mirror : ServerMirrors::apiMirrors()) bases << mirror.base;
    } catch (...) {
        // A mirror table entry that does not decode names no host.
    }
    for (const QString& base : bases) {
        if (hostOf(base) == host) return true;
    }
    return false;
}

QString decodeEntities(QString text) {
    static const std::pair<const char16_t*, const char16_t*> kEntities[] = {
        {u"&quot;", u"\""}, {u"&#34;", u"\""}, {u"&apos;", u"'"}, {u"&#39;", u"'"}, {u"&amp;", u"&"},
        {u"&lt;", u"<"},    {u"&gt;", u">"},   {u"&nbsp;", u" "}, {u"&#124;", u"|"},
    };
    for (int pass = 0; pass < 3; ++pass) {
        const QString before = text;
        for (const auto& [entity, replacement] : kEntities) {
            text.replace(QString::fromUtf16(entity), QString::fromUtf16(replacement));
        }
        if (text == before) break;
    }
    return text;
}

// Strict percent-decoding: a stray "%" or bytes that are no UTF-8 leave the
// text as it was.
QString percentDecodedOr(const QString& text) {
    const auto hexValue = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    const QByteArray utf8 = text.toUtf8();
    QByteArray bytes;
    bytes.reserve(utf8.size());
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        if (utf8[i] != '%') {
            bytes += utf8[i];
            continue;
        }
        if (i + 2 >= utf8.size()) return text;
        const int high = hexValue(utf8[i + 1]);
        const int low = hexValue(utf8[i + 2]);
        if (high < 0 || low < 0) return text;
        bytes += char(high * 16 + low);
        i += 2;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(bytes);
    return decoder.hasError() ? text : decoded;
}

// The first match of `re` in `text`, trimmed; empty when there is none.
QString firstMatch(const QRegularExpression& re, const QString& text, int group) {
    const QRegularExpressionMatch m = re.match(text);
    return m.hasMatch() ? trimmedText(m.captured(group)) : QString();
}

QString stripEnds(QString text) {
    static const QRegularExpression edges = ecmaRegex(uR"(^[\s"'<>]+|[\s"'<>]+$)");
    static const QRegularExpression trailingBars = ecmaRegex(uR"(\|+$)");
    text.remove(edges);
    text.remove(trailingBars);
    return trimmedText(text);
}

QString extractUrl(const QString& input) {
    QString r = trimmedText(input);
    if (r.isEmpty()) return {};
    r = decodeEntities(r);
    const QString lower = r.toLower();
    if (lower.contains(u"%3c") || lower.contains(u"%3e") || lower.contains(u"%22") || lower.contains(u"%27")) {
        r = percentDecodedOr(r);
    }
    static const QRegularExpression imageTag =
        ecmaRegex(uR"(<img[^>]+src\s*=\s*["']?([^"'\s>]+))", EcmaRegexFlag::IgnoreCase);
    static const QRegularExpression engineImage = ecmaRegex(uR"(dle_image_begin:([^|>]+))", EcmaRegexFlag::IgnoreCase);
    static const QRegularExpression serviceUrl = [] {
        const QString c = QStringLiteral(uR"([^\s"'<>|])");  // a character of a link
        const QString folder = QStringLiteral("(?:uploads|app_assets|engine|windows)/") + c + QStringLiteral("+");
        // A service file name must end where the link ends (or at its query),
        // so "/restaurant" is never cut down to "/rest".
        const QString file = QStringLiteral(
                                 uR"((?:bannerap\.json|bannerap-mobile\.json|bannerap-desktop\.json|)"
                                 uR"(bannerap-decktop\.json|bannerap-tv\.json|app_update\.json|versions\.json|rest))") +
                             QStringLiteral(uR"((?:\?)") + c + QStringLiteral("*)?(?!") + c + QStringLiteral(")");
        const QString host = c + QStringLiteral("+?/");
        const QStringList forms{
            QStringLiteral("https?://") + host + folder, QStringLiteral("//") + host + folder,
            QStringLiteral("/") + folder,
            QStringLiteral("https?://") + host + file,   QStringLiteral("//") + host + file,
            QStringLiteral("/") + file,
        };
        return ecmaRegex(forms.join(QLatin1Char('|')), EcmaRegexFlag::IgnoreCase);
    }();
    for (const auto& [re, group] : {std::pair{&imageTag, 1}, std::pair{&engineImage, 1}}) {
        const QString found = firstMatch(*re, r, group);
        if (!found.isEmpty()) r = found;
    }
    const QString service = firstMatch(serviceUrl, r, 0);
    if (!service.isEmpty()) r = service;
    return stripEnds(r);
}

bool shouldMoveToBase(const QUrl& url, const QUrl& base) {
    const QString h = url.host().toLower();
    const QString b = base.host().toLower();
    const QString p = url.path().toLower();
    if (h == b) {
        const bool urlPort = url.port() != -1;
        const bool basePort = base.port() != -1;
        return url.scheme().toLower() != base.scheme().toLower() || urlPort != basePort ||
               (urlPort && url.port() != base.port());
    }
    if (isServiceSiteHost(h)) return isServicePath(p) || p.isEmpty() || p == u"/";
    if (isApiMirrorHost(h)) return isServicePath(p);
    return false;
}

QString moveToBase(QUrl url, const QUrl& base) {
    url.setScheme(base.scheme());
    url.setUserInfo(base.userInfo());
    url.setHost(base.host());
    if (base.port() != -1) url.setPort(base.port());
    return url.toString(QUrl::FullyEncoded);
}

QString resolveAgainst(const QString& base, const QUrl& reference) {
    return QUrl(base).resolved(reference).toString(QUrl::FullyEncoded);
}

QString rewriteSiteUrl(const QString& text, const QString& base) {
    QString s = extractUrl(text);
    if (s.isEmpty()) return s;
    static const QRegularExpression hostStart = ecmaRegex(
        uR"(^(?:[a-z0-9-]+\.)+[a-z0-9-]+(?:/|$)|^\d{1,3}(?:\.\d{1,3}){3}(?:/|$))", EcmaRegexFlag::IgnoreCase);
    if (s.startsWith(u"//")) {
        s.prepend(QStringLiteral("https:"));
    } else if (!s.contains(u"://") && hostStart.match(s).hasMatch()) {
        s.prepend(QStringLiteral("https://"));
    }
    const QUrl url(s, QUrl::TolerantMode);
    if (!url.isValid()) {
        if (!s.startsWith(u'/') && s.contains(u"://")) return s;
        const QString path = s.startsWith(u'/') ? s : QLatin1Char('/') + s;
        const QUrl reference(path, QUrl::TolerantMode);
        // Not even a path: the text stays as it is.
        if (!reference.isValid()) return s;
        return resolveAgainst(base, reference);
    }
    if (url.scheme().isEmpty() || url.host().isEmpty()) return resolveAgainst(base, url);
    const QUrl baseUrl(base);
    if (shouldMoveToBase(url, baseUrl)) return moveToBase(url, baseUrl);
    return url.toString(QUrl::FullyEncoded);
}

QString mediaUrlFromText(const QString& value) {
    QString s = trimmedText(value);
    if (s.isEmpty()) return {};
    if (s.toLower().startsWith(u"mailto:")) return {};
    static const QRegularExpression email = ecmaRegex(uR"(^[^\s/@]+@[^\s/@]+\.[^\s/@]+$)");
    if (!s.startsWith(u"@http") && !s.startsWith(u"@//") && email.match(s).hasMatch()) return {};
    if (s.startsWith(u"http://")) s = QStringLiteral("https://") + s.mid(7);
    static const QRegularExpression doubledScheme = ecmaRegex(uR"(^https?://[^/]+https?://)", EcmaRegexFlag::IgnoreCase);
    if (doubledScheme.match(s).hasMatch()) {
        const qsizetype at = s.indexOf(u"http", 8, Qt::CaseInsensitive);
        if (at >= 0) s = s.mid(at);
    }
    const QString base = defaultApiBaseUrl();
    const QUrl baseUrl(base);
    {
        QUrl url(s, QUrl::TolerantMode);
        const QString host = url.host().toLower();
        if (url.isValid() && !host.isEmpty() && !baseUrl.host().isEmpty() && siteHosts().names.contains(host) &&
            host != baseUrl.host().toLower()) {
            url.setScheme(baseUrl.scheme());
            url.setHost(baseUrl.host());
            s = url.toString(QUrl::FullyEncoded);
        }
    }
    for (const char16_t* folder : {u"/uploads/fotos/", u"/uploads/chat_avatars/"}) {
        const QString once = QString::fromUtf16(folder);
        const QString twice = once + once.mid(1);
        while (s.contains(twice)) s.replace(twice, once);
    }
    if (s.startsWith(u'@')) s.remove(0, 1);
    if (bareImageName().match(s).hasMatch()) {
        return ServerMirrors::instance().normalizeSiteUrl(base + QStringLiteral("/uploads/fotos/") + s);
    }
    if (s.startsWith(u"//")) {
        s.prepend(QStringLiteral("https:"));
    } else if (s.startsWith(u'/')) {
        s.prepend(base);
    } else if (!s.startsWith(u"http")) {
        s = base + QLatin1Char('/') + s;
    }
    return ServerMirrors::instance().normalizeSiteUrl(s);
}

}  // namespace

QString defaultApiBaseUrl() {
    try {
        return ServerMirrors::primaryApiBase();
    } catch (...) {
        // A primary mirror that does not decode: links stay relative.
        return {};
    }
}

bool isServiceSiteHost(const QString& host) {
    const QString h = trimmedText(host).toLower();
    if (h.isEmpty()) return false;
    const SiteHosts& hosts = siteHosts();
    if (hosts.names.contains(h)) return true;
    for (const QString& suffix : hosts.domainSuffixes) {
        if (h.endsWith(suffix)) return true;
    }
    return false;
}

bool isServicePath(const QString& path) {
    static const QSet<QString> kFiles{
        QStringLiteral("/rest"),
        QStringLiteral("/bannerap.json"),
        QStringLiteral("/bannerap-mobile.json"),
        QStringLiteral("/bannerap-desktop.json"),
        QStringLiteral("/bannerap-decktop.json"),
        QStringLiteral("/bannerap-tv.json"),
        QStringLiteral("/app_update.json"),
        QStringLiteral("/versions.json"),
    };
    const QString p = path.toLower();
    if (kFiles.contains(p)) return true;
    for (const char16_t* folder : {u"/uploads/", u"/app_assets/", u"/engine/", u"/windows/"}) {
        if (p.startsWith(QStringView(folder))) return true;
    }
    return false;
}

QString ServerMirrors::normalizeSiteUrl(const QString& text) {
    const QString t = trimmedText(text);
    if (t.isEmpty()) return {};
    const QString base = defaultApiBaseUrl();
    // The base is an origin and never holds a line feed, so the pair is one text.
    const QString key = base + QLatin1Char('\n') + t;
    if (const auto hit = siteUrlIndex_.find(key); hit != siteUrlIndex_.end()) {
        siteUrlCache_.splice(siteUrlCache_.end(), siteUrlCache_, *hit);
        return siteUrlCache_.back().second;
    }
    const QString result = rewriteSiteUrl(t, base);
    siteUrlCache_.emplace_back(key, result);
    siteUrlIndex_.insert(key, std::prev(siteUrlCache_.end()));
    if (qsizetype(siteUrlCache_.size()) > kSiteUrlCacheSize) {
        siteUrlIndex_.remove(siteUrlCache_.front().first);
        siteUrlCache_.pop_front();
    }
    return result;
}

bool ServerMirrors::hasCachedSiteUrl(const QString& text) const {
    return siteUrlIndex_.contains(defaultApiBaseUrl() + QLatin1Char('\n') + trimmedText(text));
}

QString normalizeMediaUrl(const QString& value) { return mediaUrlFromText(value); }

QString normalizeMediaUrl(const Json& value) {
    if (value.is_null()) return {};
    return mediaUrlFromText(readJsonString(value));
}

std::optional<QString> normalizeAvatarUrl(const QString& value) {
    QString s = trimmedText(value);
    if (s.isEmpty()) return std::nullopt;
    if (s.startsWith(u'@')) s.remove(0, 1);
    ServerMirrors& mirrors = ServerMirrors::instance();
    const QString base = defaultApiBaseUrl();
    if (s.startsWith(u"http://") || s.startsWith(u"https://")) return mirrors.normalizeSiteUrl(s);
    if (s.startsWith(u"//")) return mirrors.normalizeSiteUrl(QStringLiteral("https:") + s);
    if (s.startsWith(u'/')) return mirrors.normalizeSiteUrl(base + s);
    if (bareImageName().match(s).hasMatch()) return mirrors.normalizeSiteUrl(base + QStringLiteral("/uploads/fotos/") + s);
    return mirrors.normalizeSiteUrl(base + QLatin1Char('/') + s);
}

std::optional<QString> normalizeAvatarUrl(const Json& value) {
    if (value.is_null()) return std::nullopt;
    return normalizeAvatarUrl(readJsonString(value));
}

}  // namespace quorvinel
