#include "tournament_records.h"

#include "tournament_readers.h"

namespace quorvinel {

using tournament::integer;
using tournament::pick;
using tournament::textAt;

namespace {

QString textOr(const QString& value, const char* fallback) {
    return value.isEmpty() ? QString::fromUtf8(fallback) : value;
}

// The first non-null value of keys spread over several objects, in order.
const Json& firstAcross(std::initializer_list<std::pair<const Json*, const char*>> sources) {
    for (const auto& [source, key] : sources) {
        if (const Json& value = jsonValueAt(*source, key); !value.is_null()) return value;
    }
    static const Json none;
    return none;
}

template <typename T>
std::optional<T> nestedRecord(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    return T::fromJson(value);
}

}  // namespace

TournamentEntryRef TournamentEntryRef::fromJson(const Json& map) {
    TournamentEntryRef r;
    r.id = integer(map, {"id", "entry_id"});
    r.sourcePostId = integer(map, {"source_post_id", "sourcePostId", "post_id"});
    r.title = textAt(map, {"title", "name"});
    r.image = textAt(map, {"image", "poster", "cover"});
    return r;
}

TournamentVoteFormat TournamentVoteFormat::fromJson(const Json& map) {
    TournamentVoteFormat f;
    f.id = integer(map, {"id"});
    f.entityType = normalizeTournamentEntityType(pick(map, {"entity_type"}));
    f.label = textAt(map, {"label", "mode_label"});
    f.labelRu = textAt(map, {"label_ru", "mode_label_ru"});
    f.labelUk = textAt(map, {"label_uk", "mode_label_uk"});
    f.labelEn = textAt(map, {"label_en", "mode_label_en"});
    return f;
}

Tournament Tournament::fromJson(const Json& map) {
    Tournament t;
    t.id = integer(map, {"id"});
    t.title = textAt(map, {"title"});
    t.description = textAt(map, {"description"});
    t.entityType = normalizeTournamentEntityType(pick(map, {"entity_type"}));
    t.mode = textOr(textAt(map, {"mode"}), "best");
    t.modeLabelGeneric = textAt(map, {"mode_label", "custom_mode_label", "format_label", "modeLabel"});
    t.modeLabelRu = textAt(map, {"mode_label_ru", "custom_mode_label_ru"});
    t.modeLabelUk = textAt(map, {"mode_label_uk", "custom_mode_label_uk"});
    t.modeLabelEn = textAt(map, {"mode_label_en", "custom_mode_label_en"});
    t.status = textOr(textAt(map, {"status"}), "draft");
    t.yearFrom = integer(map, {"year_from"});
    t.yearTo = integer(map, {"year_to"});
    t.roundsTotal = integer(map, {"rounds_total"});
    t.currentRound = integer(map, {"current_round"});
    t.roundEndsAt =
        integer(map, {"round_ends_at", "current_round_ends_at", "roundEndsAt", "currentRoundEndsAt", "ends_at"});
    t.roundDurationSec = integer(map, {"round_duration_sec"});
    t.createdAt = integer(map, {"created_at"});
    t.updatedAt = integer(map, {"updated_at"});
    t.startedAt = integer(map, {"started_at"});
    t.finishedAt = integer(map, {"finished_at"});
    t.entriesCount = integer(map, {"entries_count"});
    t.participantsCount = integer(map, {"participants_count"});
    if (t.participantsCount < 1) t.participantsCount = integer(map, {"voters_count"});
    t.votesCount = integer(map, {"votes_count"});

    if (const Json& nested = pick(map, {"top_entry", "topEntry", "leader", "winner"}); nested.is_object()) {
        if (TournamentEntryRef leader = TournamentEntryRef::fromJson(nested); leader.isPresent()) t.leader = leader;
    }
    if (!t.leader) {
        Json flat = Json::object();
        const auto copy = [&](const char* to, std::initializer_list<std::string_view> from) {
            if (const Json& value = pick(map, from); !value.is_null()) flat[to] = value;
        };
        copy("id", {"top_entry_id", "leader_id"});
        copy("source_post_id", {"top_entry_source_post_id", "leader_source_post_id"});
        copy("title", {"top_entry_title", "leader_title"});
        copy("image", {"top_entry_image", "leader_image"});
        copy("rank_pos", {"top_entry_rank_pos", "leader_rank_pos"});
        if (TournamentEntryRef leader = TournamentEntryRef::fromJson(flat); leader.isPresent()) t.leader = leader;
    }
    return t;
}

TournamentListPage TournamentListPage::fromJson(const Json& map) {
    TournamentListPage page;
    page.tournaments = parseJsonObjectList<Tournament>(pick(map, {"tournaments"}), Tournament::fromJson);
    page.voteFormats =
        parseJsonObjectList<TournamentVoteFormat>(pick(map, {"vote_formats", "voteFormats"}), TournamentVoteFormat::fromJson);
    page.serverTime = integer(map, {"server_time"});
    return page;
}

TournamentRound TournamentRound::fromJson(const Json& map) {
    TournamentRound r;
    r.roundNo = integer(map, {"round_no"});
    r.status = textAt(map, {"status"});
    r.endsAt = integer(map, {"ends_at"});
    return r;
}

TournamentOpponentResult TournamentOpponentResult::fromJson(const Json& map) {
    TournamentOpponentResult o;
    o.roundNo = integer(map, {"round_no"});
    o.matchId = integer(map, {"match_id"});
    o.opponentEntryId = integer(map, {"opponent_entry_id"});
    o.opponentSourcePostId = integer(map, {"opponent_source_post_id", "source_post_id", "post_id"});
    o.opponentTitle = textOr(textAt(map, {"opponent_title"}), "BYE");
    o.opponentImage = textAt(map, {"opponent_image"});
    o.result = textOr(textAt(map, {"result"}), "pending");
    o.isBye = readTournamentFlag(pick(map, {"is_bye"}));
    o.votesFor = integer(map, {"votes_for"});
    o.votesAgainst = integer(map, {"votes_against"});
    o.percent = readTournamentReal(pick(map, {"percent"}));
    return o;
}

TournamentEntry TournamentEntry::fromJson(const Json& map) {
    TournamentEntry e;
    e.id = integer(map, {"id"});
    e.sourcePostId = integer(map, {"source_post_id"});
    e.title = textAt(map, {"title"});
    e.image = textAt(map, {"image"});
    e.subtitle = textAt(map, {"subtitle"});
    e.seed = integer(map, {"seed"});
    e.score = integer(map, {"score"});
    e.wins = integer(map, {"wins"});
    e.losses = integer(map, {"losses"});
    e.buchholz = integer(map, {"buchholz"});
    e.votesFor = integer(map, {"votes_for"});
    // Presence decides, not null: a null total is no total.
    if (const Json& total = firstPresentValue(map, {"total_votes_for", "all_votes_for"}); !total.is_null()) {
        e.totalVotesFor = toIntOrZero(total);
    }
    e.rankPos = integer(map, {"rank_pos"});
    e.meta = asJsonObject(pick(map, {"meta"}));
    e.opponents =
        parseJsonObjectList<TournamentOpponentResult>(pick(map, {"opponents"}), TournamentOpponentResult::fromJson);
    return e;
}

TournamentMatch TournamentMatch::fromJson(const Json& map) {
    TournamentMatch m;
    m.id = integer(map, {"id"});
    m.tournamentId = integer(map, {"tournament_id"});
    m.roundId = integer(map, {"round_id"});
    m.roundNo = integer(map, {"round_no"});
    m.entryAId = integer(map, {"entry_a_id"});
    m.entryBId = integer(map, {"entry_b_id"});
    m.entryA = nestedRecord<TournamentEntry>(pick(map, {"entry_a"}));
    m.entryB = nestedRecord<TournamentEntry>(pick(map, {"entry_b"}));
    m.votesA = integer(map, {"votes_a"});
    m.votesB = integer(map, {"votes_b"});
    m.winnerEntryId = integer(map, {"winner_entry_id"});
    m.loserEntryId = integer(map, {"loser_entry_id"});
    m.status = textAt(map, {"status"});
    m.createdAt = integer(map, {"created_at"});
    m.endsAt = integer(map, {"ends_at"});
    m.closedAt = integer(map, {"closed_at"});
    m.userVoteEntryId = integer(map, {"user_vote_entry_id"});
    m.userSkipped = readTournamentFlag(pick(map, {"user_skipped", "userSkipped"}));
    return m;
}

TournamentComment TournamentComment::fromJson(const Json& map) {
    TournamentComment c;
    c.id = integer(map, {"id"});
    c.tournamentId = integer(map, {"tournament_id"});
    c.roundId = integer(map, {"round_id"});
    c.roundNo = integer(map, {"round_no"});
    c.userId = integer(map, {"user_id"});
    c.userName = textOr(textAt(map, {"user_name"}), "Пользователь");
    c.text = textAt(map, {"text"});
    c.isAdmin = readTournamentFlag(pick(map, {"is_admin"}));
    c.createdAt = integer(map, {"created_at"});
    c.updatedAt = integer(map, {"updated_at"});
    c.avatar = textAt(map, {"avatar", "foto", "photo", "user_avatar"});
    c.userGroup = integer(map, {"user_group", "user_group_id", "group_id"});
    c.groupTitle = textAt(map, {"group_title", "group_name", "user_group_name"});
    c.achievPoints = integer(map, {"achiev_points", "achievement_points", "points"});
    c.profileFrameKey = textAt(map, {"profile_frame_key", "profile_frame"});
    c.profileAvatarKey = textAt(map, {"profile_avatar_key", "profile_avatar"});
    c.authorSignature = textAt(map, {"author_signature", "profile_signature", "signature"});
    c.parentId = integer(map, {"parent_id"});
    c.replyToId = integer(map, {"reply_to_id"});
    c.rootId = integer(map, {"root_id", "thread_root_id"});
    c.depth = integer(map, {"depth"});
    c.replyToAuthor = textAt(map, {"reply_to_author", "reply_author"});
    c.repliesCount = integer(map, {"replies_count", "children_count"});
    return c;
}

std::optional<TournamentCommentWriteState> TournamentCommentWriteState::fromJson(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    const qint64 id = integer(value, {"id"});
    const QString mode = textAt(value, {"mode"});
    if (id <= 0 && mode.isEmpty()) return std::nullopt;
    TournamentCommentWriteState w;
    w.id = id;
    w.merged = readTournamentFlag(pick(value, {"merged"})) || mode == u"merged";
    w.text = textAt(value, {"text"});
    w.updatedAt = integer(value, {"updated_at"});
    w.comment = nestedRecord<TournamentComment>(pick(value, {"comment"}));
    return w;
}

TournamentDetails TournamentDetails::fromJson(const Json& map) {
    TournamentDetails d;
    d.tournament = Tournament::fromJson(asJsonObject(pick(map, {"tournament"})));
    d.entries = parseJsonObjectList<TournamentEntry>(pick(map, {"entries"}), TournamentEntry::fromJson);
    d.rounds = parseJsonObjectList<TournamentRound>(pick(map, {"rounds"}), TournamentRound::fromJson);
    d.standings = parseJsonObjectList<TournamentEntry>(pick(map, {"results"}), TournamentEntry::fromJson);
    if (d.standings.isEmpty()) d.standings = d.entries;
    d.selectedRoundNo = integer(map, {"selected_round_no"});
    d.selectedRound = nestedRecord<TournamentRound>(pick(map, {"selected_round"}));
    d.matches = parseJsonObjectList<TournamentMatch>(pick(map, {"matches"}), TournamentMatch::fromJson);
    d.comments = parseJsonObjectList<TournamentComment>(pick(map, {"comments"}), TournamentComment::fromJson);
    d.commentsScope = textOr(textAt(map, {"comments_scope"}), "round");
    d.commentRoundNo = integer(map, {"comment_round_no"});

    const Json& pagination = asJsonObject(pick(map, {"comments_pagination"}));
    const Json& cursorValue = pick(map, {"comments_next_cursor"});
    const Json& cursor = asJsonObject(cursorValue.is_null() ? pick(pagination, {"next_cursor"}) : cursorValue);
    d.commentsHasMore = readTournamentFlag(firstAcross({{&map, "comments_has_more"}, {&pagination, "has_more"}}));
    d.commentsBeforeCreatedAt = toIntOrZero(firstAcross({{&map, "comments_next_before_created_at"},
                                                   {&cursor, "before_created_at"},
                                                   {&pagination, "next_before_created_at"}}));
    d.commentsBeforeId = toIntOrZero(
        firstAcross({{&map, "comments_next_before_id"}, {&cursor, "before_id"}, {&pagination, "next_before_id"}}));
    d.commentsLimit = clampCommentsLimit(firstAcross({{&map, "comments_limit"}, {&pagination, "limit"}}));
    d.commentThreadsSupported = readTournamentFlag(
        pick(map, {"comment_threads_supported", "comments_threads_supported", "comments_threaded"}));
    d.commentWrite = TournamentCommentWriteState::fromJson(pick(map, {"comment_write"}));
    d.serverTime = integer(map, {"server_time"});
    return d;
}

TournamentVoteResult TournamentVoteResult::fromJson(const Json& map) {
    TournamentVoteResult v;
    v.match = TournamentMatch::fromJson(asJsonObject(pick(map, {"match"})));
    v.serverTime = integer(map, {"server_time"});
    return v;
}

TournamentCommentsPage TournamentCommentsPage::fromJson(const Json& map) {
    TournamentCommentsPage p;
    const Json& cursor = asJsonObject(pick(map, {"next_cursor"}));
    p.comments = parseJsonObjectList<TournamentComment>(pick(map, {"comments"}), TournamentComment::fromJson);
    p.rootCommentId = integer(map, {"root_comment_id", "thread_root_id", "root_id"});
    p.hasMore = readTournamentFlag(pick(map, {"has_more"}));
    p.beforeCreatedAt = toIntOrZero(firstAcross({{&map, "next_before_created_at"},
                                                 {&cursor, "before_created_at"},
                                                 {&map, "next_after_created_at"},
                                                 {&cursor, "after_created_at"}}));
    p.beforeId = toIntOrZero(firstAcross(
        {{&map, "next_before_id"}, {&cursor, "before_id"}, {&map, "next_after_id"}, {&cursor, "after_id"}}));
    p.serverTime = integer(map, {"server_time"});
    return p;
}

TournamentRootCommentsPage TournamentRootCommentsPage::fromJson(const Json& map) {
    TournamentRootCommentsPage p;
    const Json& cursorValue = pick(map, {"next_cursor"});
    const Json& cursor = asJsonObject(cursorValue.is_null() ? pick(map, {"comments_next_cursor"}) : cursorValue);
    p.comments = parseJsonObjectList<TournamentComment>(pick(map, {"comments"}), TournamentComment::fromJson);
    p.hasMore = readTournamentFlag(pick(map, {"has_more", "comments_has_more"}));
    p.beforeCreatedAt = toIntOrZero(firstAcross({{&map, "next_before_created_at"},
                                                 {&map, "comments_next_before_created_at"},
                                                 {&cursor, "before_created_at"}}));
    p.beforeId = toIntOrZero(
        firstAcross({{&map, "next_before_id"}, {&map, "comments_next_before_id"}, {&cursor, "before_id"}}));
    p.limit = clampCommentsLimit(pick(map, {"limit", "comments_limit"}));
    p.serverTime = integer(map, {"server_time"});
    return p;
}

TournamentSubscription TournamentSubscription::fromJson(const Json& map) {
    const Json& value = jsonValueAt(map, "subscribed");
    TournamentSubscription s;
    if (value.is_boolean()) {
        s.subscribed = value.get<bool>();
    } else if (value.is_number()) {
        s.subscribed = value.is_number_float() ? value.get<double>() != 0 : value.get<qint64>() != 0;
    } else {
        const QString text = readJsonString(value).toLower();
        s.subscribed = text == u"1" || text == u"true" || text == u"yes";
    }
    return s;
}

}  // namespace quorvinel
