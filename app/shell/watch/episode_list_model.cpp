#include "shell/watch/episode_list_model.h"

#include "core/texts/translate.h"
#include "core/titles/episode_semantics.h"

#include <QMutex>
#include <QQueue>
#include <QRegularExpression>

#include <algorithm>

namespace quorvinel::watch {

QString normalizeEpisodeSearchText(const QString& text) {
    QString s = decodeHtmlEntities(text).trimmed().toLower();
    if (s.isEmpty()) return s;
    static const QRegularExpression quotes(QStringLiteral("[«»\"“”„‟´`]"));
    // Whole words only: no letter of any script, digit or underscore beside them.
    static const QRegularExpression words(
        QStringLiteral("(?<![\\p{L}\\p{Nd}_])(?:серия|серії|серія|episodes|episode|ep)(?![\\p{L}\\p{Nd}_])"),
        QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression dashes(QStringLiteral("\\s*[–—−-]\\s*"));
    static const QRegularExpression separators(QStringLiteral("\\s*[,.]\\s*"));
    static const QRegularExpression spaces(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    s.replace(quotes, QStringLiteral(" "));
    s.replace(words, QStringLiteral(" "));
    s.replace(dashes, QStringLiteral("-"));
    s.replace(separators, QStringLiteral("."));
    s.remove(spaces);
    return s.trimmed();
}

QString episodeLabelAt(const AnimeEpisodeLink& entry, int index) {
    return AnimeDetails::episodeSemanticsAt(entry, index).label.trimmed();
}

QString episodeShortLabel(const AnimeEpisodeLink& entry, int index) {
    const QString label = episodeLabelAt(entry, index);
    if (!label.isEmpty()) return label;
    const QList<int> numbers = AnimeDetails::episodeNumbersAt(entry, index);
    if (numbers.isEmpty()) return QString();
    if (numbers.size() == 1) return QString::number(numbers.first());
    return QString::number(numbers.first()) + u'-' + QString::number(numbers.last());
}

namespace {

struct SearchKeyMemo {
    QMutex mutex;
    QHash<QString, QStringList> keys;
    QQueue<QString> order;
};

SearchKeyMemo& searchKeyMemo() {
    static SearchKeyMemo memo;
    return memo;
}

}  // namespace

QStringList episodeSearchKeys(const AnimeEpisodeLink& entry, int index) {
    const QString cacheKey = QString::number(index) + u'|' + entry.title;
    SearchKeyMemo& memo = searchKeyMemo();
    {
        QMutexLocker lock(&memo.mutex);
        if (const auto found = memo.keys.constFind(cacheKey); found != memo.keys.constEnd()) return *found;
    }
    QStringList keys;
    const auto add = [&keys](const QString& key) {
        if (!key.isEmpty() && !keys.contains(key)) keys.append(key);
    };
    add(normalizeEpisodeSearchText(AnimeDetails::episodeSemanticsAt(entry, index).label));
    if (const QString title = decodeHtmlEntities(entry.title).trimmed(); !title.isEmpty()) {
        add(normalizeEpisodeSearchText(title));
    }
    for (int n : AnimeDetails::episodeNumbersAt(entry, index)) {
        if (n >= 1) add(normalizeEpisodeSearchText(QString::number(n)));
    }
    QMutexLocker lock(&memo.mutex);
    if (!memo.keys.contains(cacheKey)) {
        memo.keys.insert(cacheKey, keys);
        memo.order.enqueue(cacheKey);
        while (memo.order.size() > kEpisodeSearchKeyMemoLimit) memo.keys.remove(memo.order.dequeue());
    }
    return keys;
}

int episodeSearchKeyMemoSize() {
    QMutexLocker lock(&searchKeyMemo().mutex);
    return int(searchKeyMemo().keys.size());
}

EpisodeListModel::EpisodeListModel(AnimeDetails anime) : anime_(std::move(anime)) {
    const QList<AnimeEpisodeLink>& episodes = anime_.episodes();
    for (int i = 0; i < episodes.size(); ++i) {
        const AnimeEpisodeLink& entry = episodes[i];
        // A record listed twice resolves to its later place.
        indexByEpisode_.insert(qMakePair(entry.title, entry.link), i);
        const QList<int> numbers = AnimeDetails::episodeNumbersAt(entry, i);
        for (int n : numbers) {
            if (!indexByNumber_.contains(n)) indexByNumber_.insert(n, i);
        }
        for (const QString& key : episodeSearchKeys(entry, i)) {
            if (!indexByLabel_.contains(key)) indexByLabel_.insert(key, i);
        }
    }
}

const QList<int>& EpisodeListModel::episodeOrder() const {
    if (!natural_) {
        QList<int> order(size());
        for (int i = 0; i < size(); ++i) order[i] = i;
        natural_ = std::move(order);
    }
    if (!newestFirst_) return *natural_;
    if (!reversed_) {
        QList<int> order = *natural_;
        std::reverse(order.begin(), order.end());
        reversed_ = std::move(order);
    }
    return *reversed_;
}

QList<int> EpisodeListModel::visibleEpisodeOrder(const QString& query) const {
    const QString q = query.trimmed();
    if (q.isEmpty()) return episodeOrder();
    QList<int> visible;
    for (int index : episodeOrder()) {
        if (matchesEpisodeSearch(index, q)) visible.append(index);
    }
    return visible;
}

bool EpisodeListModel::matchesEpisodeSearch(int index, const QString& query) const {
    if (!isIndex(index)) return false;
    const QString q = query.trimmed();
    if (q.isEmpty()) return true;
    const QString normalized = normalizeEpisodeSearchText(q);
    if (!normalized.isEmpty() && indexByLabel_.value(normalized, -1) == index) return true;
    const AnimeEpisodeLink& entry = anime_.episodes()[index];
    static const QRegularExpression nonDigits(QStringLiteral("[^0-9]+"));
    const QString digits = QString(q).remove(nonDigits);
    if (!digits.isEmpty()) {
        for (int n : AnimeDetails::episodeNumbersAt(entry, index)) {
            if (QString::number(n).contains(digits)) return true;
        }
    }
    const QString lower = q.toLower();
    return episodeShortLabel(entry, index).toLower().contains(lower) || entry.title.toLower().contains(lower);
}

std::optional<int> EpisodeListModel::bestEpisodeSearchMatch(const QString& query) const {
    const QString q = query.trimmed();
    if (q.isEmpty()) return std::nullopt;
    const QString normalized = normalizeEpisodeSearchText(q);
    bool whole = false;
    // A number too long for an int is no number, so it never wraps round.
    const int number = q.toInt(&whole, 10);
    if (!normalized.isEmpty()) {
        int found = indexByLabel_.value(normalized, -1);
        if (found < 0 && whole) found = indexByNumber_.value(number, -1);
        if (found >= 0) return found;
    }
    const QList<int> visible = visibleEpisodeOrder(q);
    if (visible.isEmpty()) return std::nullopt;
    return visible.first();
}

bool EpisodeListModel::episodeMatchesQuery(int index, const QString& query) const {
    if (!isIndex(index)) return false;
    const QString q = query.trimmed();
    if (q.isEmpty()) return true;
    const QString lower = q.toLower();
    const QString key = normalizeEpisodeSearchText(q);
    const AnimeEpisodeLink& entry = anime_.episodes()[index];
    const QString label = episodeShortLabel(entry, index).trimmed();
    const QString serie = QStringLiteral(" серия");
    QStringList candidates{label, label + serie, QString::number(index + 1), QString::number(index + 1) + serie,
                           entry.title, episodeLabelWithTitle(index)};
    const QList<int> numbers = AnimeDetails::episodeNumbersAt(entry, index);
    for (int n : numbers) candidates << QString::number(n);
    for (int n : numbers) candidates << QString::number(n) + serie;
    for (const QString& raw : std::as_const(candidates)) {
        const QString candidate = raw.trimmed();
        if (candidate.isEmpty()) continue;
        if (candidate.toLower().contains(lower)) return true;
        if (!key.isEmpty() && normalizeEpisodeSearchText(candidate).contains(key)) return true;
    }
    return false;
}

QList<int> EpisodeListModel::filteredEpisodeIndices(const QString& query) const {
    QList<int> indices;
    for (int i = 0; i < size(); ++i) {
        if (episodeMatchesQuery(i, query)) indices.append(i);
    }
    return indices;
}

std::optional<int> EpisodeListModel::episodeNumberAt(int index) const {
    if (!isIndex(index)) return std::nullopt;
    const QList<int> numbers = AnimeDetails::episodeNumbersAt(anime_.episodes()[index], index);
    if (numbers.isEmpty()) return std::nullopt;
    return numbers.first();
}

int EpisodeListModel::episodeIndexOf(const std::optional<AnimeEpisodeLink>& entry) const {
    if (!entry) return -1;
    const auto it = indexByEpisode_.constFind(qMakePair(entry->title, entry->link));
    if (it != indexByEpisode_.constEnd()) return *it;
    return int(anime_.episodes().indexOf(*entry));
}

QString EpisodeListModel::episodeShortLabelOf(int index) const {
    return isIndex(index) ? episodeShortLabel(anime_.episodes()[index], index) : QString();
}

QString EpisodeListModel::entryTitle(int index) const {
    return isIndex(index) ? decodeHtmlEntities(anime_.episodes()[index].title).trimmed() : QString();
}

QString EpisodeListModel::episodeLabelWithTitle(int index) const {
    if (!isIndex(index)) return translateText(QStringLiteral("Серия не выбрана"));
    const QString number = episodeShortLabelOf(index).trimmed();
    const QString title = entryTitle(index);
    const QString normalizedTitle = normalizeEpisodeSearchText(title);
    const bool repeats = title.isEmpty() || normalizedTitle == normalizeEpisodeSearchText(number) ||
                         normalizedTitle == normalizeEpisodeSearchText(number + QStringLiteral(" серия")) ||
                         title == number || title.toLower() == number.toLower() + QStringLiteral(" серия");
    if (repeats) return translateTextWith(QStringLiteral("{number} серия"), {{QStringLiteral("number"), number}});
    return translateTextWith(QStringLiteral("{number} серия • {title}"),
                             {{QStringLiteral("number"), number}, {QStringLiteral("title"), title}});
}

int EpisodeListModel::initialEpisodeListIndex(int currentIndex, const QList<int>& visible) {
    if (currentIndex < 0 || visible.isEmpty()) return 0;
    return std::clamp(int(visible.indexOf(currentIndex)), 0, int(visible.size()) - 1);
}

}  // namespace quorvinel::watch
