#include "tv/home/tv_home_cards.h"

#include "core/texts/translate.h"

#include <algorithm>

namespace quorvinel::tv {

const std::array<TvHomeCarouselInfo, 4>& tvHomeCarousels() {
    static const std::array<TvHomeCarouselInfo, 4> kinds = {{
        {TvHomeCarouselKind::Series, "series", "Сериалы", "Свежие TV-сериалы и многосерийные тайтлы.", "live_tv",
         "17", "Открыть все сериалы"},
        {TvHomeCarouselKind::Movies, "movies", "Фильмы", "Полнометражные фильмы для вечернего просмотра.",
         "local_movies", "9", "Открыть все фильмы"},
        {TvHomeCarouselKind::Ova, "ova", "OVA", "OVA, спешлы и отдельные дополнительные выпуски.",
         "auto_awesome_motion", "10", "Открыть все OVA"},
        {TvHomeCarouselKind::Announcements, "announcements", "Анонсы",
         "Анонсы будущих релизов, которые скоро появятся в каталоге.", "campaign", "84", "Открыть все анонсы"},
    }};
    return kinds;
}

const TvHomeCarouselInfo& tvHomeCarousel(TvHomeCarouselKind kind) { return tvHomeCarousels()[size_t(kind)]; }

QString tvCarouselCardBadge(const AnimeDetails& title) {
    const QString episode = title.currentEpisodeLabel().value_or(QString()).trimmed();
    if (!episode.isEmpty()) return episode;
    const QString badge = title.badgeCode().value_or(QString()).trimmed().toLower();
    if (badge == u"full") return QStringLiteral("Full");
    if (badge == u"movie") return QStringLiteral("Movie");
    if (badge == u"ova") return QStringLiteral("OVA");
    if (badge == u"anons") return QStringLiteral("Анонс");
    const QString type = title.fields().type.value_or(QString()).trimmed().toLower();
    if (!type.isEmpty()) {
        if (type.contains(u"ova")) return QStringLiteral("OVA");
        if (type.contains(u"ona")) return QStringLiteral("ONA");
        if (type.contains(u"movie") || type.contains(u"фильм")) return QStringLiteral("Movie");
    }
    return QStringLiteral("Смотреть");
}

QString tvRatingText(double rating) { return QString::number(rating, 'f', 1); }

QString tvResumeTimeText(qint64 seconds) {
    const qint64 s = std::max<qint64>(seconds, 0);
    const qint64 hours = s / 3600;
    const qint64 minutes = (s % 3600) / 60;
    const qint64 rest = s % 60;
    const QString secondsText = QStringLiteral("%1").arg(rest, 2, 10, QLatin1Char('0'));
    if (hours == 0) return QString::number(minutes) + u':' + secondsText;
    return QString::number(hours) + u':' + QStringLiteral("%1").arg(minutes, 2, 10, QLatin1Char('0')) + u':' +
           secondsText;
}

bool tvLooksLikeScreenshot(const QString& url) {
    const QString lower = url.toLower();
    return lower.contains(u"/screenshots/") || lower.contains(u"auto_skrin") || lower.contains(u"/screen") ||
           lower.contains(u"screenshot");
}

TvHistoryCard tvHistoryCard(const RecentlyViewedEntry& entry) {
    TvHistoryCard card;
    const std::optional<AnimeDetails> cached = entry.cachedAnime();
    const QString cachedTitle = cached ? cached->title().trimmed() : QString();
    card.title = cachedTitle.isEmpty() ? entry.title : cachedTitle;

    const QString poster = entry.posterUrl.trimmed();
    const QString cachedPoster = cached ? cached->poster().value_or(QString()).trimmed() : QString();
    QString screenshot;
    if (cached) {
        for (const QString& shot : cached->screenshots()) {
            if (!shot.trimmed().isEmpty()) {
                screenshot = shot.trimmed();
                break;
            }
        }
    }
    if (!cachedPoster.isEmpty()) card.picture = cachedPoster;
    else if (!poster.isEmpty() && !tvLooksLikeScreenshot(poster)) card.picture = poster;
    else if (!screenshot.isEmpty()) card.picture = screenshot;
    else if (!poster.isEmpty()) card.picture = poster;

    const QString episodeTitle = entry.episodeTitle.trimmed();
    if (!episodeTitle.isEmpty()) {
        card.episodeLabel = episodeTitle;
    } else {
        // The entry's index is the episode's number (0 when it has none,
        // which is the first episode).
        const qint64 number = entry.episodeIndex >= 1 ? entry.episodeIndex : 1;
        card.episodeLabel =
            translateTextWith(QStringLiteral("{number} серия"), {{QStringLiteral("number"), number}});
    }
    if (entry.positionSeconds > 0) {
        card.resumeLabel = translateTextWith(QStringLiteral("Продолжить с {time}"),
                                             {{QStringLiteral("time"), tvResumeTimeText(entry.positionSeconds)}});
        card.progress = std::clamp(double(entry.positionSeconds) / 1500.0, 0.06, 0.96);
    } else {
        card.resumeLabel = translateText(QStringLiteral("Начать с сохранённой серии"));
        card.progress = 0.035;
    }
    return card;
}

}  // namespace quorvinel::tv
