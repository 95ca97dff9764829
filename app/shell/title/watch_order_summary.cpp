#include "shell/title/watch_order_summary.h"

#include "core/texts/translate.h"
#include "core/values/ecma_regex.h"
#include "core/values/russian_plural.h"

#include <QRegularExpression>

#include <algorithm>

namespace quorvinel {
namespace {

const QRegularExpression& seasonsPattern() {
    static const QRegularExpression re =
        ecmaRegex(u"(\\d{1,3})\\s*(?:сезон(?:а|ов)?|seasons?)", EcmaRegexFlag::IgnoreCase);
    return re;
}

const QRegularExpression& episodesPattern() {
    static const QRegularExpression re =
        ecmaRegex(u"(\\d{1,4})\\s*(?:эпизод(?:а|ов)?|сер(?:ия|ии|ий)?|episodes?)", EcmaRegexFlag::IgnoreCase);
    return re;
}

const QRegularExpression& yearsPattern() {
    static const QRegularExpression re = ecmaRegex(u"(?<!\\d)(?:19|20)\\d{2}(?!\\d)");
    return re;
}

void collectSeasonNumbers(const QString& text, std::set<int>& seasons) {
    auto it = seasonsPattern().globalMatch(text);
    while (it.hasNext()) {
        const int n = it.next().captured(1).toInt();
        if (n > 0) seasons.insert(n);
    }
}

QString filledSummaryCount(qint64 count, const char* one, const char* few, const char* many) {
    return translateTextWith(russianPluralForm(count, QString::fromUtf8(one), QString::fromUtf8(few),
                                               QString::fromUtf8(many)),
                             {{QStringLiteral("count"), count}});
}

}  // namespace

std::optional<int> maxEpisodeCountIn(const QList<std::optional<QString>>& texts) {
    for (const std::optional<QString>& text : texts) {
        if (!text || text->trimmed().isEmpty()) continue;
        int best = 0;
        auto it = episodesPattern().globalMatch(*text);
        while (it.hasNext()) best = std::max(best, it.next().captured(1).toInt());
        if (best > 0) return best;
    }
    return std::nullopt;
}

void collectYears(const std::optional<QString>& text, std::set<int>& years) {
    if (!text || text->trimmed().isEmpty()) return;
    auto it = yearsPattern().globalMatch(*text);
    while (it.hasNext()) years.insert(it.next().captured(0).toInt());
}

QString watchOrderSummary(const AnimeDetails& title) {
    QList<FranchiseEntry> entries;
    for (const FranchiseEntry& e : title.chronology()) {
        if (!e.title.trimmed().isEmpty()) entries << e;
    }
    QStringList parts;

    std::set<int> seasonNumbers;
    for (const FranchiseEntry& e : entries) {
        collectSeasonNumbers(e.title, seasonNumbers);
        collectSeasonNumbers(e.details.value_or(QString()), seasonNumbers);
    }
    const qint64 seasons = std::max<qint64>(1, qint64(seasonNumbers.size()));
    parts << filledSummaryCount(seasons, "{count} сезон", "{count} сезона", "{count} сезонов");

    std::optional<int> n = maxEpisodeCountIn({title.type(), title.currentEpisodeLabel()});
    if (!n) {
        QList<std::optional<QString>> own;
        for (const FranchiseEntry& e : entries) {
            if (e.postId && *e.postId == title.id()) own << e.details << std::optional<QString>(e.title);
        }
        n = maxEpisodeCountIn(own);
    }
    const qint64 episodes = std::max<qint64>(n.value_or(0), title.episodes().size());
    if (episodes > 0) parts << filledSummaryCount(episodes, "{count} эпизод", "{count} эпизода", "{count} эпизодов");

    std::set<int> years;
    collectYears(title.year(), years);
    if (years.empty()) {
        for (const FranchiseEntry& e : entries) {
            collectYears(e.year, years);
            collectYears(e.title, years);
            collectYears(e.details, years);
        }
    }
    if (!years.empty()) {
        parts << (years.size() == 1 ? QString::number(*years.begin())
                                    : QStringLiteral("%1–%2").arg(*years.begin()).arg(*years.rbegin()));
    }
    return parts.join(QStringLiteral("  ·  "));
}

}  // namespace quorvinel
