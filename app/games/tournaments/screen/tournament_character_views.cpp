#include "tournament_character_views.h"

#include "core/texts/translate.h"

#include <algorithm>
#include <cmath>

namespace quorvinel {

QList<TournamentSourcePost> TournamentCharacterCard::sourceAnime(const TournamentCandidate& candidate) {
    if (!candidate.sourcePosts.isEmpty()) return candidate.sourcePosts;
    const qsizetype count = std::max(candidate.sourcePostIds.size(), candidate.sourceTitles.size());
    const qint64 year = candidate.years.size() == 1 ? candidate.years.first() : 0;
    QList<TournamentSourcePost> out;
    for (qsizetype i = 0; i < count; ++i) {
        TournamentSourcePost post;
        post.postId = i < candidate.sourcePostIds.size() ? candidate.sourcePostIds.at(i) : 0;
        post.title = i < candidate.sourceTitles.size() ? candidate.sourceTitles.at(i) : QString();
        post.year = year;
        out.append(post);
    }
    return out;
}

QString tournamentCharacterInitial(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) return {};
    const qsizetype length = trimmed.at(0).isHighSurrogate() && trimmed.size() > 1 ? 2 : 1;
    return trimmed.left(length).toUpper();
}

QVariantMap tournamentCharacterCardModel(const TournamentCandidate& c, bool selected) {
    const QList<TournamentSourcePost> anime = TournamentCharacterCard::sourceAnime(c);
    QVariantList entries;
    for (const TournamentSourcePost& post : anime) {
        const QString title = post.title.trimmed().isEmpty()
                                  ? translateTextWith(QStringLiteral("Аниме #{id}"), {{QStringLiteral("id"), post.postId}})
                                  : post.title.trimmed();
        QStringList detail;
        if (post.year > 0) detail << QString::number(post.year);
        if (post.postId > 0) detail << QStringLiteral("post #") + QString::number(post.postId);
        entries << QVariantMap{{QStringLiteral("title"), title},
                               {QStringLiteral("detail"), detail.join(QStringLiteral(" • "))}};
    }
    const QString title = c.title.trimmed();
    const QString bottom = !c.sourceTitles.isEmpty() ? c.sourceTitles.first() : c.subtitle;
    return {
        {QStringLiteral("entityKey"), c.entityKey},
        {QStringLiteral("title"), title.isEmpty() ? translateText(QStringLiteral("Без имени")) : title},
        {QStringLiteral("rawTitle"), title},
        {QStringLiteral("image"), c.image.trimmed()},
        {QStringLiteral("initial"), tournamentCharacterInitial(title)},
        {QStringLiteral("selected"), selected},
        {QStringLiteral("animeCount"), int(anime.size())},
        {QStringLiteral("animeBadge"),
         translateTextWith(QStringLiteral("Аниме {count}"), {{QStringLiteral("count"), qint64(anime.size())}})},
        {QStringLiteral("avatarHeight"), anime.isEmpty() ? 72 : 88},
        {QStringLiteral("bottomText"), bottom},
        {QStringLiteral("homonymText"),
         c.homonymCount > 1 ? translateTextWith(QStringLiteral("Одноимённых: {count}"),
                                                {{QStringLiteral("count"), c.homonymCount}})
                            : QString()},
        {QStringLiteral("dialogTitle"), translateTextWith(QStringLiteral("Аниме: {title}"), {{QStringLiteral("title"), title}})},
        {QStringLiteral("animeEntries"), entries},
    };
}

QVariantMap tournamentSelectedAvatarModel(const TournamentCandidate& c) {
    return {{QStringLiteral("entityKey"), c.entityKey},
            {QStringLiteral("title"), c.title},
            {QStringLiteral("image"), c.image.trimmed()}};
}

QString tournamentRoundDurationLabel(double days) {
    const qint64 count = std::isfinite(days) ? qint64(std::trunc(days)) : 0;
    return translateTextWith(days == 1.0 ? QStringLiteral("{count} день") : QStringLiteral("{count} дня"),
                             {{QStringLiteral("count"), count}});
}

QSizeF tournamentCharacterAnimeDialogSize(double windowWidth, double windowHeight, int entries) {
    const auto safe = [](double v) { return std::isfinite(v) ? v : 0.0; };
    const double width = std::clamp(safe(windowWidth) - 128, 160.0, 480.0);
    const double most = std::clamp(safe(windowHeight) - 240, 160.0, 420.0);
    const double height = std::clamp(64.0 * std::max(0, entries), 96.0, most);
    return {width, height};
}

double tournamentPickerCardHeight(double textScale) {
    const double scale = std::isfinite(textScale) ? textScale : 1.0;
    return 190 + 54 * std::clamp(scale - 1, 0.0, 1.0);
}

bool tournamentPickerBarStacked(double sheetWidth, double textScale) {
    return (std::isfinite(sheetWidth) && sheetWidth < 420) || (std::isfinite(textScale) && textScale > 1.3);
}

}  // namespace quorvinel

#include "moc_tournament_character_views.cpp"
