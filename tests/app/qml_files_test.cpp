// Every QML file of the app compiles under the app's controls style. A file
// that does not is only found when someone opens it: a dialog made on
// demand then silently fails to show (a property redeclaring one of its
// control's final properties is enough).

#include <gtest/gtest.h>

#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/view_shot.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWindow>
#include <QPointer>
#include <QCoreApplication>
#include <QQuickStyle>
#include <QSet>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

// One object of a QML file, read roughly: its type, its own text (without
// its children's) and its children, in the order they stand.
struct QmlNode {
    QString type;
    QString own;
    std::vector<std::unique_ptr<QmlNode>> children;
};

std::unique_ptr<QmlNode> readQml(const QString& source) {
    auto root = std::make_unique<QmlNode>();
    std::vector<QmlNode*> open{root.get()};
    static const QRegularExpression typeBefore(QStringLiteral("([A-Z][\\w.]*)\\s*$"));
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QChar c = source[i];
        if (c == QLatin1Char('"')) {
            const qsizetype start = i;
            for (++i; i < source.size() && source[i] != QLatin1Char('"'); ++i) {
                if (source[i] == QLatin1Char('\\')) ++i;
            }
            open.back()->own += source.mid(start, i - start + 1);
        } else if (c == QLatin1Char('/') && i + 1 < source.size() && source[i + 1] == QLatin1Char('/')) {
            while (i < source.size() && source[i] != QLatin1Char('\n')) ++i;
        } else if (c == QLatin1Char('{')) {
            auto child = std::make_unique<QmlNode>();
            const QRegularExpressionMatch type = typeBefore.match(open.back()->own);
            if (type.hasMatch()) child->type = type.captured(1);
            QmlNode* made = child.get();
            open.back()->children.push_back(std::move(child));
            open.push_back(made);
        } else if (c == QLatin1Char('}')) {
            if (open.size() > 1) open.pop_back();
        } else {
            open.back()->own += c;
        }
    }
    return root;
}

// What a button says: its qsTr text, its translated content's source text,
// or the expression its text is bound to.
QString buttonLabel(const QmlNode& button) {
    static const QRegularExpression said(QStringLiteral("(?:qsTr|qsTrId)\\(\"([^\"]*)\"\\)|sourceText:\\s*\"([^\"]*)\""));
    static const QRegularExpression bound(QStringLiteral("\\btext:\\s*([\\w.]+)"));
    const auto fromNode = [&](const QmlNode& node) -> QString {
        const QRegularExpressionMatch m = said.match(node.own);
        if (m.hasMatch()) return m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
        const QRegularExpressionMatch b = bound.match(node.own);
        return b.hasMatch() ? b.captured(1) : QString();
    };
    QString label = fromNode(button);
    for (const auto& child : button.children) {
        if (label.isEmpty()) label = fromNode(*child);
    }
    return label;
}

// Every QML file of the app's modules by its file name.
QHash<QString, QString> qmlFilesByName() {
    QHash<QString, QString> paths;
    QDirIterator it(QStringLiteral(":/Quorvinel"), {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        paths.insert(path.section(QLatin1Char('/'), -1), path);
    }
    return paths;
}

}  // namespace

