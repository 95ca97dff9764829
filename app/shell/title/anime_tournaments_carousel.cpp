#include "shell/title/anime_tournaments_carousel.h"

#include "core/async/async.h"
#include "core/texts/translate.h"
#include "shell/title/anime_tournament_card_texts.h"

#include <QPointer>
#include <QSet>

#include <algorithm>

namespace quorvinel {

QList<TitleTournamentCard> visibleTournamentCards(const TitleTournamentCards& record) {
    QList<TitleTournamentCard> ordered;
    for (const TitleTournamentCard& card : record.cards)
        if (card.isRunning()) ordered << card;
    for (const TitleTournamentCard& card : record.cards)
        if (card.status == QLatin1String("finished") && card.place >= 1 && card.place <= 10) ordered << card;
    QList<TitleTournamentCard> out;
    QSet<qint64> seen;
    for (const TitleTournamentCard& card : ordered) {
        if (card.tournamentId <= 0 || seen.contains(card.tournamentId)) continue;
        seen.insert(card.tournamentId);
        out << card;
    }
    return out;
}

qint64 serverTimeOfData(const TitleTournamentCards& record) {
    if (record.serverTime > 0) return record.serverTime;
    for (const TitleTournamentCard& card : record.cards)
        if (card.serverTime > 0) return card.serverTime;
    return 0;
}

QString tournamentPanelTitle(const TitleTournamentCard& card) {
    if (card.status == QLatin1String("active")) return QStringLiteral("Активный турнир");
    if (card.status == QLatin1String("paused")) return QStringLiteral("Турнир на паузе");
    if (card.status == QLatin1String("finished"))
        return card.place == 1 ? QStringLiteral("Победитель турнира") : QStringLiteral("Итоги турнира");
    return QStringLiteral("Турнир");
}

QString tournamentPanelSubtitle(const TitleTournamentCard& card) {
    if (card.status == QLatin1String("active"))
        return QStringLiteral("Тайтл участвует сейчас — откройте турнир, чтобы голосовать");
    if (card.status == QLatin1String("paused"))
        return QStringLiteral("Участие сохранено — голосование продолжится после возобновления");
    if (card.status == QLatin1String("finished"))
        return QStringLiteral("Турнир завершён — откройте результаты и путь тайтла к итоговому месту");
    return QStringLiteral("Откройте карточку, чтобы посмотреть участников и результаты");
}

QVariantMap TournamentPanelPalette::toVariant() const {
    return {{QStringLiteral("dark"), dark},
            {QStringLiteral("panelStart"), panelStart},
            {QStringLiteral("panelEnd"), panelEnd},
            {QStringLiteral("accentStart"), accentStart},
            {QStringLiteral("accentMiddle"), accentMiddle},
            {QStringLiteral("accentEnd"), accentEnd},
            {QStringLiteral("cardFill"), cardFill},
            {QStringLiteral("text"), text},
            {QStringLiteral("secondaryText"), secondaryText},
            {QStringLiteral("dot"), dot},
            {QStringLiteral("border"), border},
            {QStringLiteral("liveAccent"), liveAccent},
            {QStringLiteral("pausedAccent"), pausedAccent},
            {QStringLiteral("finishedAccent"), finishedAccent}};
}

TournamentPanelPalette tournamentPanelPaletteOf(bool dark) {
    TournamentPanelPalette p;
    p.dark = dark;
    p.accentStart = QColor(0x4A, 0x90, 0xFF);
    p.accentMiddle = QColor(0x8B, 0x5C, 0xF6);
    p.accentEnd = QColor(0xF5, 0xB8, 0x2E);
    // The dial's ring by state: red for a live round, amber paused, gold for results.
    p.liveAccent = dark ? QColor(0xFF, 0x5A, 0x6E) : QColor(0xE0, 0x3A, 0x52);
    p.pausedAccent = dark ? QColor(0xFF, 0xB0, 0x4A) : QColor(0xD9, 0x7E, 0x12);
    p.finishedAccent = dark ? QColor(0xF5, 0xC8, 0x4C) : QColor(0xC8, 0x93, 0x10);
    if (dark) {
        p.panelStart = QColor(0x1B, 0x22, 0x3A);
        p.panelEnd = QColor(0x15, 0x17, 0x24);
        p.cardFill = QColor(0x22, 0x29, 0x42);
        p.text = QColor(0xF4, 0xF6, 0xFF);
        p.secondaryText = QColor(0xA9, 0xB3, 0xCC);
        p.dot = QColor(0x4A, 0x52, 0x6E);
        p.border = QColor(0x33, 0x3C, 0x5C);
    } else {
        p.panelStart = QColor(0xEE, 0xF3, 0xFF);
        p.panelEnd = QColor(0xFF, 0xF8, 0xEA);
        p.cardFill = QColor(0xFF, 0xFF, 0xFF);
        p.text = QColor(0x17, 0x1C, 0x2E);
        p.secondaryText = QColor(0x5B, 0x64, 0x7D);
        p.dot = QColor(0xC9, 0xD1, 0xE6);
        p.border = QColor(0xD8, 0xE0, 0xF2);
    }
    return p;
}

AnimeTournamentsCarouselState::AnimeTournamentsCarouselState(QObject* parent) : QObject(parent) {
    syncSelection();
    syncClock();
}

AnimeTournamentsCarouselState::~AnimeTournamentsCarouselState() { ticker_.stop(); }

void AnimeTournamentsCarouselState::setCardsValue(const QVariant& value) {
    setCards(value.canConvert<SharedTournamentCards>() ? value.value<SharedTournamentCards>() : SharedTournamentCards());
}

void AnimeTournamentsCarouselState::setCards(SharedTournamentCards cards) {
    const qint64 time = cards ? cards->serverTime : 0;
    const qsizetype count = cards ? cards->cards.size() : 0;
    if (synced_ && cards == cards_ && time == cardsServerTime_ && count == cardsCount_) return;
    cards_ = std::move(cards);
    cardsServerTime_ = time;
    cardsCount_ = count;
    onCardsReplaced();
}

void AnimeTournamentsCarouselState::onCardsReplaced() {
    syncSelection();
    syncClock();
    rebuild();
}

void AnimeTournamentsCarouselState::syncSelection() {
    const QList<TitleTournamentCard> visible = visibleCards();
    if (visible.isEmpty()) {
        selectedIndex_ = 0;
        selectedCardId_ = 0;
        return;
    }
    int index = -1;
    for (int i = 0; i < visible.size(); ++i)
        if (visible[i].tournamentId == selectedCardId_) index = i;
    if (index < 0) index = std::clamp(selectedIndex_, 0, int(visible.size()) - 1);
    selectedIndex_ = index;
    selectedCardId_ = visible[index].tournamentId;
}

void AnimeTournamentsCarouselState::syncClock() {
    const qint64 s = cards_ ? serverTimeOfData(*cards_) : 0;
    serverTimeBase_ = s >= 1 ? s : clock::nowMicros() / 1000000;
    steadyBase_ = clock::steadyNow();
    synced_ = true;
    updateTicker();
}

qint64 AnimeTournamentsCarouselState::serverNowSeconds() const {
    if (!synced_ || serverTimeBase_ < 1) return clock::nowMs() / 1000;
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(clock::steadyNow() - steadyBase_);
    return serverTimeBase_ + std::max<qint64>(0, elapsed.count() / 1000);
}

bool AnimeTournamentsCarouselState::hasRunningActiveCard() const {
    const qint64 now = serverNowSeconds();
    for (const TitleTournamentCard& card : visibleCards())
        if (card.status == QLatin1String("active") && card.roundEndsAt > now) return true;
    return false;
}

void AnimeTournamentsCarouselState::updateTicker() {
    const bool running = hasRunningActiveCard();
    if (running && !ticker_.isActive()) {
        QPointer<AnimeTournamentsCarouselState> self(this);
        ticker_.start(kTick, [self] {
            if (self) self->onTick();
        });
    } else if (!running && ticker_.isActive()) {
        ticker_.stop();
    }
}

void AnimeTournamentsCarouselState::setShown(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    emit shownChanged();
    if (!shown_ || !tickMissed_) return;
    tickMissed_ = false;
    QPointer<AnimeTournamentsCarouselState> self(this);
    async::post([self] {
        if (self && self->shown_) self->rebuild();
    });
}

void AnimeTournamentsCarouselState::onTick() {
    if (!shown_) {
        tickMissed_ = true;
        return;
    }
    if (!hasRunningActiveCard()) ticker_.stop();
    // One more rebuild, so the ended countdown shows its end.
    rebuild();
}

void AnimeTournamentsCarouselState::selectPage(int index) {
    const QList<TitleTournamentCard> visible = visibleCards();
    if (visible.isEmpty()) return;
    const int clamped = std::clamp(index, 0, int(visible.size()) - 1);
    if (clamped == selectedIndex_) return;
    selectedIndex_ = clamped;
    selectedCardId_ = visible[clamped].tournamentId;
    rebuild();
}

void AnimeTournamentsCarouselState::togglePanel() {
    panelOpen_ = !panelOpen_;
    rebuild();
}

void AnimeTournamentsCarouselState::rebuild() {
    ++rebuildCount_;
    emit changed();
}

QVariantMap AnimeTournamentsCarouselState::cardView(double tournamentId) const {
    for (const TitleTournamentCard& card : visibleCards())
        if (double(card.tournamentId) == tournamentId) return tournamentCardViewOf(card, serverNowSeconds());
    return {};
}

QVariantList AnimeTournamentsCarouselState::visibleCardsValue() const {
    QVariantList out;
    for (const TitleTournamentCard& card : visibleCards()) out << card.toVariant();
    return out;
}

QVariantMap AnimeTournamentsCarouselState::selectedCardValue() const {
    const QList<TitleTournamentCard> visible = visibleCards();
    if (visible.isEmpty()) return {};
    return visible[std::clamp(selectedIndex_, 0, int(visible.size()) - 1)].toVariant();
}

QString AnimeTournamentsCarouselState::headerTitle() const {
    const QList<TitleTournamentCard> visible = visibleCards();
    if (visible.isEmpty()) return {};
    return translateText(tournamentPanelTitle(visible[std::clamp(selectedIndex_, 0, int(visible.size()) - 1)]));
}

QString AnimeTournamentsCarouselState::headerSubtitle() const {
    const QList<TitleTournamentCard> visible = visibleCards();
    if (visible.isEmpty()) return {};
    return translateText(tournamentPanelSubtitle(visible[std::clamp(selectedIndex_, 0, int(visible.size()) - 1)]));
}

}  // namespace quorvinel

#include "moc_anime_tournaments_carousel.cpp"
