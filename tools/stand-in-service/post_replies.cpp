#include "post_replies.h"

#include "room_replies.h"

#include <QDateTime>

#include <algorithm>

namespace standin {
namespace {

const std::set<std::string>& postMethods() {
    static const std::set<std::string> methods{
        "getFriendsFeed", "getUserPostDetails", "createUserPost", "updateUserPost", "getUserPostQuota",
        "setUserPostReaction", "voteUserPostPoll", "getUserPostComments", "addUserPostComment",
        "updateUserPostComment", "deleteUserPostComment", "reportUserPost", "deleteUserPost",
        "getUserPostQuizState", "startUserPostQuiz", "answerUserPostQuizQuestion"};
    return methods;
}

std::string postText(const Json& request, const char* key) { return FixtureReplies::textOf(request.value(key, Json())); }

long long postNumber(const Json& request, const char* key) {
    try {
        return std::stoll(postText(request, key));
    } catch (...) {
        return 0;
    }
}

bool postFlag(const Json& request, const char* key) { return postText(request, key) == "1"; }

Json postParsed(const Json& request, const char* key) {
    if (!request.contains(key)) return Json();
    return Json::parse(postText(request, key), nullptr, false);
}

std::vector<long long> postIdsOf(const Json& request, const char* key) {
    std::vector<long long> ids;
    const Json list = postParsed(request, key);
    if (!list.is_array()) return ids;
    for (const Json& id : list)
        if (id.is_number_integer()) ids.push_back(id.get<long long>());
    return ids;
}

Json postSuccess(Json result) { return Json{{"status", "success"}, {"result", std::move(result)}}; }
Json postError(const std::string& message) { return Json{{"status", "error"}, {"message", message}}; }

std::string trimmedPostText(std::string text) {
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!text.empty() && blank(text.front())) text.erase(text.begin());
    while (!text.empty() && blank(text.back())) text.pop_back();
    return text;
}

Json quizQuestion(const char* text, std::vector<std::pair<const char*, bool>> options, long long firstId) {
    Json list = Json::array();
    long long id = firstId;
    for (const auto& [option, correct] : options) list.push_back({{"id", id++}, {"text", option}, {"is_correct", correct}});
    return Json{{"text", text}, {"options", list}};
}

}  // namespace

PostStandIn::PostStandIn() { reset(); }

void PostStandIn::setClock(Clock clock) { clock_ = std::move(clock); }

long long PostStandIn::now() const { return clock_ ? clock_() : QDateTime::currentSecsSinceEpoch(); }

bool PostStandIn::isPostMethod(const std::string& method) { return postMethods().count(method) > 0; }

