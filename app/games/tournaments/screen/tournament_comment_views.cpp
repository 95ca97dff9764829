#include "tournament_comment_views.h"

#include "core/decorations/decor_asset_resolvers.h"
#include "core/net/site_url_normalisation.h"
#include "core/texts/translate.h"
#include "core/widgets/member_avatar.h"
#include "social/comments/anime_comment.h"

#include <QDateTime>

#include <algorithm>

namespace quorvinel {

namespace {

QString commentText(const char* text) { return translateText(QString::fromUtf8(text)); }

bool composerOffered(const TournamentDetails& d, bool signedIn) {
    const QString& s = d.tournament.status;
    return signedIn && (s == u"active" || s == u"paused" || s == u"finished");
}

}  // namespace

QString formatTournamentCommentDate(qint64 createdAt) {
    if (createdAt <= 0) return {};
    const QDateTime at = QDateTime::fromSecsSinceEpoch(createdAt).toLocalTime();
    const QDate date = at.date();
    const QTime time = at.time();
    return QStringLiteral("%1.%2.%3 %4:%5")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year())
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'));
}

QString tournamentCommentRoundLabel(const TournamentComment& comment) {
    // The pill shows its label as it stands; only the selector translates "all".
    if (comment.roundNo < 1) return QStringLiteral("Все");
    return QStringLiteral("R%1").arg(comment.roundNo);
}

QVariantMap tournamentCommentRowVariant(const TournamentComment& c) {
    const QString title = c.groupTitle.trimmed();
    const QString groupLabel = userGroupLabel(c.userGroup, c.userId > 0, title, c.isAdmin);
    const QColor groupColor = userGroupColor(c.userGroup, groupLabel, c.isAdmin);
    const QString replyTo = isTournamentCommentReply(c) ? c.replyToAuthor.trimmed() : QString();
    const QString avatar = c.avatar.trimmed();
    // The server sends the keys of members whose decorations are on only.
    MemberDecor member;
    member.decorationsAllowed = true;
    member.frameKey = c.profileFrameKey;
    member.avatarDecorKey = c.profileAvatarKey;
    const MemberAvatar face = memberAvatarOf(member);
    return {
        {QStringLiteral("id"), c.id},
        {QStringLiteral("name"), c.userName},
        {QStringLiteral("nameColor"), groupColor},
        {QStringLiteral("groupLabel"), groupLabel},
        {QStringLiteral("xp"), c.achievPoints > 0 ? QStringLiteral("%1 XP").arg(c.achievPoints) : QString()},
        {QStringLiteral("date"), formatTournamentCommentDate(c.createdAt)},
        {QStringLiteral("replyTo"), replyTo.isEmpty() ? QString() : QStringLiteral("↳ ") + replyTo},
        {QStringLiteral("text"), c.text},
        {QStringLiteral("signature"), c.authorSignature.trimmed().isEmpty() ? QString() : c.authorSignature},
        {QStringLiteral("avatarUrl"), avatar.isEmpty() ? QString() : normalizeMediaUrl(avatar)},
        {QStringLiteral("avatarPath"), face.decorationPath},
        {QStringLiteral("framePath"), face.framePath},
        {QStringLiteral("isAdmin"), c.isAdmin},
        {QStringLiteral("roundLabel"), tournamentCommentRoundLabel(c)},
    };
}

TournamentCommentScopeOptions tournamentCommentScopeOptions(const QString& selectedKey,
                                                            const QList<TournamentRound>& rounds, bool allowAll) {
    TournamentCommentScopeOptions o;
    if (allowAll) {
        o.keys << QStringLiteral("all");
        o.labels << commentText("Все");
    }
    for (const TournamentRound& r : rounds) {
        o.keys << QStringLiteral("round:%1").arg(r.roundNo);
        o.labels << QStringLiteral("R%1").arg(r.roundNo);
    }
    if (o.keys.isEmpty()) return o;
    if (o.keys.contains(selectedKey)) o.selected = selectedKey;
    else o.selected = allowAll ? QStringLiteral("all") : o.keys.last();
    return o;
}

QString limitToCodePoints(const QString& text, qsizetype limit) {
    qsizetype points = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (points == limit) return text.left(i);
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
        ++points;
    }
    return text;
}

