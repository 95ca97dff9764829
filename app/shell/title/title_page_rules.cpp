#include "shell/title/title_page_rules.h"

#include "core/titles/playable_link.h"
#include "core/values/ecma_regex.h"
#include "core/messages/title_description.h"

#include <QRegularExpression>

#include <algorithm>

namespace quorvinel {

TitleLayout titleLayoutFor(QSizeF size, TitleFormFactor formFactor) {
    const double w = size.width();
    const double h = size.height();
    const double shortest = std::min(w, h);
    const double longest = std::max(w, h);
    TitleLayout layout;
    switch (formFactor) {
    case TitleFormFactor::Phone: layout.wide = false; break;
    case TitleFormFactor::Desktop: layout.wide = w >= 1180; break;
    case TitleFormFactor::Tablet:
    case TitleFormFactor::Tv: layout.wide = true; break;
    }
    layout.phoneLandscape = w > h && !layout.wide && formFactor == TitleFormFactor::Phone;
    layout.compact = w < h && !layout.wide && (shortest <= 430 || longest <= 980);
    return layout;
}

TitleTabs titleTabsFor(bool infoShown, bool offlineMode, int initialTab) {
    TitleTabs tabs;
    tabs.infoShown = infoShown;
    if (infoShown) tabs.labels << QStringLiteral("Инфо");
    tabs.episodesIndex = int(tabs.labels.size());
    tabs.labels << QStringLiteral("Серии");
    if (!offlineMode) {
        tabs.roomsIndex = int(tabs.labels.size());
        tabs.labels << QStringLiteral("Комнаты");
        tabs.statsIndex = int(tabs.labels.size());
        tabs.labels << QString();
    }
    tabs.initialIndex = infoShown ? std::clamp(initialTab, 0, tabs.count() - 1) : 0;
    return tabs;
}

bool titleInfoTabShown(const AnimeDetails& title, std::optional<bool> reachability, bool offlineCacheEnabled) {
    return titleInfoTabShown(title, formatAnimeDescription(title.fullStory(), title.title()), reachability,
                             offlineCacheEnabled);
}

bool titleInfoTabShown(const AnimeDetails& title, const QString& description, std::optional<bool> reachability,
                       bool offlineCacheEnabled) {
    return !description.isEmpty() || !title.characters().isEmpty() || !title.screenshots().isEmpty() ||
           reachability != std::optional<bool>(false) || offlineCacheEnabled;
}

double titleTopBarHeight(double textScale, bool phoneLandscape) {
    const double s = std::clamp(textScale, 1.0, 1.8);
    return (phoneLandscape ? 55.0 : 56.0) * (1 + 0.18 * (s - 1));
}

double titleTabBarHeight(double textScale, bool compact, bool phoneLandscape) {
    const double s = std::clamp(textScale, 1.0, 1.8);
    const double base = compact ? 34.0 : (phoneLandscape ? 30.0 : 48.0);
    return base * (1 + 0.4 * (s - 1));
}

bool hasPlayableSource(const AnimeDetails& title) {
    for (const AnimeEpisodeLink& episode : title.episodes()) {
        if (isPlayableVideoLink(episode.link)) return true;
    }
    return isPlayableVideoLink(trimmedText(title.kodikUrl().value_or(QString())));
}

bool needsTitleRefresh(const AnimeDetails& title) {
    if (title.episodes().isEmpty()) return true;
    if (!hasPlayableSource(title)) return true;
    if (trimmedText(title.fullStory()).isEmpty()) return true;
    if (title.screenshots().isEmpty()) return true;
    if (!title.views()) return true;
    if (!title.comments()) return true;
    for (const AnimeCharacter& character : title.characters()) {
        const QString name = trimmedText(character.name).toLower();
        if (name.isEmpty() || name == u"без имени") return true;
    }
    return false;
}

TitleRefreshMode titleRefreshModeFor(const AnimeDetails& title) {
    if (!needsTitleRefresh(title)) return TitleRefreshMode::Skip;
    return hasPlayableSource(title) ? TitleRefreshMode::Background : TitleRefreshMode::Blocking;
}

QString episodesTabKey(const AnimeDetails& title, bool playAtOnce, std::optional<int> initialEpisodeIndex,
                       std::optional<qint64> startPositionSeconds, bool hydrating) {
    QStringList firstEpisodes;
    for (const AnimeEpisodeLink& episode : title.episodes().mid(0, 4)) firstEpisodes << episode.title + u'|' + episode.link;
    const QStringList parts{
        QString::number(title.id()),
        QString::number(title.episodes().size()),
        title.kodikUrl().value_or(QString()),
        firstEpisodes.join(QStringLiteral("||")),
        playAtOnce ? QStringLiteral("1") : QStringLiteral("0"),
        QString::number(initialEpisodeIndex.value_or(-1)),
        QString::number(startPositionSeconds.value_or(-1)),
        hydrating ? QStringLiteral("hydrating") : QStringLiteral("ready"),
    };
    return parts.join(QStringLiteral("::"));
}

QString copyableTitle(const QString& title) {
    static const QRegularExpression bracket = ecmaRegex(uR"(\s*\()");
    const QRegularExpressionMatch m = bracket.match(title);
    return trimmedText(m.hasMatch() ? title.left(m.capturedStart()) : title);
}

QString listStatusLabelFor(int code) {
    switch (code) {
    case 1: return QStringLiteral("Просмотрено");
    case 2: return QStringLiteral("Брошено");
    case 3: return QStringLiteral("Отложено");
    case 4: return QStringLiteral("Запланировано");
    case 5: return QStringLiteral("Пересматриваю");
    case 6: return QStringLiteral("Смотрю");
    default: return QStringLiteral("Не в списке");
    }
}

QString legacyDetailsKeyFor(qint64 animeId, std::optional<int> episodeIndex, std::optional<qint64> position,
                            qint64 microsSinceEpoch, quintptr identity) {
    return QStringLiteral("legacy-details:%1:%2:%3:%4:%5")
        .arg(animeId)
        .arg(episodeIndex.value_or(-1))
        .arg(position.value_or(-1))
        .arg(microsSinceEpoch)
        .arg(QString::number(qulonglong(identity), 16));
}

}  // namespace quorvinel

namespace quorvinel {

QString titleRatingText(std::optional<double> stateRate, std::optional<qint64> stateVotes,
                        std::optional<double> siteRating) {
    if (stateRate && stateVotes && *stateVotes >= 1) return QString::number(*stateRate, 'f', 1);
    if (siteRating) return QString::number(*siteRating, 'f', 1);
    return QStringLiteral("—");
}

}  // namespace quorvinel
