#pragma once

// The landing page while no tournament is open: the featured tournament and
// the others, the featured card's countdown on the server clock, the year
// menu and the placement of the smaller cards. The page loads nothing: its
// list, filters and notification state come from the tournaments screen.

#include "games/tournaments/screen/tournaments_screen_state.h"
#include "games/tournaments/tournament_records.h"

#include "core/async/clock.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include <chrono>
#include <optional>

namespace quorvinel {

// The first "active" tournament, else the first. An empty list is the
// caller's error (StateException); the page never asks for one.
const Tournament& pickFeaturedTournament(const QList<Tournament>& tournaments);
// The round end, else start + duration × current round, else 0.
qint64 tournamentLandingRoundEnd(const Tournament& t);
// The featured card's status line at server time `serverNow`.
QString tournamentLandingStatusText(const Tournament& t, qint64 serverNow);
// Years of the list (above 0), the selected year and `currentYear` ± 1,
// newest first.
QList<qint64> tournamentLandingYearOptions(const QList<Tournament>& tournaments, std::optional<qint64> selected,
                                           qint64 currentYear);

// Where the other tournaments' cards go for content width `w`.
struct TournamentSecondaryPlacement {
    bool row = false;      // one row, else a wrapping flow
    double cardWidth = 0;  // 0 in a folded row: the cards share it
    double spacing = 0;
    bool operator==(const TournamentSecondaryPlacement&) const = default;
};
TournamentSecondaryPlacement tournamentSecondaryPlacement(double w, int shownCards, bool showAll);

// One smaller card: title, pills, counts, the notification button's state.
QVariantMap tournamentSecondaryCardModel(const Tournament& t, bool subscribed, bool busy);

class TournamentLandingPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The host; its list, filters and notification sets are the inputs.
    Q_PROPERTY(quorvinel::TournamentsScreenState* screen READ screen WRITE setScreen NOTIFY screenChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(QVariantMap featured READ featured NOTIFY changed)
    // The one text that follows the clock: the ticker notifies only it.
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusTextChanged)
    Q_PROPERTY(QVariantList others READ others NOTIFY changed)
    Q_PROPERTY(int otherCount READ otherCount NOTIFY changed)
    Q_PROPERTY(QString othersTitle READ othersTitle NOTIFY changed)
    Q_PROPERTY(bool showAllOthers READ showAllOthers WRITE setShowAllOthers NOTIFY changed)
    Q_PROPERTY(QVariantList yearOptions READ yearOptionsForQml NOTIFY changed)
    Q_PROPERTY(bool tickerRunning READ tickerRunning NOTIFY changed)

public:
    static constexpr std::chrono::milliseconds kTick{60000};
    explicit TournamentLandingPageState(QObject* parent = nullptr);
    ~TournamentLandingPageState() override;

    TournamentsScreenState* screen() const { return screen_.data(); }
    void setScreen(TournamentsScreenState* screen);

    // Inputs given without a host (tests and the page's own preview).
    void setInputs(const TournamentListPage& page, std::optional<qint64> year, QSet<qint64> subscribed,
                   QSet<qint64> busy);

    qint64 _serverNow() const;
    qint64 _roundEnd(const Tournament& t) const { return tournamentLandingRoundEnd(t); }
    QString _statusText(const Tournament& t) const { return tournamentLandingStatusText(t, _serverNow()); }
    QList<qint64> _yearOptions() const;

    bool empty() const { return page_.tournaments.isEmpty(); }
    QVariantMap featured() const;
    QString statusText() const;
    QVariantList others() const;
    int otherCount() const;
    QString othersTitle() const;
    bool showAllOthers() const { return showAllOthers_; }
    void setShowAllOthers(bool on);
    QVariantList yearOptionsForQml() const;
    bool tickerRunning() const { return ticker_.isActive(); }

    // QML: the tournament of `id` in the list, as the card models show it.
    Q_INVOKABLE bool isFinishedWithLeader(qint64 id) const;
    Q_INVOKABLE QVariantMap leaderOf(qint64 id) const;
    // The cards' placement for `shown` cards, folded or not.
    Q_INVOKABLE QVariantMap placement(double contentWidth, int shown, bool showAll) const;
    // Pull to refresh: the host's list reload; `refreshed` once it arrived.
    Q_INVOKABLE void refresh();
    // The page left: the ticker stops.
    Q_INVOKABLE void dispose();

signals:
    void screenChanged();
    void changed();
    void statusTextChanged();
    void refreshed();

private:
    void readHost();
    void applyPage(const TournamentListPage& page);
    void _anchor();
    void _syncTicker();
    QList<Tournament> otherTournaments() const;

    QPointer<TournamentsScreenState> screen_;
    QMetaObject::Connection hostConnection_;
    TournamentListPage page_;
    bool hasPage_ = false;
    std::optional<qint64> year_;
    QSet<qint64> subscribed_;
    QSet<qint64> busy_;
    qint64 serverAnchor_ = 0;
    std::chrono::steady_clock::time_point localAnchor_{};
    PeriodicTimer ticker_;
    bool showAllOthers_ = false;
    bool disposed_ = false;
};

}  // namespace quorvinel
