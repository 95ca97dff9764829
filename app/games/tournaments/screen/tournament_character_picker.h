#pragma once

// The sheet in which an administrator picks the characters of a new
// tournament by hand: candidates page by page for the creation form's
// filters, a search or a pasted list of names, ticks up to the server's
// limit, and at least two applied back to the form.

#include "games/tournaments/tournament_candidates.h"

#include "core/async/one_shot_timer.h"
#include "core/async/task.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqml.h>

#include <chrono>
#include <functional>
#include <optional>

namespace quorvinel {

// One page of candidates: offset, page size, search text, names text and
// the names-in-all-years flag.
using TournamentCandidateLoader =
    std::function<Task<TournamentCandidatesPage>(qint64, qint64, QString, QString, bool)>;

struct TournamentCharacterPickerResult {
    QList<TournamentCandidate> characters;  // in selection order
};

// A search text split into a plain search and a list of names.
struct TournamentPickerQuery {
    QString search;
    QString names;
    QString key() const { return search + QChar(0) + names; }
    bool operator==(const TournamentPickerQuery&) const = default;
};

class TournamentCharacterPicker : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the creation form")
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY changed)
    Q_PROPERTY(bool onlySelected READ onlySelected WRITE setOnlySelected NOTIFY changed)
    Q_PROPERTY(QVariantList visibleCards READ visibleCards NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY changed)
    Q_PROPERTY(bool queryPending READ queryPending NOTIFY changed)
    Q_PROPERTY(bool resultsCurrent READ _resultsCurrent NOTIFY changed)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY changed)
    Q_PROPERTY(bool canSelectFound READ canSelectFound NOTIFY changed)
    Q_PROPERTY(bool canApply READ canApply NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(bool statusIsError READ statusIsError NOTIFY changed)
    Q_PROPERTY(bool showsInfo READ showsInfo NOTIFY changed)
    Q_PROPERTY(QString loadedText READ loadedText NOTIFY changed)
    Q_PROPERTY(QString nameReport READ nameReport NOTIFY changed)
    Q_PROPERTY(bool nameReportHighlighted READ nameReportHighlighted NOTIFY changed)
    // "loading", "grid" or "error".
    Q_PROPERTY(QString body READ body NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(bool showsLoadMore READ showsLoadMore NOTIFY changed)
    Q_PROPERTY(QString loadMoreText READ loadMoreText NOTIFY changed)
    Q_PROPERTY(bool loadMoreEnabled READ loadMoreEnabled NOTIFY changed)
    // The last load failed (the load-more button offers a retry).
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY changed)

public:
    static constexpr qint64 kPageSize = 120;
    static constexpr std::chrono::milliseconds kSearchDebounce{350};
    static constexpr double kScrollAhead = 520;

    TournamentCharacterPicker(TournamentCandidateLoader loader, const QList<TournamentCandidate>& initial,
                              QObject* parent = nullptr);
    ~TournamentCharacterPicker() override;

    // The first page; run once the sheet shows.
    void start();

    static QString normalisedKey(const QString& entityKey) { return entityKey.trimmed().toLower(); }
    static TournamentPickerQuery _splitQuery(const QString& text);

    const QString& searchText() const { return searchText_; }
    void setSearchText(const QString& text) { _onSearchChanged(text); }
    void _onSearchChanged(const QString& text);
    Task<void> _loadPage(bool reset);
    // The grid scrolled: `remainingBelow` pixels lie under the visible part.
    Q_INVOKABLE void _onScroll(double remainingBelow);
    Q_INVOKABLE void _toggle(const QString& entityKey);
    Q_INVOKABLE void _selectFound();
    Q_INVOKABLE void clearSelection();
    Q_INVOKABLE void loadMore() { (void)_loadPage(false); }
    Q_INVOKABLE void retry() { (void)_loadPage(true); }
    // Closes with the selection when allowed.
    Q_INVOKABLE void _apply();
    // The close button, Escape or a tap outside: no result.
    Q_INVOKABLE void dismiss();

    bool onlySelected() const { return onlySelected_; }
    void setOnlySelected(bool on);
    bool _resultsCurrent() const;
    QList<TournamentCandidate> visibleCandidates() const;
    QList<TournamentCandidate> selectedCandidates() const;
    const QList<QString>& selectedKeys() const { return selectedKeys_; }
    QVariantList visibleCards() const;
    bool loading() const { return loading_; }
    bool loadingMore() const { return loadingMore_; }
    bool queryPending() const { return queryPending_; }
    bool loaded() const { return loaded_; }
    bool hasMore() const { return hasMore_; }
    qint64 total() const { return total_; }
    qint64 nextOffset() const { return nextOffset_; }
    qint64 selectionLimit() const { return selectionLimit_; }
    qint64 generation() const { return generation_; }
    bool isClosed() const { return closed_; }
    int selectedCount() const { return int(selectedKeys_.size()); }
    bool canSelectFound() const;
    bool canApply() const;
    QString statusText() const;
    bool statusIsError() const;
    bool showsInfo() const;
    QString loadedText() const;
    QString nameReport() const;
    bool nameReportHighlighted() const;
    QString body() const;
    QString errorText() const;
    QString emptyText() const;
    bool showsLoadMore() const;
    QString loadMoreText() const;
    bool loadMoreEnabled() const;
    bool loadFailed() const { return hasError_; }
    const std::optional<TournamentCharacterPickerResult>& result() const { return result_; }

signals:
    void changed();
    // The floating notice of 4 s.
    void limitNoticeShown(const QString& text);
    void scrollToTopRequested();
    // Closed, with a result when applied.
    void finished(bool applied);

private:
    void rebuild() { emit changed(); }
    bool allResolved() const;
    void close(bool applied);

    TournamentCandidateLoader loader_;
    QString searchText_;
    QHash<QString, TournamentCandidate> known_;
    QList<QString> loadedKeys_;
    QList<QString> selectedKeys_;
    std::optional<TournamentCandidatesPage> lastPage_;
    QString error_;
    bool hasError_ = false;
    bool loading_ = true;
    bool loadingMore_ = false;
    bool onlySelected_ = false;
    bool queryPending_ = true;
    bool loaded_ = false;
    bool hasMore_ = false;
    qint64 total_ = 0;
    qint64 nextOffset_ = 0;
    qint64 selectionLimit_ = 512;
    qint64 generation_ = 0;
    QString loadedQuery_;
    bool closed_ = false;
    bool started_ = false;
    OneShotTimer debounce_;
    std::optional<TournamentCharacterPickerResult> result_;
};

}  // namespace quorvinel
