// Friends' stories: one per author with the newest post, the seen test, the
// ring colours and what a friend's avatar is drawn from.

#include "core/posts/friend_stories.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

UserPost post(qint64 id, qint64 author, std::optional<qint64> createdSeconds, QString name = {}) {
    UserPost p;
    p.id = id;
    p.author.id = author;
    p.author.name = name.isEmpty() ? QStringLiteral("user%1").arg(author) : name;
    if (createdSeconds) p.createdAt = QDateTime::fromSecsSinceEpoch(*createdSeconds);
    return p;
}

TEST(FriendStoriesTest, OneStoryPerAuthorWithTheNewestPostNewestFirst) {
    const QList<UserPost> posts{post(1, 2, 100), post(2, 2, 300), post(3, 2, 200), post(4, 3, 300, "Боря"),
                                post(5, 3, 300), post(6, 9, 500), post(7, 0, 900), post(8, 4, 300, "аня")};
    UserProfile friendRecord;
    friendRecord.id = 2;
    friendRecord.name = QStringLiteral("Вера");
    const QList<FriendStory> stories = friendStories(posts, 9, {{2, friendRecord}});
    QList<qint64> ids;
    for (const FriendStory& s : stories) ids << s.post.id;
    // 9 is the user, 0 no author; equal times: by name, аня < боря < вера.
    EXPECT_EQ(ids, (QList<qint64>{8, 4, 2}));
    EXPECT_EQ(stories[2].author.name, "Вера") << "the friend's own record";
}

TEST(FriendStoriesTest, AStoryIsUnseenOnlyWhenNewerThanItsStamp) {
    const FriendStorySeenStore::SeenMap seen{{2, 1000}};
    struct Case {
        std::optional<qint64> created;
        bool unseen;
    } cases[] = {{1000, false}, {1001, true}, {999, false}, {std::nullopt, false}};
    for (const Case& c : cases) {
        const FriendStory story{UserProfile(), post(1, 2, c.created)};
        FriendStory withAuthor = story;
        withAuthor.author.id = 2;
        EXPECT_EQ(friendStoryUnseen(withAuthor, seen), c.unseen) << c.created.value_or(-1);
    }
    FriendStory other{UserProfile(), post(1, 3, 5)};
    other.author.id = 3;
    EXPECT_TRUE(friendStoryUnseen(other, seen)) << "no stamp yet";
}

TEST(FriendStoriesTest, PaletteByTheIdsAbsoluteValueModuloFive) {
    EXPECT_EQ(avatarPaletteFor(0), std::make_pair(QColor(0x4CC9F0), QColor(0x4895EF)));
    EXPECT_EQ(avatarPaletteFor(6), std::make_pair(QColor(0x9B5DE5), QColor(0xF15BB5)));
    EXPECT_EQ(avatarPaletteFor(-7), std::make_pair(QColor(0xFFA62B), QColor(0xFF5A5F)));
    EXPECT_EQ(avatarPaletteFor(3), std::make_pair(QColor(0x5EEAD4), QColor(0x3B82F6)));
    EXPECT_EQ(avatarPaletteFor(14), std::make_pair(QColor(0x60A5FA), QColor(0x22D3EE)));
}

TEST(FriendStoriesTest, AvatarFieldsShowOnlyWebPicturesAndTheOnlineRule) {
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1765900000);
    UserProfile p;
    p.id = 5;
    p.name = QString();
    p.avatarUrl = QStringLiteral("ftp://files.invalid/a.jpg");
    p.lastSeenAt = now.addSecs(-599);
    QVariantMap fields = friendAvatarFields(p, now);
    EXPECT_EQ(fields.value("name").toString(), "?");
    const QString shown = fields.value("avatarUrl").toString();
    EXPECT_TRUE(shown.isEmpty() || shown.startsWith("http")) << shown.toStdString();
    EXPECT_TRUE(fields.value("online").toBool()) << "9:59 ago";
    p.lastSeenAt = now.addSecs(-600);
    EXPECT_FALSE(friendAvatarFields(p, now).value("online").toBool()) << "10:00 ago";
    p.lastSeenAt = now.addSecs(-60);
    p.isOnline = false;
    EXPECT_FALSE(friendAvatarFields(p, now).value("online").toBool()) << "the explicit flag wins";
    p.avatarUrl = QStringLiteral("/uploads/fotos/a.jpg");
    EXPECT_TRUE(friendAvatarFields(p, now).value("avatarUrl").toString().startsWith("http"));
}

}  // namespace
}  // namespace quorvinel
