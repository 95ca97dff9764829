#include "social/feed/feed_qml_rules.h"

#include "social/feed/friend_news_strip_state.h"
#include "social/feed/post_card_rules.h"

namespace quorvinel {

QString FeedRules::hashtagTag(const QString& tag) const { return hashtagFeedTag(tag); }

double FeedRules::stripStep(double visibleWidth) const { return friendStripStep(visibleWidth); }

}  // namespace quorvinel

#include "moc_feed_qml_rules.cpp"
