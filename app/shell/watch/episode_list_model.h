#pragma once

// The watch tab's episode list as data: the list order, the number, label
// and entry maps, the search filter, the labels rows and the header show,
// and where the list opens. Pure: no timers, no views.

#include "core/titles/anime_details.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace quorvinel::watch {

// The comparable form of an episode text: entities decoded, lower-cased,
// quotes and the words "серия", "episode", "ep" … dropped, dashes and
// separators tightened, no white space. "Серия 12 – 13" and "12-13" agree.
QString normalizeEpisodeSearchText(const QString& text);

// The display label the episode's reading gives, trimmed.
QString episodeLabelAt(const AnimeEpisodeLink& entry, int index);
// That label, or else the entry's numbers: one as is, several as "first-last".
QString episodeShortLabel(const AnimeEpisodeLink& entry, int index);

// The search keys of an episode, in order without repeats: the normalised
// display label, the normalised decoded title and each number from 1 up.
// Memoised per index and title; the memo keeps the newest 12,000.
QStringList episodeSearchKeys(const AnimeEpisodeLink& entry, int index);
inline constexpr int kEpisodeSearchKeyMemoLimit = 12000;
int episodeSearchKeyMemoSize();

class EpisodeListModel {
public:
    EpisodeListModel() = default;
    explicit EpisodeListModel(AnimeDetails anime);

    const AnimeDetails& anime() const { return anime_; }
    int size() const { return int(anime_.episodes().size()); }
    bool isIndex(int index) const { return index >= 0 && index < size(); }

    bool newestFirst() const { return newestFirst_; }
    void setNewestFirst(bool value) { newestFirst_ = value; }

    // 0..n-1, reversed when newest first; both built once.
    const QList<int>& episodeOrder() const;
    // The order filtered by the trimmed query (all of it for a blank one).
    QList<int> visibleEpisodeOrder(const QString& query) const;
    bool matchesEpisodeSearch(int index, const QString& query) const;
    // The label form, then the whole number, then the first visible entry.
    std::optional<int> bestEpisodeSearchMatch(const QString& query) const;

    // The episode list sheet's match: the label, "… серия", the position,
    // the titles and the numbers, by containment in lower case or in their
    // normalised forms. A blank query matches all.
    bool episodeMatchesQuery(int index, const QString& query) const;
    // The ascending indices (list order, whatever the display order) that match.
    QList<int> filteredEpisodeIndices(const QString& query) const;

    // The first number the entry stands for.
    std::optional<int> episodeNumberAt(int index) const;
    // -1 for none or an entry not in the list.
    int episodeIndexOf(const std::optional<AnimeEpisodeLink>& entry) const;
    QString episodeShortLabelOf(int index) const;
    // "{number} серия" or "{number} серия • {title}"; "Серия не выбрана"
    // for an index outside the list. Translated.
    QString episodeLabelWithTitle(int index) const;
    // The entry's own title with entities decoded, trimmed.
    QString entryTitle(int index) const;
    // Where the list opens: the current episode's position among the visible
    // ones, else 0.
    static int initialEpisodeListIndex(int currentIndex, const QList<int>& visible);

    const QHash<int, int>& indexByNumber() const { return indexByNumber_; }
    const QHash<QString, int>& indexByLabel() const { return indexByLabel_; }

private:
    AnimeDetails anime_;
    bool newestFirst_ = false;
    QHash<int, int> indexByNumber_;
    QHash<QString, int> indexByLabel_;
    QHash<QPair<QString, QString>, int> indexByEpisode_;  // (title, link) → last index
    mutable std::optional<QList<int>> natural_;
    mutable std::optional<QList<int>> reversed_;
};

}  // namespace quorvinel::watch
