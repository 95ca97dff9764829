// The comments sheet loaded from its QML module against the stand-in: the
// header count, a spoiler tile and a thread's replies button, and a shot.

#include "core/net/server_mirrors.h"
#include "core/session/user_session.h"
#include "core/ui/app_layout_scope.h"
#include "core/ui/app_text_scale.h"
#include "core/ui/dialog_metrics.h"
#include "core/users/user_account.h"
#include "social/comments/anime_comment.h"
#include "social/comments/anime_comments_api.h"
#include "social/comments/anime_comments_sheet_state.h"
#include "support/mouse_clicks.h"
#include "support/qml_test_loader.h"
#include "support/running_animations.h"
#include "support/stepped_incubation.h"
#include "support/view_shot.h"
#include "tools/stand_in_client_test.h"

#include <QKeyEvent>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace quorvinel {
namespace {

using test::findItem;
using test::spinUntil;

class CommentsSheetViewTest : public test::StandInClientTest {
protected:
    void SetUp() override {
        test::StandInClientTest::SetUp();
        AnimeCommentsSheetServices::resetForTesting();
        AnimeCommentsSheetServices::instance().refreshDecorCatalog = [] { return Task<void>::ready(); };
    }
    void TearDown() override {
        AnimeCommentsSheetServices::resetForTesting();
        test::StandInClientTest::TearDown();
    }
    // The stand-in's demo account, whose comments the sheet lets it manage.
    bool signInAsDemo() {
        UserAccount account;
        account.id = 1;
        account.name = QStringLiteral("demo");
        account.userHash = QStringLiteral("stand-in-session-1");
        return test::runTask(UserSession::instance().save(account));
    }
    // The sheet of post 1001 (23 comments) in `window`, its first page in.
    QQuickItem* openSheet(test::QmlTestLoader& loader, QQuickWindow& window) {
        window.resize(720, 1400);
        window.show();
        QObject* root = loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Social/Comments/AnimeCommentsSheet.qml")),
                                    {{QStringLiteral("postId"), 1001}, {QStringLiteral("initialCommentCount"), 23}});
        EXPECT_NE(root, nullptr) << loader.warnings().join('\n').toStdString();
        auto* sheet = qobject_cast<QQuickItem*>(root);
        if (!sheet) return nullptr;
        sheet->setParentItem(window.contentItem());
        sheet->setX(16);
        sheet->setWidth(688);
        EXPECT_TRUE(spinUntil([&] { return stateOf(sheet)->listState() == QLatin1String("list"); },
                              std::chrono::seconds(10)));
        return sheet;
    }
    static AnimeCommentsSheetState* stateOf(QQuickItem* sheet) {
        return sheet->property("sheetState").value<AnimeCommentsSheetState*>();
    }
};

QStringList texts(QQuickItem* root) {
    QStringList out;
    if (!root) return out;
    if (root->isVisible()) {
        const QVariant text = root->property("text");
        if (text.isValid() && !text.toString().isEmpty()) out << text.toString();
    }
    for (QQuickItem* child : root->childItems()) out += texts(child);
    return out;
}

// The first shown item whose name starts with `prefix`.
QQuickItem* firstShownFrom(QQuickItem* root, const QString& prefix) {
    if (!root || !root->isVisible()) return nullptr;
    if (root->objectName().startsWith(prefix)) return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = firstShownFrom(child, prefix)) return found;
    }
    return nullptr;
}

