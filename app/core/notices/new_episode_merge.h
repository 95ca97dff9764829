#pragma once

// Folding the new-episode notices of one title into one notice, so a poll
// raises one toast and one read mark for them. Pure; never changes its input.

#include "core/json.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <set>

namespace quorvinel {

// The list with the new-episode notices of one title merged in the place of
// the first of them; everything else copied, in order.
QList<Json> aggregateNewEpisodeNotices(const QList<Json>& notices);
// One notice for a non-empty group: the last notice with every id and the
// episodes of all of them.
Json mergeNewEpisodeGroup(const QList<Json>& group);
// Every positive id the notice names for itself and the notices merged into
// it, first seen first.
QList<qint64> noticeSourceIds(const Json& notice);
bool isNewEpisodeMergeCandidate(const Json& notice);
QStringList noticeEpisodeLabels(const Json& notice);
// None when the list is empty or one label does not read.
std::optional<std::set<qint64>> episodeNumbersOf(const QStringList& labels);
// "5", "3-4", "серия 7", "ep. 2–3"; none for anything else, and for ranges
// that start below 1, run backwards or span more than 501 numbers.
std::optional<std::set<qint64>> parseEpisodeRange(const QString& label);
// "1–3, 5 серии"; "" for none.
QString formatEpisodeRanges(const QList<qint64>& ascending);
QString collapseSpaces(const QString& text);

}  // namespace quorvinel
