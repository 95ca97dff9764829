#pragma once

#include "fixture_replies.h"

#include <QSet>
#include <QString>

#include <optional>

namespace standin {

// The title lookup and the title page's calls: "getPostList" with a "where"
// answers the post of fixtures/getPostList.json (or of title_posts/*.json) whose id the where names
// (an empty list for any other id); without a "where", category "7" pages
// the site's news of title_posts/site_news.json (newest first, "query"
// searched in titles and bodies, "start"/"limit"); switches: "unknown-column" refuses a
// request that carries "fields". "checkListElement" with the switch
// "list-type-text" answers "list_type" "abc". Otherwise none (the plain
// fixture answers).
std::optional<Json> titleReplyFor(const Json& request, const QString& folder, const QSet<QString>& switches);

}  // namespace standin
