#include "core/messages/anime_recommendation_lines.h"

#include "core/net/server_mirrors.h"
#include "core/net/site_url_normalisation.h"
#include "core/texts/translate.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QUrl>

#include <cstdlib>

namespace quorvinel {
namespace {

bool isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    if (host.endsWith(QLatin1String(".localhost"), Qt::CaseInsensitive)) return true;
    const QHostAddress address(host);
    return !address.isNull() && (address.isLoopback() || address.isEqual(QHostAddress::AnyIPv4) ||
                                 address.isEqual(QHostAddress::AnyIPv6));
}

int lastNumberOf(const QRegularExpression& pattern, const QString& text, bool* found) {
    QRegularExpressionMatchIterator it = pattern.globalMatch(text);
    QString last;
    *found = false;
    while (it.hasNext()) {
        last = it.next().captured(1);
        *found = true;
    }
    if (!*found) return 0;
    bool ok = false;
    const int value = last.toInt(&ok);
    return ok ? value : 0;
}

}  // namespace

QString recommendationEpisodeCountTemplate(qint64 count) {
    const qint64 m = count < 0 ? -count : count;
    if (m % 100 >= 11 && m % 100 <= 14) return QStringLiteral("{count} серий");
    switch (m % 10) {
    case 1: return QStringLiteral("{count} серия");
    case 2:
    case 3:
    case 4: return QStringLiteral("{count} серии");
    default: return QStringLiteral("{count} серий");
    }
}

QString recommendationEpisodesLine(const AnimeRecommendationItem& item) {
    QString line;
    if (item.episodesCount >= 1) {
        line = translateTextWith(recommendationEpisodeCountTemplate(item.episodesCount), {{QStringLiteral("count"), item.episodesCount}});
    } else {
        line = item.episodeLabel.trimmed();
        if (line.isEmpty()) line = translateText(QStringLiteral("Серии уточняются"));
    }
    const QString year = item.year.trimmed();
    return year.isEmpty() ? line : line + QStringLiteral(" · ") + year;
}

QString recommendationPosterUrl(const QString& raw) {
    const QString text = raw.trimmed();
    if (text.isEmpty()) return {};
    // Absolute web addresses keep their scheme (the media rules would move
    // http to https); anything else is read as a path on the service.
    const bool absolute = text.startsWith(u"http://", Qt::CaseInsensitive) || text.startsWith(u"https://", Qt::CaseInsensitive);
    const QString normalized = absolute ? ServerMirrors::instance().normalizeSiteUrl(text) : normalizeMediaUrl(text);
    const QUrl url(normalized, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return {};
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return {};
    if (isLoopbackHost(url.host())) {
        // The development stand-in serves its own posters on loopback.
        const QUrl api(defaultApiBaseUrl());
        if (api.host().compare(url.host(), Qt::CaseInsensitive) != 0 || api.port(-1) != url.port(-1)) return {};
    }
    return normalized;
}

int episodeCountFromLabel(const QString& label) {
    const QString text = label.trimmed();
    if (text.isEmpty()) return 0;
    const auto options = QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption;
    static const QRegularExpression counted(
        QStringLiteral("(\\d+)\\s*(?:[-–]\\s*\\d+\\s*)?(?:сер(?:ия|ии|ий)?|епізод(?:и|ів)?|эпизод(?:а|ов)?|episodes?|eps?\\.?)"
                       "(?=\\s|$|[,.;:)\\]])"),
        options);
    static const QRegularExpression numbered(QStringLiteral("(?:серия|епізод|эпизод|episode|ep\\.?)\\s*(\\d+)"), options);
    bool found = false;
    const int first = lastNumberOf(counted, text, &found);
    if (found) return first;
    return lastNumberOf(numbered, text, &found);
}

QVariantMap recommendationRowForView(const AnimeRecommendationItem& item) {
    return {{QStringLiteral("postId"), double(item.postId)},
            {QStringLiteral("title"), item.title.trimmed()},
            {QStringLiteral("posterUrl"), recommendationPosterUrl(item.posterUrl)},
            {QStringLiteral("episodesLine"), recommendationEpisodesLine(item)},
            {QStringLiteral("openLabel"),
             translateTextWith(QStringLiteral("Открыть аниме {title}"), {{QStringLiteral("title"), item.title.trimmed()}})}};
}

QVariantMap recommendationCardForView(const QList<AnimeRecommendationItem>& items) {
    const QList<AnimeRecommendationItem> shown = normalizeRecommendationItems(items);
    QVariantList rows;
    for (const AnimeRecommendationItem& item : shown) rows << recommendationRowForView(item);
    const bool several = shown.size() > 1;
    return {{QStringLiteral("titles"), rows},
            {QStringLiteral("header"),
             shown.isEmpty() ? QString()
                             : translateText(several ? QStringLiteral("Подборка аниме") : QStringLiteral("Совет аниме"))},
            {QStringLiteral("subtitle"),
             several ? translateTextWith(QStringLiteral("{count} аниме в совете"), {{QStringLiteral("count"), int(shown.size())}})
                     : QString()}};
}

}  // namespace quorvinel
