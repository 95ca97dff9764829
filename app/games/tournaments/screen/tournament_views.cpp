#include "tournament_views.h"

#include "tournament_card.h"
#include "tournament_comment_views.h"
#include "tournament_stats_header.h"
#include "tournament_duel.h"
#include "tournament_featured.h"
#include "tournament_rounds.h"
#include "tournament_standings.h"

#include "core/ui/floating_nav_bar_metrics.h"
#include "core/ui/view_insets.h"

#include "core/texts/translate.h"
#include "core/json.h"

#include <QJSValue>
#include <QJsonDocument>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace quorvinel {

namespace {

QVariantList colorList(const QList<QColor>& colors) {
    QVariantList out;
    for (const QColor& c : colors) out.append(c);
    return out;
}

double finiteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

}  // namespace

TournamentViews::TournamentViews(QObject* parent) : QObject(parent) {
    connect(&ViewInsets::instance(), &ViewInsets::changed, this, &TournamentViews::viewInsetsChanged);
}

TournamentPalette TournamentPalette::of(bool dark) {
    TournamentPalette p;
    p.dark = dark;
    if (dark) {
        p.panelGradient = {QColor("#0B1220"), QColor("#111A2E"), QColor("#0E1526")};
        p.cardGradient = {QColor("#131D33"), QColor("#0F172A")};
        p.shareCardGradient = {QColor("#111A2E"), QColor("#162239"), QColor("#0F172A")};
        p.trackGradient = {QColor("#1E293B"), QColor("#172033")};
        p.leftFillGradient = {QColor("#0EA5E9"), QColor("#38BDF8"), QColor("#7DD3FC")};
        p.rightFillGradient = {QColor("#A855F7"), QColor("#C084FC"), QColor("#DDB6FE")};
        p.progressGradient = {QColor("#38BDF8"), QColor("#818CF8"), QColor("#C084FC")};
        p.text = QColor("#FFFFFF");
        p.mutedText = QColor("#A5B4CB");
        p.panelBorder = QColor("#24324D");
        p.cardBorder = QColor("#2B3A58");
        p.neutralBorder = QColor("#334155");
        p.shadow = QColor(0, 0, 0, 110);
        p.patternColor = QColor(255, 255, 255, 14);
        p.leftAccent = QColor("#38BDF8");
        p.rightAccent = QColor("#C084FC");
        p.idleAccent = QColor("#64748B");
        p.inFlightAccent = QColor("#A78BFA");
        p.infoBackground = QColor("#10243A");
        p.infoBorder = QColor("#1D4ED8");
        p.infoText = QColor("#BFDBFE");
        p.progressTrack = QColor("#1E293B");
        p.pillBackground = QColor("#1E293B");
        p.pillBorder = QColor("#334155");
        p.pillText = QColor("#E2E8F0");
        p.chipBackground = QColor("#162033");
        p.chipBorder = QColor("#2B3A58");
        p.captionText = QColor("#94A3B8");
        p.leftFillText = QColor("#062033");
        p.rightFillText = QColor("#22093A");
        p.winnerAccent = QColor("#5EEAD4");
        p.roseAccent = QColor("#F0A4B7");
        p.placeholderBackground = QColor("#1A2438");
    } else {
        p.panelGradient = {QColor("#F4F7FC"), QColor("#EAF0FA"), QColor("#F7F9FD")};
        p.cardGradient = {QColor("#FFFFFF"), QColor("#F3F6FB")};
        p.shareCardGradient = {QColor("#FFFFFF"), QColor("#F1F5FB"), QColor("#EEF2F9")};
        p.trackGradient = {QColor("#E2E8F0"), QColor("#EDF1F7")};
        p.leftFillGradient = {QColor("#0369A1"), QColor("#0284C7"), QColor("#38BDF8")};
        p.rightFillGradient = {QColor("#6D28D9"), QColor("#7C3AED"), QColor("#A78BFA")};
        p.progressGradient = {QColor("#0369A1"), QColor("#4F46E5"), QColor("#6D28D9")};
        p.text = QColor("#0F1B3D");
        p.mutedText = QColor("#55627D");
        p.panelBorder = QColor("#D5DEEC");
        p.cardBorder = QColor("#DCE3EF");
        p.neutralBorder = QColor("#CBD5E1");
        p.shadow = QColor(15, 27, 61, 30);
        p.patternColor = QColor(15, 27, 61, 10);
        p.leftAccent = QColor("#0369A1");
        p.rightAccent = QColor("#6D28D9");
        p.idleAccent = QColor("#94A3B8");
        p.inFlightAccent = QColor("#5659C9");
        p.infoBackground = QColor("#EAF3FF");
        p.infoBorder = QColor("#BFD7FB");
        p.infoText = QColor("#1E3A8A");
        p.progressTrack = QColor("#E2E8F0");
        p.pillBackground = QColor("#EEF2F9");
        p.pillBorder = QColor("#D5DEEC");
        p.pillText = QColor("#0F1B3D");
        p.chipBackground = QColor("#F1F5FB");
        p.chipBorder = QColor("#DCE3EF");
        p.captionText = QColor("#64748B");
        p.leftFillText = QColor("#FFFFFF");
        p.rightFillText = QColor("#FFFFFF");
        p.winnerAccent = QColor("#137A55");
        p.roseAccent = QColor("#B4536B");
        p.placeholderBackground = QColor("#E6ECF5");
    }
    return p;
}