void PostStandIn::reset() {
    const long long t = now();
    posts_.clear();
    uploads_.clear();
    nextPostId_ = 507;
    nextCommentId_ = 9200;
    nextAttemptId_ = 1;

    Post text;
    text.id = 501;
    text.authorId = 2;
    text.createdAt = t - 2 * 3600;
    text.title = "Весенний сезон";
    text.text = "Посмотрел первые серии весеннего сезона. [b]Пока лучший[/b] — «Стальной алхимик», "
                "а что смотрите вы?";
    text.hashtags = {"аниме", "весна2024", "обзор"};
    text.visibility = "friends";
    text.views = 41;
    text.reactions = {{1, "like"}, {3, "like"}};
    text.comments = {{9001, 0, 1, t - 3000, 0, "Согласен, отличное начало!"},
                     {9002, 9001, 2, t - 2400, 0, "Спасибо! Дальше будет ещё лучше."},
                     {9003, 0, 3, t - 1800, 0, "А я пока не начинал."}};

    Post pictures;
    pictures.id = 502;
    pictures.authorId = 3;
    pictures.createdAt = t - 26 * 3600;
    pictures.title = "Мои постеры";
    pictures.text = "Собрал любимые постеры в одну подборку.";
    pictures.hashtags = {"постеры"};
    pictures.views = 17;
    for (int i = 1; i <= 3; ++i) {
        const std::string url = "/uploads/fotos/poster-" + std::to_string(i) + ".png";
        pictures.media.push_back({{"url", url}, {"thumb_url", url}, {"width", 300}, {"height", 420}});
    }

    Post poll;
    poll.id = 503;
    poll.authorId = 2;
    poll.createdAt = t - 3 * 86400;
    poll.title = "Опрос";
    poll.text = "Какой жанр вам ближе?";
    poll.hashtags = {"опрос"};
    poll.poll = Json{{"question", "Какой жанр вам ближе?"}, {"multiple", false}, {"allow_change_vote", true},
                     {"options", Json::array({{{"id", 1}, {"text", "Сёнен"}},
                                              {{"id", 2}, {"text", "Повседневность"}},
                                              {{"id", 3}, {"text", "Детектив"}}})}};
    poll.votes = {{2, {1}}, {3, {2}}};
    // A thread whose last comment answers a reply.
    poll.comments = {{9101, 0, 3, t - 2 * 86400, 0, "Детективы, конечно!"},
                     {9102, 9101, 1, t - 86400, t - 80000, "А я за повседневность."},
                     {9103, 9102, 2, t - 3600, 0, "Почему?"}};

    Post quiz;
    quiz.id = 504;
    quiz.authorId = 3;
    quiz.createdAt = t - 5 * 86400;
    quiz.title = "Викторина по классике";
    quiz.text = "Три вопроса о классике аниме. Ошибиться можно дважды.";
    quiz.hashtags = {"викторина"};
    quiz.quiz = Json{{"timer_seconds_per_question", 30}, {"max_attempts", 3}, {"max_errors_allowed", 2},
                     {"questions", Json::array({quizQuestion("Как зовут младшего из братьев Элриков?",
                                                             {{"Альфонс", true}, {"Эдвард", false}}, 1),
                                                quizQuestion("Сколько Жемчужин дракона нужно собрать?",
                                                             {{"Пять", false}, {"Семь", true}, {"Девять", false}}, 3),
                                                quizQuestion("Кто пилотирует Еву-01?",
                                                             {{"Синдзи", true}, {"Рей", false}}, 6)})}};

    // newnick tried it once and failed: the leaderboard has a decorated row.
    quiz.attempts = {{nextAttemptId_++, 2, 3, 1, 2, t - 4 * 86400, t - 4 * 86400 + 41, "failed", "too_many_errors", 0}};

    Post own;
    own.id = 505;
    own.authorId = 1;
    own.createdAt = t - 40 * 86400;
    own.title = "Мой список на лето";
    own.text = "Планирую пересмотреть старые сериалы.";
    own.hashtags = {"планы", "аниме"};
    own.visibility = "public";
    own.reactions = {{2, "dislike"}};

    Post site;
    site.id = 506;
    site.authorId = 2;
    site.createdAt = t - 400 * 86400;
    site.title = "Полезная ссылка";
    site.text = "Расписание выхода серий: https://example.org/schedule";
    site.hashtags = {"расписание"};

    posts_ = {text, pictures, poll, quiz, own, site};
    addFeedPosts(t);
    nextPostId_ = 600;
    std::stable_sort(posts_.begin(), posts_.end(), [](const Post& a, const Post& b) { return a.createdAt > b.createdAt; });
}

