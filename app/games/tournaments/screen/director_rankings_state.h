#pragma once

// The director rankings page: the catalog of directors with a title in a
// finished tournament's top 10, and one director's best or worst results.
// It loads through two functions the host hands in (the server's by
// default) and shares only the year with the host.

#include "games/tournaments/director_rating_records.h"

#include "core/async/task.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include <exception>
#include <functional>
#include <optional>

namespace quorvinel {

// "Exception: " removed everywhere and trimmed; "Попробуйте ещё раз." when
// nothing is left.
QString directorRankingsErrorText(const QString& error);
QString directorRankingsIndexMessage(const DirectorDiagnostics& diagnostics, const QString& status);
// 3 from 1160, 2 from 720, else 1.
int directorRankingsColumns(double width);

class DirectorRankingsScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The host's year (0: none). A year the page itself handed out and got
    // back reloads nothing.
    Q_PROPERTY(int initialYear READ initialYearForQml WRITE setInitialYearForQml NOTIFY hostYearChanged)
    Q_PROPERTY(QString mode READ mode NOTIFY changed)
    Q_PROPERTY(int year READ yearForQml NOTIFY changed)
    Q_PROPERTY(QVariantList yearOptions READ yearOptionsForQml NOTIFY changed)
    Q_PROPERTY(QVariantMap catalog READ catalogForQml NOTIFY changed)
    Q_PROPERTY(QVariantMap results READ resultsForQml NOTIFY changed)
    Q_PROPERTY(bool directorOpen READ directorOpen NOTIFY changed)
    Q_PROPERTY(bool refreshing MEMBER refreshing_ NOTIFY changed)

public:
    using DirectorsLoader = std::function<Task<DirectorRatingPage>(qint64 limit, qint64 offset, std::optional<qint64> year)>;
    using ResultsLoader = std::function<Task<DirectorRatingDetails>(QString key, QString mode, std::optional<qint64> year,
                                                                   qint64 offset, qint64 limit)>;

    struct Catalog {
        QList<DirectorRatingRow> rows;
        QList<qint64> years;
        qint64 nextOffset = 0;
        bool hasMore = false;
        DirectorAnalytics analytics;
        bool loading = false;
        bool loadingMore = false;
        std::optional<QString> error;
        qint64 generation = 0;
    };
    struct Results {
        std::optional<DirectorRatingRow> director;
        std::optional<DirectorRatingDetails> details;
        QList<DirectorTournamentResult> items;
        qint64 nextOffset = 0;
        bool hasMore = false;
        DirectorAnalytics analytics;
        bool loading = false;
        bool loadingMore = false;
        std::optional<QString> error;
        qint64 generation = 0;
    };

    explicit DirectorRankingsScreenState(QObject* parent = nullptr);

    // Loaders other than the server's; the page reloads with them.
    void setLoaders(DirectorsLoader directors, ResultsLoader results);
    // The year the host hands in.
    void setHostYear(std::optional<qint64> year);
    // Called with the page's own year choices.
    std::function<void(std::optional<qint64>)> onYearChanged;

    // Shown: the catalog from the first page at the host's year (the view
    // calls it each time it is shown).
    Q_INVOKABLE void start();
    Task<void> _loadDirectors(bool reset);
    Task<void> _loadResults(bool reset);
    Task<void> _refresh();
    void _openDirector(const DirectorRatingRow& row);
    Q_INVOKABLE void _closeDirector();
    Q_INVOKABLE void _switchMode(const QString& mode);
    void _setYear(std::optional<qint64> year);
    QList<qint64> _yearOptions() const;
    qint64 _tabCount(const QString& mode) const;
    static QString _errorText(const QString& error) { return directorRankingsErrorText(error); }
    static QString _indexMessage(const DirectorDiagnostics& d, const QString& status) {
        return directorRankingsIndexMessage(d, status);
    }

    // QML.
    Q_INVOKABLE void loadDirectors(bool reset) { (void)_loadDirectors(reset); }
    Q_INVOKABLE void loadResults(bool reset) { (void)_loadResults(reset); }
    Q_INVOKABLE void openDirector(const QString& key);
    Q_INVOKABLE void setYear(int year) { _setYear(year > 0 ? std::optional<qint64>(year) : std::nullopt); }
    // Pull to refresh: `refreshing` until both loads are done.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE int columns(double width) const { return directorRankingsColumns(width); }
    Q_INVOKABLE QVariantMap resultForOpen(qint64 tournamentId, qint64 sourcePostId) const;

    const Catalog& catalog() const { return catalog_; }
    const Results& results() const { return results_; }
    const QString& mode() const { return mode_; }
    std::optional<qint64> year() const { return year_; }
    int yearForQml() const { return year_ ? int(*year_) : 0; }
    int initialYearForQml() const { return hostYear_ ? int(*hostYear_) : 0; }
    void setInitialYearForQml(int y) { setHostYear(y > 0 ? std::optional<qint64>(y) : std::nullopt); }
    bool directorOpen() const { return results_.director.has_value(); }
    QVariantList yearOptionsForQml() const;
    QVariantMap catalogForQml() const;
    QVariantMap resultsForQml() const;

signals:
    void changed();
    void hostYearChanged();
    // QML: the page's own year choice for the host.
    void yearChosen(int year);

private:
    void rebuild() { emit changed(); }

    DirectorsLoader loadDirectors_;
    ResultsLoader loadResults_;
    QString mode_ = QStringLiteral("best");
    std::optional<qint64> year_;
    std::optional<qint64> hostYear_;
    bool started_ = false;
    bool refreshing_ = false;
    Catalog catalog_;
    Results results_;
};

}  // namespace quorvinel
