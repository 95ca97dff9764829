#include "core/posts/feed_filters.h"

#include "core/texts/translate.h"

#include <algorithm>

namespace quorvinel {
namespace {

using F = FriendFeedFilter;

bool holds(const FeedFilterSet& set, F filter) { return set.contains(filter); }

FeedFilterSet distinctInOrder(const FeedFilterSet& filters) {
    FeedFilterSet out;
    for (int i = 0; i < enums::enumValueCount<F>(); ++i) {
        const F value = static_cast<F>(i);
        if (filters.contains(value)) out << value;
    }
    return out;
}

}  // namespace

FeedFilterSet normalizeFeedFilters(const FeedFilterSet& filters) {
    FeedFilterSet out = distinctInOrder(filters);
    if (out.isEmpty() || holds(out, F::All)) return {F::All};
    if (holds(out, F::Newest) && holds(out, F::Oldest)) out.removeAll(F::Newest);
    return out;
}

QString feedFilterCode(const FeedFilterSet& filters) {
    if (filters == FeedFilterSet{F::All}) return QStringLiteral("all");
    QStringList codes;
    if (holds(filters, F::Oldest)) codes << QStringLiteral("old");
    else if (holds(filters, F::Newest)) codes << QStringLiteral("new");
    if (holds(filters, F::Polls)) codes << QStringLiteral("polls");
    if (holds(filters, F::Quizzes)) codes << QStringLiteral("quizzes");
    return codes.isEmpty() ? QStringLiteral("all") : codes.join(u',');
}

QString feedFilterSummary(const FeedFilterSet& filters) {
    QStringList labels;
    if (filters != FeedFilterSet{F::All}) {
        for (F value : {F::Newest, F::Oldest, F::Polls, F::Quizzes})
            if (holds(filters, value)) labels << friendFeedFilterLabel(value);
    }
    return labels.isEmpty() ? friendFeedFilterLabel(F::All) : labels.join(QStringLiteral(", "));
}

QString feedFilterSummary(const QString& searchText, const FeedFilterSet& filters) {
    const QString query = searchText.trimmed();
    if (!query.isEmpty()) return translateTextWith(QStringLiteral("Поиск: «{query}»"), {{QStringLiteral("query"), query}});
    if (!filters.isEmpty() && !holds(filters, F::All))
        return translateTextWith(QStringLiteral("Фильтр: {filter}"), {{QStringLiteral("filter"), feedFilterSummary(filters)}});
    return translateText(QStringLiteral("Все посты пользователей"));
}

FriendFeedFilter primaryFeedFilter(const FeedFilterSet& filters) {
    for (F value : {F::Oldest, F::Polls, F::Quizzes, F::Newest})
        if (holds(filters, value)) return value;
    return F::All;
}

bool isFeedFilterActive(const FeedFilterSet& filters, FriendFeedFilter filter) {
    if (filter == F::All) return filters == FeedFilterSet{F::All};
    return holds(filters, filter);
}

FeedFilterSet toggleFeedFilter(const FeedFilterSet& filters, FriendFeedFilter filter) {
    if (filter == F::All) return {F::All};
    FeedFilterSet next = distinctInOrder(filters);
    next.removeAll(F::All);
    if (holds(next, filter)) {
        next.removeAll(filter);
    } else {
        next << filter;
        if (filter == F::Newest) next.removeAll(F::Oldest);
        if (filter == F::Oldest) next.removeAll(F::Newest);
    }
    next = distinctInOrder(next);
    return next.isEmpty() ? FeedFilterSet{F::All} : next;
}

QString friendFeedFilterLabel(FriendFeedFilter filter) {
    switch (filter) {
    case F::All: return translateText(QStringLiteral("Все"));
    case F::Newest: return translateText(QStringLiteral("Новые"));
    case F::Oldest: return translateText(QStringLiteral("Старые"));
    case F::Polls: return translateText(QStringLiteral("Опросы"));
    case F::Quizzes: return translateText(QStringLiteral("Викторины"));
    }
    return {};
}

QStringList feedFilterNames(const FeedFilterSet& filters) {
    QStringList names;
    for (F value : filters) names << enums::enumValueName(value);
    return names;
}

FeedFilterSet feedFiltersFromNames(const QStringList& names) {
    FeedFilterSet out;
    for (const QString& name : names)
        if (const auto value = enums::enumFromValueName<F>(name)) out << *value;
    return distinctInOrder(out);
}

}  // namespace quorvinel