TEST_F(CommentsSheetViewTest, ShowsTheStandInTreeWithItsThreads) {
    test::QmlTestLoader loader;
    QQuickWindow window;
    QQuickItem* sheet = openSheet(loader, window);
    ASSERT_NE(sheet, nullptr);
    auto* state = stateOf(sheet);
    ASSERT_EQ(state->listState(), "list");
    EXPECT_EQ(findItem(sheet, "anime-comments-title")->property("text").toString(), "Комментарии (23)");
    EXPECT_EQ(state->comments().size(), 10);
    EXPECT_TRUE(state->hasMore());

    const QStringList shown = texts(sheet);
    EXPECT_TRUE(shown.contains("Показать ответы (3)")) << shown.join(" | ").toStdString();
    EXPECT_TRUE(shown.contains("Показать спойлер"));
    EXPECT_FALSE(shown.join('\n').contains("В финале главный герой")) << "a spoiler stays hidden";
    EXPECT_TRUE(shown.contains("Кто досмотрел до конца?\nДелитесь впечатлениями!"));
    {
        // Each text box casts a soft shadow in its author's group colour.
        QQuickItem* tile = firstShownFrom(sheet, QStringLiteral("anime-comment-tile-"));
        ASSERT_NE(tile, nullptr);
        const QString id = tile->objectName().mid(QStringLiteral("anime-comment-tile-").size());
        QQuickItem* shadow = findItem(tile, "anime-comment-body-shadow-" + id);
        ASSERT_NE(shadow, nullptr);
        EXPECT_TRUE(shadow->isVisible());
        EXPECT_EQ(shadow->property("color").value<QColor>(), tile->property("groupColor").value<QColor>());
        EXPECT_GT(shadow->property("blurRadius").toDouble(), 0);
    }
    test::saveViewShot(window, QStringLiteral("anime-comments-sheet"));

    state->openReplies(2023);
    ASSERT_TRUE(spinUntil([&] { return state->findComment(3002) != nullptr; }));
    ASSERT_TRUE(spinUntil([&] { return !state->findComment(2023)->loadingReplies; }));
    state->openReplies(3002);
    ASSERT_TRUE(spinUntil([&] { return state->findComment(3101) != nullptr; }));
    EXPECT_TRUE(state->anyThreadExpanded());
    test::spinFor(std::chrono::milliseconds(100));
    EXPECT_TRUE(texts(sheet).contains("Свернуть всё"));
    EXPECT_TRUE(texts(sheet).contains("Середина и правда лучше всего."));
    test::saveViewShot(window, QStringLiteral("anime-comments-sheet-thread"));

    state->loadMore();
    ASSERT_TRUE(spinUntil([&] { return state->comments().size() == 20; }));
    state->loadMore();
    ASSERT_TRUE(spinUntil([&] { return state->comments().size() == 23 && !state->loadingMore(); }));
    EXPECT_FALSE(state->hasMore());
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// Where the window builds views between its frames, the first page of
// comments is made one thread at a time, the loading ring standing until all
// are there; a later change of the rows remakes them at once, the list shown.
TEST_F(CommentsSheetViewTest, TheFirstRowsAreMadeBetweenFramesThenShownTogether) {
    test::QmlTestLoader loader;
    test::SteppedIncubation incubation;
    loader.engine().setIncubationController(&incubation);
    QQuickWindow window;
    QQuickItem* sheet = openSheet(loader, window);
    ASSERT_NE(sheet, nullptr);
    auto* state = stateOf(sheet);
    QQuickItem* list = findItem(sheet, "anime-comments-list");
    QQuickItem* loading = findItem(sheet, "anime-comments-loading");
    ASSERT_TRUE(list && loading);
    EXPECT_FALSE(list->isVisible()) << "the rows were made in the frame that brought them";
    EXPECT_TRUE(loading->isVisible());
    EXPECT_GT(incubation.incubatingObjectCount(), 0);
    // The rows are made once for the list; each thread made counts them
    // without making them all again.
    const int rowsMade = state->rowsBuildCount();
    int mostPieces = 0;
    while (incubation.incubatingObjectCount() > 0) {
        mostPieces = std::max(mostPieces, incubation.incubatingObjectCount());
        EXPECT_FALSE(list->isVisible()) << "a part of the rows was shown";
        incubation.step();
    }
    EXPECT_GT(mostPieces, 1) << "the threads were made as one piece";
    ASSERT_TRUE(spinUntil([&] { return list->isVisible(); }));
    EXPECT_EQ(state->rowsBuildCount(), rowsMade) << "the threads' making read the rows again";
    EXPECT_FALSE(loading->isVisible());
    EXPECT_TRUE(texts(sheet).contains("Кто досмотрел до конца?\nДелитесь впечатлениями!"));
    // A change no row shows leaves the rows as they were.
    state->setInitialCommentCount(QVariant::fromValue(qint64(99)));
    QCoreApplication::processEvents();
    EXPECT_EQ(state->rowsBuildCount(), rowsMade) << "the count's change made the rows again";

    state->openReplies(2023);
    ASSERT_TRUE(spinUntil([&] { return state->findComment(3002) != nullptr; }));
    ASSERT_TRUE(spinUntil([&] { return !state->findComment(2023)->loadingReplies; }));
    EXPECT_EQ(incubation.incubatingObjectCount(), 0);
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(texts(sheet).contains("Кто досмотрел до конца?\nДелитесь впечатлениями!")) << "the rows went with the change";
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// At a larger text scale the composer's row keeps its controls inside the
// composer: the spoiler label grows, the gap before the send button gives way.
TEST_F(CommentsSheetViewTest, TheComposerRowFitsAtALargerTextScale) {
    test::QmlTestLoader loader;
    QQuickWindow window;
    QQuickItem* sheet = openSheet(loader, window);
    ASSERT_NE(sheet, nullptr);
    QQuickItem* composer = findItem(sheet, "anime-comment-root-composer");
    QQuickItem* send = findItem(sheet, "anime-comment-root-send-action");
    QQuickItem* spoiler = findItem(sheet, "anime-comment-root-spoiler");
    ASSERT_TRUE(composer && send && spoiler);
    QQuickItem* row = send->parentItem();
    for (const double scale : {1.0, 1.5, 2.0}) {
        WindowTextScaler::of(&window)->setScale(scale);
        (void)window.grabWindow();  // lays the row out anew
        const QRectF area = composer->mapRectToScene(QRectF(0, 0, composer->width(), composer->height()));
        QRectF before;
        for (QQuickItem* child : row->childItems()) {
            if (!child->isVisible() || child->width() <= 0) continue;
            const QRectF box = child->mapRectToScene(QRectF(0, 0, child->width(), child->height()));
            EXPECT_LE(box.right(), area.right() + 0.5) << scale << " " << child->metaObject()->className();
            if (!before.isNull()) EXPECT_GE(box.left(), before.right() - 0.5) << scale << " overlaps";
            before = box;
        }
    }
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// A branch's indented box stands as soon as the branch opens, while its
// first replies are still loading, and goes with an empty answer.
TEST_F(CommentsSheetViewTest, AnOpeningBranchShowsItsBoxWhileItsRepliesLoad) {
    auto& services = AnimeCommentsSheetServices::instance();
    Completer<Json> held;
    services.getCommentsTree = [real = services.getCommentsTree, held](qint64 limit, qint64 start, qint64 parent,
                                                                       qint64 post) {
        return parent == 2023 ? held.task() : real(limit, start, parent, post);
    };
    test::QmlTestLoader loader;
    QQuickWindow window;
    QQuickItem* sheet = openSheet(loader, window);
    ASSERT_NE(sheet, nullptr);
    auto* state = stateOf(sheet);
    QQuickItem* box = findItem(sheet, QStringLiteral("anime-comment-branch-2023"));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isVisible());

    state->openReplies(2023);
    ASSERT_TRUE(spinUntil([&] { return state->findComment(2023)->loadingReplies; }));
    box = findItem(sheet, QStringLiteral("anime-comment-branch-2023"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible()) << "the open branch keeps its box while loading";

    held.complete(Json{{"items", Json::array()}, {"has_more", 0}});
    ASSERT_TRUE(spinUntil([&] { return !state->findComment(2023)->loadingReplies; }));
    box = findItem(sheet, QStringLiteral("anime-comment-branch-2023"));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isVisible()) << "an open branch without replies has no box";
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// The spoiler's button uncovers that comment only, and it stays uncovered
// while the list pages on.
TEST_F(CommentsSheetViewTest, TheSpoilerButtonUncoversItsCommentOnly) {
    test::QmlTestLoader loader;
    QQuickWindow window;
    QQuickItem* sheet = openSheet(loader, window);
    ASSERT_NE(sheet, nullptr);
    auto* state = stateOf(sheet);
    ASSERT_EQ(state->listState(), "list");
    ASSERT_TRUE(spinUntil([&] { return firstShownFrom(sheet, "anime-comment-spoiler-reveal-") != nullptr; }));
    QQuickItem* reveal = firstShownFrom(sheet, "anime-comment-spoiler-reveal-");
    const qint64 id = reveal->objectName().section(u'-', -1).toLongLong();
    EXPECT_EQ(id, 2022);
    const int covered = texts(sheet).count("Показать спойлер");
    ASSERT_GE(covered, 1);
    EXPECT_FALSE(texts(sheet).join('\n').contains("В финале главный герой"));

    QMetaObject::invokeMethod(reveal, "clicked");
    ASSERT_TRUE(spinUntil([&] { return texts(sheet).join('\n').contains("В финале главный герой"); }));
    EXPECT_EQ(texts(sheet).count("Показать спойлер"), covered - 1);
    EXPECT_FALSE(findItem(sheet, QStringLiteral("anime-comment-spoiler-reveal-%1").arg(id))->isVisible());
    state->loadMore();
    ASSERT_TRUE(spinUntil([&] { return state->comments().size() == 20 && !state->loadingMore(); }));
    test::spinFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(texts(sheet).join('\n').contains("В финале главный герой"));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

TEST_F(CommentsSheetViewTest, AGatewayPageOnEveryMirrorLeavesTheEmptyList) {
    service.setMethodSwitch(QStringLiteral("getCommentsTree"), QStringLiteral("html-502"));
    test::QmlTestLoader loader;
    QObject* root = loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Social/Comments/AnimeCommentsSheet.qml")),
                                {{QStringLiteral("postId"), 1001}});
    ASSERT_NE(root, nullptr);
    auto* state = root->property("sheetState").value<AnimeCommentsSheetState*>();
    ASSERT_TRUE(spinUntil([&] { return state->listState() == QLatin1String("empty"); }, std::chrono::seconds(15)));
    EXPECT_EQ(findItem(qobject_cast<QQuickItem*>(root), "anime-comments-title")->property("text").toString(),
              "Комментарии");
    EXPECT_TRUE(findItem(qobject_cast<QQuickItem*>(root), "anime-comments-empty")->isVisible());
}

TEST_F(CommentsSheetViewTest, TheTitlePageSlotHoldsTheRealSheet) {
    test::QmlTestLoader loader;
    QObject* root = loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Title/TitleInlineCommentsSlot.qml")),
                                {{QStringLiteral("commentCount"), 23}});
    ASSERT_NE(root, nullptr) << loader.warnings().join('\n').toStdString();
    root->setProperty("sheetSource", QUrl(QStringLiteral("qrc:/Quorvinel/Social/Comments/AnimeCommentsSheet.qml")));
    EXPECT_EQ(root->property("sheet").value<QObject*>(), nullptr) << "no sheet before the title's id";
    root->setProperty("postId", 1001);
    auto* sheet = root->property("sheet").value<QObject*>();
    ASSERT_NE(sheet, nullptr);
    auto* state = sheet->property("sheetState").value<AnimeCommentsSheetState*>();
    ASSERT_TRUE(spinUntil([&] { return state->listState() == QLatin1String("list"); }));
    EXPECT_EQ(state->postId(), 1001);
    EXPECT_EQ(state->headerTitle(), "Комментарии (23)");
    QStringList bodies;
    for (const Json& body : service.bodiesOf("getCommentsTree")) bodies << QString::fromStdString(body.dump());
    EXPECT_EQ(bodies.size(), 1) << bodies.join('\n').toStdString();
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// Where the window builds views between its frames, the title page's slot
// makes its sheet a slice at a time, not in the step that gave the title's
// id; a title switched to meanwhile is the one the sheet shows.
TEST_F(CommentsSheetViewTest, TheTitlePageSlotMakesItsSheetBetweenFrames) {
    test::QmlTestLoader loader;
    test::SteppedIncubation incubation;
    loader.engine().setIncubationController(&incubation);
    QObject* root = loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Title/TitleInlineCommentsSlot.qml")),
                                {{QStringLiteral("commentCount"), 23}});
    ASSERT_NE(root, nullptr) << loader.warnings().join('\n').toStdString();
    root->setProperty("sheetSource", QUrl(QStringLiteral("qrc:/Quorvinel/Social/Comments/AnimeCommentsSheet.qml")));
    root->setProperty("postId", 1000);
    EXPECT_EQ(root->property("sheet").value<QObject*>(), nullptr) << "the sheet was made in the step that asked";
    ASSERT_GT(incubation.incubatingObjectCount(), 0);
    incubation.step();
    root->setProperty("postId", 1001);
    ASSERT_TRUE(incubation.finish());
    auto* sheet = root->property("sheet").value<QObject*>();
    ASSERT_NE(sheet, nullptr);
    auto* state = sheet->property("sheetState").value<AnimeCommentsSheetState*>();
    ASSERT_TRUE(spinUntil([&] { return state->listState() == QLatin1String("list"); }));
    EXPECT_EQ(state->postId(), 1001);
    EXPECT_EQ(state->headerTitle(), "Комментарии (23)");
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

TEST_F(CommentsSheetViewTest, PostingAndReplyingThroughTheSheet) {
    QStringList notices;
    AnimeCommentsSheetServices::instance().showNotice = [&](QQuickItem*, const QString& text) { notices << text; };
    test::QmlTestLoader loader;
    QQuickWindow window;
    window.resize(720, 1600);
    window.show();
    QObject* root = loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Social/Comments/AnimeCommentsSheet.qml")),
                                {{QStringLiteral("postId"), 1001}, {QStringLiteral("initialCommentCount"), 23}});
    ASSERT_NE(root, nullptr) << loader.warnings().join('\n').toStdString();
    auto* sheet = qobject_cast<QQuickItem*>(root);
    sheet->setParentItem(window.contentItem());
    sheet->setX(16);
    sheet->setWidth(688);
    auto* state = sheet->property("sheetState").value<AnimeCommentsSheetState*>();
    ASSERT_TRUE(spinUntil([&] { return state->listState() == QLatin1String("list"); }, std::chrono::seconds(10)));

    // A guest's comment waits for moderation.
    state->setComposerText(QStringLiteral("Гостевой комментарий"));
    test::runTask(state->_submitComment());
    EXPECT_EQ(notices.value(0), "Комментарий отправлен и ожидает модерацию");

    ASSERT_TRUE(signInAsDemo());
    state->setComposerText(QStringLiteral("Отличная серия!"));
    test::runTask(state->_submitComment());
    const AnimeComment& top = state->comments().front();
    EXPECT_GE(top.id, 5000) << "the server's id, not a stand-in";
    EXPECT_FALSE(top.unconfirmed);
    EXPECT_EQ(state->headerTitle(), "Комментарии (24)");

    // The site refuses what reads as two letters; the text stays for another try.
    state->setComposerText(QStringLiteral("<b></b>ок"));
    test::runTask(state->_submitComment());
    EXPECT_TRUE(notices.value(1).startsWith("Ошибка при отправке комментария: ")) << notices.value(1).toStdString();
    EXPECT_EQ(state->composerText(), "<b></b>ок");
    state->setComposerText(QString());

    state->openReplies(2023);
    ASSERT_TRUE(spinUntil([&] { return state->findComment(3002) != nullptr && !state->findComment(2023)->loadingReplies; }));
    state->startReply(2023);
    ASSERT_TRUE(spinUntil([&] { return findItem(sheet, "anime-comment-reply-input") != nullptr; }));
    EXPECT_FALSE(findItem(sheet, "anime-comment-root-composer")->isVisible()) << "one composer at a time";
    {
        // The reply form stands in a rounded box that holds its field.
        QQuickItem* box = findItem(sheet, "anime-comment-reply-box-2023");
        QQuickItem* input = findItem(sheet, "anime-comment-reply-input");
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isVisible());
        EXPECT_GT(box->property("radius").toDouble(), 0);
        const QRectF field = input->mapRectToItem(box, input->boundingRect());
        EXPECT_TRUE(box->boundingRect().adjusted(1, 1, -1, -1).contains(field)) << "the field sits inside the box";
    }
    state->setComposerText(QStringLiteral("Согласен, финал сильный"));
    test::spinFor(std::chrono::milliseconds(100));
    test::saveViewShot(window, QStringLiteral("anime-comments-reply-composer"));
    test::runTask(state->_submitComment());
    const AnimeComment* parent = state->findComment(2023);
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->replies.front().text, "Согласен, финал сильный");
    EXPECT_EQ(parent->totalReplies, 4);
    EXPECT_TRUE(findItem(sheet, "anime-comment-root-composer")->isVisible());
    test::spinFor(std::chrono::milliseconds(100));
    test::saveViewShot(window, QStringLiteral("anime-comments-after-reply"));
    const QStringList sent = [&] {
        QStringList out;
        for (const Json& body : service.bodiesOf("addComments")) out << QString::fromStdString(body["parent"].dump());
        return out;
    }();
    EXPECT_EQ(sent, (QStringList{"\"0\"", "\"0\"", "\"0\"", "\"2023\""}));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// Escape in a comment field leaves the field and stays there: the page the
// sheet stands on (the title page) closes on Escape only once the field is
// left. In the reply form it also closes the reply, as its close button does.
TEST_F(CommentsSheetViewTest, EscapeLeavesTheCommentFieldAndNeverThePage) {
    ASSERT_TRUE(signInAsDemo());
    test::QmlTestLoader loader;
    QQuickWindow window;
    QQuickItem* sheet = openSheet(loader, window);
    ASSERT_TRUE(sheet);
    AnimeCommentsSheetState* state = stateOf(sheet);
    QQmlComponent pageComponent(&loader.engine());
    pageComponent.setData("import QtQuick\nFocusScope { property int escapes: 0; focus: true;"
                          " Keys.onEscapePressed: escapes++ }",
                          QUrl());
    std::unique_ptr<QObject> pageObject(pageComponent.create());
    auto* page = qobject_cast<QQuickItem*>(pageObject.get());
    ASSERT_TRUE(page) << pageComponent.errorString().toStdString();
    page->setParentItem(window.contentItem());
    page->setSize(QSizeF(window.width(), window.height()));
    sheet->setParentItem(page);
    const auto escape = [&window] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &release);
    };

    QQuickItem* root = findItem(sheet, "anime-comment-root-input");
    ASSERT_TRUE(root);
    root->forceActiveFocus();
    ASSERT_TRUE(root->hasActiveFocus());
    escape();
    EXPECT_FALSE(root->hasActiveFocus()) << "the field is left";
    EXPECT_FALSE(state->composerFocused());
    EXPECT_EQ(page->property("escapes").toInt(), 0) << "the page stays";
    escape();
    EXPECT_EQ(page->property("escapes").toInt(), 1) << "out of the field, Escape is the page's again";

    state->startReply(2023);
    QQuickItem* reply = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        reply = findItem(sheet, "anime-comment-reply-input");
        return reply && reply->hasActiveFocus();
    }));
    escape();
    EXPECT_FALSE(state->replyTargetSet()) << "the reply is closed";
    ASSERT_TRUE(spinUntil([&] { return findItem(sheet, "anime-comment-root-composer")->isVisible(); }));
    test::spinFor(std::chrono::milliseconds(50));
    EXPECT_FALSE(findItem(sheet, "anime-comment-root-input")->hasActiveFocus()) << "no field takes the focus";
    EXPECT_EQ(page->property("escapes").toInt(), 1);
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// The sheet's tap that closes the keyboard leaves the controls' clicks to
// them: the composer's "Спойлер", a vote, an author's name keep the field
// the person writes in (each closed it too); a click on the sheet's ground
// still closes it.
TEST_F(CommentsSheetViewTest, AClickOnAControlKeepsTheFieldWrittenIn) {
    ASSERT_TRUE(signInAsDemo());
    test::QmlTestLoader loader;
    QQuickWindow window;
    QQuickItem* sheet = openSheet(loader, window);
    ASSERT_TRUE(sheet);
    AnimeCommentsSheetState* state = stateOf(sheet);
    QQuickItem* field = findItem(sheet, "anime-comment-root-input");
    ASSERT_TRUE(field);
    ASSERT_TRUE(spinUntil([&] { return firstShownFrom(sheet, "anime-comment-like-") != nullptr; }));
    const bool spoiler = state->spoilerChecked();
    QQuickItem* spoilerLabel = nullptr;
    for (QQuickItem* at : findItem(sheet, "anime-comment-root-spoiler")->parentItem()->childItems())
        if (at->property("text").toString() == QStringLiteral("Спойлер")) spoilerLabel = at;
    ASSERT_TRUE(spoilerLabel);
    // The rows are made between frames and shown together: a control found
    // before may still be replaced.
    // Every row slot of the list made first: until then a row shown may still
    // be made again (a slow build makes them over many frames).
    const std::function<bool(QQuickItem*)> slotsMade = [&](QQuickItem* item) -> bool {
        const QMetaObject* meta = item->metaObject();
        if (meta->indexOfProperty("made") >= 0 && meta->indexOfProperty("asynchronous") >= 0 &&
            item->property("active").toBool() && !item->property("made").value<QObject*>())
            return false;
        const QList<QQuickItem*> children = item->childItems();
        return std::all_of(children.begin(), children.end(), slotsMade);
    };
    const auto standing = [&](const QString& prefix) {
        QPointer<QQuickItem> found;
        spinUntil([&] {
            found = slotsMade(sheet) ? firstShownFrom(sheet, prefix) : nullptr;
            return found && test::nextFrame(window) && test::nextFrame(window) && found;
        });
        return found.data();
    };
    for (const QString& name : {QStringLiteral("spoiler label"), QStringLiteral("anime-comment-like-"),
                               QStringLiteral("anime-comment-author-")}) {
        QQuickItem* control = name.startsWith("anime-") ? standing(name) : spoilerLabel;
        ASSERT_TRUE(control) << name.toStdString();
        field->forceActiveFocus();
        ASSERT_TRUE(field->hasActiveFocus());
        // A slow build may still make the row again: the click goes where its
        // control stands, the first found or the one made in its place.
        const QString controlName = control->objectName();
        const QPointF local(std::min(control->width() / 2, 8.0), control->height() / 2);
        const std::optional<QPointF> at = test::pointThatStays(
            window, [&] { return controlName.isEmpty() ? spoilerLabel : firstShownFrom(sheet, controlName); }, local);
        ASSERT_TRUE(at) << name.toStdString();
        test::clickAt(window, *at);
        EXPECT_TRUE(field->hasActiveFocus()) << name.toStdString() << ": its click closed the keyboard too";
    }
    EXPECT_NE(state->spoilerChecked(), spoiler) << "the spoiler box was ticked";
    // The ground: the sheet's top edge.
    field->forceActiveFocus();
    ASSERT_TRUE(test::click(window, sheet, QPointF(sheet->width() / 2, 2)));
    EXPECT_FALSE(field->hasActiveFocus()) << "a click on the ground closes the keyboard";
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// The sheet's own dialogs over its window: another member's comment reported
// with the picked reason, the user's own one edited and saved.
TEST_F(CommentsSheetViewTest, ReportAndEditDialogsOpenOverTheSheetAndSendTheirAnswers) {
    ASSERT_TRUE(signInAsDemo());
    test::QmlTestLoader loader;
    QQuickWindow window;
    QQuickItem* sheet = openSheet(loader, window);
    ASSERT_TRUE(sheet);
    AnimeCommentsSheetState* state = stateOf(sheet);
    const auto find = [&window](const char* name) { return findItem(window.contentItem(), QString::fromLatin1(name)); };
    const auto opened = [&find](const char* name) {
        QQuickItem* item = find(name);
        return item && item->isVisible() && item->height() > 0;
    };

    // demo2's spoiler comment, sent under the first reason.
    state->reportComment(2022);
    ASSERT_TRUE(spinUntil([&] { return opened("commentReportSend"); })) << "the report dialog did not open";
    QQuickItem* reportNote = find("commentReportNote");
    ASSERT_TRUE(reportNote);
    EXPECT_DOUBLE_EQ(reportNote->width(), adaptiveDialogWidth(window.width()));
    {
        // The note grows to three lines; a longer one scrolls inside them.
        QQuickItem* box = find("commentReportNoteBox");
        ASSERT_TRUE(box);
        // Unfocused, the note stands where the field's padding puts it.
        QQuickItem* noteScroller = reportNote->parentItem() ? reportNote->parentItem()->parentItem() : nullptr;
        ASSERT_TRUE(noteScroller);
        EXPECT_DOUBLE_EQ(noteScroller->property("contentX").toDouble(), 0);
        reportNote->setProperty("text", QStringLiteral("1\n2\n3"));
        ASSERT_TRUE(spinUntil([&] { return box->height() == reportNote->implicitHeight(); }));
        const double threeLines = box->height();
        reportNote->setProperty("text", QStringLiteral("1\n2\n3\n4\n5\n6"));
        ASSERT_TRUE(spinUntil([&] { return reportNote->implicitHeight() > threeLines; }));
        test::spinFor(std::chrono::milliseconds(20));
        EXPECT_DOUBLE_EQ(box->height(), threeLines);
        reportNote->setProperty("text", QString());
    }
    {
        // The send button leads with the icon font's outlined flag, 18 across.
        QQuickItem* glyph = findItem(find("commentReportSend"), QStringLiteral("appIconLabelGlyph"));
        ASSERT_TRUE(glyph);
        EXPECT_TRUE(glyph->isVisible());
        EXPECT_EQ(glyph->property("text").toString(), "outlined_flag");
        EXPECT_DOUBLE_EQ(glyph->property("size").toDouble(), 18);
    }
    QMetaObject::invokeMethod(find("commentReportSend"), "clicked");
    ASSERT_TRUE(spinUntil([&] { return !service.bodiesOf("reportAnimeComment").isEmpty(); }));
    const Json report = service.bodiesOf("reportAnimeComment").last();
    EXPECT_EQ(report["comment_id"], "2022");
    EXPECT_EQ(report["reason"], "insult");

    // demo's own comment, its text replaced.
    state->editComment(2023);
    ASSERT_TRUE(spinUntil([&] { return opened("commentEditField"); })) << "the edit dialog did not open";
    EXPECT_TRUE(spinUntil([&] { return find("commentEditField")->hasActiveFocus(); })) << "typed into at once";
    find("commentEditField")->setProperty("text", QStringLiteral("Кто досмотрел до самого конца?"));
    QMetaObject::invokeMethod(find("commentEditSave"), "clicked");
    ASSERT_TRUE(spinUntil([&] { return !service.bodiesOf("updateAnimeComment").isEmpty(); }));
    EXPECT_EQ(service.bodiesOf("updateAnimeComment").last()["text"], "Кто досмотрел до самого конца?");
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// A comment's actions menu is made at the first press of its button: most
// tiles are never managed, and each made its menu hidden.
TEST_F(CommentsSheetViewTest, TheActionsMenuIsMadeAtItsFirstPress) {
    ASSERT_TRUE(signInAsDemo());
    test::QmlTestLoader loader;
    QQuickWindow window;
    QQuickItem* sheet = openSheet(loader, window);
    ASSERT_TRUE(sheet);
    const auto menus = [&] {
        QList<QObject*> out;
        test::visitObjectsBelow(sheet, [&](QObject* at) {
            if (at->inherits("QQuickMenu")) out << at;
        });
        return out;
    };
    EXPECT_TRUE(menus().isEmpty()) << "a menu was made before its button was pressed";
    QQuickItem* button = findItem(sheet, "anime-comment-menu-2023");
    ASSERT_TRUE(button && button->isVisible()) << "demo's own comment has no actions button";
    QMetaObject::invokeMethod(button, "clicked");
    ASSERT_EQ(menus().size(), 1);
    QObject* menu = menus().first();
    EXPECT_EQ(menu->objectName(), "anime-comment-menu-popup-2023");
    ASSERT_TRUE(spinUntil([&] { return menu->property("opened").toBool(); }));
    QStringList labels;
    QQuickItem* edit = nullptr;
    for (int i = 0; i < menu->property("count").toInt(); ++i) {
        QQuickItem* entry = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, entry), Q_ARG(int, i));
        if (!entry) continue;
        labels << entry->property("text").toString();
        if (labels.last() == QStringLiteral("Редактировать")) edit = entry;
    }
    EXPECT_EQ(labels, (QStringList{"Редактировать", "Удалить"}));
    ASSERT_TRUE(edit);
    QMetaObject::invokeMethod(edit, "triggered");
    ASSERT_TRUE(spinUntil([&] {
        QQuickItem* field = findItem(window.contentItem(), "commentEditField");
        return field && field->isVisible();
    })) << "the menu's edit entry did not open the edit dialog";
    // A second press opens the same menu again.
    menu->setProperty("visible", false);
    QMetaObject::invokeMethod(button, "clicked");
    EXPECT_EQ(menus().size(), 1);
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

TEST_F(CommentsSheetViewTest, WritesChangeTheStandInTree) {
    ASSERT_TRUE(signInAsDemo());

    const AnimeCommentWriteResult added =
        test::runTask(AnimeCommentsApi::addComments(3002, 1001, QStringLiteral("Согласен"), 1));
    EXPECT_GT(added.id, 0);
    EXPECT_EQ(added.parentId, 3002);
    EXPECT_TRUE(added.approved);
    const Json replies = test::runTask(AnimeCommentsApi::getCommentsTree(10, 0, 3002, 1001));
    EXPECT_EQ(replies["total"], 2);

    test::runTask(AnimeCommentsApi::updateAnimeComment(added.id, 1001, QStringLiteral("Согласен полностью"), 1));
    const AnimeCommentVoteResult vote = test::runTask(AnimeCommentsApi::rateAnimeComment(3001, 1001, 1, -1));
    EXPECT_EQ(vote.rating, std::optional<qint64>(1));
    EXPECT_EQ(vote.userVote, std::optional<qint64>(-1));
    EXPECT_EQ(test::failureText(AnimeCommentsApi::rateAnimeComment(added.id, 1001, 1, 1)),
              "Нельзя оценивать свой комментарий");
    test::runTask(AnimeCommentsApi::reportAnimeComment(3001, QString(), 1001, QStringLiteral("Спам"), 1));
    test::runTask(AnimeCommentsApi::deleteAnimeComment(added.id, 1001, 1));
    EXPECT_EQ(test::runTask(AnimeCommentsApi::getCommentsTree(10, 0, 3002, 1001))["total"], 1);
    for (const Json& body : service.bodiesOf("deleteAnimeComment")) {
        EXPECT_EQ(body["user_hash"], "stand-in-session-1");
    }
}

// One tile alone in a window: a row the sheet made from `item`, with the
// row's values changed by `change` where a test needs a state the server
// does not give.
struct LoneTile {
    std::unique_ptr<AnimeCommentsSheetState> state = std::make_unique<AnimeCommentsSheetState>();
    QQuickItem* tile = nullptr;

    LoneTile(test::QmlTestLoader& loader, QQuickWindow& window, const Json& item, double width, bool reply = false,
             const std::function<void(QVariantMap&)>& change = {}, QSize windowSize = {}) {
        state->_mergeTopLevelPage({AnimeComment::fromJson(item, 0)}, true);
        QVariantMap row = state->rows().value(0).toMap();
        row.remove(QStringLiteral("replies"));
        if (change) change(row);
        window.resize(windowSize.isValid() ? windowSize : QSize(int(width) + 40, 800));
        window.show();
        QObject* root = loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Social/Comments/AnimeCommentTile.qml")),
                                    {{QStringLiteral("comment"), row},
                                     {QStringLiteral("sheetState"), QVariant::fromValue(state.get())},
                                     {QStringLiteral("threadRoot"), !reply},
                                     {QStringLiteral("reply"), reply}});
        tile = qobject_cast<QQuickItem*>(root);
        if (!tile) return;
        tile->setParentItem(window.contentItem());
        tile->setX(20);
        tile->setWidth(width);
        tile->setHeight(tile->implicitHeight());
        (void)window.grabWindow();
    }
    QRectF box(const QString& name) const {
        QQuickItem* item = findItem(tile, name);
        return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
    }
};

