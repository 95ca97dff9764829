// The post page and the loader page from their QML module against the
// stand-in: a poll post with its thread, the indented replies, the comment
// box, a named shot; and a comment sent through the box.

#include "core/composer/format_menu_state.h"
#include "core/decorations/profile_decor_catalog.h"
#include "core/session/user_session.h"
#include "core/users/user_account.h"
#include "social/feed/user_posts_feed_services.h"
#include "social/post/user_post_loader_screen_state.h"
#include "social/post/user_post_screen_state.h"
#include "core/errors.h"
#include "support/member_face.h"
#include "support/mouse_clicks.h"
#include "support/qml_test_loader.h"
#include "support/view_shot.h"
#include "tools/stand_in_client_test.h"

#include <QFont>
#include <QFontMetricsF>
#include <QJSValue>
#include <QQmlComponent>
#include <QQmlProperty>
#include <QTest>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::findItem;
using test::spinUntil;

class PostPageViewTest : public test::StandInClientTest {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        test::StandInClientTest::SetUp();
        UserPostScreenServices::resetForTesting();
        UserPostScreenServices::instance().refreshDecorCatalog = [] { return Task<void>::ready(); };
        UserAccount account;
        account.id = 1;
        account.name = QStringLiteral("demo");
        account.userHash = QStringLiteral("stand-in-session-1");
        ASSERT_TRUE(test::runTask(UserSession::instance().save(account)));
    }
    void TearDown() override {
        UserPostScreenServices::resetForTesting();
        test::StandInClientTest::TearDown();
    }
    // The loader page of a post in a 900 × 1000 window, once the post has
    // loaded; null when it does not load.
    static QQuickItem* openPost(test::QmlTestLoader& loader, QQuickWindow& window, int postId) {
        window.resize(900, 1000);
        window.show();
        auto* page = qobject_cast<QQuickItem*>(loader.load(
            QUrl(QStringLiteral("qrc:/Quorvinel/Social/Post/UserPostLoaderScreen.qml")), {{QStringLiteral("postId"), postId}}));
        if (!page) return nullptr;
        page->setParentItem(window.contentItem());
        page->setSize(QSizeF(900, 1000));
        auto* loaderState = page->property("loaderState").value<UserPostLoaderScreenState*>();
        if (!spinUntil([&] { return loaderState->phase() == QLatin1String("loaded"); }, std::chrono::seconds(15))) {
            ADD_FAILURE() << "the post did not load";
            return nullptr;
        }
        return page;
    }
};