QVariantMap tournamentCommentsPanelVariant(const TournamentCommentsPanelInputs& in) {
    if (!in.details || !in.threads) return {};
    const TournamentDetails& d = *in.details;
    const TournamentCommentThreads& threads = *in.threads;
    const bool all = tournamentCommentsAllScope(d);
    const qint64 commentRound = tournamentCommentRound(d);
    const bool supported = d.commentThreadsSupported;
    const bool idle = !in.isLoading && !in.isBusy;

    QList<TournamentRound> rounds = d.rounds;
    std::stable_sort(rounds.begin(), rounds.end(),
                     [](const TournamentRound& a, const TournamentRound& b) { return a.roundNo < b.roundNo; });
    const TournamentCommentScopeOptions scope =
        tournamentCommentScopeOptions(tournamentCommentScopeKey(d), rounds, d.tournament.status == u"finished");

    QList<TournamentComment> top = tournamentTopLevelComments(d);
    sortTournamentCommentsNewestFirst(top);
    QVariantList rows;
    for (const TournamentComment& c : top) {
        QVariantMap thread;
        const qint64 threadId = tournamentCommentThreadId(c);
        thread.insert(QStringLiteral("threadId"), threadId);
        thread.insert(QStringLiteral("row"), tournamentCommentRowVariant(c));
        if (supported) {
            const qint64 count = threads.shownReplyCount(c);
            const bool expanded = threads.expanded.contains(threadId);
            const bool loading = threads.loading.contains(threadId);
            const bool loaded = threads.loaded.contains(threadId);
            const QList<TournamentComment> replies = threads.replies.value(threadId);
            thread.insert(QStringLiteral("toggleShown"), count > 0 || loading);
            thread.insert(QStringLiteral("expanded"), expanded);
            thread.insert(QStringLiteral("toggleText"),
                          expanded ? commentText("Свернуть ответы")
                                   : translateTextWith(QStringLiteral("Показать ответы ({count})"),
                                                       {{QStringLiteral("count"), count}}));
            thread.insert(QStringLiteral("toggleBusy"), loading && !loaded);
            QVariantList replyRows;
            for (const TournamentComment& r : replies) replyRows.append(tournamentCommentRowVariant(r));
            thread.insert(QStringLiteral("repliesShown"), expanded && (!replies.isEmpty() || loading));
            thread.insert(QStringLiteral("replies"), replyRows);
            thread.insert(QStringLiteral("repliesLoading"), loading);
            thread.insert(QStringLiteral("moreReplies"), loaded && threads.hasMoreReplies.value(threadId) && !loading);
        }
        rows.append(thread);
    }

    QVariantMap composer;
    if (composerOffered(d, in.signedIn)) {
        const std::optional<TournamentComment>& target = supported ? threads.replyTarget : std::nullopt;
        const QString replyText =
            target ? translateTextWith(QStringLiteral("Ответ для {name}"), {{QStringLiteral("name"), target->userName}})
                   : QString();
        composer = {
            {QStringLiteral("hasReplyTarget"), target.has_value()},
            {QStringLiteral("replyTargetText"), replyText},
            {QStringLiteral("label"),
             target ? replyText
             : all  ? commentText("Комментарий к турниру")
                    : translateTextWith(QStringLiteral("Комментарий к R{round}"),
                                        {{QStringLiteral("round"), commentRound}})},
            {QStringLiteral("hint"), target ? commentText("Напишите ответ...") : commentText("Напишите комментарий...")},
            {QStringLiteral("sendAllowed"), idle},
        };
    }

    return {
        {QStringLiteral("scopeKey"), tournamentCommentScopeKey(d)},
        {QStringLiteral("allScope"), all},
        {QStringLiteral("subtitle"), all ? commentText("Все сообщения по турниру") : commentText("Сообщения выбранного раунда")},
        {QStringLiteral("scope"), QVariantMap{{QStringLiteral("keys"), scope.keys},
                                              {QStringLiteral("labels"), scope.labels},
                                              {QStringLiteral("selected"), scope.selected},
                                              {QStringLiteral("enabled"), idle}}},
        {QStringLiteral("composerOffered"), !composer.isEmpty()},
        // A signed-in user of a tournament that takes no comments (a
        // draft) is told so rather than asked to sign in.
        {QStringLiteral("closedText"), in.signedIn ? commentText("Комментарии для этого турнира сейчас закрыты.")
                                                   : commentText("Войдите в аккаунт, чтобы оставить комментарий.")},
        {QStringLiteral("composer"), composer},
        {QStringLiteral("threadsSupported"), supported},
        {QStringLiteral("threads"), rows},
        {QStringLiteral("emptyText"),
         all ? commentText("Комментариев по турниру пока нет.") : commentText("Под этим раундом пока нет комментариев.")},
        {QStringLiteral("hasMore"), d.commentsHasMore},
        {QStringLiteral("loadingMore"), in.loadingMoreComments},
        {QStringLiteral("loadMoreEnabled"), idle},
    };
}

}  // namespace quorvinel