Json rankedItem() {
    return Json{{"id", 77},          {"autor", "Мико"},
                {"user_id", 5},      {"text", "Отличная серия"},
                {"likes_count", 1234567}, {"dislikes_count", 7654321},
                {"current_rank", Json{{"id", 3}, {"level", 3}, {"name", "Знаток"}}}};
}

// The tile's header and action row: the rank badge carries its "Ранг"
// label, and the votes scale down to the room a narrow tile leaves them
// instead of running over the avatar or past the tile's edge.
TEST_F(CommentsSheetViewTest, TheTileHeaderFitsItsWidthAndTheRankIsLabelled) {
    struct Case {
        double width;
        bool reply;
        bool scaled;
    };
    for (const Case c : {Case{640, false, false}, Case{640, true, false}, Case{300, false, false},
                         Case{200, false, true}, Case{180, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.width << (c.reply ? " reply" : ""));
        test::QmlTestLoader loader;
        QQuickWindow window;
        LoneTile lone(loader, window, rankedItem(), c.width, c.reply);
        ASSERT_NE(lone.tile, nullptr) << loader.warnings().join('\n').toStdString();
        const QRectF tile = lone.tile->mapRectToScene(QRectF(0, 0, lone.tile->width(), lone.tile->height()));
        const QRectF avatar = lone.box(QStringLiteral("anime-comment-avatar-77"));
        // The row the chips stand in.
        QQuickItem* like = findItem(lone.tile, "anime-comment-like-77");
        ASSERT_NE(like, nullptr);
        QQuickItem* row = like->parentItem();
        const QRectF votes = row->mapRectToScene(QRectF(0, 0, row->width(), row->height()));
        EXPECT_LE(votes.right(), tile.right() + 0.5) << "the votes run past the tile";
        EXPECT_GE(votes.left(), avatar.right() - 0.5) << "the votes run over the avatar";
        EXPECT_GE(findItem(lone.tile, "anime-comment-author-77")->width(), 0);
        EXPECT_EQ(row->scale() < 1, c.scaled);

        const QRectF replyButton = lone.box(QStringLiteral("anime-comment-reply-action-77"));
        const QRectF rank = lone.box(QStringLiteral("userRankBadgeSurface"));
        EXPECT_GE(rank.left(), replyButton.right() - 0.5) << "the rank badge runs over \"Ответить\"";
        EXPECT_LE(rank.right(), tile.right() + 0.5);

        QQuickItem* caption = findItem(lone.tile, "userRankBadgeCaption");
        ASSERT_NE(caption, nullptr);
        EXPECT_TRUE(caption->isVisible());
        EXPECT_EQ(caption->property("text").toString(), "Ранг");
        if (c.width == 640 && !c.reply) test::saveViewShot(window, QStringLiteral("anime-comment-tile-ranked"));
        if (c.width == 180) test::saveViewShot(window, QStringLiteral("anime-comment-tile-narrow-reply"));
        EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
    }
}

// The lines under the header start under the avatar on a narrow upright
// screen and are indented by the avatar's width and 12 elsewhere; the screen
// is the size pages are laid out in, after the interface scale.
TEST_F(CommentsSheetViewTest, TheTileBodyIndentFollowsTheScreensShape) {
    struct Case {
        QSize window;
        double scale;  // 0: no layout scope above the tile
        bool reply;
        double indent;
    };
    for (const Case c : {Case{{599, 800}, 0, false, 0}, Case{{599, 500}, 0, false, 62}, Case{{600, 800}, 0, false, 62},
                         Case{{600, 800}, 0, true, 54}, Case{{720, 900}, 1, false, 62},
                         Case{{720, 900}, 1.25, false, 0}, Case{{720, 900}, 1.25, true, 0}}) {
        SCOPED_TRACE(testing::Message() << c.window.width() << "x" << c.window.height() << " scale " << c.scale
                                        << (c.reply ? " reply" : ""));
        test::QmlTestLoader loader;
        QQuickWindow window;
        LoneTile lone(loader, window, rankedItem(), 400, c.reply, {}, c.window);
        ASSERT_NE(lone.tile, nullptr) << loader.warnings().join('\n').toStdString();
        std::unique_ptr<AppLayoutScope> scope;
        if (c.scale > 0) {
            scope = std::make_unique<AppLayoutScope>();
            scope->setParentItem(window.contentItem());
            scope->setSize(QSizeF(c.window));
            scope->setInterfaceScale(c.scale);
            lone.tile->setParentItem(scope.get());
        }
        (void)window.grabWindow();
        const QRectF avatar = lone.box(QStringLiteral("anime-comment-avatar-77"));
        const QRectF body = lone.box(QStringLiteral("anime-comment-body-77"));
        EXPECT_DOUBLE_EQ(body.left() - avatar.left(), c.indent);
        lone.tile->setParentItem(window.contentItem());
        EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
    }
}

// The tile's controls in the states a running action gives: the menu stays
// open to a second choice while an edit runs (the flow ignores it), a vote
// on its way shows its ring in the chip's own colour, and only the round
// avatar (not the square around it) opens the author's profile.
TEST_F(CommentsSheetViewTest, TheTileControlsWhileActionsRun) {
    ASSERT_TRUE(signInAsDemo());
    QList<qint64> opened;
    AnimeCommentsSheetServices::instance().openPublicProfile = [&](QQuickItem*, qint64 userId) { opened << userId; };
    Json own = rankedItem();
    own["user_id"] = 1;
    own["user_vote"] = 1;
    test::QmlTestLoader loader;
    QQuickWindow window;
    LoneTile lone(loader, window, own, 640, false, [](QVariantMap& row) {
        row.insert(QStringLiteral("busy"), true);
        row.insert(QStringLiteral("voteBusy"), true);
    });
    ASSERT_NE(lone.tile, nullptr) << loader.warnings().join('\n').toStdString();
    QQuickItem* menu = findItem(lone.tile, "anime-comment-menu-77");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(menu->isEnabled()) << "the actions menu is offered while an edit runs";

    QQuickItem* like = findItem(lone.tile, "anime-comment-like-77");
    ASSERT_NE(like, nullptr);
    QQuickItem* ring = findItem(like, "anime-comment-vote-busy");
    EXPECT_NE(ring, nullptr);
    if (ring) {
        EXPECT_TRUE(ring->isVisible());
        EXPECT_EQ(ring->property("color").value<QColor>(), like->property("contentColor").value<QColor>());
    }
    EXPECT_EQ(like->property("contentColor").value<QColor>(), QColor(64, 196, 255));

    QQuickItem* avatar = findItem(lone.tile, "anime-comment-avatar-77");
    ASSERT_TRUE(test::click(window, avatar, QPointF(2, 2)));
    EXPECT_TRUE(opened.isEmpty()) << "a click beside the round avatar opened the profile";
    ASSERT_TRUE(test::click(window, avatar, QPointF(avatar->width() / 2, avatar->height() / 2)));
    EXPECT_EQ(opened, (QList<qint64>{1}));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// An author's profile goes over the sheet: the field written in gives up
// the keyboard, so what the person types next does not land in it unseen.
TEST_F(CommentsSheetViewTest, OpeningAnAuthorsProfileTakesTheKeyboardFromTheField) {
    QList<qint64> opened;
    AnimeCommentsSheetServices::instance().openPublicProfile = [&](QQuickItem*, qint64 userId) { opened << userId; };
    test::QmlTestLoader loader;
    QQuickWindow window;
    QQuickItem* sheet = openSheet(loader, window);
    ASSERT_NE(sheet, nullptr);
    QQuickItem* field = findItem(sheet, "anime-comment-root-input");
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(spinUntil([&] { return firstShownFrom(sheet, "anime-comment-author-") != nullptr; }));
    const QString name = firstShownFrom(sheet, "anime-comment-author-")->objectName();
    const qint64 id = name.section(u'-', -1).toLongLong();
    const AnimeComment* comment = stateOf(sheet)->findComment(id);
    ASSERT_TRUE(comment && comment->userId && *comment->userId > 0);
    field->forceActiveFocus();
    ASSERT_TRUE(field->hasActiveFocus());
    stateOf(sheet)->openAuthorProfile(id);
    EXPECT_EQ(opened, (QList<qint64>{*comment->userId}));
    EXPECT_FALSE(field->hasActiveFocus()) << "the field kept the keyboard under the profile";
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel
