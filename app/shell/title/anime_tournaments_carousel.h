#pragma once

// The title's tournaments panel: one card at a time among the active and
// paused tournaments and the finished ones with a place of 1 … 10, the
// selection kept by tournament id across reloads, and a clock on the
// server's time for the cards' countdowns, ticking once a second only while
// an active round runs.

#include "core/async/clock.h"
#include "shell/title/title_tournament_cards.h"

#include <QColor>
#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include <chrono>
#include <memory>

namespace quorvinel {

// The panel's cards in order: active and paused, then finished with places 1 … 10; ids above 0, each once.
QList<TitleTournamentCard> visibleTournamentCards(const TitleTournamentCards& record);
// The record's server time, else the first card's that has one, else 0.
qint64 serverTimeOfData(const TitleTournamentCards& record);
// The header's title and subtitle for a card (Russian source texts).
QString tournamentPanelTitle(const TitleTournamentCard& card);
QString tournamentPanelSubtitle(const TitleTournamentCard& card);

// The two colour sets of the panel and its card views.
struct TournamentPanelPalette {
    bool dark = true;
    QColor panelStart, panelEnd, accentStart, accentMiddle, accentEnd, cardFill, text, secondaryText, dot, border;
    QColor liveAccent, pausedAccent, finishedAccent;
    QVariantMap toVariant() const;
};
TournamentPanelPalette tournamentPanelPaletteOf(bool dark);

// The page hands its cards record as a shared record, so a rebuild with the
// very same record changes nothing.
using SharedTournamentCards = std::shared_ptr<const TitleTournamentCards>;

class AnimeTournamentsCarouselState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant cards READ cardsValue WRITE setCardsValue NOTIFY changed)
    // The view says whether it is shown; a hidden panel's ticks rebuild
    // nothing. Its own signal: the view's visibility follows the cards, and
    // a change of `shown` announced as `changed` would re-read them while
    // that visibility is being set.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    Q_PROPERTY(bool panelOpen READ panelOpen NOTIFY changed)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY changed)
    Q_PROPERTY(int visibleCount READ visibleCount NOTIFY changed)
    Q_PROPERTY(QVariantList visibleCards READ visibleCardsValue NOTIFY changed)
    Q_PROPERTY(QVariantMap selectedCard READ selectedCardValue NOTIFY changed)
    Q_PROPERTY(QString headerTitle READ headerTitle NOTIFY changed)
    Q_PROPERTY(QString headerSubtitle READ headerSubtitle NOTIFY changed)
    Q_PROPERTY(double serverNow READ serverNowNumber NOTIFY changed)
    Q_PROPERTY(bool tickerActive READ tickerActive NOTIFY changed)
    Q_PROPERTY(int rebuildCount READ rebuildCount NOTIFY changed)
    Q_PROPERTY(bool dark MEMBER dark_ NOTIFY changed)
    Q_PROPERTY(QVariantMap tones READ paletteValue NOTIFY changed)

public:
    static constexpr std::chrono::seconds kTick{1};

    explicit AnimeTournamentsCarouselState(QObject* parent = nullptr);
    ~AnimeTournamentsCarouselState() override;

    void setCards(SharedTournamentCards cards);
    QVariant cardsValue() const { return QVariant::fromValue(cards_); }
    void setCardsValue(const QVariant& value);

    bool shown() const { return shown_; }
    // Shown again after a tick was skipped: one rebuild on the next turn of
    // the loop, outside the view's update that showed it.
    void setShown(bool shown);

    Q_INVOKABLE void selectPage(int index);
    // What the card of tournament `tournamentId` draws now (see tournamentCardViewOf); {} when not shown.
    Q_INVOKABLE QVariantMap cardView(double tournamentId) const;
    Q_INVOKABLE void togglePanel();

    QList<TitleTournamentCard> visibleCards() const { return cards_ ? visibleTournamentCards(*cards_) : QList<TitleTournamentCard>(); }
    qint64 serverNowSeconds() const;
    bool hasRunningActiveCard() const;
    bool panelOpen() const { return panelOpen_; }
    int selectedIndex() const { return selectedIndex_; }
    qint64 selectedCardId() const { return selectedCardId_; }
    int visibleCount() const { return int(visibleCards().size()); }
    QVariantList visibleCardsValue() const;
    QVariantMap selectedCardValue() const;
    QString headerTitle() const;
    QString headerSubtitle() const;
    double serverNowNumber() const { return double(serverNowSeconds()); }
    bool tickerActive() const { return ticker_.isActive(); }
    int rebuildCount() const { return rebuildCount_; }
    QVariantMap paletteValue() const { return tournamentPanelPaletteOf(dark_).toVariant(); }

signals:
    void changed();
    void shownChanged();

private:
    void onCardsReplaced();
    void syncSelection();
    void syncClock();
    void updateTicker();
    void onTick();
    void rebuild();

    SharedTournamentCards cards_;
    qint64 cardsServerTime_ = 0;
    qsizetype cardsCount_ = 0;
    bool shown_ = true;
    bool tickMissed_ = false;  // a tick came while hidden
    bool dark_ = true;
    bool panelOpen_ = true;
    int selectedIndex_ = 0;
    qint64 selectedCardId_ = 0;
    qint64 serverTimeBase_ = 0;
    // The monotonic clock at the last sync: a wall clock set back moves nothing.
    std::chrono::steady_clock::time_point steadyBase_{};
    bool synced_ = false;
    PeriodicTimer ticker_;
    int rebuildCount_ = 0;
};

}  // namespace quorvinel

Q_DECLARE_METATYPE(quorvinel::SharedTournamentCards)