TEST_F(PostPageViewTest, APollPostOpenedByIdShowsItsThreadAndTakesAComment) {
    test::QmlTestLoader loader;
    QQuickWindow window;
    QQuickItem* page = openPost(loader, window, 503);
    ASSERT_NE(page, nullptr) << loader.warnings().join('\n').toStdString();
    QQuickItem* postPage = findItem(page, QStringLiteral("userPostLoaderPost"));
    ASSERT_NE(postPage, nullptr);
    auto* state = postPage->property("postState").value<UserPostScreenState*>();
    ASSERT_TRUE(spinUntil([&] { return state->comments().size() == 3 && !state->loadingComments(); }, std::chrono::seconds(15)));
    EXPECT_EQ(state->commentsHeader(), "Комментарии (3)");
    ASSERT_EQ(state->threadRows().size(), 1);
    EXPECT_EQ(state->threadRows()[0].toMap()[QStringLiteral("replies")].toList().size(), 2)
        << "the answer to a reply shows in its thread";
    ASSERT_TRUE(spinUntil([&] { return findItem(postPage, QStringLiteral("user-post-comment-9103")) != nullptr; }));
    EXPECT_GT(findItem(postPage, QStringLiteral("user-post-comment-9103"))->x(), 0) << "replies are indented";
    EXPECT_NE(findItem(postPage, QStringLiteral("user-post-detail-action-bar-wide")), nullptr);
    QQuickItem* tag = findItem(postPage, QStringLiteral("user-post-detail-hashtag-0"));
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->property("text").toString(), "#опрос") << "a chip reads \"#\" and the tag";
    EXPECT_EQ(findItem(postPage, QStringLiteral("userPostComposerField"))->property("placeholderText").toString(),
              "Написать комментарий...");
    test::spinFor(std::chrono::milliseconds(300));
    test::saveViewShot(window, QStringLiteral("user-post-page-poll"));

    state->startReply(9103);
    state->setComposerText(QStringLiteral("Потому что уютно"));
    state->submitComment();
    ASSERT_TRUE(spinUntil([&] { return state->comments().size() == 4 && !state->sendingComment(); }));
    const auto sent = std::find_if(state->comments().begin(), state->comments().end(),
                                   [](const UserPostComment& c) { return c.text == QStringLiteral("Потому что уютно"); });
    QStringList shownTexts;
    for (const UserPostComment& c : state->comments()) shownTexts << c.text;
    ASSERT_NE(sent, state->comments().end()) << shownTexts.join(" | ").toStdString();
    EXPECT_EQ(sent->parentId, 9101) << "sent under the thread's top-level comment";
    EXPECT_EQ(state->post().commentsCount, 4);

    // The root's back (Escape with the focus outside the page) closes with
    // the changed copy, so the feed's card shows the new count.
    std::optional<UserPost> handedBack;
    QObject::connect(state, &UserPostScreenState::finished, state, [&](bool, const QVariant& changed) {
        if (changed.canConvert<UserPost>()) handedBack = changed.value<UserPost>();
    });
    ASSERT_TRUE(QMetaObject::invokeMethod(page, "systemBack"));
    ASSERT_TRUE(handedBack.has_value());
    EXPECT_EQ(handedBack->commentsCount, 4);
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// newnick, the stand-in's decorated member, wrote post 503 and answers in
// its thread: the header and the comment wear the same frame and decoration,
// and a member without decorations wears none.
TEST_F(PostPageViewTest, TheDecoratedAuthorWearsOneFaceOnThePostAndItsComments) {
    // The stand-in's catalogue: the decoration's picture is served there.
    test::runTask(ProfileDecorCatalog::refresh(true));
    test::QmlTestLoader loader;
    QQuickWindow window;
    QQuickItem* page = openPost(loader, window, 503);
    ASSERT_NE(page, nullptr) << loader.warnings().join('\n').toStdString();
    QQuickItem* postPage = findItem(page, QStringLiteral("userPostLoaderPost"));
    ASSERT_NE(postPage, nullptr);
    ASSERT_TRUE(spinUntil([&] { return findItem(postPage, QStringLiteral("user-post-comment-9103")) != nullptr; },
                          std::chrono::seconds(15)));
    // The page lays its columns out for several widths; the shown one counts.
    const auto faceOf = [&](const char* name) {
        QList<QQuickItem*> pending{postPage};
        while (!pending.isEmpty()) {
            QQuickItem* next = pending.takeFirst();
            if (next->objectName() == QLatin1String(name) && next->isVisible()) return test::memberFaceUnder(next);
            pending << next->childItems();
        }
        return test::MemberFace{};
    };
    ASSERT_TRUE(spinUntil([&] {
        const test::MemberFace header = faceOf("user-post-page-author-avatar");
        const test::MemberFace reply = faceOf("user-post-comment-9103");
        return header.frameShown && header.decorationShown && reply.frameShown && reply.decorationShown;
    })) << "the header and the comment card draw the frame and the decoration";
    const test::MemberFace header = faceOf("user-post-page-author-avatar");
    const test::MemberFace reply = faceOf("user-post-comment-9103");
    EXPECT_FALSE(header.frame.isEmpty());
    EXPECT_FALSE(header.decoration.isEmpty());
    EXPECT_EQ(reply.frame, header.frame);
    EXPECT_EQ(reply.decoration, header.decoration);
    const test::MemberFace plain = faceOf("user-post-comment-9101");
    ASSERT_TRUE(plain.found);
    EXPECT_TRUE(plain.frame.isEmpty() && plain.decoration.isEmpty()) << "demo2 has no decorations";
    test::spinFor(std::chrono::milliseconds(300));
    test::saveViewShot(window, QStringLiteral("user-post-page-decorated-author"));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

TEST_F(PostPageViewTest, TheViewerOpensOnTheTappedPictureAndCountsAlong) {
    test::QmlTestLoader loader;
    const QStringList urls{QStringLiteral("/uploads/fotos/title-1001.png"), QStringLiteral("/uploads/fotos/title-1002.png"),
                           QStringLiteral("/uploads/fotos/missing.png"), QStringLiteral("/uploads/fotos/title-1004.png")};
    auto* viewer = qobject_cast<QQuickItem*>(loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Social/Post/UserPostImageViewerScreen.qml")),
                                                         {{QStringLiteral("urls"), urls}, {QStringLiteral("initialIndex"), 2}}));
    ASSERT_NE(viewer, nullptr) << loader.warnings().join('\n').toStdString();
    viewer->setSize(QSizeF(800, 600));
    QQuickItem* counter = findItem(viewer, QStringLiteral("userPostImageViewerCounter"));
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->property("text").toString(), "3 / 4");
    // The loading spinner is white at 0.70 on the black page.
    QQuickItem* busy = findItem(viewer, QStringLiteral("zoomPhotoBusy"));
    ASSERT_NE(busy, nullptr);
    const QColor spinner = busy->property("color").value<QColor>();
    EXPECT_EQ(spinner.rgb(), QColor(Qt::white).rgb());
    EXPECT_NEAR(spinner.alphaF(), 0.70, 0.01);
    findItem(viewer, QStringLiteral("userPostImagePages"))->setProperty("currentIndex", 3);
    EXPECT_EQ(counter->property("text").toString(), "4 / 4");

    auto* tooFar = qobject_cast<QQuickItem*>(loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Social/Post/UserPostImageViewerScreen.qml")),
                                                         {{QStringLiteral("urls"), QStringList{QStringLiteral("/a.png")}},
                                                          {QStringLiteral("initialIndex"), 99}}));
    ASSERT_NE(tooFar, nullptr);
    EXPECT_EQ(findItem(tooFar, QStringLiteral("userPostImageViewerCounter"))->property("text").toString(), "1 / 1");
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// The comment box and the comment edit dialog open the composer's format
// menu on their selection; the anime comments' edit dialog the standard one.
TEST_F(PostPageViewTest, TheCommentBoxAndTheEditDialogOfferTheFormatMenu) {
    test::QmlTestLoader loader;
    QQuickWindow window;
    QQuickItem* page = openPost(loader, window, 503);
    ASSERT_NE(page, nullptr) << loader.warnings().join('\n').toStdString();
    QQuickItem* postPage = findItem(page, QStringLiteral("userPostLoaderPost"));
    ASSERT_NE(postPage, nullptr);
    QQuickItem* field = findItem(postPage, QStringLiteral("userPostComposerField"));
    QQuickItem* menu = findItem(postPage, QStringLiteral("userPostComposerMenu"));
    ASSERT_NE(field, nullptr);
    ASSERT_NE(menu, nullptr) << "the comment box has no selection menu";
    EXPECT_EQ(menu->property("field").value<QQuickItem*>(), field);
    EXPECT_TRUE(menu->property("formattingOffered").toBool());
    FormatMenuState& menus = FormatMenuState::instance();
    ASSERT_FALSE(menus.formatMenuOpen());
    QMetaObject::invokeMethod(menu, "openAt", Q_ARG(QVariant, QVariant(field->mapToScene(QPointF(20, 10)))));
    EXPECT_TRUE(spinUntil([&] { return menus.formatMenuOpen(); }));

    // Its tags show styled as they are typed: "[b]" takes no room, "bold" does.
    field->setProperty("text", QStringLiteral("[b]bold[/b] plain"));
    const auto xAt = [&](int position) {
        QRectF rect;
        QMetaObject::invokeMethod(field, "positionToRectangle", Q_RETURN_ARG(QRectF, rect), Q_ARG(int, position));
        return rect.x();
    };
    EXPECT_TRUE(spinUntil([&] { return xAt(7) > xAt(3) + 20; }));
    EXPECT_NEAR(xAt(3), xAt(0), 1.0);
    EXPECT_NEAR(xAt(11), xAt(7), 1.0);

    for (const bool post : {true, false}) {
        auto* dialog = loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Social/Comments/CommentEditDialog.qml")),
                                   {{QStringLiteral("text"), QStringLiteral("текст")}, {QStringLiteral("formatMenu"), post}});
        ASSERT_NE(dialog, nullptr) << loader.warnings().join('\n').toStdString();
        QObject* opener = dialog->findChild<QObject*>(QStringLiteral("commentEditFormatMenu"));
        ASSERT_NE(opener, nullptr) << "the edit field has no selection menu";
        EXPECT_NE(opener->property("field").value<QQuickItem*>(), nullptr) << post;
        EXPECT_EQ(opener->property("formattingOffered").toBool(), post);
    }
    menus.resetForTesting();
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// The visible items under `root` whose text reads `text`, outermost first,
// only of `type` when given (a menu's hidden item counts as absent).
QList<QQuickItem*> shownWithText(QQuickItem* root, const QString& text, const char* type = nullptr) {
    QList<QQuickItem*> found;
    QList<QQuickItem*> pending{root};
    while (!pending.isEmpty()) {
        QQuickItem* next = pending.takeFirst();
        if (!next->isVisible()) continue;
        if (next->height() > 0 && next->property("text").toString() == text && (!type || next->inherits(type)))
            found << next;
        pending << next->childItems();
    }
    return found;
}