// Nineteen more, so that the feed pages: four authors (the fourth an
// administrator without an account here), a post with six pictures, and
// posts spread over the last weeks.
void PostStandIn::addFeedPosts(long long t) {
    static const char* const titles[] = {
        "Лучший опенинг сезона", "Что посмотреть вечером", "Пересмотрел классику", "Итоги недели",
        "Новый трейлер", "Спор о финале", "Подборка на выходные", "Мой топ-5 злодеев",
        "Манга или аниме?", "Саундтреки, которые слушаю", "Осенние премьеры", "Рисую фан-арт",
        "Короткие сериалы", "Косплей на фестивале", "Вопрос к знатокам", "Любимые студии",
        "Забытые шедевры", "Смотрим вместе", "Новости индустрии"};
    static const char* const tags[][2] = {
        {"опенинг", "музыка"}, {"советы", ""}, {"классика", "аниме"}, {"итоги", ""}, {"трейлер", ""},
        {"финал", "спойлеры"}, {"выходные", "подборка"}, {"злодеи", ""}, {"манга", ""}, {"музыка", ""},
        {"премьеры", "осень"}, {"фанарт", ""}, {"короткие", ""}, {"косплей", ""}, {"вопрос", ""},
        {"студии", ""}, {"классика", ""}, {"вместе", ""}, {"новости", ""}};
    const long long authors[] = {4, 2, 3, 4, 2, 3, 1, 4, 2, 3, 4, 2, 3, 1, 4, 2, 3, 4, 2};
    for (int i = 0; i < 19; ++i) {
        Post post;
        post.id = 510 + i;
        post.authorId = authors[i];
        // The first one is minutes old, the others a few hours to weeks apart.
        post.createdAt = i == 0 ? t - 15 * 60 : t - (3 + i * 19) * 3600;
        post.title = titles[i];
        post.text = std::string("Делюсь мыслями: ") + titles[i] + ". Пишите в комментариях, что думаете!";
        for (const char* tag : tags[i])
            if (*tag) post.hashtags.push_back(tag);
        post.visibility = i % 5 == 2 ? "public" : "friends";
        post.views = i == 0 ? 1540 : 12 + i * 37;
        if (i % 3 == 0) post.reactions = {{2, "like"}, {3, "like"}};
        if (i == 4) post.reactions = {{1, "like"}};
        const int pictures = i == 0 ? 6 : (i == 5 ? 2 : (i == 9 ? 4 : 0));
        for (int n = 0; n < pictures; ++n) {
            // The demo catalogue's posters.
            const std::string url = "/uploads/fotos/title-" + std::to_string(1001 + (i * 3 + n) % 48) + ".png";
            post.media.push_back({{"url", url}, {"thumb_url", url}, {"width", 300}, {"height", 420}});
        }
        if (i == 0) post.text += " Подробности по ссылке: https://example.org/season";
        posts_.push_back(post);
    }
}

std::optional<Json> PostStandIn::replyFor(const Json& request, const QSet<QString>& switches) {
    const std::string method = postText(request, "method");
    if (!isPostMethod(method) || !switches.isEmpty()) return std::nullopt;
    const long long userId = postNumber(request, "user_id");
    const std::string hash = postText(request, "user_hash");
    const auto& accounts = WatchRoomStandIn::accounts();
    const bool known = std::any_of(accounts.begin(), accounts.end(),
                                   [&](const auto& account) { return account.id == userId && account.hash == hash; });
    if (!known) return postError("Требуется авторизация");
    return answer(method, request, userId);
}

PostStandIn::Post* PostStandIn::findPost(long long id) {
    for (Post& post : posts_)
        if (post.id == id) return &post;
    return nullptr;
}