QVariantMap TournamentPalette::toVariantMap() const {
    return {
        {QStringLiteral("dark"), dark},
        {QStringLiteral("panelGradient"), colorList(panelGradient)},
        {QStringLiteral("cardGradient"), colorList(cardGradient)},
        {QStringLiteral("shareCardGradient"), colorList(shareCardGradient)},
        {QStringLiteral("trackGradient"), colorList(trackGradient)},
        {QStringLiteral("leftFillGradient"), colorList(leftFillGradient)},
        {QStringLiteral("rightFillGradient"), colorList(rightFillGradient)},
        {QStringLiteral("progressGradient"), colorList(progressGradient)},
        {QStringLiteral("text"), text},
        {QStringLiteral("mutedText"), mutedText},
        {QStringLiteral("panelBorder"), panelBorder},
        {QStringLiteral("cardBorder"), cardBorder},
        {QStringLiteral("neutralBorder"), neutralBorder},
        {QStringLiteral("shadow"), shadow},
        {QStringLiteral("patternColor"), patternColor},
        {QStringLiteral("leftAccent"), leftAccent},
        {QStringLiteral("rightAccent"), rightAccent},
        {QStringLiteral("idleAccent"), idleAccent},
        {QStringLiteral("inFlightAccent"), inFlightAccent},
        {QStringLiteral("infoBackground"), infoBackground},
        {QStringLiteral("infoBorder"), infoBorder},
        {QStringLiteral("infoText"), infoText},
        {QStringLiteral("progressTrack"), progressTrack},
        {QStringLiteral("pillBackground"), pillBackground},
        {QStringLiteral("pillBorder"), pillBorder},
        {QStringLiteral("pillText"), pillText},
        {QStringLiteral("chipBackground"), chipBackground},
        {QStringLiteral("chipBorder"), chipBorder},
        {QStringLiteral("captionText"), captionText},
        {QStringLiteral("leftFillText"), leftFillText},
        {QStringLiteral("rightFillText"), rightFillText},
        {QStringLiteral("winnerAccent"), winnerAccent},
        {QStringLiteral("roseAccent"), roseAccent},
        {QStringLiteral("placeholderBackground"), placeholderBackground},
    };
}

TournamentDetailInset tournamentDetailBottomInset(double navBarInset, double keyboardInset, double viewInset,
                                                  double panelHeight, double viewportHeightWithoutKeyboard) {
    const double nav = navBarInset < 0 || !std::isfinite(navBarInset) ? 32 : navBarInset + 18;
    const double k = std::max(0.0, finiteOr(keyboardInset, 0));
    const double v = std::max(0.0, finiteOr(viewInset, 0));
    TournamentDetailInset out;
    out.viewportHeightWithoutKeyboard = finiteOr(viewportHeightWithoutKeyboard, 0);
    if (k <= 0.5 && std::isfinite(panelHeight)) out.viewportHeightWithoutKeyboard = panelHeight;
    const bool keyboard = k > 0.5;
    const bool shrunk = keyboard && out.viewportHeightWithoutKeyboard > 0 && std::isfinite(panelHeight) &&
                        out.viewportHeightWithoutKeyboard - panelHeight >= std::max(0.65 * k, 24.0);
    out.bottom = keyboard ? 32 : nav;
    if (keyboard && !shrunk) out.bottom = std::max(out.bottom, (v > 0.5 ? v : k) + 16);
    return out;
}

QString tournamentPosterInitials(const QString& title) {
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty()) return QStringLiteral("?");
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, trimmed);
    qsizetype end = 0;
    for (int taken = 0; taken < 2; ++taken) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0) break;
        end = next;
    }
    return trimmed.left(end).toUpper();
}

QSize tournamentPosterDecodeSize(double width, double height) {
    auto twice = [](double v) { return std::isfinite(v) && v > 0 ? int(std::lround(v * 2)) : 0; };
    return {twice(width), twice(height)};
}

