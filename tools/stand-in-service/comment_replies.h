#pragma once

#include "fixture_replies.h"
#include "support/test_http_server.h"

#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace standin {

// The comment trees of the stand-in, in memory: "getCommentsTree" (REST)
// pages one level of fixtures/comments/tree.json by start and limit (the
// same tree under every post), and the five writes change it:
// "addComments", "updateAnimeComment", "deleteAnimeComment",
// "rateAnimeComment", "reportAnimeComment". Writes other than a guest's
// "addComments" need an account's "user_id" and "user_hash". A guest's
// comment waits for moderation; a text of fewer than three visible
// characters is refused with an HTTP 400; a delete answers "deleted_count".
//
// Switches of "getCommentsTree": "html-502" (a 502 HTML page), "empty"
// (200 and no body), "ok" (status "ok"); of the writes: "merge" (a second
// comment of a user joins the newest one), "vote-no-rating" (a vote reply
// without "rating"); the generic switches ("error",
// "non-json", "slow", ...) pass to the service's own handling.
class CommentsStandIn {
public:
    explicit CommentsStandIn(QString fixturesFolder);
    void reset();

    static bool isCommentMethod(const std::string& method);
    // None for other methods and under the generic fault switches.
    std::optional<quorvinel::test::TestHttpReply> replyFor(const Json& request, const QSet<QString>& switches);

private:
    Json tree(const Json& request) const;
    Json write(const Json& request);
    Json* find(long long id);

    QString folder_;
    std::vector<Json> comments_;
    long long nextId_ = 5000;
    bool merge_ = false;
    bool noRating_ = false;
};

}  // namespace standin