Json PostStandIn::answer(const std::string& method, const Json& request, long long userId) {
    if (method == "getFriendsFeed") return feed(request, userId);
    if (method == "getUserPostQuota") {
        long long created = 0;
        for (const Post& post : posts_)
            created += post.authorId == userId && post.createdAt > now() - 7 * 86400 ? 1 : 0;
        const long long limit = 5;
        Json quota = {{"allowed", created < limit}, {"weekly_limit", limit}, {"created_this_week", created},
                      {"remaining_this_week", std::max(0LL, limit - created)},
                      {"week_starts_at", now() - 3 * 86400}, {"week_ends_at", now() + 4 * 86400},
                      {"status_label", "Лимит постов на неделю"}};
        if (created >= limit) quota["reason"] = "Лимит постов на эту неделю исчерпан";
        return postSuccess(quota);
    }
    if (method == "createUserPost") return savePost(request, userId, nullptr);
    if (method == "updateUserPostComment" || method == "deleteUserPostComment") {
        const long long commentId = postNumber(request, "comment_id");
        for (Post& post : posts_) {
            for (auto it = post.comments.begin(); it != post.comments.end(); ++it) {
                if (it->id != commentId) continue;
                if (it->userId != userId && !(method == "deleteUserPostComment" && post.authorId == userId))
                    return postError("Нельзя изменить чужой комментарий");
                if (method == "deleteUserPostComment") {
                    post.comments.erase(std::remove_if(post.comments.begin(), post.comments.end(),
                                                       [&](const Comment& c) { return c.id == commentId || c.parentId == commentId; }),
                                        post.comments.end());
                    return postSuccess({{"item", postJson(post, userId)}});
                }
                const std::string text = trimmedPostText(postText(request, "text"));
                if (text.empty()) return postError("Комментарий пуст");
                it->text = text;
                it->updatedAt = now();
                return postSuccess({{"comment", commentJson(post, *it, userId)}, {"item", postJson(post, userId)}});
            }
        }
        return postError("Комментарий не найден");
    }

    Post* post = findPost(postNumber(request, "post_id"));
    if (!post || (post->visibility == "private" && post->authorId != userId)) return postError("Пост не найден");

    if (method == "getUserPostDetails") {
        ++post->views;
        return postSuccess({{"item", postJson(*post, userId)}});
    }
    if (method == "updateUserPost") {
        if (post->authorId != userId) return postError("Можно изменить только свой пост");
        return savePost(request, userId, post);
    }
    if (method == "deleteUserPost") {
        if (post->authorId != userId) return postError("Можно удалить только свой пост");
        const long long id = post->id;
        posts_.erase(std::remove_if(posts_.begin(), posts_.end(), [&](const Post& p) { return p.id == id; }),
                     posts_.end());
        return postSuccess(Json::object());
    }
    if (method == "setUserPostReaction") {
        const std::string reaction = postText(request, "reaction");
        if (reaction.empty()) post->reactions.erase(userId);
        else if (reaction == "like" || reaction == "dislike") post->reactions[userId] = reaction;
        else return postError("Неизвестная реакция");
        return postSuccess({{"item", postJson(*post, userId)}});
    }
    if (method == "voteUserPostPoll") {
        if (post->poll.is_null()) return postError("В посте нет опроса");
        if (const long long closes = post->poll.value("closes_at", 0LL); closes > 0 && now() >= closes)
            return postError("Опрос закрыт");
        const bool voted = post->votes.count(userId) > 0;
        if (voted && !post->poll.value("allow_change_vote", false)) return postError("Голос уже учтён");
        std::vector<long long> ids = postIdsOf(request, "option_ids_json");
        std::vector<long long> valid;
        for (const Json& option : post->poll["options"]) {
            const long long id = option.value("id", 0LL);
            if (std::find(ids.begin(), ids.end(), id) != ids.end()) valid.push_back(id);
        }
        if (valid.empty() || (valid.size() > 1 && !post->poll.value("multiple", false)))
            return postError("Выберите вариант ответа");
        post->votes[userId] = valid;
        return postSuccess({{"item", postJson(*post, userId)}});
    }
    if (method == "getUserPostComments") {
        Json items = Json::array();
        for (const Comment& comment : post->comments) items.push_back(commentJson(*post, comment, userId));
        const long long start = std::max(0LL, postNumber(request, "start"));
        const long long limit = std::max(1LL, postNumber(request, "limit"));
        Json page = Json::array();
        for (long long i = start; i < static_cast<long long>(items.size()) && i < start + limit; ++i)
            page.push_back(items[size_t(i)]);
        return postSuccess({{"items", page}, {"total", items.size()}, {"start", start}, {"limit", limit},
                            {"has_more", start + limit < static_cast<long long>(items.size())}});
    }
    if (method == "addUserPostComment") {
        const std::string text = trimmedPostText(postText(request, "text"));
        if (text.empty()) return postError("Комментарий пуст");
        Comment comment{nextCommentId_++, 0, userId, now(), 0, text};
        // One level of replies: a reply to a reply hangs under its top-level comment.
        if (const long long parent = postNumber(request, "parent_id"); parent > 0) {
            const auto found = std::find_if(post->comments.begin(), post->comments.end(),
                                            [&](const Comment& c) { return c.id == parent; });
            if (found == post->comments.end()) return postError("Комментарий не найден");
            comment.parentId = found->parentId > 0 ? found->parentId : found->id;
        }
        post->comments.push_back(comment);
        return postSuccess({{"comment", commentJson(*post, comment, userId)}, {"item", postJson(*post, userId)}});
    }
    if (method == "reportUserPost") {
        if (trimmedPostText(postText(request, "reason")).empty()) return postError("Укажите причину жалобы");
        return postSuccess({{"accepted", true}});
    }
    if (post->quiz.is_null()) return postError("В посте нет викторины");
    expireAttempts(*post);
    if (method == "getUserPostQuizState") return postSuccess({{"quiz", quizState(*post, userId)}});
    if (method == "startUserPostQuiz") {
        const long long used = std::count_if(post->attempts.begin(), post->attempts.end(),
                                             [&](const Attempt& a) { return a.userId == userId; });
        const bool active = std::any_of(post->attempts.begin(), post->attempts.end(),
                                        [&](const Attempt& a) { return a.userId == userId && a.status == "active"; });
        if (post->authorId == userId) return postError("Нельзя проходить свою викторину");
        if (!active) {
            if (used >= post->quiz.value("max_attempts", 0LL)) return postError("Попытки закончились");
            post->attempts.push_back({nextAttemptId_++, userId, 0, 0, 0, now(), 0, "active", "", questionDeadline(*post)});
        }
        return postSuccess({{"quiz", quizState(*post, userId)}});
    }
    return answerQuiz(*post, request, userId);
}