TournamentHeaderMetricsLayout tournamentHeaderMetricsLayout(double width, double textScale) {
    const double w = finiteOr(width, 0);
    const double t = std::clamp(finiteOr(textScale, 1), 1.0, 1.8);
    TournamentHeaderMetricsLayout out;
    out.gap = w < 300 ? 3 : w < 460 ? 5 : 8;
    out.rowHeight = (w < 360 ? 78 : 82) + (t - 1) * 4;
    return out;
}

QColor TournamentViews::cardStatusColor(const QString& status, bool dark, const QColor& primary) const {
    return tournamentCardStatusColor(status, dark, primary);
}

QColor TournamentViews::cardLeaderAccent(const QString& status, const QColor& statusColor) const {
    return tournamentCardLeaderAccent(status, statusColor);
}

QVariantMap TournamentViews::featuredModel(const QVariantMap& tournament) const {
    const Json map = parseJson(QJsonDocument::fromVariant(tournament).toJson(QJsonDocument::Compact));
    return tournamentFeaturedModel(Tournament::fromJson(map), appLanguage());
}

QVariantMap TournamentViews::landingPalette(bool dark) const { return tournamentLandingPalette(dark); }

double tournamentTextScaleWithin(double textScale, double cap) {
    const double scale = std::isfinite(textScale) && textScale > 0 ? textScale : 1;
    return std::isnan(cap) ? scale : std::min(scale, cap);
}

QVariantMap TournamentViews::cardLayout(double width, double textScale) const {
    const TournamentCardLayout l = tournamentCardLayout(width, textScale);
    static const char* const kinds[] = {"wide", "medium", "compact"};
    return {{QStringLiteral("kind"), QString::fromLatin1(kinds[int(l.kind)])},
            {QStringLiteral("height"), l.height},
            {QStringLiteral("posterWidth"), l.posterWidth},
            {QStringLiteral("fadeWidth"), l.fadeWidth},
            {QStringLiteral("rowHeight"), l.rowHeight},
            {QStringLiteral("leaderWidth"), l.leaderWidth}};
}

double TournamentViews::posterFadeStop(double fadeWidth, double panelWidth) const {
    return tournamentPosterFadeStop(fadeWidth, panelWidth);
}

QVariantMap TournamentViews::headerMetricsLayout(double width, double textScale) const {
    const TournamentHeaderMetricsLayout layout = tournamentHeaderMetricsLayout(width, textScale);
    return {{QStringLiteral("gap"), layout.gap}, {QStringLiteral("rowHeight"), layout.rowHeight}};
}

bool TournamentViews::popEnclosingPage(QQuickItem* item) const {
    QQmlEngine* engine = item ? qmlEngine(item) : nullptr;
    if (!engine) return false;
    // The nearest StackView above the item: it has a depth and a pop().
    for (QQuickItem* at = item->parentItem(); at; at = at->parentItem()) {
        const QVariant depth = at->property("depth");
        if (!depth.isValid() || !at->property("currentItem").isValid()) continue;
        QJSValue stack = engine->toScriptValue(at);
        QJSValue pop = stack.property(QStringLiteral("pop"));
        if (!pop.isCallable()) continue;
        if (depth.toInt() < 2) return false;
        pop.callWithInstance(stack);
        return true;
    }
    return false;
}

QString TournamentViews::formatVoteCount(qint64 n) const { return quorvinel::formatVoteCount(n); }

QString TournamentViews::formatVotePercent(bool whole, double x) const { return quorvinel::formatVotePercent(whole, x); }

QVariantMap TournamentViews::voteShare(qint64 leftVotes, qint64 rightVotes) const {
    const TournamentVoteShare share = tournamentVoteShare(leftVotes, rightVotes);
    return {{QStringLiteral("left"), share.left}, {QStringLiteral("right"), share.right}};
}

bool TournamentViews::duelWide(double width) const { return tournament_duel::isWide(width); }

double TournamentViews::duelSideFloor(bool wide, bool anyEarlierWins) const {
    return tournament_duel::sideFloor(wide, anyEarlierWins);
}

bool TournamentViews::duelSideHorizontal(double screenWidth, double cardWidth) const {
    return tournament_duel::sideHorizontal(screenWidth, cardWidth);
}

int TournamentViews::emblemCycleMs(bool pending) const { return tournament_duel::emblemCycleMs(pending); }

QString TournamentViews::headerArrangement(double width, double windowWidth, double windowHeight) const {
    return tournamentHeaderArrangementName(tournamentHeaderArrangement(width, windowWidth, windowHeight));
}

bool TournamentViews::composerCompact(double width) const { return tournamentComposerCompact(width); }

double TournamentViews::keyboardInset(QQuickItem* item) const {
    const double inset = std::max(viewBottomInset(item ? item->window() : nullptr), firstViewKeyboardInset());
    return std::isfinite(inset) ? std::max(0.0, inset) : 0.0;
}

