#include "rooms/lobby/watch_rooms_lobby_rules.h"

#include "core/texts/translate.h"

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

double finiteWidth(double width) { return std::isfinite(width) && width > 0 ? width : 0; }

struct ClassMeasures {
    double posterWidth, posterHeight, posterGap, bottomRowHeight, buttonWidth, membersWidth, columnGap,
        episodeMinWidth, titleFontSize, episodeFontSize;
};

// Narrow, compact, dense, regular.
constexpr ClassMeasures kMeasures[] = {
    {60, 86, 8, 42, 82, 58, 5, 34, 13.2, 11.2},
    {68, 92, 10, 44, 90, 66, 7, 42, 14, 12},
    {72, 98, 10, 48, 98, 76, 7, 42, 14.8, 12},
    {78, 104, 14, 48, 108, 88, 9, 54, 16, 13},
};

}  // namespace

QString watchRoomsScopeText(WatchRoomsScope scope) {
    const int index = int(scope);
    if (index > 1) return QStringLiteral("public");
    return index == 1 ? QStringLiteral("mine") : QStringLiteral("post");
}

QString watchRoomsScopeLabel(WatchRoomsScope scope) {
    switch (scope) {
    case WatchRoomsScope::Post: return QStringLiteral("Этот тайтл");
    case WatchRoomsScope::Mine: return QStringLiteral("Мои");
    case WatchRoomsScope::Public: return QStringLiteral("Публичные");
    }
    return {};
}

int watchRoomsPageSize(WatchRoomsScope scope, bool reset, int shown) {
    if (scope != WatchRoomsScope::Public) return 40;
    return reset ? kWatchRoomsNextPageSize : std::max(shown, kWatchRoomsNextPageSize);
}

bool watchRoomsNearListEnd(double maxScrollExtent, double offset) {
    const double remaining = maxScrollExtent - offset;
    if (!std::isfinite(remaining)) return false;
    return std::max(0.0, remaining) <= kWatchRoomsLoadMoreExtent;
}

bool titleHasInternalEpisodes(const AnimeDetails& title) {
    return std::any_of(title.episodes().begin(), title.episodes().end(),
                       [](const AnimeEpisodeLink& episode) { return !episode.link.trimmed().isEmpty(); });
}

bool titleHasKodikLink(const AnimeDetails& title) {
    return title.kodikUrl() && !title.kodikUrl()->trimmed().isEmpty();
}

bool titleHasRoomPlayer(const AnimeDetails& title) { return titleHasInternalEpisodes(title) || titleHasKodikLink(title); }

WatchRoomTileClass watchRoomTileClass(double width, double devicePixelRatio) {
    const double w = finiteWidth(width);
    const bool dense = std::isfinite(devicePixelRatio) && devicePixelRatio >= 2.55;
    if (w < 330) return WatchRoomTileClass::Narrow;
    if (w < (dense ? 420 : 370)) return WatchRoomTileClass::Compact;
    if (w < (dense ? 520 : 450)) return WatchRoomTileClass::Dense;
    return WatchRoomTileClass::Regular;
}

WatchRoomTileMetrics watchRoomTileMetrics(double width, double devicePixelRatio) {
    WatchRoomTileMetrics m;
    m.tileClass = watchRoomTileClass(width, devicePixelRatio);
    const ClassMeasures& c = kMeasures[int(m.tileClass)];
    m.narrow = m.tileClass == WatchRoomTileClass::Narrow;
    m.compact = m.narrow || m.tileClass == WatchRoomTileClass::Compact;
    m.dense = m.compact || m.tileClass == WatchRoomTileClass::Dense;
    m.posterWidth = c.posterWidth;
    m.posterHeight = c.posterHeight;
    m.posterGap = c.posterGap;
    m.bottomRowHeight = c.bottomRowHeight;
    m.buttonWidth = c.buttonWidth;
    m.membersWidth = c.membersWidth;
    m.columnGap = c.columnGap;
    m.episodeMinWidth = c.episodeMinWidth;
    m.titleFontSize = c.titleFontSize;
    m.episodeFontSize = c.episodeFontSize;
    // Chip widths: narrow / dense or compact / regular.
    const int chips = m.narrow ? 0 : (m.dense ? 1 : 2);
    constexpr double player[] = {86, 104, 130}, access[] = {88, 112, 136}, quality[] = {58, 68, 86},
                     voice[] = {66, 82, 126}, autoNext[] = {58, 66, 82};
    m.playerChipWidth = player[chips];
    m.accessChipWidth = access[chips];
    m.qualityChipWidth = quality[chips];
    m.voiceChipWidth = voice[chips];
    m.autoNextChipWidth = autoNext[chips];

    // The bottom row: the button shrinks first, then the members column.
    const double available = finiteWidth(width) - m.posterWidth - m.posterGap;
    double overflow = m.buttonWidth + m.membersWidth + 2 * m.columnGap + m.episodeMinWidth - available;
    m.fittedButtonWidth = m.buttonWidth;
    m.fittedMembersWidth = m.membersWidth;
    if (overflow > 0) {
        const double buttonFloor = m.narrow ? 72 : (m.dense ? 84 : 92);
        const double cut = std::min(overflow, std::max(0.0, m.buttonWidth - buttonFloor));
        m.fittedButtonWidth -= cut;
        overflow -= cut;
    }
    if (overflow > 0) {
        const double membersFloor = m.narrow ? 50 : (m.dense ? 58 : 64);
        m.fittedMembersWidth -= std::min(overflow, std::max(0.0, m.membersWidth - membersFloor));
    }
    m.fittedEpisodeWidth = std::max(0.0, available - m.fittedButtonWidth - m.fittedMembersWidth - 2 * m.columnGap);
    return m;
}