Json PostStandIn::feed(const Json& request, long long userId) const {
    const long long peer = postNumber(request, "peer_id");
    const std::string hashtag = trimmedPostText(postText(request, "hashtag"));
    const std::string query = trimmedPostText(postText(request, "query"));
    const bool site = postText(request, "feed_scope") == "site";
    std::set<std::string> codes;
    {
        const std::string filter = postText(request, "feed_filter");
        size_t from = 0;
        while (from <= filter.size()) {
            const size_t comma = filter.find(',', from);
            codes.insert(trimmedPostText(filter.substr(from, comma == std::string::npos ? std::string::npos : comma - from)));
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
    }
    const bool wantsPolls = codes.count("polls") > 0, wantsQuizzes = codes.count("quizzes") > 0;
    const bool oldestFirst = codes.count("old") > 0;
    Json items = Json::array();
    for (const Post& post : posts_) {
        if (post.visibility == "private" && post.authorId != userId) continue;
        if (peer > 0 && post.authorId != peer) continue;
        // The friends' news: everyone but the reader (the three accounts are friends).
        if (!site && peer <= 0 && hashtag.empty() && post.authorId == userId) continue;
        if (!hashtag.empty() && std::find(post.hashtags.begin(), post.hashtags.end(), hashtag) == post.hashtags.end())
            continue;
        if (!query.empty() && post.title.find(query) == std::string::npos && post.text.find(query) == std::string::npos)
            continue;
        // "polls" and "quizzes" keep posts with either; "old" turns the order round.
        if ((wantsPolls || wantsQuizzes) && !((wantsPolls && !post.poll.is_null()) || (wantsQuizzes && !post.quiz.is_null())))
            continue;
        items.push_back(postJson(post, userId));
    }
    if (oldestFirst) std::reverse(items.begin(), items.end());
    const long long start = std::max(0LL, postNumber(request, "start"));
    const long long limit = std::max(1LL, postNumber(request, "limit"));
    Json page = Json::array();
    for (long long i = start; i < static_cast<long long>(items.size()) && i < start + limit; ++i)
        page.push_back(items[size_t(i)]);
    return postSuccess({{"items", page}, {"total", items.size()}, {"start", start}, {"limit", limit},
                        {"has_more", start + limit < static_cast<long long>(items.size())}});
}

Json PostStandIn::savePost(const Json& request, long long userId, Post* existing) {
    Post created;
    Post& post = existing ? *existing : created;
    const std::string title = trimmedPostText(postText(request, "title"));
    const std::string text = postText(request, "text");
    const Json attachedItems = postParsed(request, "attachment_items_json");
    const bool hasExtras = postParsed(request, "poll_json").is_object() || postParsed(request, "quiz_json").is_object() ||
                           (attachedItems.is_array() && !attachedItems.empty()) ||
                           (existing && (!existing->media.empty() || !existing->poll.is_null() || !existing->quiz.is_null()));
    if (title.empty() && trimmedPostText(text).empty() && !hasExtras) return postError("Пост пуст");
    const std::string visibility = postText(request, "visibility");
    post.title = title;
    post.text = text;
    post.visibility = visibility == "public" || visibility == "private" ? visibility : "friends";
    post.hashtags.clear();
    if (const Json tags = postParsed(request, "hashtags_json"); tags.is_array()) {
        for (const Json& tag : tags)
            if (tag.is_string() && post.hashtags.size() < 5) post.hashtags.push_back(tag.get<std::string>());
    }
    if (existing) {
        if (postFlag(request, "replace_media")) post.media = Json::array();
        if (postFlag(request, "clear_poll")) post.poll = Json();
        if (postFlag(request, "clear_quiz")) post.quiz = Json();
        post.updatedAt = now();
    } else {
        post.id = nextPostId_++;
        post.authorId = userId;
        post.createdAt = now();
    }
    // New pictures are kept in memory and served under /uploads/posts/.
    if (attachedItems.is_array()) {
        int n = 0;
        for (const Json& item : attachedItems) {
            if (!item.is_object() || post.media.size() >= 3) continue;
            const std::string mime = FixtureReplies::textOf(item.value("mime", Json("image/jpeg")));
            const QByteArray bytes =
                QByteArray::fromBase64(QByteArray::fromStdString(FixtureReplies::textOf(item.value("base64", Json("")))));
            // Only picture bytes are kept (JPEG, PNG or WebP by their first bytes).
            const bool picture = bytes.startsWith("\xff\xd8\xff") || bytes.startsWith("\x89PNG") ||
                                 (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP");
            if (!picture) continue;
            const char* ext = mime == "image/png" ? "png" : mime == "image/webp" ? "webp" : "jpg";
            const QString url = QStringLiteral("/uploads/posts/%1-%2-%3.%4")
                                    .arg(post.id).arg(post.updatedAt).arg(++n).arg(QLatin1String(ext));
            uploads_[url] = {bytes, QByteArray::fromStdString(mime)};
            post.media.push_back({{"url", url.toStdString()}, {"thumb_url", url.toStdString()},
                                  {"width", 0}, {"height", 0}});
        }
    }
    if (const Json poll = postParsed(request, "poll_json"); poll.is_object()) {
        // Options that keep their id keep their votes.
        std::set<long long> kept;
        for (const Json& option : poll.value("options", Json::array()))
            if (option.is_object() && option.value("id", 0LL) > 0) kept.insert(option.value("id", 0LL));
        long long nextOptionId = 1;
        for (const Json& option : post.poll.is_object() ? post.poll.value("options", Json::array()) : Json::array())
            if (option.is_object()) nextOptionId = std::max(nextOptionId, option.value("id", 0LL) + 1);
        std::map<long long, std::vector<long long>> votes;
        for (const auto& [user, ids] : post.votes) {
            std::vector<long long> still;
            for (long long id : ids)
                if (kept.count(id)) still.push_back(id);
            if (!still.empty()) votes[user] = still;
        }
        post.poll = poll;
        for (Json& option : post.poll["options"]) {
            if (option.is_string()) option = Json{{"text", option}};
            if (option.is_object() && option.value("id", 0LL) <= 0) option["id"] = nextOptionId++;
        }
        post.votes = votes;
    }
    if (const Json quiz = postParsed(request, "quiz_json"); quiz.is_object()) {
        post.quiz = quiz;
        long long id = 1;
        for (Json& question : post.quiz["questions"]) {
            // The editor names a question's text "question"; the service hands it out as "text".
            if (question.is_object() && !question.contains("text") && question.contains("question"))
                question["text"] = question["question"];
            for (Json& option : question["options"])
                if (option.is_object()) option["id"] = id++;
        }
        post.attempts.clear();
    }
    if (!existing) posts_.insert(posts_.begin(), created);
    return postSuccess({{"item", postJson(existing ? *existing : posts_.front(), userId)}});
}

Json PostStandIn::quizState(const Post& post, long long userId) const {
    const Json& quiz = post.quiz;
    const Json& questions = quiz["questions"];
    const long long total = static_cast<long long>(questions.size());
    const long long maxAttempts = quiz.value("max_attempts", 0LL);
    const long long timer = quiz.value("timer_seconds_per_question", 0LL);
    long long used = 0, best = 0;
    const Attempt* active = nullptr;
    const Attempt* last = nullptr;
    Json top = Json::array(), failed = Json::array();
    for (const Attempt& attempt : post.attempts) {
        if (attempt.userId == userId) {
            ++used;
            best = std::max(best, attempt.correct);
            last = &attempt;
            if (attempt.status == "active") active = &attempt;
        }
        if (attempt.status == "active") continue;
        Json row = {{"user", userJson(attempt.userId)}, {"correct_answers_count", attempt.correct},
                    {"answered_questions_count", attempt.correct + attempt.wrong}, {"total_questions", total},
                    {"duration_seconds", attempt.finishedAt - attempt.startedAt}};
        (attempt.status == "passed" ? top : failed).push_back(row);
    }
    Json state = {{"enabled", true}, {"questions_count", total}, {"timer_seconds_per_question", timer},
                  {"max_attempts", maxAttempts}, {"attempts_left", std::max(0LL, maxAttempts - used)},
                  {"best_score", best}, {"last_status", last ? last->status : ""},
                  {"last_fail_reason", last ? last->failReason : ""},
                  {"can_start", !active && used < maxAttempts && post.authorId != userId},
                  {"has_active_attempt", active != nullptr}, {"active_attempt_id", active ? active->id : 0},
                  {"active_question_index", active ? active->questionIndex : 0},
                  {"max_errors_allowed", quiz.value("max_errors_allowed", 2LL)},
                  {"wrong_answers_count", active ? active->wrong : 0}};
    if (active && active->questionIndex < total) {
        const Json& question = questions[size_t(active->questionIndex)];
        Json options = Json::array();
        for (const Json& option : question["options"])
            options.push_back({{"id", option.value("id", 0LL)}, {"text", option.value("text", "")}});
        state["current_question"] = {{"index", active->questionIndex + 1}, {"total", total},
                                     {"text", question.value("text", "")}, {"multiple", false}, {"options", options}};
    }
    if (active && active->deadline > 0) state["question_deadline_at"] = active->deadline;
    if (post.authorId == userId) state["questions"] = questions;
    state["top_users"] = top;
    state["failed_users"] = failed;
    return state;
}

Json PostStandIn::answerQuiz(Post& post, const Json& request, long long userId) {
    const long long attemptId = postNumber(request, "attempt_id");
    auto found = std::find_if(post.attempts.begin(), post.attempts.end(), [&](const Attempt& a) {
        return a.id == attemptId && a.userId == userId && a.status == "active";
    });
    if (found == post.attempts.end()) return postError("Попытка не найдена");
    const Json& questions = post.quiz["questions"];
    const Json& question = questions[size_t(found->questionIndex)];
    std::vector<long long> chosen = postIdsOf(request, "option_ids_json");
    std::vector<long long> correct;
    for (const Json& option : question["options"])
        if (option.value("is_correct", false)) correct.push_back(option.value("id", 0LL));
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    std::sort(correct.begin(), correct.end());
    if (chosen == correct) ++found->correct;
    else ++found->wrong;
    ++found->questionIndex;
    found->deadline = questionDeadline(post);
    if (found->wrong > post.quiz.value("max_errors_allowed", 2LL)) {
        found->status = "failed";
        found->failReason = "too_many_errors";
        found->finishedAt = now();
    } else if (found->questionIndex >= static_cast<long long>(questions.size())) {
        found->status = "passed";
        found->finishedAt = now();
    }
    return postSuccess({{"quiz", quizState(post, userId)}});
}

long long PostStandIn::questionDeadline(const Post& post) const {
    const long long timer = post.quiz.value("timer_seconds_per_question", 0LL);
    return timer > 0 ? now() + timer : 0;
}

void PostStandIn::expireAttempts(Post& post) {
    for (Attempt& attempt : post.attempts) {
        if (attempt.status != "active" || attempt.deadline <= 0 || now() < attempt.deadline) continue;
        attempt.status = "timeout";
        attempt.failReason = "timeout";
        attempt.finishedAt = attempt.deadline;
    }
}

std::optional<std::pair<QByteArray, QByteArray>> PostStandIn::upload(const QString& path) const {
    const auto found = uploads_.find(path);
    if (found == uploads_.end()) return std::nullopt;
    return found->second;
}

Json PostStandIn::userJson(long long userId) {
    std::string name = "user" + std::to_string(userId);
    for (const auto& account : WatchRoomStandIn::accounts())
        if (account.id == userId) name = account.name;
    // The fourth author is the site's administrator; newnick is a VIP.
    if (userId == 4) return Json{{"id", userId}, {"name", "Kaori"}, {"user_group", 1}, {"group_title", "Администраторы"}};
    if (userId == 2) {
        Json user{{"id", userId}, {"name", name}, {"user_group", 14}, {"group_title", "VIP"}};
        user.update(WatchRoomStandIn::decorationsOf(userId));
        return user;
    }
    return Json{{"id", userId}, {"name", name}, {"user_group", 4}};
}

Json PostStandIn::postJson(const Post& post, long long viewerId) const {
    long long likes = 0, dislikes = 0;
    for (const auto& [user, reaction] : post.reactions) (reaction == "like" ? likes : dislikes) += 1;
    const auto mine = post.reactions.find(viewerId);
    std::string excerpt = post.text.substr(0, 280);
    Json item = {{"id", post.id}, {"author", userJson(post.authorId)}, {"title", post.title}, {"text", post.text},
                 {"excerpt", excerpt}, {"visibility", post.visibility}, {"hashtags", post.hashtags},
                 {"created_at", post.createdAt}, {"updated_at", post.updatedAt},
                 {"comments_count", post.comments.size()}, {"views_count", post.views},
                 {"reactions_count", likes + dislikes}, {"likes_count", likes}, {"dislikes_count", dislikes},
                 {"my_reaction", mine == post.reactions.end() ? "" : mine->second},
                 {"is_own", post.authorId == viewerId}, {"can_edit", post.authorId == viewerId},
                 {"edit_until_at", post.authorId == viewerId ? post.createdAt + 30 * 86400 : 0},
                 {"media_items", post.media}};
    if (!post.poll.is_null()) item["poll"] = pollJson(post, viewerId);
    if (!post.quiz.is_null()) item["quiz"] = quizState(post, viewerId);
    return item;
}

Json PostStandIn::pollJson(const Post& post, long long viewerId) const {
    Json poll = post.poll;
    const auto mine = post.votes.find(viewerId);
    long long total = 0;
    Json options = Json::array();
    for (const Json& option : post.poll["options"]) {
        if (!option.is_object()) continue;
        const long long id = option.value("id", 0LL);
        long long count = 0;
        for (const auto& [user, ids] : post.votes) count += std::count(ids.begin(), ids.end(), id);
        total += count;
        Json shown = {{"id", id}, {"text", option.value("text", "")}, {"votes_count", count}};
        if (mine != post.votes.end() || post.authorId == viewerId) shown["is_correct"] = option.value("is_correct", false);
        options.push_back(shown);
    }
    poll["options"] = options;
    poll["total_votes"] = total;
    const long long closes = post.poll.value("closes_at", 0LL);
    if (closes > 0 && now() >= closes) poll["is_closed"] = true;
    poll["has_voted"] = mine != post.votes.end();
    poll["my_option_ids"] = mine == post.votes.end() ? std::vector<long long>{} : mine->second;
    return poll;
}

Json PostStandIn::commentJson(const Post& post, const Comment& comment, long long viewerId) const {
    return Json{{"id", comment.id}, {"parent_id", comment.parentId}, {"user", userJson(comment.userId)},
                {"text", comment.text}, {"created_at", comment.createdAt}, {"updated_at", comment.updatedAt},
                {"is_own", comment.userId == viewerId}, {"is_post_author", comment.userId == post.authorId},
                {"can_edit", comment.userId == viewerId},
                {"can_delete", comment.userId == viewerId || post.authorId == viewerId}};
}

}  // namespace standin
