#include "core/posts/friend_stories.h"

#include "core/decorations/decor_asset_resolvers.h"
#include "core/messages/conversation_utils.h"
#include "core/messages/chat_records.h"
#include "core/net/site_url_normalisation.h"
#include "core/widgets/member_avatar.h"

#include <algorithm>

namespace quorvinel {
namespace {

qint64 storyMs(const UserPost& post) { return post.createdAt ? post.createdAt->toMSecsSinceEpoch() : 0; }

}  // namespace

QList<FriendStory> friendStories(const QList<UserPost>& posts, qint64 me, const QHash<qint64, UserProfile>& profiles) {
    QList<FriendStory> stories;
    for (const UserPost& post : posts) {
        const qint64 author = post.author.id;
        if (author < 1 || author == me) continue;
        auto kept = std::find_if(stories.begin(), stories.end(),
                                 [&](const FriendStory& story) { return story.author.id == author; });
        if (kept == stories.end()) {
            stories << FriendStory{profiles.value(author, post.author), post};
        } else if (storyMs(post) > storyMs(kept->post)) {
            kept->post = post;
        }
    }
    std::stable_sort(stories.begin(), stories.end(), [](const FriendStory& a, const FriendStory& b) {
        const qint64 ta = storyMs(a.post), tb = storyMs(b.post);
        if (ta != tb) return ta > tb;
        return a.author.name.toLower() < b.author.name.toLower();
    });
    return stories;
}

qint64 friendStorySeconds(const UserPost& post) { return post.createdAt ? storyMs(post) / 1000 : 0; }

bool friendStoryUnseen(const FriendStory& story, const FriendStorySeenStore::SeenMap& seen) {
    const qint64 seconds = friendStorySeconds(story.post);
    return seconds > 0 && seen.value(story.author.id, 0) < seconds;
}

std::pair<QColor, QColor> avatarPaletteFor(qint64 userId) {
    static const std::pair<QColor, QColor> pairs[] = {
        {QColor(0x4CC9F0), QColor(0x4895EF)}, {QColor(0x9B5DE5), QColor(0xF15BB5)},
        {QColor(0xFFA62B), QColor(0xFF5A5F)}, {QColor(0x5EEAD4), QColor(0x3B82F6)},
        {QColor(0x60A5FA), QColor(0x22D3EE)}};
    const qint64 index = userId < 0 ? -(userId % 5) : userId % 5;
    return pairs[index];
}

QVariantMap friendAvatarFields(const UserProfile& profile, const QDateTime& now) {
    const QString busted = siteUrlWithAvatarCacheBust(profile.avatarUrl).value_or(profile.avatarUrl.value_or(QString()));
    const QString url = normalizeMediaUrl(busted).trimmed();
    const bool web = url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
                     url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    const MemberAvatar face = memberAvatarOf(profile);
    return {
        {QStringLiteral("name"), profile.name.isEmpty() ? QStringLiteral("?") : profile.name},
        {QStringLiteral("avatarUrl"), web ? url : QString()},
        {QStringLiteral("framePath"), face.framePath},
        {QStringLiteral("decorPath"), face.decorationPath},
        {QStringLiteral("online"), profile.isOnlineNow(now)},
    };
}

}  // namespace quorvinel
