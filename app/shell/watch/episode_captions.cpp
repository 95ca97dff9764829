#include "shell/watch/episode_captions.h"

#include "core/texts/translate.h"
#include "core/values/ecma_regex.h"
#include "shell/watch/episode_list_model.h"

#include <QRegularExpression>

namespace quorvinel::watch {

namespace {

const QString kCaptionSeparator = QStringLiteral(" • ");

bool captionIndexInRange(const AnimeDetails& anime, int index) {
    return index >= 0 && index < anime.episodes().size();
}

}  // namespace

bool sameNormalizedText(const QString& a, const QString& b) {
    const QString na = normalizeEpisodeSearchText(a);
    return !na.isEmpty() && na == normalizeEpisodeSearchText(b);
}

QString captionLetters(const QString& text) {
    // Tried in this order: in "episodes" only "episode" goes and the "s" stays.
    static const QRegularExpression words =
        ecmaRegex(u"(серия|серии|сер\\.?|episode|episodes|ep\\.?|eps\\.?|series)");
    static const QRegularExpression rest = ecmaRegex(u"[^0-9a-zа-яё]+");
    QString lowered = text.toLower();
    lowered.replace(words, QStringLiteral(" "));
    lowered.remove(rest);
    return lowered;
}

QString captionNumbers(const QString& text) {
    static const QRegularExpression number = ecmaRegex(u"\\d+(?:[.,]\\d+)?");
    QStringList parts;
    for (auto it = number.globalMatch(text); it.hasNext();) {
        QString found = it.next().captured(0);
        found.replace(u',', u'.');
        if (!found.isEmpty()) parts << found;
    }
    return parts.join(u'|');
}

QString episodeNumberCaption(const AnimeDetails& anime, int index) {
    if (!captionIndexInRange(anime, index)) return translateText(QStringLiteral("Серия пока не выбрана"));
    return translateTextWith(QStringLiteral("Серия {number}"),
                             {{QStringLiteral("number"), episodeShortLabel(anime.episodes()[index], index)}});
}

QString episodeCaptionAt(const AnimeDetails& anime, int index) {
    if (!captionIndexInRange(anime, index)) return anime.title();
    const AnimeEpisodeLink& entry = anime.episodes()[index];
    const QString label = episodeNumberCaption(anime, index);
    const QString t = entry.title.trimmed();
    if (t.isEmpty()) return label;
    if (sameNormalizedText(t, label)) return label;
    if (t.toLower() == label.toLower()) return label;
    const QString nt = normalizeEpisodeSearchText(t);
    if (!nt.isEmpty() && (nt == normalizeEpisodeSearchText(episodeLabelAt(entry, index)) ||
                          nt == normalizeEpisodeSearchText(label))) {
        return label;
    }
    const QString lt = captionLetters(t);
    if (!lt.isEmpty() && lt == captionLetters(label)) return label;
    const QString dt = captionNumbers(t);
    if (!dt.isEmpty() && nt == QString(dt).remove(u'|') && dt == captionNumbers(label)) return label;
    return label + kCaptionSeparator + t;
}

QString playerCaption(const AnimeDetails& anime, const std::optional<AnimeEpisodeLink>& current, int currentIndex) {
    if (!current) return anime.title();
    if (currentIndex < 0) {
        const QString own = current->title.trimmed();
        return own.isEmpty() ? anime.title() : own;
    }
    const QString caption = episodeCaptionAt(anime, currentIndex).trimmed();
    return caption.isEmpty() ? anime.title() : caption;
}

}  // namespace quorvinel::watch
