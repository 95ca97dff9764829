#pragma once

#include "fixture_replies.h"

#include <QSet>
#include <QString>

#include <optional>

namespace standin {

// The catalog methods answered from a title list: a method whose fixture is
// {"catalog": "<file in fixtures/catalog/>"} gets its page ("searchAnimeCatalog":
// start, limit, category, exclusions, China, genres, themes, years, ratings,
// query, sort) or its sections ("searchAnimeGroupedCatalog") computed from
// that file. Switches "repeat-ids" and "ignore-start" bend the page.
std::optional<Json> catalogReplyFor(const Json& request, const QString& folder, const QSet<QString>& switches);

}  // namespace standin