namespace {

TEST(AppQmlFilesTest, EveryFileOfTheAppsModulesCompiles) {
    // As the app sets it before its first view (the app's style module).
    QQuickStyle::setStyle(QStringLiteral("Quorvinel.Style"));
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QStringList failures;
    int files = 0;
    QDirIterator it(QStringLiteral(":/Quorvinel"), {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        ++files;
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc") + path), QQmlComponent::PreferSynchronous);
        if (component.isError()) {
            for (const QQmlError& error : component.errors()) failures << error.toString();
        }
    }
    // The app's modules are linked in: hundreds of views, not a few.
    EXPECT_GT(files, 500);
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " errors:\n" << failures.join(QLatin1Char('\n')).toStdString();
}

// A dialog's row of buttons puts the one that turns it down ("Отмена",
// "Нет") first, at the left, and the action it asks for at the right end:
// the order the dialogs' actions are given in. The delete-message choice
// lists its two deletions first and "Отмена" last.
TEST(AppQmlFilesTest, DialogsPutTheirDismissingButtonFirst) {
    static const QSet<QString> dismissing = {QStringLiteral("Отмена"), QStringLiteral("Нет"),
                                             QStringLiteral("cancel"), QStringLiteral("dialog.noText"),
                                             QStringLiteral("dialog.cancelText"), QStringLiteral("dialog.cancelLabel")};
    QStringList faults;
    int rows = 0;
    QDirIterator it(QStringLiteral(":/Quorvinel"), {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString source = QString::fromUtf8(file.readAll());
        // TV rows (their module and their Tv… views) go by the remote's focus.
        if (path.contains(QLatin1String("/Tv"))) continue;
        const std::function<void(const QmlNode&)> visit = [&](const QmlNode& node) {
            if (node.type == QLatin1String("Row") || node.type == QLatin1String("RowLayout")) {
                QStringList labels;
                for (const auto& child : node.children) {
                    if (child->type.endsWith(QLatin1String("Button"))) labels << buttonLabel(*child);
                }
                if (node.own.contains(QLatin1String("Qt.RightToLeft"))) std::reverse(labels.begin(), labels.end());
                const bool asks = std::any_of(labels.begin(), labels.end(), [](const QString& l) { return dismissing.contains(l); });
                if (labels.size() >= 2 && asks) {
                    ++rows;
                    const bool partOrder = labels.first() == QStringLiteral("Удалить у меня");
                    if (!dismissing.contains(labels.first()) && !partOrder)
                        faults << path + QStringLiteral(": ") + labels.join(QStringLiteral(" | "));
                }
            }
            for (const auto& child : node.children) visit(*child);
        };
        visit(*readQml(source));
    }
    EXPECT_GT(rows, 15) << "the dialogs' rows are found";
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " rows, left to right:\n" << faults.join(QLatin1Char('\n')).toStdString();
}

// The app's bottom sheets that take the theme's own sheet ground stand over
// the app backdrop on the surface colour at 0.92 (light) or 0.88 (dark), the
// backdrop's blurred still behind it, as the profile's sheets do; only the
// sheets that paint a ground of their own (the player's, the rooms', the
// quiz's, the wheel's) keep theirs.
TEST(AppQmlFilesTest, SheetsStandOnTheSheetGroundOverTheBackdrop) {
    QQuickStyle::setStyle(QStringLiteral("Quorvinel.Style"));
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent scopeComponent(&engine);
    scopeComponent.setData("import Quorvinel.Core.Ui\nAppBackdropScope { width: 400; height: 800; picture: \"x.webp\" }",
                           QUrl(QStringLiteral("qrc:/sheet_ground_test.qml")));
    std::unique_ptr<QObject> scope(scopeComponent.create());
    ASSERT_TRUE(scope) << scopeComponent.errorString().toStdString();

    const QHash<QString, QString> paths = qmlFilesByName();
    const QVariant none = QVariant::fromValue<QObject*>(nullptr);
    const struct {
        const char* file;
        QVariantMap required;
    } sheets[] = {
        {"IdPickerSheet.qml", {}},
        {"AnimeFilterSheet.qml", {}},
        {"OfflineBottomSheet.qml", {}},
        {"OfflinePlaylistSheet.qml", {}},
        {"ScheduleDayPickerSheet.qml", {}},
        {"ExtraTabsPicker.qml", {}},
        {"SettingsDonationSheet.qml", {{"settings", none}}},
        {"DialogActionsSheet.qml", {{"sheetData", QVariantMap{}}}},
        {"MessagesSettingsSheet.qml", {{"hub", none}}},
        {"FriendsFilterSheet.qml", {{"hub", none}}},
        {"InviteToGroupChatSheet.qml", {{"state", none}}},
        {"ChatLinkMenuSheet.qml", {{"request", none}}},
        {"MessageActionSheet.qml", {}},
        {"RestrictMemberSheet.qml", {}},
        {"GroupChatPinsSheet.qml", {{"chat", none}}},
        {"PmEmojiSheet.qml", {}},
        {"PmChoiceSheet.qml", {}},
        {"GroupChatRolesSheet.qml", {}},
        {"GroupChatMemberBlockSheet.qml", {}},
        {"TournamentRoundPickerSheet.qml", {}},
        {"TournamentCreateSheet.qml", {}},
    };
    // Sheets made without their screens' states complain about them.
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // The app's theme and colours, as its views read them.
    QQmlComponent singletons(&engine);
    singletons.setData("import QtQml\nimport Quorvinel.Core\nimport Quorvinel.Core.Ui\n"
                       "QtObject { property QtObject theme: AppThemeController; property QtObject colors: AppColors }",
                       QUrl(QStringLiteral("qrc:/sheet_ground_singletons.qml")));
    std::unique_ptr<QObject> app(singletons.create());
    ASSERT_TRUE(app) << singletons.errorString().toStdString();
    QObject* theme = app->property("theme").value<QObject*>();
    QObject* colors = app->property("colors").value<QObject*>();
    ASSERT_TRUE(theme && colors);
    for (bool dark : {false, true}) {
        theme->setProperty("dark", dark);
        ASSERT_EQ(colors->property("dark").toBool(), dark);
        for (const auto& row : sheets) {
            SCOPED_TRACE(testing::Message() << row.file << (dark ? " dark" : " light"));
            ASSERT_TRUE(paths.contains(QString::fromLatin1(row.file)));
            QQmlComponent component(&engine, QUrl(QStringLiteral("qrc") + paths.value(QString::fromLatin1(row.file))),
                                    QQmlComponent::PreferSynchronous);
            QVariantMap initial = row.required;
            initial.insert(QStringLiteral("parent"), QVariant::fromValue(scope.get()));
            std::unique_ptr<QObject> sheet(component.createWithInitialProperties(initial));
            ASSERT_TRUE(sheet) << component.errorString().toStdString();
            sheet->setProperty("parent", QVariant::fromValue(scope.get()));
            auto* ground = sheet->property("background").value<QQuickItem*>();
            ASSERT_TRUE(ground);
            EXPECT_EQ(ground->objectName(), QStringLiteral("sheetGround"));
            const QColor color = ground->property("color").value<QColor>();
            EXPECT_NEAR(color.alphaF(), dark ? 0.88 : 0.92, 0.005);
            EXPECT_EQ(color.rgb(), colors->property("surface").value<QColor>().rgb());
        }
    }
    qInstallMessageHandler(previous);
    theme->setProperty("dark", false);
}

// Sheets of the home, the title page, the sign-in, the tournaments, the
// wheel, the rooms, the messages and the profiles, opened as a person opens
// them, one over the app backdrop and one
// away from it: over it they stand on the sheets' translucent ground with
// the sheets' barrier behind them (or the dim their opener names), away from
// it on the dialog colour over black at 0.5, the default dim. Popup menus
// take the translucent surface over it too.
TEST(AppQmlFilesTest, OpenedSheetsTakeTheSheetGroundAndTheirBarrier) {
    QQuickStyle::setStyle(QStringLiteral("Quorvinel.Style"));
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    const QHash<QString, QString> paths = qmlFilesByName();
    QQuickWindow window;
    window.resize(1200, 900);
    QQmlComponent hostComponent(&engine);
    hostComponent.setData("import QtQuick\nimport QtQml\nimport Quorvinel.Core\nimport Quorvinel.Core.Ui\n"
                          "Item {\n"
                          "    width: 1200; height: 900\n"
                          "    property QtObject theme: AppThemeController\n"
                          "    property QtObject colors: AppColors\n"
                          "    property Item over: over\n"
                          "    property Item plain: plain\n"
                          "    AppBackdropScope { id: over; width: 600; height: 900; picture: \"x.webp\" }\n"
                          "    Item { id: plain; x: 600; width: 600; height: 900 }\n"
                          "}",
                          QUrl(QStringLiteral("qrc:/opened_sheets_test.qml")));
    std::unique_ptr<QObject> hostObject(hostComponent.create());
    ASSERT_TRUE(hostObject) << hostComponent.errorString().toStdString();
    auto* host = qobject_cast<QQuickItem*>(hostObject.get());
    host->setParentItem(window.contentItem());
    window.show();
    QObject* theme = host->property("theme").value<QObject*>();
    QObject* colors = host->property("colors").value<QObject*>();
    ASSERT_TRUE(theme && colors);

    const QVariant none = QVariant::fromValue<QObject*>(nullptr);
    const struct {
        const char* file;
        QVariantMap required;
        // The dim over the backdrop, dark and light, and away from it.
        double overDark;
        double overLight;
        double plain;
        // Sheets whose panel takes colours of its own keep it.
        bool onSheetGround;
    } sheets[] = {
        {"ContinueWatchingSheet.qml", {}, 0.48, 0.28, 0.5, true},
        {"HomeSettingsSheet.qml", {}, 0.48, 0.28, 0.5, true},
        {"TournamentCharacterPickerSheet.qml", {}, 0.48, 0.28, 0.5, true},
        // The player's settings dim the page as their opener says, backdrop or not.
        {"PlayerSettingsSheet.qml", {{"tabState", none}}, 0.62, 0.62, 0.62, true},
        {"DailyWheelTopWinsSheet.qml", {}, 0.48, 0.28, 0.5, true},
        {"EveningChatRulesSheet.qml", {{"state", none}}, 0.48, 0.28, 0.5, true},
        // A card floating above the edge, over its opener's dim.
        {"KodikLaunchSettingsSheet.qml", {{"catalogState", none}}, 0.52, 0.52, 0.52, true},
        {"WatchRoomsSettingsSheet.qml", {}, 0.48, 0.28, 0.5, true},
        {"ListCompatibilitySheet.qml", {}, 0.48, 0.28, 0.5, true},
        {"WatchRoomCreateSheet.qml", {}, 0.48, 0.28, 0.5, true},
        {"WatchRoomFriendPicker.qml", {}, 0.48, 0.28, 0.5, true},
        {"AnimeTournamentDefeatedSheet.qml", {}, 0.48, 0.28, 0.5, true},
        {"ListStatusSheet.qml", {}, 0.48, 0.28, 0.5, true},
        {"WatchOrderSheet.qml", {}, 0.46, 0.32, 0.5, true},
        {"TitleRatingSheet.qml", {}, 0.56, 0.36, 0.5, false},
        // The sign-in sheet lies on its own card; the TV shell asks for no dim at all.
        {"SignInScreen.qml", {}, 0.48, 0.28, 0.5, false},
        {"SignInScreen.qml", {{"clearBarrier", true}}, 0, 0, 0, false},
    };
    const auto alpha = [](QQuickItem* item) { return item->property("color").value<QColor>().alphaF(); };
    // A view of the app's modules by file name, made on one side of the host.
    const auto make = [&](const char* file, QQuickItem* at, QVariantMap initial, QString& error) {
        std::unique_ptr<QObject> made;
        if (!paths.contains(QString::fromLatin1(file))) {
            error = QStringLiteral("no such file");
            return made;
        }
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc") + paths.value(QString::fromLatin1(file))),
                                QQmlComponent::PreferSynchronous);
        initial.insert(QStringLiteral("parent"), QVariant::fromValue(at));
        made.reset(component.createWithInitialProperties(initial));
        if (!made) error = component.errorString();
        return made;
    };
    // Sheets made without their screens' states complain about them.
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    for (bool dark : {false, true}) {
        theme->setProperty("dark", dark);
        ASSERT_EQ(colors->property("dark").toBool(), dark);
        for (const auto& row : sheets) {
            for (const char* side : {"over", "plain"}) {
                const bool overBackdrop = side == std::string_view("over");
                SCOPED_TRACE(testing::Message() << row.file << " " << side << (dark ? " dark" : " light"));
                auto* at = host->property(side).value<QQuickItem*>();
                QString error;
                std::unique_ptr<QObject> sheet = make(row.file, at, row.required, error);
                ASSERT_TRUE(sheet) << error.toStdString();
                // A sheet drawn inside its page is told by the page whether a backdrop lies behind it.
                const bool inPage = qobject_cast<QQuickItem*>(sheet.get()) != nullptr;
                if (inPage) sheet->setProperty("overBackdrop", overBackdrop);
                QMetaObject::invokeMethod(sheet.get(), "open");
                QQuickItem* barrier = nullptr;
                QQuickItem* fill = nullptr;
                const QString barrierName = inPage ? QStringLiteral("titleSheetBarrier") : QStringLiteral("sheetBarrier");
                QQuickItem* under = inPage ? qobject_cast<QQuickItem*>(sheet.get()) : window.contentItem();
                const bool dimmed = quorvinel::test::spinUntil([&] {
                    return (barrier = quorvinel::test::findShownItem(under, barrierName)) != nullptr;
                });
                EXPECT_TRUE(dimmed) << "no sheets' barrier";
                if (dimmed)
                    EXPECT_NEAR(alpha(barrier), overBackdrop ? (dark ? row.overDark : row.overLight) : row.plain, 0.005);
                QQuickItem* ground = inPage ? qobject_cast<QQuickItem*>(sheet.get())
                                            : sheet->property("background").value<QQuickItem*>();
                fill = ground ? quorvinel::test::findShownItem(ground, QStringLiteral("sheetGroundFill")) : nullptr;
                EXPECT_TRUE(fill || !row.onSheetGround) << "no sheet ground";
                if (row.onSheetGround && fill) {
                    const QColor color = fill->property("color").value<QColor>();
                    if (overBackdrop) {
                        EXPECT_NEAR(color.alphaF(), dark ? 0.88 : 0.92, 0.005);
                        EXPECT_EQ(color.rgb(), colors->property("surface").value<QColor>().rgb());
                    } else {
                        EXPECT_EQ(color, colors->property("dialog").value<QColor>());
                    }
                }
                if (overBackdrop)
                    quorvinel::test::saveViewShot(window, QStringLiteral("opened-sheet-%1-%2")
                                                   .arg(QString::fromLatin1(row.file).section(QLatin1Char('.'), 0, 0),
                                                        dark ? QStringLiteral("dark") : QStringLiteral("light")));
                // Some sheets destroy themselves once closed.
                const QPointer<QObject> alive(sheet.get());
                QMetaObject::invokeMethod(sheet.get(), "close");
                if (!inPage) ASSERT_TRUE(quorvinel::test::spinUntil([&] { return !alive || !alive->property("visible").toBool(); }));
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                if (!alive) (void)sheet.release();
            }
        }
    }
    // Popup menus over the backdrop lie on the surface colour at 0.88 (dark)
    // or 0.92 (light), opaque away from it; a menu of a control names its popup.
    const struct {
        const char* file;
        const char* menu;  // empty: the file is the menu
    } menus[] = {
        {"MyListSortMenu.qml", ""},
        {"DailyWheelMenuChip.qml", "daily-wheel-menu"},
    };
    for (bool dark : {false, true}) {
        theme->setProperty("dark", dark);
        for (const auto& row : menus) {
            for (const char* side : {"over", "plain"}) {
                const bool overBackdrop = side == std::string_view("over");
                SCOPED_TRACE(testing::Message() << row.file << " " << side << (dark ? " dark" : " light"));
                auto* at = host->property(side).value<QQuickItem*>();
                QString error;
                std::unique_ptr<QObject> made = make(row.file, at, {}, error);
                ASSERT_TRUE(made) << error.toStdString();
                if (auto* item = qobject_cast<QQuickItem*>(made.get())) item->setParentItem(at);
                QObject* menu = row.menu[0] ? made->findChild<QObject*>(QString::fromLatin1(row.menu)) : made.get();
                ASSERT_TRUE(menu);
                QMetaObject::invokeMethod(menu, "open");
                QQuickItem* ground = nullptr;
                ASSERT_TRUE(quorvinel::test::spinUntil([&] {
                    return (ground = quorvinel::test::findShownItem(window.contentItem(), QStringLiteral("menuGround"))) != nullptr;
                })) << "no menus' ground";
                const QColor color = ground->property("color").value<QColor>();
                if (overBackdrop) {
                    EXPECT_NEAR(color.alphaF(), dark ? 0.88 : 0.92, 0.005);
                    EXPECT_EQ(color.rgb(), colors->property("surface").value<QColor>().rgb());
                } else {
                    EXPECT_EQ(color.alpha(), 255);
                }
                QMetaObject::invokeMethod(menu, "close");
                ASSERT_TRUE(quorvinel::test::spinUntil([&] { return !menu->property("visible").toBool(); }));
            }
        }
    }
    qInstallMessageHandler(previous);
    theme->setProperty("dark", false);
}

}  // namespace
