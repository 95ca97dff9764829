#include "tv/player/tv_episode_labels.h"

#include "core/texts/translate.h"
#include "tv/player/tv_player_layout.h"
#include "core/titles/anime_details.h"
#include "shell/watch/episode_list_model.h"

#include <QRegularExpression>

#include <algorithm>
#include <climits>

namespace quorvinel::tv {
namespace {

QList<int> positiveNumbers(const AnimeEpisodeLink& entry, int sourceIndex) {
    QList<int> numbers;
    for (int n : AnimeDetails::episodeNumbersAt(entry, sourceIndex)) {
        if (n > 0) numbers << n;
    }
    return numbers;
}

QString seriesRange(int first, int last) {
    return translateTextWith(QStringLiteral("Серии {first}-{last}"),
                             {{QStringLiteral("first"), first}, {QStringLiteral("last"), last}});
}
QString seriesNumber(const QVariant& number) {
    return translateTextWith(QStringLiteral("Серия {number}"), {{QStringLiteral("number"), number}});
}

QStringList digitGroups(const QString& text) {
    static const QRegularExpression groups(QStringLiteral("[0-9]+"));
    QStringList found;
    for (auto it = groups.globalMatch(text); it.hasNext();) found << it.next().captured();
    return found;
}

}  // namespace

QString tvEpisodeNumberLabel(const TvEpisodeRail& rail, int i) {
    if (!rail.contains(i)) return {};
    const int s = rail.sourceIndexOf(i);
    const AnimeEpisodeLink& e = rail.episodes()[i];
    const QString label = watch::episodeLabelAt(e, s).trimmed();
    if (!label.isEmpty()) return label;
    const QList<int> numbers = positiveNumbers(e, s);
    if (numbers.isEmpty()) return QString::number(s + 1);
    if (numbers.size() == 1) return QString::number(numbers.first());
    return QString::number(numbers.first()) + u'-' + QString::number(numbers.last());
}

QString tvEpisodeTitle(const TvEpisodeRail& rail, int i) {
    if (!rail.contains(i)) return {};
    const int s = rail.sourceIndexOf(i);
    const AnimeEpisodeLink& e = rail.episodes()[i];
    const QString label = watch::episodeLabelAt(e, s).trimmed();
    const QList<int> numbers = positiveNumbers(e, s);
    const EpisodeSemantics semantics = AnimeDetails::episodeSemanticsAt(e, s);
    if (!semantics.number && semantics.numberTexts.isEmpty()) {
        if (!e.title.trimmed().isEmpty()) return e.title.trimmed();
        if (!label.isEmpty()) return label;
        return translateText(QStringLiteral("Спецвыпуск"));
    }
    if (!label.isEmpty()) {
        if (numbers.size() >= 2 &&
            label == QString::number(numbers.first()) + u'-' + QString::number(numbers.last())) {
            return seriesRange(numbers.first(), numbers.last());
        }
        return seriesNumber(label);
    }
    if (numbers.size() >= 2) return seriesRange(numbers.first(), numbers.last());
    if (numbers.size() == 1) return seriesNumber(numbers.first());
    return seriesNumber(s + 1);
}

QList<int> tvEpisodeSearchNumbers(const TvEpisodeRail& rail, int i) {
    if (!rail.contains(i)) return {};
    const int s = rail.sourceIndexOf(i);
    const AnimeEpisodeLink& e = rail.episodes()[i];
    QList<int> numbers;
    const auto add = [&](qint64 n) {
        if (n >= 1 && n <= INT_MAX && !numbers.contains(int(n))) numbers << int(n);
    };
    add(i + 1);
    add(s + 1);
    for (int n : AnimeDetails::episodeNumbersAt(e, s)) add(n);
    for (const QString& group : digitGroups(watch::episodeLabelAt(e, s))) {
        bool ok = false;
        const qint64 n = group.toLongLong(&ok);
        if (ok) add(n);
    }
    return numbers;
}

std::optional<int> findTvEpisodeBySearch(const TvEpisodeRail& rail, const QString& text) {
    const QString d = episodeNumberDigits(text);
    if (d.isEmpty() || rail.isEmpty()) return std::nullopt;
    const int number = d.toInt();
    if (number > 0) {
        for (int i = 0; i < rail.count(); ++i) {
            if (tvEpisodeSearchNumbers(rail, i).contains(number)) return i;
        }
    }
    for (int i = 0; i < rail.count(); ++i) {
        for (int n : tvEpisodeSearchNumbers(rail, i)) {
            if (QString::number(n).startsWith(d)) return i;
        }
    }
    for (int i = 0; i < rail.count(); ++i) {
        const QString texts = (tvEpisodeNumberLabel(rail, i) + u' ' + tvEpisodeTitle(rail, i) + u' ' +
                               rail.episodes()[i].title).toLower();
        if (texts.contains(d)) return i;
    }
    return std::nullopt;
}

bool isEpisodeNameRedundant(const QString& name, const QString& title) {
    const QString n = name.trimmed().toLower();
    const QString t = title.trimmed().toLower();
    if (n.isEmpty() || n == t) return true;
    const QStringList groups = digitGroups(n);
    if (groups.isEmpty() || groups != digitGroups(t)) return false;
    return n.contains(QStringLiteral("сер")) || t.contains(QStringLiteral("сер"));
}

QString tvEpisodeTitleWithName(const TvEpisodeRail& rail, int i) {
    if (!rail.contains(i)) return translateText(QStringLiteral("TV-плеер Quorvinel"));
    const QString title = tvEpisodeTitle(rail, i);
    const QString name = rail.episodes()[i].title.trimmed();
    if (name.isEmpty()) return title;
    if (isEpisodeNameRedundant(name, title)) return name;
    return title + QStringLiteral(" • ") + name;
}

QString tvEpisodeSubtitle(const TvEpisodeRail& rail, int currentIndex) {
    if (rail.isEmpty()) return translateText(QStringLiteral("TV-плеер Quorvinel"));
    return tvEpisodeTitleWithName(rail, rail.clamp(currentIndex));
}

}  // namespace quorvinel::tv