QVariantMap watchRoomTileMetricsMap(const WatchRoomTileMetrics& m) {
    return {
        {QStringLiteral("narrow"), m.narrow},
        {QStringLiteral("compact"), m.compact},
        {QStringLiteral("dense"), m.dense},
        {QStringLiteral("posterWidth"), m.posterWidth},
        {QStringLiteral("posterHeight"), m.posterHeight},
        {QStringLiteral("posterGap"), m.posterGap},
        {QStringLiteral("bottomRowHeight"), m.bottomRowHeight},
        {QStringLiteral("columnGap"), m.columnGap},
        {QStringLiteral("titleFontSize"), m.titleFontSize},
        {QStringLiteral("episodeFontSize"), m.episodeFontSize},
        {QStringLiteral("playerChipWidth"), m.playerChipWidth},
        {QStringLiteral("accessChipWidth"), m.accessChipWidth},
        {QStringLiteral("qualityChipWidth"), m.qualityChipWidth},
        {QStringLiteral("voiceChipWidth"), m.voiceChipWidth},
        {QStringLiteral("autoNextChipWidth"), m.autoNextChipWidth},
        {QStringLiteral("buttonWidth"), m.fittedButtonWidth},
        {QStringLiteral("membersWidth"), m.fittedMembersWidth},
        {QStringLiteral("episodeWidth"), m.fittedEpisodeWidth},
    };
}

int watchRoomsColumnCount(double width) { return std::isfinite(width) && width >= 980 ? 2 : 1; }

double watchRoomsSideMargin(bool tabletDesktopOrTv, bool phone, double width) {
    return tabletDesktopOrTv || (!phone && std::isfinite(width) && width >= 900) ? 28 : 10;
}

bool watchTogetherCardCompact(double width) { return !(std::isfinite(width) && width >= 470); }

bool watchTogetherCardTiny(double width) { return !(std::isfinite(width) && width >= 380); }

QString watchRoomQualityChip(const QString& label) {
    const QString trimmed = label.trimmed();
    if (trimmed.isEmpty() || trimmed.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0)
        return translateText(QStringLiteral("Авто"));
    return trimmed;
}

QVariantMap watchRoomTileValues(const WatchRoom& room) {
    QString title = room.title.trimmed();
    if (title.isEmpty()) title = room.animeTitle.trimmed();
    if (title.isEmpty()) title = translateText(QStringLiteral("Комната"));
    QString episode = room.episodeTitle.trimmed();
    if (episode.isEmpty())
        episode = translateTextWith(QStringLiteral("{number} серия"), {{QStringLiteral("number"), room.episodeIndex + 1}});
    const QString creator = room.creatorName.trimmed();
    const bool voice = room.playerType == WatchRoomPlayerType::Voice;
    const QString voiceOver = voice ? room.voiceTranslationTitle.trimmed() : QString();
    return {
        {QStringLiteral("roomId"), room.id},
        {QStringLiteral("postId"), room.postId},
        {QStringLiteral("title"), title},
        {QStringLiteral("episodeLine"), episode},
        {QStringLiteral("membersLine"), QStringLiteral("%1/%2").arg(room.membersCount).arg(kWatchRoomCapacity)},
        {QStringLiteral("creator"), creator.isEmpty() ? translateText(QStringLiteral("Создатель")) : creator},
        {QStringLiteral("poster"), room.poster.trimmed()},
        {QStringLiteral("voice"), voice},
        {QStringLiteral("privateRoom"), room.visibility == WatchRoomVisibility::Private},
        {QStringLiteral("quality"), watchRoomQualityChip(room.qualityLabel)},
        {QStringLiteral("voiceOver"), voiceOver},
        {QStringLiteral("autoNext"), room.autoNextEnabled},
    };
}

}  // namespace quorvinel
