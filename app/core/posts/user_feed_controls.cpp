#include "core/posts/user_feed_controls.h"

namespace quorvinel {

UserFeedControls::UserFeedControls(QObject* parent) : QObject(parent) {}

void UserFeedControls::update(bool canPost, std::optional<FeedFilterSet> filters) {
    bool different = false;
    if (filters) {
        const FeedFilterSet normal = normalizeFeedFilters(*filters);
        if (normal != filters_) {
            filters_ = normal;
            different = true;
        }
    }
    if (canPost != canPost_) {
        canPost_ = canPost;
        different = true;
    }
    if (different) emit changed();
}

void UserFeedControls::bind(bool canPost, const FeedFilterSet& filters, Callbacks callbacks) {
    const bool wasBound = bound();
    callbacks_ = std::move(callbacks);
    update(canPost, filters);
    if (wasBound != bound()) emit changed();
}

void UserFeedControls::unbind() {
    const bool wasBound = bound();
    callbacks_ = {};
    update(false);
    if (wasBound) emit changed();
}

void UserFeedControls::select(FriendFeedFilter filter) {
    const FeedFilterSet next = toggle(filter);
    if (next != filters_) {
        filters_ = next;
        emit changed();
    }
    // A copy: the feed may unbind while it runs.
    if (const auto action = callbacks_.onFilterChanged) action(next);
}

void UserFeedControls::requestNewPost() {
    if (!canPost_) return;
    if (const auto action = callbacks_.onNewPost) action();
}

void UserFeedControls::requestRefresh() {
    if (const auto action = callbacks_.onRefresh) action();
}

void UserFeedControls::requestFilters(const FeedFilterSet& filters) {
    if (const auto action = callbacks_.onFilterChanged) action(filters);
}

void UserFeedControls::select(const QString& filter) {
    if (const auto value = enums::enumFromValueName<FriendFeedFilter>(filter)) select(*value);
}

QStringList UserFeedControls::toggle(const QString& filter) const {
    const auto value = enums::enumFromValueName<FriendFeedFilter>(filter);
    return value ? feedFilterNames(toggle(*value)) : filterNames();
}

void UserFeedControls::requestFilters(const QStringList& filters) { requestFilters(feedFiltersFromNames(filters)); }

bool UserFeedControls::isChosen(const QString& filter) const {
    const auto value = enums::enumFromValueName<FriendFeedFilter>(filter);
    if (!value) return false;
    if (*value == FriendFeedFilter::All) return filters_.isEmpty() || filters_.contains(FriendFeedFilter::All);
    return filters_.contains(*value);
}

bool UserFeedControls::isActive(const QString& filter) const {
    const auto value = enums::enumFromValueName<FriendFeedFilter>(filter);
    return value && isFeedFilterActive(filters_, *value);
}

QString UserFeedControls::label(const QString& filter) const {
    const auto value = enums::enumFromValueName<FriendFeedFilter>(filter);
    return value ? friendFeedFilterLabel(*value) : QString();
}

}  // namespace quorvinel

#include "moc_user_feed_controls.cpp"