QString TournamentViews::limitToCodePoints(const QString& text, int limit) const {
    return quorvinel::limitToCodePoints(text, std::max(0, limit));
}

QVariantMap TournamentViews::detailBottomInset(double navBarInset, double keyboardInset, double viewInset,
                                               double panelHeight, double viewportHeightWithoutKeyboard) const {
    const TournamentDetailInset inset =
        tournamentDetailBottomInset(navBarInset, keyboardInset, viewInset, panelHeight, viewportHeightWithoutKeyboard);
    return {{QStringLiteral("bottom"), inset.bottom},
            {QStringLiteral("viewportHeightWithoutKeyboard"), inset.viewportHeightWithoutKeyboard}};
}

bool TournamentViews::roundDuelStacked(double windowWidth, double windowHeight, double width) const {
    return tournament_rounds::duelStacked(windowWidth, windowHeight, width);
}

bool TournamentViews::roundDuelRoomy(double windowWidth, double width) const {
    return tournament_rounds::duelRoomySpacing(windowWidth, width);
}

bool TournamentViews::roundSideCompact(double windowWidth, double cardWidth) const {
    return tournament_rounds::sideCompact(windowWidth, cardWidth);
}

QVariantMap TournamentViews::roundCompactSide(double windowWidth, double cardWidth) const {
    const tournament_rounds::CompactSide s = tournament_rounds::compactSide(windowWidth, cardWidth);
    return {{QStringLiteral("narrow"), s.narrow},
            {QStringLiteral("shareBelow"), s.shareBelow},
            {QStringLiteral("posterWidth"), s.posterWidth},
            {QStringLiteral("posterHeight"), s.posterHeight}};
}

int TournamentViews::earlierWinsAvatars(double width) const { return tournament_rounds::earlierWinsAvatars(width); }

QVariantMap TournamentViews::roundStatsGrid(double windowWidth, double width) const {
    const tournament_rounds::StatsGrid g = tournament_rounds::statsGrid(windowWidth, width);
    return {{QStringLiteral("pills"), g.pills}, {QStringLiteral("columns"), g.columns}};
}

double TournamentViews::roundStatCardWidth(double width, int index, int count) const {
    return tournament_rounds::statCardWidth(width, index, count);
}

bool TournamentViews::placePathNarrow(double windowWidth, double width) const {
    return tournament_rounds::placePathNarrow(windowWidth, width);
}

double TournamentViews::navBarContentInset(QQuickItem* item) const {
    if (!item) return -1;
    const FloatingNavBarMetrics bar = floatingNavBarMetricsOf(item);
    return bar.visible ? bar.contentBottomPadding : -1;
}

double TournamentViews::placePathHeight(double givenHeight) const {
    return tournament_rounds::placePathHeight(givenHeight);
}

QVariantMap TournamentViews::roundPickerHeights(QQuickItem* item, int rounds, bool embedded) const {
    QQuickWindow* window = item ? item->window() : nullptr;
    const double screenHeight = window ? window->height() : 0;
    const double reserve = embedded && item ? floatingNavBarMetricsOf(item).contentBottomPadding : 0;
    const double keyboard = viewBottomInset(window);
    const TournamentRoundPickerHeights h = tournamentRoundPickerHeights(screenHeight, keyboard, reserve, rounds);
    return {{QStringLiteral("keyboardInset"), std::isfinite(keyboard) ? std::max(0.0, keyboard) : 0.0},
            {QStringLiteral("maxHeight"), h.maxHeight},
            {QStringLiteral("minHeight"), h.minHeight},
            {QStringLiteral("listHeight"), h.listHeight},
            {QStringLiteral("bottomPadding"), h.bottomPadding}};
}

QColor TournamentViews::placeColor(int place, bool dark, const QColor& primary) const {
    return tournamentPlaceColor(place, dark, primary);
}

bool TournamentViews::podiumCompact(double windowWidth, double width) const {
    return tournament_podium::compact(windowWidth, width);
}

double TournamentViews::podiumWideViewportHeight(double width) const {
    return tournament_podium::wideViewportHeight(width);
}

int TournamentViews::podiumSwipeStep(double startX, double startY, double endX, double endY) const {
    return tournament_podium::swipeStep(QPointF(startX, startY), QPointF(endX, endY));
}

int TournamentViews::podiumStepTarget(int index, int delta, int pages) const {
    return tournament_podium::stepTarget(index, delta, pages);
}

QString TournamentViews::podiumMeasureKey(double width, double textScale) const {
    return tournament_podium::measureKey(width, textScale);
}

bool TournamentViews::podiumHeightsChanged(const QVariantMap& stored, const QVariantMap& measured) const {
    return tournament_podium::heightsChanged(stored, measured);
}

}  // namespace quorvinel

#include "moc_tournament_views.cpp"
