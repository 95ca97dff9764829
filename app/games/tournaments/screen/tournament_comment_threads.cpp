#include "tournament_comment_threads.h"

#include <algorithm>

namespace quorvinel {

namespace {

// Comments by id in first-seen order; a later put replaces the earlier copy.
class CommentsById {
public:
    void put(const TournamentComment& c) {
        const auto it = index_.constFind(c.id);
        if (it != index_.cend()) {
            list_[*it] = c;
            return;
        }
        index_.insert(c.id, list_.size());
        list_.append(c);
    }
    void putIfAbsent(const TournamentComment& c) {
        if (!index_.contains(c.id)) put(c);
    }
    bool contains(qint64 id) const { return index_.contains(id); }
    TournamentComment* find(qint64 id) {
        const auto it = index_.constFind(id);
        return it == index_.cend() ? nullptr : &list_[*it];
    }
    QList<TournamentComment> newestFirst() const {
        QList<TournamentComment> out = list_;
        sortTournamentCommentsNewestFirst(out);
        return out;
    }

private:
    QList<TournamentComment> list_;
    QHash<qint64, qsizetype> index_;
};

std::optional<TournamentComment> findComment(const QList<TournamentComment>& list, qint64 id, bool repliesOnly = false) {
    for (const TournamentComment& c : list) {
        if (c.id == id && (!repliesOnly || isTournamentCommentReply(c))) return c;
    }
    return std::nullopt;
}

}  // namespace

bool compareTournamentCommentsNewestFirst(const TournamentComment& a, const TournamentComment& b) {
    if (a.createdAt != b.createdAt) return a.createdAt > b.createdAt;
    return a.id > b.id;
}

void sortTournamentCommentsNewestFirst(QList<TournamentComment>& comments) {
    std::stable_sort(comments.begin(), comments.end(), compareTournamentCommentsNewestFirst);
}

bool isTournamentCommentReply(const TournamentComment& c) { return c.parentId >= 1 || c.replyToId >= 1 || c.depth >= 1; }

qint64 tournamentCommentThreadId(const TournamentComment& c) {
    if (c.rootId >= 1) return c.rootId;
    if (c.parentId >= 1) return c.parentId;
    return c.id;
}

qint64 tournamentReplyTargetThreadId(const TournamentComment& target) {
    return isTournamentCommentReply(target) ? tournamentCommentThreadId(target) : target.id;
}

QString normalizeLineBreaks(const QString& text) {
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

QString joinCommentTexts(const QString& earlier, const QString& added) {
    QString first = normalizeLineBreaks(earlier);
    qsizetype end = first.size();
    while (end > 0 && first.at(end - 1).isSpace()) --end;
    first.truncate(end);
    const QString second = normalizeLineBreaks(added).trimmed();
    if (first.isEmpty()) return second;
    if (second.isEmpty()) return first;
    return first + QLatin1Char('\n') + second;
}

bool tournamentCommentsAllScope(const TournamentDetails& d) {
    return d.commentsScope == u"all" || d.commentsScope == u"final";
}

qint64 tournamentCommentRound(const TournamentDetails& d) {
    return d.commentRoundNo >= 1 ? d.commentRoundNo : d.tournament.currentRound;
}

QString tournamentCommentScopeKey(const TournamentDetails& d) {
    if (tournamentCommentsAllScope(d)) return QStringLiteral("all");
    return QStringLiteral("round:") + QString::number(tournamentCommentRound(d));
}

QList<TournamentComment> tournamentTopLevelComments(const TournamentDetails& d) {
    if (!d.commentThreadsSupported) return d.comments;
    QList<TournamentComment> out;
    for (const TournamentComment& c : d.comments) {
        if (!isTournamentCommentReply(c)) out.append(c);
    }
    return out;
}

bool isSameTournamentCommentView(const std::optional<TournamentDetails>& shown, bool allScope, qint64 commentRound,
                                 qint64 tournamentId) {
    if (!shown) return false;
    if (shown->tournament.id != tournamentId) return false;
    if (tournamentCommentsAllScope(*shown) != allScope) return false;
    return allScope || tournamentCommentRound(*shown) == commentRound;
}

void TournamentCommentThreads::reset() {
    ++replyTokenCounter;
    replies.clear();
    expanded.clear();
    loaded.clear();
    loading.clear();
    hasMoreReplies.clear();
    replyCursorCreatedAt.clear();
    replyCursorId.clear();
    replyTokens.clear();
    replyTarget.reset();
}

qint64 TournamentCommentThreads::startReplyLoad(qint64 threadId) {
    const qint64 token = ++replyTokenCounter;
    expanded.insert(threadId);
    loading.insert(threadId);
    replyTokens.insert(threadId, token);
    return token;
}

void TournamentCommentThreads::applyReplyPage(qint64 threadId, const TournamentCommentsPage& page) {
    CommentsById merged;
    for (const TournamentComment& c : replies.value(threadId)) merged.put(c);
    for (const TournamentComment& c : page.comments) {
        if (isTournamentCommentReply(c) && tournamentCommentThreadId(c) == threadId) merged.putIfAbsent(c);
    }
    replies.insert(threadId, merged.newestFirst());
    loaded.insert(threadId);
    hasMoreReplies.insert(threadId, page.hasMore);
    replyCursorCreatedAt.insert(threadId, page.beforeCreatedAt);
    replyCursorId.insert(threadId, page.beforeId);
    endReplyLoad(threadId);
}

void TournamentCommentThreads::endReplyLoad(qint64 threadId) {
    loading.remove(threadId);
    replyTokens.remove(threadId);
}

qint64 TournamentCommentThreads::shownReplyCount(const TournamentComment& root) const {
    const qint64 threadId = tournamentCommentThreadId(root);
    return std::max<qint64>(root.repliesCount, replies.value(threadId).size());
}

TournamentDetails tournamentDetailsWithRootPage(const TournamentDetails& shown, const TournamentRootCommentsPage& page) {
    CommentsById merged;
    for (const TournamentComment& c : shown.comments) merged.put(c);
    for (const TournamentComment& c : page.comments) merged.putIfAbsent(c);
    TournamentDetails out = shown;
    out.comments = merged.newestFirst();
    out.commentsHasMore = page.hasMore;
    out.commentsBeforeCreatedAt = page.beforeCreatedAt;
    out.commentsBeforeId = page.beforeId;
    out.commentsLimit = page.limit;
    if (page.serverTime >= 1) out.serverTime = page.serverTime;
    return out;
}

TournamentDetails mergeSentTournamentReply(const TournamentDetails& shown, const TournamentComment& target,
                                           const TournamentDetails& returned, const QString& sentText,
                                           TournamentCommentThreads& threads) {
    const std::optional<TournamentCommentWriteState>& w = returned.commentWrite;
    if (!w || w->id <= 0) return returned;
    const qint64 threadId = tournamentReplyTargetThreadId(target);
    const QList<TournamentComment> threadReplies = threads.replies.value(threadId);
    const std::optional<TournamentComment> existing = findComment(threadReplies, w->id);

    std::optional<TournamentComment> written;
    if (w->comment && w->comment->id == w->id) {
        written = w->comment;
    } else if (auto found = findComment(returned.comments, w->id, true)) {
        written = found;
    } else {
        written = w->comment;
    }

    QString text = normalizeLineBreaks(w->text);
    if (text.isEmpty() && written) text = normalizeLineBreaks(written->text);
    if (text.isEmpty() && w->merged && existing) text = joinCommentTexts(existing->text, sentText);
    if (!written) written = existing;
    if (!written) return returned;
    if (text.isEmpty()) text = written->text;

    TournamentComment reply = *written;
    reply.text = text;
    if (w->updatedAt >= 1) reply.updatedAt = w->updatedAt;

    CommentsById thread;
    for (const TournamentComment& c : threadReplies) thread.put(c);
    const bool wasThere = thread.contains(reply.id);
    thread.put(reply);
    const bool added = !wasThere && !w->merged;
    const QList<TournamentComment> newReplies = thread.newestFirst();
    threads.replies.insert(threadId, newReplies);
    threads.expanded.insert(threadId);

    CommentsById topLevel;
    for (const TournamentComment& c : tournamentTopLevelComments(shown)) topLevel.put(c);
    for (const TournamentComment& c : tournamentTopLevelComments(returned)) topLevel.put(c);
    if (TournamentComment* root = topLevel.find(threadId)) {
        const std::optional<TournamentComment> returnedRoot = findComment(returned.comments, threadId);
        const std::optional<TournamentComment> shownRoot = findComment(shown.comments, threadId);
        const qint64 fromReturned = returnedRoot ? returnedRoot->repliesCount : 0;
        const qint64 fromShown = (shownRoot ? shownRoot->repliesCount : 0) + (added ? 1 : 0);
        root->repliesCount = std::max({fromReturned, fromShown, qint64(newReplies.size())});
    }

    TournamentDetails out = shown;
    out.comments = topLevel.newestFirst();
    if (returned.commentThreadsSupported) out.commentThreadsSupported = true;
    out.commentWrite = w;
    if (returned.serverTime >= 1) out.serverTime = returned.serverTime;
    return out;
}

TournamentDetails mergeSentTournamentComment(const std::optional<TournamentDetails>& shown,
                                             const TournamentDetails& returned, const QString& sentText) {
    const std::optional<TournamentCommentWriteState>& w = returned.commentWrite;
    if (!w || w->id <= 0) return returned;
    const bool threadsFlag = returned.commentThreadsSupported || (shown && shown->commentThreadsSupported);

    CommentsById collected;
    auto collect = [&](const QList<TournamentComment>& list) {
        for (const TournamentComment& c : list) {
            if (!threadsFlag || !isTournamentCommentReply(c)) collected.put(c);
        }
    };
    if (shown) collect(shown->comments);
    collect(returned.comments);

    const std::optional<TournamentComment> previous = shown ? findComment(shown->comments, w->id) : std::nullopt;
    const std::optional<TournamentComment> returnedOwn = findComment(returned.comments, w->id);
    const std::optional<TournamentComment> written =
        w->comment && w->comment->id == w->id ? w->comment : std::nullopt;

    QString text = normalizeLineBreaks(w->text);
    if (text.isEmpty() && written) text = normalizeLineBreaks(written->text);
    if (text.isEmpty()) {
        text = returnedOwn ? normalizeLineBreaks(returnedOwn->text) : QString();
        if (w->merged && previous && (!returnedOwn || text == normalizeLineBreaks(previous->text))) {
            text = joinCommentTexts(previous->text, sentText);
        }
    }
    if (text.isEmpty()) return returned;

    std::optional<TournamentComment> base = written ? written : (returnedOwn ? returnedOwn : previous);
    if (!base) return returned;
    base->text = text;
    if (w->updatedAt >= 1) base->updatedAt = w->updatedAt;
    collected.put(*base);

    TournamentDetails out = shown ? *shown : returned;
    out.comments = collected.newestFirst();
    out.commentThreadsSupported = threadsFlag;
    out.commentWrite = w;
    if (returned.serverTime >= 1) out.serverTime = returned.serverTime;
    return out;
}

}  // namespace quorvinel