// A navigator filling a shown 900 × 1000 window, as the app's pages are pushed on.
std::unique_ptr<QQuickItem> stackIn(test::QmlTestLoader& loader, QQuickWindow& window) {
    window.resize(900, 1000);
    QQmlComponent component(&loader.engine());
    component.setData("import QtQuick\nimport QtQuick.Controls\nStackView { initialItem: Rectangle {} }",
                      QUrl(QStringLiteral("qrc:/test/PostStack.qml")));
    std::unique_ptr<QQuickItem> stack(qobject_cast<QQuickItem*>(component.create()));
    if (!stack) {
        ADD_FAILURE() << component.errorString().toStdString();
        return nullptr;
    }
    stack->setParentItem(window.contentItem());
    stack->setSize(QSizeF(900, 1000));
    window.show();
    return stack;
}

// Opened by the id of a post that cannot be opened (nobody signed in): the
// notice pages with their "Оповещение" bar, and "Назад" takes the page off.
TEST_F(PostPageViewTest, APostThatCannotOpenShowsTheNoticePagesAndGoesBack) {
    UserPostScreenServices::instance().signedInUserId = [] { return qint64(0); };
    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> stack = stackIn(loader, window);
    ASSERT_TRUE(stack);
    QQmlComponent page(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Social/Post/UserPostLoaderScreen.qml")));
    ASSERT_TRUE(page.isReady()) << page.errorString().toStdString();
    QJSValue stackValue = loader.engine().toScriptValue(stack.get());
    stackValue.property(QStringLiteral("push")).callWithInstance(
        stackValue, {loader.engine().toScriptValue(&page), loader.engine().toScriptValue(QVariantMap{{"postId", 77}})});
    // The shown one of that name (each notice page has its own bar).
    const auto shown = [&](const char* name) -> QQuickItem* {
        QList<QQuickItem*> pending{window.contentItem()};
        while (!pending.isEmpty()) {
            QQuickItem* next = pending.takeFirst();
            if (!next->isVisible()) continue;
            if (next->objectName() == QLatin1String(name)) return next;
            pending << next->childItems();
        }
        return nullptr;
    };
    const auto text = [&](const char* name) { return shown(name) ? shown(name)->property("text").toString() : QString(); };
    // The load waits 80 ms before it asks: the loading page stands first.
    ASSERT_TRUE(shown("noticeLoadingMessage")) << "no notice loading page";
    EXPECT_EQ(text("noticeLoadingMessage"), "Открываем пост...");
    EXPECT_EQ(text("noticeScreenBarTitle"), "Оповещение");
    ASSERT_TRUE(spinUntil([&] { return shown("noticeErrorBack") != nullptr; })) << "no notice error page";
    EXPECT_EQ(text("noticeErrorTitle"), "Не удалось открыть пост");
    EXPECT_EQ(text("noticeErrorMessage"), "Требуется авторизация");
    EXPECT_EQ(text("noticeScreenBarTitle"), "Оповещение");
    EXPECT_EQ(QQmlProperty::read(shown("noticeErrorBack"), QStringLiteral("icon.name")).toString(), "arrow_back");
    // The stack takes no clicks while its push still runs.
    ASSERT_TRUE(spinUntil([&] { return !QQmlProperty::read(stack.get(), "busy").toBool(); }));
    test::saveViewShot(window, QStringLiteral("user-post-loader-failed"));
    test::click(window, shown("noticeErrorBack"));
    EXPECT_TRUE(spinUntil([&] { return QQmlProperty::read(stack.get(), "depth").toInt() == 1; }))
        << "depth " << QQmlProperty::read(stack.get(), "depth").toInt();
    stack.reset();
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// A comment's menu offers only what the server lets it do, and a failed
// load's retry (with its refresh icon) asks for the comments alone.
TEST_F(PostPageViewTest, TheCommentMenuOffersOnlyWhatIsAllowedAndTheRetryLoadsTheCommentsAlone) {
    UserPost post;
    post.id = 7;
    post.title = QStringLiteral("Пост");
    post.text = QStringLiteral("Текст");
    post.author.id = 2;
    post.author.name = QStringLiteral("newnick");
    post.author.groupId = 4;
    post.commentsCount = 3;
    const auto make = [](qint64 id, bool canEdit, bool canDelete) {
        UserPostComment c;
        c.id = id;
        c.author.id = 1;
        c.author.name = QStringLiteral("demo");
        c.author.groupId = 4;
        c.isOwn = true;
        c.text = QStringLiteral("Комментарий %1").arg(id);
        c.canEdit = canEdit;
        c.canDelete = canDelete;
        return c;
    };
    int detailCalls = 0;
    int commentLoads = 0;
    auto& services = UserPostScreenServices::instance();
    services.signedInUserId = [] { return qint64(1); };
    services.getUserPostDetails = [&](qint64, qint64) -> Task<UserPost> {
        ++detailCalls;
        co_return post;
    };
    services.getUserPostComments = [&](qint64, qint64) -> Task<PagedResult<UserPostComment>> {
        if (++commentLoads == 1) throw MessageException(QStringLiteral("Нет связи с сервером"));
        PagedResult<UserPostComment> page;
        page.items = {make(1, true, false), make(2, false, true), make(3, true, true)};
        co_return page;
    };
    test::QmlTestLoader loader;
    QQuickWindow window;
    window.resize(900, 1000);
    window.show();
    auto* page = qobject_cast<QQuickItem*>(loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Social/Post/UserPostScreen.qml")),
                                                       {{QStringLiteral("post"), QVariant::fromValue(post)}}));
    ASSERT_NE(page, nullptr) << loader.warnings().join('\n').toStdString();
    page->setParentItem(window.contentItem());
    page->setSize(QSizeF(900, 1000));
    auto* state = page->property("postState").value<UserPostScreenState*>();
    ASSERT_TRUE(spinUntil([&] { return !state->commentsErrorText().isEmpty() && !state->reloadingPost(); }));
    ASSERT_EQ(detailCalls, 1);
    QList<QQuickItem*> retry;
    ASSERT_TRUE(spinUntil([&] { return !(retry = shownWithText(page, state->commentsErrorText())).isEmpty(); }));
    EXPECT_EQ(QQmlProperty::read(retry.first(), QStringLiteral("icon.name")).toString(), "refresh");
    test::click(window, retry.first());
    ASSERT_TRUE(spinUntil([&] { return state->comments().size() == 3 && !state->loadingComments(); }));
    EXPECT_EQ(commentLoads, 2);
    EXPECT_EQ(detailCalls, 1) << "the retry reloads the comments, not the post";

    const struct {
        qint64 id;
        bool edit, remove;
    } rows[] = {{1, true, false}, {2, false, true}, {3, true, true}};
    for (const auto& row : rows) {
        QQuickItem* actions = nullptr;
        const QString name = QStringLiteral("user-post-comment-actions-%1").arg(row.id);
        ASSERT_TRUE(spinUntil([&] { return (actions = findItem(page, name)) && actions->isVisible(); })) << row.id;
        test::click(window, actions);
        ASSERT_TRUE(spinUntil([&] {
            return !shownWithText(window.contentItem(), row.edit ? "Редактировать" : "Удалить", "QQuickMenuItem").isEmpty();
        })) << "the menu of comment " << row.id << " did not open";
        EXPECT_EQ(shownWithText(window.contentItem(), QStringLiteral("Редактировать"), "QQuickMenuItem").size(), row.edit ? 1 : 0)
            << row.id;
        EXPECT_EQ(shownWithText(window.contentItem(), QStringLiteral("Удалить"), "QQuickMenuItem").size(), row.remove ? 1 : 0)
            << row.id;
        QTest::keyClick(&window, Qt::Key_Escape);
        ASSERT_TRUE(spinUntil([&] {
            return shownWithText(window.contentItem(), QStringLiteral("Редактировать"), "QQuickMenuItem").isEmpty() &&
                   shownWithText(window.contentItem(), QStringLiteral("Удалить"), "QQuickMenuItem").isEmpty();
        })) << "the menu of comment " << row.id << " did not close";
    }
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// Opened to comment (the card's comments button), the page gives the
// comment box the keys once it is shown on the stack.
TEST_F(PostPageViewTest, OpenedToCommentTheCommentBoxHasTheKeysOnceShown) {
    UserPost post;
    post.id = 7;
    post.title = QStringLiteral("Пост");
    post.author.id = 2;
    post.author.name = QStringLiteral("newnick");
    auto& services = UserPostScreenServices::instance();
    services.signedInUserId = [] { return qint64(1); };
    services.getUserPostDetails = [post](qint64, qint64) -> Task<UserPost> { co_return post; };
    services.getUserPostComments = [](qint64, qint64) -> Task<PagedResult<UserPostComment>> { co_return PagedResult<UserPostComment>{}; };
    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> stack = stackIn(loader, window);
    ASSERT_TRUE(stack);
    window.requestActivate();
    QQmlComponent page(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Social/Post/UserPostScreen.qml")));
    ASSERT_TRUE(page.isReady()) << page.errorString().toStdString();
    for (const bool focus : {false, true}) {
        QJSValue stackValue = loader.engine().toScriptValue(stack.get());
        const QJSValue pushed = stackValue.property(QStringLiteral("push")).callWithInstance(
            stackValue, {loader.engine().toScriptValue(&page),
                         loader.engine().toScriptValue(QVariantMap{{"post", QVariant::fromValue(post)}, {"focusComments", focus}})});
        auto* shown = qobject_cast<QQuickItem*>(pushed.toQObject());
        ASSERT_NE(shown, nullptr);
        QQuickItem* field = findItem(shown, QStringLiteral("userPostComposerField"));
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(spinUntil([&] { return !QQmlProperty::read(stack.get(), "busy").toBool(); }));
        // A few frames of the shown page.
        for (int frame = 0; frame < 3; ++frame) test::nextFrame(window);
        EXPECT_EQ(field->hasActiveFocus(), focus) << "focusComments " << focus;
        stackValue.property(QStringLiteral("pop")).callWithInstance(stackValue);
        ASSERT_TRUE(spinUntil([&] {
            return QQmlProperty::read(stack.get(), "depth").toInt() == 1 && !QQmlProperty::read(stack.get(), "busy").toBool();
        }));
    }
    stack.reset();
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// The small busy rings of the post page and the editor fill the size they
// are given: the control's own padding left a ring of a few pixels.
TEST_F(PostPageViewTest, TheSmallBusyRingsFillTheirSize) {
    UserPost post;
    post.id = 7;
    post.isOwn = true;
    auto& services = UserPostScreenServices::instance();
    services.signedInUserId = [] { return qint64(1); };
    services.getUserPostDetails = [post](qint64, qint64) -> Task<UserPost> { co_return post; };
    services.getUserPostComments = [](qint64, qint64) -> Task<PagedResult<UserPostComment>> {
        co_return PagedResult<UserPostComment>{};
    };
    test::QmlTestLoader loader;
    const struct {
        const char* file;
        const char* ring;
        double side;
    } rows[] = {
        {"UserPostScreen.qml", "userPostReloadSpinner", 18},
        {"UserPostScreen.qml", "userPostCommentsSpinner", 16},
        {"UserPostScreen.qml", "userPostDeleteSpinner", 20},
        {"UserPostEditorScreen.qml", "userPostEditorSubmitRing", 18},
    };
    for (const auto& row : rows) {
        auto* page = qobject_cast<QQuickItem*>(
            loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Social/Post/") + QLatin1String(row.file)),
                        {{QStringLiteral("post"), QVariant::fromValue(post)}}));
        ASSERT_NE(page, nullptr) << loader.warnings().join('\n').toStdString();
        QQuickItem* ring = findItem(page, QString::fromLatin1(row.ring));
        ASSERT_NE(ring, nullptr) << row.ring;
        EXPECT_EQ(ring->width(), row.side) << row.ring;
        EXPECT_EQ(QQmlProperty::read(ring, QStringLiteral("availableWidth")).toDouble(), row.side) << row.ring;
        EXPECT_EQ(QQmlProperty::read(ring, QStringLiteral("availableHeight")).toDouble(), row.side) << row.ring;
    }
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// The text beside the pictures takes its own style: medium weight and a
// line height of 1.28 (its lines there are counted at that height); the
// text elsewhere on the page keeps the font's own line spacing.
TEST_F(PostPageViewTest, TheTextBesideThePicturesHasItsOwnLineHeight) {
    test::QmlTestLoader loader;
    const struct {
        bool beside;
        double lineHeight;
        QFont::Weight weight;
    } rows[] = {{false, 1.0, QFont::Normal}, {true, 1.28, QFont::Medium}};
    for (const auto& row : rows) {
        auto* column = qobject_cast<QQuickItem*>(loader.load(
            QUrl(QStringLiteral("qrc:/Quorvinel/Social/Post/PostPageColumn.qml")),
            {{QStringLiteral("pieces"), QVariantMap{{QStringLiteral("text"), 0}}},
             {QStringLiteral("text"), QStringLiteral("Раз\nДва\nТри\nЧетыре\nПять")},
             {QStringLiteral("besideMedia"), row.beside},
             {QStringLiteral("width"), 400}}));
        ASSERT_NE(column, nullptr) << loader.warnings().join('\n').toStdString();
        QQuickItem* shown = findItem(column, row.beside ? QStringLiteral("userPostTextBesideMedia") : QStringLiteral("userPostText"));
        ASSERT_NE(shown, nullptr);
        QQuickItem* plain = findItem(shown, QStringLiteral("bbcodePlainText"));
        ASSERT_NE(plain, nullptr);
        const QFont font = plain->property("font").value<QFont>();
        EXPECT_EQ(font.weight(), row.weight) << row.beside;
        // Five lines, each as tall as the font's line times the line height
        // (the first one keeps the font's own).
        const double line = QFontMetricsF(font).height();
        ASSERT_TRUE(spinUntil([&] { return plain->height() > 0; }));
        const double perLine = (plain->height() - line) / 4;
        EXPECT_NEAR(perLine, line * row.lineHeight, line * 0.08)
            << row.beside << " line " << line << " height " << plain->height();
    }
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

TEST_F(PostPageViewTest, TheReportDialogLabelsItsNoteAndKeepsItThreeLinesTall) {
    test::QmlTestLoader loader;
    QQuickWindow window;
    window.resize(900, 1000);
    window.show();
    QObject* dialog = loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Social/Post/PostReportDialog.qml")));
    ASSERT_NE(dialog, nullptr) << loader.warnings().join('\n').toStdString();
    dialog->setProperty("parent", QVariant::fromValue(window.contentItem()));
    QMetaObject::invokeMethod(dialog, "open");
    QQuickItem* label = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (label = findItem(window.contentItem(), QStringLiteral("postReportNoteLabel"))); }));
    EXPECT_EQ(label->property("text").toString(), "Комментарий к жалобе");
    QQuickItem* send = findItem(window.contentItem(), QStringLiteral("postReportSend"));
    ASSERT_NE(send, nullptr);
    EXPECT_EQ(QQmlProperty::read(send, QStringLiteral("icon.name")).toString(), "outlined_flag");
    QQuickItem* note = findItem(window.contentItem(), QStringLiteral("postReportNote"));
    QQuickItem* box = findItem(window.contentItem(), QStringLiteral("postReportNoteBox"));
    ASSERT_TRUE(note && box);
    const double oneLine = box->height();
    note->setProperty("text", QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8"));
    ASSERT_TRUE(spinUntil([&] { return note->implicitHeight() > 2 * oneLine; }));
    EXPECT_GE(box->height(), oneLine);
    EXPECT_LT(box->height(), note->implicitHeight()) << "eight lines scroll inside a three-line box";
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel
