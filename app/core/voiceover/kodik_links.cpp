#include "core/voiceover/kodik_links.h"

#include "core/async/clock.h"
#include "core/build_settings.h"
#include "core/values/ecma_regex.h"

#include <QRegularExpression>

#include <algorithm>
#include <cctype>

namespace quorvinel {
namespace {

constexpr qint64 kMaxLinkEpisode = 10'000;
constexpr qint64 kMaxLinkSeason = 1'000;
constexpr qint64 kMaxSeconds = 86'400;

bool isUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

QString encodeQueryComponent(const QString& text) {
    static const char* kHex = "0123456789ABCDEF";
    QString out;
    for (const char c : text.toUtf8()) {
        if (isUnreserved(c)) {
            out += QLatin1Char(c);
        } else if (c == ' ') {
            out += u'+';
        } else {
            const auto byte = static_cast<unsigned char>(c);
            out += u'%';
            out += QLatin1Char(kHex[byte >> 4]);
            out += QLatin1Char(kHex[byte & 0xF]);
        }
    }
    return out;
}

QString decodeQueryComponent(QString text) {
    text.replace(u'+', u' ');
    return QUrl::fromPercentEncoding(text.toUtf8());
}

const QRegularExpression& bareHostPattern() {
    static const QRegularExpression pattern = ecmaRegex(
        uR"(^(?:(?:[a-z0-9-]+\.)+[a-z0-9-]+|\d{1,3}\.\d{1,3}\.\d{1,3}\.\d{1,3})(?::\d+)?(?:/|$))",
        EcmaRegexFlag::IgnoreCase);
    return pattern;
}

KodikEpisode madeEntry(qint64 n, const QString& playerUrl) {
    KodikEpisode episode;
    episode.number = n;
    episode.lastNumber = 0;
    episode.playerUrl = playerUrl;
    return episode;
}

}  // namespace

QString kodikPartnerId() { return BuildSettings::kodikPartnerId(); }
QStringList kodikHostFragments() { return BuildSettings::kodikHostFragments(); }
QString kodikServiceDefaultDomain() { return BuildSettings::kodikServiceDefaultDomain(); }
QString kodikWrapperHostLabel() { return BuildSettings::kodikWrapperHostLabel(); }

const QStringList& kodikResumeParamKeys() {
    static const QStringList keys = {
        "continue",   "continue_time", "episode_continue", "from_continue", "no_continue", "start",      "start_from",
        "start_from_continue", "start_time", "time", "last_time", "saved_time", "_qv_reload", "qv_reload"};
    return keys;
}

const QStringList& kodikManagedParamKeys() {
    static const QStringList keys = {
        "uid",           "only_translations", "prioritize_translations", "unprioritize_translations",
        "auto_translation", "translations",   "hide_selectors",          "hide_resume_button",
        "season",        "episode",           "only_episode",            "only_season",
        "start_from",    "time",              "continue",                "continue_time",
        "episode_continue", "from_continue",  "no_continue",             "last_time",
        "saved_time",    "start",             "start_time",              "start_from_continue",
        "_qv_reload",    "qv_reload"};
    return keys;
}

bool isKodikPlayerHost(const QString& host) {
    QString key = host.trimmed().toLower();
    if (key.endsWith(u'.')) key.chop(1);
    if (key.isEmpty()) return false;
    // Whole labels only: a fragment inside a longer name ("kodik.attacker.example")
    // is not the service.
    for (const QString& fragment : kodikHostFragments()) {
        if (key == fragment || key.endsWith(u'.' + fragment)) return true;
    }
    return false;
}

QString normalizeKodikLink(const QString& input) {
    QString text = input.trimmed();
    if (text.isEmpty()) return {};
    if (text.startsWith(QLatin1String("[video="))) {
        text = text.mid(7);
        if (text.endsWith(u']')) text.chop(1);
    } else if (const qsizetype at = text.indexOf(QLatin1String("video=")); at >= 0) {
        text = text.mid(at + 6);
    }
    text.remove(u'"');
    text.remove(u'\'');
    if (const qsizetype at = text.indexOf(QLatin1String("||")); at >= 0) text.truncate(at);
    if (const qsizetype at = text.indexOf(u']'); at >= 0) text.truncate(at);
    text = text.trimmed();
    if (text.isEmpty()) return {};
    if (text.startsWith(QLatin1String("//"))) return QStringLiteral("https:") + text;
    if (!text.contains(QLatin1String("://")) && bareHostPattern().match(text).hasMatch()) {
        return QStringLiteral("https://") + text;
    }
    return text;
}

std::optional<QUrl> parseKodikLinkUri(const QString& text) {
    const QString cleaned = normalizeKodikLink(text);
    if (cleaned.isEmpty()) return std::nullopt;
    const QUrl url(cleaned, QUrl::TolerantMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) return std::nullopt;
    return url;
}

std::optional<QString> kodikLinkHostKey(const QString& text) {
    const std::optional<QUrl> url = parseKodikLinkUri(text);
    if (!url) return std::nullopt;
    return url->host().toLower();
}

KodikQueryPairs kodikQueryPairs(const QUrl& url) {
    KodikQueryPairs pairs;
    if (!url.hasQuery()) return pairs;
    for (const QString& element : url.query(QUrl::FullyEncoded).split(u'&')) {
        if (element.isEmpty()) continue;
        const qsizetype eq = element.indexOf(u'=');
        if (eq < 0) {
            pairs.append({decodeQueryComponent(element), QString()});
        } else {
            pairs.append({decodeQueryComponent(element.left(eq)), decodeQueryComponent(element.mid(eq + 1))});
        }
    }
    return pairs;
}

QString kodikLinkUid(const QString& text) {
    const std::optional<QUrl> url = parseKodikLinkUri(text);
    if (!url) return {};
    for (const auto& [key, value] : kodikQueryPairs(*url)) {
        if (key.toLower() == u"uid") return value.trimmed();
    }
    return {};
}

QString onlyTranslationsOf(const QString& input) {
    QString text = input.trimmed();
    if (text.startsWith(u'[') && text.endsWith(u']') && text.size() >= 2) text = text.mid(1, text.size() - 2).trimmed();
    if (text.startsWith(QLatin1String("video="))) text = text.mid(6).trimmed();
    if (const qsizetype at = text.indexOf(QLatin1String("||")); at >= 0) text = text.left(at).trimmed();
    if (text.startsWith(QLatin1String("//"))) text = QStringLiteral("https:") + text;
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid()) return {};
    for (const auto& [key, value] : kodikQueryPairs(url)) {
        if (key == u"only_translations") return value.trimmed();
    }
    return {};
}

bool isPlayerLinkPath(const QString& path) {
    const QString p = path.trimmed().toLower();
    if (p.isEmpty() || p == u"/") return true;
    for (const char* prefix : {"/serial/", "/season/", "/seria/", "/movie/", "/film/", "/anime/", "/video/"}) {
        if (p.startsWith(QLatin1String(prefix))) return true;
    }
    return p.contains(QLatin1String("/player/"));
}

bool isSameHostFamily(const QString& a, const QString& b) {
    const QString left = a.trimmed().toLower();
    const QString right = b.trimmed().toLower();
    if (left.isEmpty() || right.isEmpty()) return false;
    if (left == right) return true;
    const auto bare = [](const QString& host) {
        return host.startsWith(QLatin1String("www.")) ? host.mid(4) : host;
    };
    const QString l = bare(left);
    const QString r = bare(right);
    if (l == r) return true;
    return l.endsWith(u'.' + r) || r.endsWith(u'.' + l);
}

QString sanitizeKodikParam(const QString& text) {
    QString out;
    for (const QChar c : text.trimmed()) {
        const char16_t u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' || u == '-') {
            out += c;
        }
    }
    return out;
}

QString replaceKodikQuery(const QUrl& url, const KodikQueryPairs& pairs) {
    QStringList parts;
    for (const auto& [key, value] : pairs) parts << encodeQueryComponent(key) + u'=' + encodeQueryComponent(value);
    // Written by hand after the rest of the URL: QUrl would re-encode the query.
    QString text = url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::FullyEncoded);
    text += u'?' + parts.join(u'&');
    if (url.hasFragment()) text += u'#' + url.fragment(QUrl::FullyEncoded);
    return text;
}

QString encodeKodikQueryComponent(const QString& text) { return encodeQueryComponent(text); }
QString decodeKodikQueryComponent(const QString& text) {
    // By hand: QUrl reads a malformed escape ("%zz") its own way; here it
    // stays literal text.
    const QByteArray bytes = text.toUtf8();
    QByteArray out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < bytes.size() && std::isxdigit(static_cast<unsigned char>(bytes[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(bytes[i + 2]))) {
            out += char(QByteArray(bytes.constData() + i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            out += c;
        }
    }
    return QString::fromUtf8(out);
}

QString withKodikPartnerUid(const QString& link, const QString& partnerId) {
    const std::optional<QUrl> url = parseKodikLinkUri(link);
    if (!url) return normalizeKodikLink(link);
    KodikQueryPairs pairs{{QStringLiteral("uid"), sanitizeKodikParam(partnerId)}};
    for (const auto& pair : kodikQueryPairs(*url)) {
        if (pair.first.toLower() != u"uid") pairs << pair;
    }
    return replaceKodikQuery(*url, pairs);
}

QString composeKodikPlayerUrl(const QString& link, qint64 episode, qint64 season, const QString& translationId,
                              const QString& partnerId, qint64 startPositionSeconds) {
    const std::optional<QUrl> url = parseKodikLinkUri(link);
    if (!url) return normalizeKodikLink(link);
    KodikQueryPairs kept;
    for (const auto& pair : kodikQueryPairs(*url)) {
        if (!kodikManagedParamKeys().contains(pair.first.toLower())) kept << pair;
    }
    KodikQueryPairs pairs{{QStringLiteral("uid"), sanitizeKodikParam(partnerId)}};
    const QString translation = sanitizeKodikParam(translationId);
    if (!translation.isEmpty()) pairs.append({QStringLiteral("only_translations"), translation});
    pairs.append({QStringLiteral("season"), QString::number(std::clamp<qint64>(season, 1, kMaxLinkSeason))});
    pairs.append({QStringLiteral("episode"), QString::number(std::clamp<qint64>(episode, 1, kMaxLinkEpisode))});
    pairs.append({QStringLiteral("only_episode"), QStringLiteral("true")});
    pairs.append({QStringLiteral("translations"), QStringLiteral("false")});
    pairs.append({QStringLiteral("hide_selectors"), QStringLiteral("true")});
    pairs.append({QStringLiteral("hide_resume_button"), QStringLiteral("true")});
    if (startPositionSeconds > 2) {
        pairs.append({QStringLiteral("start_from"),
                      QString::number(std::clamp<qint64>(startPositionSeconds, 0, kMaxSeconds))});
    }
    pairs.append(kept);
    return replaceKodikQuery(*url, pairs);
}

QString buildKodikPlayerUrl(const QStringList& candidates, qint64 episode, qint64 season,
                            const QString& translationId, const QString& partnerId, qint64 startPositionSeconds) {
    QStringList seen;
    for (const QString& candidate : candidates) {
        const std::optional<QUrl> url = parseKodikLinkUri(candidate);
        if (!url) continue;
        const QString text = url->toString(QUrl::FullyEncoded);
        if (seen.contains(text)) continue;
        seen << text;
        const QString composed =
            composeKodikPlayerUrl(text, episode, season, translationId, partnerId, startPositionSeconds).trimmed();
        if (!composed.isEmpty()) return composed;
    }
    for (const QString& candidate : candidates) {
        if (normalizeKodikLink(candidate).isEmpty()) continue;
        const QString withUid = withKodikPartnerUid(candidate, partnerId).trimmed();
        if (!withUid.isEmpty()) return withUid;
    }
    return {};
}

QString effectiveKodikPartnerUid(const KodikCatalog* catalog) {
    if (catalog && !catalog->uid.trimmed().isEmpty()) return catalog->uid.trimmed();
    return kodikPartnerId();
}

KodikCatalog buildLocalFallbackCatalog(qint64 postId, const QString& link, qint64 episodeCount,
                                       const KodikWatchProgress* progress, const QString& sourceTag) {
    const QString cleaned = normalizeKodikLink(link).trimmed();
    QString translationId;
    if (progress && progress->translationId) {
        translationId = QString::number(*progress->translationId);
    } else {
        translationId = onlyTranslationsOf(cleaned);
    }
    const QString ownTitle = progress ? progress->translationTitle.trimmed() : QString();
    const qint64 season = std::clamp<qint64>(progress && progress->season ? *progress->season : 1, 1, kMaxLinkSeason);
    const qint64 progressEpisode = progress && progress->episode ? *progress->episode : 0;
    const qint64 count = std::clamp<qint64>(std::max({episodeCount, progressEpisode, qint64(1)}), 1, kMaxLinkEpisode);

    KodikSeason madeSeason;
    madeSeason.number = season;
    madeSeason.episodeCount = count;
    const QString partner = kodikPartnerId();
    for (qint64 n = 1; n <= count; ++n) {
        madeSeason.episodes << madeEntry(n, buildKodikPlayerUrl({cleaned}, n, season, translationId, partner));
    }

    KodikTranslation translation;
    translation.id = translationId;
    translation.title = ownTitle.isEmpty() ? QStringLiteral("Kodik") : ownTitle;
    translation.type = QStringLiteral("voice");
    translation.playerUrl = cleaned;
    translation.episodeCount = count;
    translation.firstEpisode = 0;
    translation.lastSeason = season;
    translation.lastEpisode = count;
    translation.seasons = {madeSeason};
    translation.isDefault = true;

    KodikCatalog catalog;
    catalog.postId = postId;
    catalog.playerLink = cleaned;
    catalog.uid = partner;
    catalog.source = sourceTag;
    catalog.translations = {translation};
    catalog.generatedAt = std::chrono::duration_cast<std::chrono::seconds>(clock::now().time_since_epoch()).count();
    return catalog;
}

KodikCatalog fillMissingKodikEpisodes(const KodikCatalog& catalog, const KodikWatchProgress* progress,
                                      const QString& titleKodikLink, qint64 titleEpisodeCount) {
    QString link = catalog.playerLink.trimmed();
    if (link.isEmpty()) link = titleKodikLink.trimmed();
    if (link.isEmpty() || catalog.translations.isEmpty()) return catalog;
    const QString partner = catalog.uid.trimmed().isEmpty() ? kodikPartnerId() : catalog.uid.trimmed();
    const qint64 progressEpisode = progress && progress->episode ? *progress->episode : 0;
    const qint64 progressSeason = progress && progress->season ? *progress->season : 0;

    bool anyChanged = false;
    QList<KodikTranslation> translations;
    for (const KodikTranslation& translation : catalog.translations) {
        const qint64 wanted = std::clamp<qint64>(
            std::max({qint64(0), translation.episodeCount, translation.lastEpisode, titleEpisodeCount, progressEpisode}),
            0, kMaxLinkEpisode);
        const QStringList candidates{translation.apiBaseLink, translation.baseLink, translation.playerUrl, link};
        const auto entries = [&](qint64 seasonNumber, qint64 count) {
            QList<KodikEpisode> made;
            for (qint64 n = 1; n <= count; ++n) {
                made << madeEntry(n, buildKodikPlayerUrl(candidates, n, seasonNumber, translation.id, partner));
            }
            return made;
        };
        bool made = false;
        QList<KodikSeason> seasons;
        if (!translation.seasons.isEmpty()) {
            for (const KodikSeason& season : translation.seasons) {
                const qint64 count = std::clamp<qint64>(std::max(season.episodeCount, wanted), 0, kMaxLinkEpisode);
                if (!season.episodes.isEmpty() || count <= 0) {
                    seasons << season;
                    continue;
                }
                KodikSeason filled;
                filled.number = season.number;
                filled.title = season.title;
                filled.episodeCount = count;
                filled.episodes = entries(season.number, count);
                seasons << filled;
                made = true;
            }
        } else if (wanted >= 1) {
            KodikSeason filled;
            filled.number = std::clamp<qint64>(
                progressSeason >= 1 ? progressSeason : (translation.lastSeason >= 1 ? translation.lastSeason : 1), 1,
                kMaxLinkSeason);
            filled.episodeCount = wanted;
            filled.episodes = entries(filled.number, wanted);
            seasons << filled;
            made = true;
        }
        if (!made) {
            translations << translation;
            continue;
        }
        KodikTranslation copy = translation;
        copy.seasons = seasons;
        if (copy.episodeCount < 1) {
            qint64 total = 0;
            for (const KodikSeason& season : seasons) total += season.episodes.size();
            copy.episodeCount = total;
        }
        translations << copy;
        anyChanged = true;
    }
    if (!anyChanged) return catalog;
    KodikCatalog copy = catalog;
    copy.translations = translations;
    return copy;
}

}  // namespace quorvinel
