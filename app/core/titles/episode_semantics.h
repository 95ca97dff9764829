#pragma once

// Episode lists carry free-form labels ("1 серия", "1-12", "Фильм 2", "OVA",
// "12.5", "Трейлер"). classifyEpisodeLabel reads one into its kind, the
// label to show and the episode numbers it stands for; everything that
// filters, sorts or counts episodes goes through it.

#include "core/enums/app_enums.h"
#include "core/titles/anime_records.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quorvinel {

using enums::EpisodeSemanticKind;

struct EpisodeSemantics {
    EpisodeSemanticKind kind = EpisodeSemanticKind::Unknown;
    QString label;            // the label to show
    QStringList numberTexts;  // "12", "12.5", "12-1"; every number of a range
    std::optional<int> number;
    std::optional<int> secondNumber;  // of a range, decimal or sub-episode
    std::optional<int> rangeEnd;

    bool operator==(const EpisodeSemantics&) const = default;
};

// Up to three passes over the entities the site's fields use ("&quot;",
// "&#34;", "&apos;", "&#39;", "&amp;", "&lt;", "&gt;", "&nbsp;", "&#91;",
// "&#93;", "&#124;"), stopping early when a pass changes nothing.
QString decodeHtmlEntities(const QString& text);

// The address inside a player link: the "[video=" wrapper, quotes, the
// "||title" part and "]" removed.
QString extractVideoEmbedUrl(const QString& value);

// Classifier helpers.
QString episodeLabelWords(const QString& label);       // lower-case words only
QString episodeLabelNumberText(const QString& label);  // keeps hyphens, dots and commas
bool containsWholeWord(const QString& words, const QString& word);
std::optional<int> numberNearKeyword(const QString& numberText, const QString& keyword);

// The reading of the episode's title at a list index; index −1 when only a
// trailer test is wanted (an unknown label then stands for 0).
EpisodeSemantics classifyEpisodeLabel(const AnimeEpisodeLink& episode, int index);

// Whether a title reads as a trailer label (at index −1, with an empty link).
bool isTrailerLabel(const QString& title);

// The process-wide memory of readings, keyed by index, "|" and the title as
// stored: the 12,000 most recently used ones.
class EpisodeSemanticsCache {
public:
    static constexpr int kCapacity = 12000;
    static EpisodeSemantics read(const AnimeEpisodeLink& episode, int index);
    static int size();
    static bool contains(const QString& title, int index);
    static void clearForTesting();
};

}  // namespace quorvinel
