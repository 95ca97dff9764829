// The app's controls style: set before the first view, every control that
// imports the controls gets the theme's shapes, and the text is Roboto.

#include "core/ui/app_colors.h"
#include "shell/rootview/style/app_style.h"
#include "support/look_check.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/view_shot.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QColor>
#include <QDirIterator>
#include <QFile>
#include <QFontInfo>
#include <QGlyphRun>
#include <QRegularExpression>
#include <QTextLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QFile>
#include "core/settings/app_theme_controller.h"

#include <memory>

namespace quorvinel {
namespace {

using test::findItem;

class AppStyleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        test::useSoftwareRendering();
        applyAppStyle();
    }
    void SetUp() override { loader = std::make_unique<test::QmlTestLoader>(); }
    void TearDown() override {
        scene.reset();
        AppThemeController::instance().setDark(false);
    }

    QQuickItem* load(const QByteArray& qml) {
        loader->engine().addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&loader->engine());
        component.setData(qml, QUrl(QStringLiteral("qrc:/test/StyleScene.qml")));
        scene.reset(qobject_cast<QQuickItem*>(component.create()));
        EXPECT_TRUE(scene) << component.errorString().toStdString();
        return scene.get();
    }
    QObject* background(const char* name) {
        QQuickItem* control = findItem(scene.get(), QString::fromLatin1(name));
        return control ? control->property("background").value<QObject*>() : nullptr;
    }
    QString warnings() const { return loader->warnings().join(QLatin1Char('\n')); }
    // The scene in a shown window, drawn at least once.
    QImage show(int width = 640, int height = 900) {
        scene->setParentItem(window.contentItem());
        window.resize(width, height);
        window.show();
        EXPECT_TRUE(test::spinUntil([&] { return window.isExposed(); }));
        return picture();
    }
    QImage picture() {
        int frames = 0;
        const auto counter = QObject::connect(&window, &QQuickWindow::frameSwapped, [&frames] { ++frames; });
        window.update();
        test::spinUntil([&frames] { return frames > 0; });
        QObject::disconnect(counter);
        return window.grabWindow();
    }

    std::unique_ptr<test::QmlTestLoader> loader;
    std::unique_ptr<QQuickItem> scene;
    QQuickWindow window;
};

TEST_F(AppStyleTest, ControlsTakeTheThemesShapesAndTheAppFont) {
    EXPECT_EQ(QQuickStyle::name(), kAppControlsStyle);
    ASSERT_TRUE(load(R"(
import QtQuick
import QtQuick.Controls
Column {
    Button { objectName: "filled"; text: "Сохранить" }
    Button { objectName: "text"; text: "Отмена"; flat: true }
    Button { objectName: "disabled"; text: "Нет"; enabled: false }
    TextField { objectName: "field"; placeholderText: "Поиск" }
    Switch { objectName: "switch"; checked: true }
    TabBar { TabButton { objectName: "tab"; text: "Серии" } }
    CheckBox { objectName: "basic"; text: "Basic" }
    ToolButton { objectName: "tool"; text: "Ещё" }
    RoundButton { objectName: "round"; text: "+" }
    TextArea { objectName: "area"; text: "Текст" }
    Dialog { objectName: "dialog"; title: "Диалог" }
}
)"));
    const AppColors colors;
    const struct {
        const char* control;
        double radius;
        QColor color;
    } shapes[] = {
        {"filled", 16, colors.primary()},
        {"text", 14, QColor(Qt::transparent)},
        {"field", 16, colors.inputFill()},
    };
    for (const auto& s : shapes) {
        QObject* shape = background(s.control);
        ASSERT_TRUE(shape) << s.control;
        EXPECT_DOUBLE_EQ(shape->property("radius").toDouble(), s.radius) << s.control;
        EXPECT_EQ(shape->property("color").value<QColor>().rgba(), s.color.rgba()) << s.control;
    }
    EXPECT_NE(background("disabled")->property("color").value<QColor>().rgba(), colors.primary().rgba());
    EXPECT_EQ(QQmlProperty::read(background("field"), QStringLiteral("border.color")).value<QColor>().rgba(),
              colors.outlineVariant().rgba());

    QQuickItem* toggle = findItem(scene.get(), QStringLiteral("switch"));
    auto* indicator = toggle->property("indicator").value<QObject*>();
    ASSERT_TRUE(indicator);
    EXPECT_EQ(indicator->property("color").value<QColor>().rgba(), colors.switchTrackOn().rgba());
    toggle->setProperty("checked", false);
    EXPECT_EQ(indicator->property("color").value<QColor>().rgba(), colors.switchTrackOff().rgba());

    QObject* dialog = scene->findChild<QObject*>(QStringLiteral("dialog"));
    ASSERT_TRUE(dialog);
    QObject* dialogBackground = dialog->property("background").value<QObject*>();
    ASSERT_TRUE(dialogBackground);
    EXPECT_DOUBLE_EQ(dialogBackground->property("radius").toDouble(), 28);

    QQuickItem* tab = findItem(scene.get(), QStringLiteral("tab"));
    EXPECT_EQ(tab->property("font").value<QFont>().weight(), QFont::Bold) << "the selected tab";
    EXPECT_EQ(findItem(scene.get(), QStringLiteral("area"))->property("selectionColor").value<QColor>().rgba(),
              colors.selection().rgba());
    EXPECT_TRUE(findItem(scene.get(), QStringLiteral("tool")));
    EXPECT_TRUE(findItem(scene.get(), QStringLiteral("round")));
    // A control the style does not draw still loads from Basic.
    EXPECT_TRUE(findItem(scene.get(), QStringLiteral("basic")));

    if (appFontAvailable()) {
        EXPECT_EQ(QGuiApplication::font().family(), kAppFontFamily);
        EXPECT_EQ(findItem(scene.get(), QStringLiteral("filled"))->property("font").value<QFont>().family(),
                  kAppFontFamily);
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The texts' emoji ("⭐ Показать в избранном", "👑") draw as their coloured
// glyphs in the app's font, not as the empty box of a missing one.
TEST_F(AppStyleTest, EmojiDrawAsColouredGlyphs) {
    ASSERT_TRUE(load(R"(
import QtQuick
Column {
    Rectangle { width: 200; height: 60; color: "white"; Text { objectName: "star"; text: "⭐"; font.pixelSize: 40; color: "black" } }
    Rectangle { width: 200; height: 60; color: "white"; Text { objectName: "crown"; text: "👑"; font.pixelSize: 40; color: "black" } }
}
)"));
    const QImage shot = show(240, 160).convertToFormat(QImage::Format_RGB32);
    for (const char* name : {"star", "crown"}) {
        QQuickItem* text = findItem(scene.get(), QLatin1String(name));
        ASSERT_TRUE(text) << name;
        const QRect place = text->mapRectToScene(QRectF(0, 0, text->width(), text->height())).toAlignedRect() & shot.rect();
        int coloured = 0;
        for (int y = place.top(); y <= place.bottom(); ++y) {
            for (int x = place.left(); x <= place.right(); ++x) {
                if (shot.pixelColor(x, y).hsvSaturation() > 80) ++coloured;
            }
        }
        EXPECT_GT(coloured, 50) << name << ": drawn without colour, the emoji font is missing";
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The app ships no icon theme: an icon asked for by name is the app's
// glyph of that name in every control that draws an icon.
TEST_F(AppStyleTest, NamedIconsAreTheAppsGlyphs) {
    ASSERT_TRUE(load(R"(
import QtQuick
import QtQuick.Controls
Column {
    Button { objectName: "button"; text: "Отправить"; icon.name: "send" }
    Button { objectName: "iconOnly"; icon.name: "refresh"; display: AbstractButton.IconOnly }
    RoundButton { objectName: "round"; icon.name: "add" }
    ToolButton { objectName: "tool"; icon.name: "close" }
    ItemDelegate { objectName: "delegate"; width: 300; text: "Папка"; icon.name: "folder" }
    TabBar { TabButton { objectName: "tab"; text: "Серии"; icon.name: "list" } }
    Button { objectName: "plain"; text: "Без значка" }
    Menu { objectName: "menu"; MenuItem { objectName: "entry"; text: "Настройки"; icon.name: "tune" } }
}
)"));
    show();
    QObject* menu = scene->findChild<QObject*>(QStringLiteral("menu"));
    ASSERT_TRUE(menu);
    QMetaObject::invokeMethod(menu, "open");
    const struct {
        const char* control;
        const char* glyph;
        bool withText;
    } cases[] = {{"button", "send", true}, {"iconOnly", "refresh", false}, {"round", "add", false},
                 {"tool", "close", false}, {"delegate", "folder", true}, {"tab", "list", true},
                 {"entry", "tune", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        QQuickItem* control = findItem(window.contentItem(), QString::fromLatin1(c.control));
        ASSERT_TRUE(control);
        ASSERT_TRUE(test::spinUntil([&] { return control->isVisible(); }));
        QQuickItem* glyph = findItem(control, QStringLiteral("appIconLabelGlyph"));
        ASSERT_TRUE(glyph);
        EXPECT_TRUE(glyph->isVisible());
        EXPECT_EQ(glyph->property("text").toString(), c.glyph);
        EXPECT_EQ(glyph->property("font").value<QFont>().family(), u"Material Icons");
        EXPECT_GT(glyph->width(), 0);
        // The label sits beside the glyph, not over it.
        QQuickItem* content = control->property("contentItem").value<QQuickItem*>();
        ASSERT_TRUE(content);
        EXPECT_GE(content->implicitWidth(), glyph->width() + (c.withText ? 8 : 0));
    }
    // A menu row's icon and label stand well inside its hover tint, not on
    // the tint's edge.
    QQuickItem* entry = findItem(window.contentItem(), QStringLiteral("entry"));
    QQuickItem* tint = entry->property("background").value<QQuickItem*>();
    QQuickItem* entryGlyph = findItem(entry, QStringLiteral("appIconLabelGlyph"));
    ASSERT_TRUE(tint && entryGlyph);
    EXPECT_GE(entryGlyph->mapToItem(entry, QPointF(0, 0)).x() - tint->x(), 10);
    QQuickItem* plain = findItem(window.contentItem(), QStringLiteral("plain"));
    QQuickItem* none = findItem(plain, QStringLiteral("appIconLabelGlyph"));
    EXPECT_TRUE(!none || !none->isVisible());
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// Glyphs the icon font has: a name it knows shapes to one glyph.
int glyphsOf(const QString& name) {
    QFont font(QStringLiteral("Material Icons"));
    font.setPixelSize(24);
    QTextLayout layout(name, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int glyphs = 0;
    for (const QGlyphRun& run : layout.glyphRuns()) glyphs += int(run.glyphIndexes().size());
    return glyphs;
}

// Every icon a view asks for by name is one the icon font draws; a name from
// a desktop icon theme ("view-refresh") shows nothing.
TEST(AppIconNames, EveryNamedIconInTheViewsIsAGlyphOfTheIconFont) {
    QFont font(QStringLiteral("Material Icons"));
    ASSERT_EQ(QFontInfo(font).family(), u"Material Icons");
    EXPECT_EQ(glyphsOf(QStringLiteral("refresh")), 1);
    EXPECT_GT(glyphsOf(QStringLiteral("view-refresh")), 1);
    static const QRegularExpression named(QStringLiteral(R"(\bicon\.name\s*:\s*(.*)$)"));
    static const QRegularExpression literal(QStringLiteral(R"re("([^"]*)")re"));
    int checked = 0;
    QDirIterator files(QStringLiteral(QUORVINEL_SOURCE_DIR "/app"), {QStringLiteral("*.qml")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        for (int i = 0; i < lines.size(); ++i) {
            const QRegularExpressionMatch use = named.match(lines[i]);
            if (!use.hasMatch()) continue;
            for (auto it = literal.globalMatch(use.captured(1)); it.hasNext();) {
                const QString name = it.next().captured(1);
                if (name.isEmpty()) continue;
                ++checked;
                EXPECT_EQ(glyphsOf(name), 1) << path.toStdString() << ":" << i + 1 << " \"" << name.toStdString() << "\"";
            }
        }
    }
    EXPECT_GT(checked, 20);
}

TEST_F(AppStyleTest, ContrastRatiosFollowTheirDefinition) {
    const struct {
        QColor a, b;
        double ratio;
    } pairs[] = {
        {Qt::black, Qt::white, 21.0},
        {QColor(0x77, 0x77, 0x77), Qt::white, 4.48},
        {QColor(0x20, 0x20, 0x20), QColor(0x20, 0x20, 0x20), 1.0},
        {QColor(0x46, 0x99, 0xDF), QColor(0x12, 0x12, 0x12), 6.14},
    };
    for (const auto& p : pairs) {
        EXPECT_NEAR(test::contrastRatio(p.a, p.b), p.ratio, 0.01) << p.a.name().toStdString();
        EXPECT_NEAR(test::contrastRatio(p.b, p.a), p.ratio, 0.01) << "either order";
    }
}

TEST_F(AppStyleTest, TheLookCheckNamesToolkitDrawnControlsAndFaintTexts) {
    ASSERT_TRUE(load(R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic as B
Rectangle {
    objectName: "scene"
    width: 400; height: 500
    color: "#202020"
    Column {
        objectName: "column"
        B.ToolButton { objectName: "plainTool"; text: "Ещё" }
        B.CheckBox { objectName: "plainBox"; text: "Спойлер" }
        Button { objectName: "ownButton"; text: "Сохранить" }
        Text { objectName: "faint"; text: "Показать ещё"; color: "#303030"; font.pixelSize: 20 }
        Text { objectName: "readable"; text: "Ответить"; color: "#e0e0e0"; font.pixelSize: 20 }
        Text { objectName: "hidden"; text: "Скрыто"; color: "#303030"; visible: false }
        Item {
            width: 200; height: 30
            Text { objectName: "covered"; text: "Под крышкой"; color: "#303030"; font.pixelSize: 20 }
            Rectangle { anchors.fill: parent; color: "#101010" }
        }
        Item {
            width: 200; height: 30
            Text { objectName: "underTwin"; text: "Под близнецом"; color: "#f0f0f0"; font.pixelSize: 20 }
            Rectangle { anchors.fill: parent; color: "#f0f0f0" }
        }
        Item {
            width: 200; height: 30
            Text { objectName: "underFrost"; text: "Под меню"; color: "#ffffff"; font.pixelSize: 20 }
            Rectangle { anchors.fill: parent; color: Qt.rgba(1, 1, 1, 0.92) }
        }
        B.Button { objectName: "plainOff"; text: "Нет"; enabled: false }
        Row {
            objectName: "rings"
            B.BusyIndicator { objectName: "plainBusy"; width: 48; height: 48 }
            // The toolkit's picture copied into a view of the app's own.
            BusyIndicator {
                objectName: "circlesBusy"
                width: 48; height: 48
                contentItem: Item {
                    Repeater {
                        model: 10
                        Rectangle {
                            required property int index
                            x: 20 + 18 * Math.sin(2 * Math.PI * index / 10)
                            y: 20 - 18 * Math.cos(2 * Math.PI * index / 10)
                            width: 8; height: 8; radius: 4
                            color: "#e0e0e0"
                        }
                    }
                }
            }
            BusyIndicator { objectName: "ownBusy"; width: 48; height: 48 }
        }
    }
}
)"));
    const QImage shot = show(400, 500);
    const QStringList styled = test::toolkitStyledParts(scene.get());
    EXPECT_TRUE(styled.contains("column/plainTool [ToolButton].background")) << styled.join('\n').toStdString();
    EXPECT_TRUE(styled.contains("column/plainTool [ToolButton].contentItem")) << styled.join('\n').toStdString();
    EXPECT_TRUE(styled.contains("column/plainBox [CheckBox].indicator")) << styled.join('\n').toStdString();
    EXPECT_TRUE(styled.filter("plainOff").size() > 0) << "a disabled control is still drawn";
    EXPECT_TRUE(styled.filter("ownButton").isEmpty()) << styled.join('\n').toStdString();
    // A busy indicator in the toolkit's look, or in its picture drawn anew.
    EXPECT_TRUE(styled.contains("column/rings/plainBusy [BusyIndicator].contentItem")) << styled.join('\n').toStdString();
    EXPECT_EQ(styled.filter("circlesBusy [BusyIndicator].contentItem (the toolkit's ring of circles)").size(), 1)
        << styled.join('\n').toStdString();
    EXPECT_TRUE(styled.filter("ownBusy").isEmpty()) << styled.join('\n').toStdString();

    const QStringList faint = test::faintTexts(scene.get(), shot);
    ASSERT_EQ(faint.filter("faint [Text]").size(), 1) << faint.join('\n').toStdString();
    EXPECT_TRUE(faint.filter("faint [Text]")[0].contains("Показать ещё"));
    for (const char* clear : {"readable", "hidden", "covered", "underTwin", "underFrost", "ownButton"})
        EXPECT_TRUE(faint.filter(clear).isEmpty()) << clear << ": " << faint.join('\n').toStdString();
}

// A picker opened from a sheet dims the sheet as it dims the page: the
// sheet's texts under its dim are shaded on purpose, the picker's own are
// looked at.
TEST_F(AppStyleTest, TheLookCheckLeavesASheetThatALaterPopupDims) {
    ASSERT_TRUE(load(R"(
import QtQuick
import QtQuick.Controls
Rectangle {
    width: 400; height: 400
    color: "#ffffff"
    Popup {
        id: sheet
        objectName: "sheet"
        modal: true
        x: 0; y: 0; width: 400; height: 400
        Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.2) }
        background: Rectangle { color: "#ffffff" }
        Text { objectName: "sheetText"; text: "Качество"; color: "#000000"; font.pixelSize: 20 }
    }
    Popup {
        id: picker
        objectName: "picker"
        modal: true
        x: 0; y: 200; width: 400; height: 200
        Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.9) }
        background: Rectangle { color: "#ffffff" }
        Text { objectName: "pickerText"; text: "Таймер сна"; color: "#f0f0f0"; font.pixelSize: 20 }
    }
}
)"));
    show(400, 400);
    for (const char* name : {"sheet", "picker"}) {
        QObject* popup = scene->findChild<QObject*>(QLatin1String(name));
        ASSERT_TRUE(popup && QMetaObject::invokeMethod(popup, "open")) << name;
        ASSERT_TRUE(test::spinUntil([&] { return popup->property("opened").toBool(); })) << name;
    }
    ASSERT_TRUE(test::spinUntil([&] {
        const QStringList faint = test::faintTexts(window.contentItem(), picture());
        return !faint.filter("pickerText").isEmpty();
    })) << "the picker's own faint text is named";
    const QStringList faint = test::faintTexts(window.contentItem(), picture());
    EXPECT_TRUE(faint.filter("sheetText").isEmpty()) << faint.join('\n').toStdString();
}

// A view test fails on a control in the toolkit's look, shown or not (a
// popup not yet open, a hidden row), and in a program without the app's
// look; the app's own controls pass.
TEST_F(AppStyleTest, AViewInTheToolkitsLookFailsItsTest) {
    EXPECT_EQ(test::appControlsStyle(), kAppControlsStyle) << "the program's look is not the client's";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto write = [&](const char* name, const QByteArray& qml) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(qml);
        return QUrl::fromLocalFile(file.fileName());
    };
    const QUrl plain = write("Plain.qml", R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic as B
Item {
    width: 300; height: 200
    Button { objectName: "own"; text: "Сохранить" }
    Item { visible: false; B.CheckBox { objectName: "hiddenBox"; text: "Спойлер" } }
    Popup { B.ToolButton { objectName: "inPopup"; text: "Ещё" } }
    Repeater { model: 1; B.Switch { objectName: "row" } }
}
)");
    const QUrl own = write("Own.qml", R"(
import QtQuick
import QtQuick.Controls
Item {
    width: 300; height: 200
    Button { text: "Сохранить" }
    Item { visible: false; CheckBox { text: "Спойлер" } }
    Popup { ToolButton { text: "Ещё" } }
    Repeater { model: 1; Switch {} }
}
)");
    QString faults;
    EXPECT_NONFATAL_FAILURE(
        {
            test::QmlTestLoader views;
            if (QObject* root = views.load(plain)) faults = test::toolkitStyledControls(root).join(QLatin1Char('\n'));
        },
        "hiddenBox [CheckBox].indicator");
    for (const char* name : {"hiddenBox [CheckBox].indicator", "inPopup [ToolButton].background",
                             "row [Switch].indicator"})
        EXPECT_TRUE(faults.contains(QLatin1String(name))) << name << ":\n" << faults.toStdString();
    EXPECT_FALSE(faults.contains(QLatin1String("own [Button]"))) << faults.toStdString();
    {
        test::QmlTestLoader views;
        QObject* root = views.load(own);
        ASSERT_TRUE(root) << views.warnings().join('\n').toStdString();
        EXPECT_TRUE(test::toolkitStyledControls(root).isEmpty())
            << test::toolkitStyledControls(root).join('\n').toStdString();
    }

    // A shown window in the toolkit's look fails its shot, whether or not
    // shots are kept.
    ASSERT_TRUE(load(R"(
import QtQuick
import QtQuick.Controls.Basic as B
Rectangle { width: 200; height: 100; B.Button { objectName: "plainButton"; text: "Нет" } }
)"));
    show(200, 100);
    EXPECT_NONFATAL_FAILURE(test::saveViewShot(window, QStringLiteral("toolkit-look")), "plainButton [Button].background");

    const QString style = test::appControlsStyle();
    test::setAppControlsStyle(QString());
    EXPECT_NONFATAL_FAILURE({ test::QmlTestLoader views; }, "not the app's");
    test::setAppControlsStyle(style);
}

// Every control the views use, in one scene: none drawn by the toolkit, every
// text readable on the page's ground, in both themes.
TEST_F(AppStyleTest, EveryControlIsTheAppsOwnAndReadableInBothThemes) {
    ASSERT_TRUE(load(R"(
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
Rectangle {
    objectName: "scene"
    width: 640; height: 900
    color: AppColors.pageBackground
    Flow {
        objectName: "controls"
        anchors.fill: parent
        anchors.margins: 12
        spacing: 12
        Button { objectName: "filled"; text: "Сохранить" }
        Button { objectName: "textButton"; text: "Показать ещё"; flat: true }
        ToolButton { objectName: "iconButton"; icon.name: "edit"; text: "Правка"; display: AbstractButton.IconOnly }
        ToolButton { objectName: "toolText"; text: "Ответить" }
        RoundButton { objectName: "round"; text: "+" }
        CheckBox { objectName: "check"; text: "Спойлер" }
        CheckBox { objectName: "checked"; text: "Да"; checked: true }
        RadioButton { objectName: "radio"; text: "Один"; checked: true }
        Switch { objectName: "switch"; text: "Звук" }
        Slider { objectName: "slider"; value: 0.4 }
        RangeSlider { objectName: "range"; first.value: 0.2; second.value: 0.7 }
        ComboBox { objectName: "combo"; model: ["Все", "Друзья"] }
        ItemDelegate { objectName: "row"; text: "Строка"; width: 200 }
        CheckDelegate { objectName: "checkRow"; text: "Строка с флажком"; width: 220 }
        ProgressBar { objectName: "progress"; value: 0.5 }
        TextField { objectName: "field"; placeholderText: "Поиск" }
        TextArea { objectName: "area"; placeholderText: "Комментарий" }
        Label { objectName: "label"; text: "Подпись" }
        Frame { objectName: "frame"; Label { text: "В рамке" } }
        Pane { objectName: "pane"; Label { text: "На панели" } }
        ToolBar { objectName: "toolBar"; Label { text: "Панель" } }
        TabBar { objectName: "tabs"; TabButton { text: "Серии" } TabButton { text: "Инфо" } }
        BusyIndicator { objectName: "busy"; running: false }
        BusyIndicator { objectName: "turningBusy"; width: 48; height: 48 }
        ScrollView { objectName: "scroll"; width: 120; height: 60; Label { text: "Прокрутка" } }
        Button { objectName: "off"; text: "Нельзя"; enabled: false }
        Tumbler { objectName: "tumbler"; model: 5; height: 80 }
        ScrollIndicator { objectName: "indicator"; active: true; height: 40 }
    }
    Menu {
        objectName: "menu"
        MenuItem { text: "Ответить" }
        MenuSeparator {}
        MenuItem { text: "Пожаловаться"; checkable: true; checked: true }
    }
    ToolTip { objectName: "tip"; text: "Подсказка" }
    Popup { objectName: "popup"; visible: true; x: 20; y: 600; Label { text: "Всплывающее" } }
    Dialog { objectName: "dialog"; title: "Диалог"; visible: true; x: 300; y: 600; standardButtons: Dialog.Ok }
}
)"));
    show();
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppThemeController::instance().setDark(dark);
        const QImage shot = picture();
        test::saveViewShot(window, dark ? QStringLiteral("app-style-controls-dark")
                                        : QStringLiteral("app-style-controls-light"));
        const QStringList styled = test::toolkitStyledParts(window.contentItem());
        EXPECT_TRUE(styled.isEmpty()) << styled.join('\n').toStdString();
        const QStringList faint = test::faintTexts(window.contentItem(), shot);
        EXPECT_TRUE(faint.isEmpty()) << faint.join('\n').toStdString();
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// Rest, pressed, keyboard focus and disabled each look different.
TEST_F(AppStyleTest, ControlsShowPressedFocusedAndDisabledStates) {
    ASSERT_TRUE(load(R"(
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
Rectangle {
    width: 400; height: 400
    color: AppColors.pageBackground
    Column {
        x: 20; y: 20
        spacing: 20
        Button { objectName: "textButton"; text: "Показать ещё"; flat: true }
        ToolButton { objectName: "iconButton"; text: "⋮" }
        CheckBox { objectName: "check"; text: "Спойлер" }
        Switch { objectName: "switch"; text: "Звук" }
        RoundButton { objectName: "round"; text: "+" }
        Slider { objectName: "slider"; value: 0.5 }
    }
}
)"));
    show(400, 400);
    for (const bool dark : {true, false}) {
        AppThemeController::instance().setDark(dark);
        for (const char* name : {"textButton", "iconButton", "check", "switch", "round", "slider"}) {
            SCOPED_TRACE(std::string(dark ? "dark " : "light ") + name);
            QQuickItem* control = findItem(scene.get(), QString::fromLatin1(name));
            ASSERT_TRUE(control);
            const QRect area = control->mapRectToScene(QRectF(-4, -4, control->width() + 8, control->height() + 8))
                                   .toAlignedRect();
            const auto look = [&] { return picture().copy(area); };
            const QImage rest = look();
            const char* press = control->inherits("QQuickSlider") ? "pressed" : "down";
            control->setProperty(press, true);
            const QImage pressed = look();
            control->setProperty(press, QVariant());
            if (control->inherits("QQuickSlider")) control->setProperty("pressed", false);
            control->forceActiveFocus(Qt::TabFocusReason);
            ASSERT_TRUE(control->property("visualFocus").toBool());
            const QImage focused = look();
            control->setFocus(false);
            window.contentItem()->forceActiveFocus();
            control->setEnabled(false);
            const QImage disabled = look();
            control->setEnabled(true);
            EXPECT_NE(pressed, rest);
            EXPECT_NE(focused, rest);
            EXPECT_NE(disabled, rest);
            EXPECT_EQ(look(), rest) << "back at rest";
        }
    }
}

// Tab into a range slider reaches one handle, then the other, then what
// follows; the handle that has the keys shows the focus mark.
TEST_F(AppStyleTest, RangeSliderHandlesShowTheKeysReachedByTab) {
    ASSERT_TRUE(load(R"(
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
Rectangle {
    width: 400; height: 200
    color: AppColors.pageBackground
    Column {
        x: 20; y: 20
        spacing: 20
        TextField { objectName: "field"; width: 200 }
        RangeSlider { objectName: "range"; width: 300; from: 0; to: 10; first.value: 2; second.value: 8 }
        Button { objectName: "after"; text: "Применить" }
    }
}
)"));
    show(400, 200);
    QQuickItem* range = findItem(scene.get(), QStringLiteral("range"));
    ASSERT_TRUE(range);
    const auto handle = [&](const char* which) {
        return QQmlProperty::read(range, QString::fromLatin1(which) + QStringLiteral(".handle")).value<QQuickItem*>();
    };
    QQuickItem* first = handle("first");
    QQuickItem* second = handle("second");
    ASSERT_TRUE(first && second);
    const auto area = [&](QQuickItem* item) {
        return item->mapRectToScene(QRectF(-5, -5, item->width() + 10, item->height() + 10)).toAlignedRect();
    };
    const QImage rest = picture();
    const auto tab = [&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QGuiApplication::sendEvent(&window, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
        QGuiApplication::sendEvent(&window, &release);
    };
    findItem(scene.get(), QStringLiteral("field"))->forceActiveFocus(Qt::TabFocusReason);
    tab();
    ASSERT_TRUE(first->hasActiveFocus());
    QImage now = picture();
    EXPECT_NE(now.copy(area(first)), rest.copy(area(first))) << "no mark on the first handle";
    EXPECT_EQ(now.copy(area(second)), rest.copy(area(second)));
    tab();
    ASSERT_TRUE(second->hasActiveFocus());
    now = picture();
    EXPECT_EQ(now.copy(area(first)), rest.copy(area(first))) << "the first handle kept its mark";
    EXPECT_NE(now.copy(area(second)), rest.copy(area(second))) << "no mark on the second handle";
    tab();
    EXPECT_TRUE(findItem(scene.get(), QStringLiteral("after"))->hasActiveFocus()) << "Tab does not leave the slider";
}


// A view that draws its own ground for a tab or a button keeps the mark
// Tab gives it; a text area lets Tab and Shift+Tab through.
TEST_F(AppStyleTest, OwnGroundsKeepTheFocusMarkAndTabLeavesATextArea) {
    ASSERT_TRUE(load(R"(
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
Rectangle {
    width: 400; height: 300
    color: AppColors.pageBackground
    Column {
        x: 20; y: 20
        spacing: 20
        TextArea { objectName: "area"; width: 200; height: 60 }
        TabBar { width: 300; TabButton { objectName: "tab"; text: "Серии"; background: Item {} } }
        ToolButton { objectName: "tool"; text: "Ещё"; background: Item {} }
    }
}
)"));
    show(400, 300);
    const auto key = [&](Qt::Key which) {
        QKeyEvent press(QEvent::KeyPress, which, which == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QGuiApplication::sendEvent(&window, &press);
        QKeyEvent release(QEvent::KeyRelease, which, which == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QGuiApplication::sendEvent(&window, &release);
    };
    const auto area = [&](const char* name) {
        QQuickItem* item = findItem(scene.get(), QString::fromLatin1(name));
        return item->mapRectToScene(QRectF(-5, -5, item->width() + 10, item->height() + 10)).toAlignedRect();
    };
    QQuickItem* text = findItem(scene.get(), QStringLiteral("area"));
    QQuickItem* tab = findItem(scene.get(), QStringLiteral("tab"));
    QQuickItem* tool = findItem(scene.get(), QStringLiteral("tool"));
    ASSERT_TRUE(text && tab && tool);
    const QImage rest = picture();
    text->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Tab);
    ASSERT_TRUE(tab->hasActiveFocus()) << "Tab stayed in the text area";
    EXPECT_EQ(text->property("text").toString(), QString()) << "Tab typed into the text area";
    EXPECT_NE(picture().copy(area("tab")), rest.copy(area("tab"))) << "no mark on a tab with its own ground";
    key(Qt::Key_Tab);
    ASSERT_TRUE(tool->hasActiveFocus());
    EXPECT_NE(picture().copy(area("tool")), rest.copy(area("tool"))) << "no mark on a button with its own ground";
    key(Qt::Key_Backtab);
    key(Qt::Key_Backtab);
    EXPECT_TRUE(text->hasActiveFocus()) << "Shift+Tab does not come back into the text area";
    key(Qt::Key_Backtab);
    EXPECT_FALSE(text->hasActiveFocus()) << "Shift+Tab stayed in the text area";
}

// A page pushed over another takes the keys at once; the page uncovered
// again gets back the control that had them.
TEST_F(AppStyleTest, APushedPageTakesTheKeysAndTheUncoveredOneGetsThemBack) {
    ASSERT_TRUE(load(R"(
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
Item {
    width: 400; height: 300
    StackView {
        id: stack
        objectName: "stack"
        anchors.fill: parent
        initialItem: Item {
            objectName: "first"
            TextField { objectName: "field"; width: 200 }
            Button { objectName: "next"; y: 60; text: "Дальше" }
        }
    }
    PageFocusKeeper { navigator: stack }
    Component {
        id: second
        Item {
            objectName: "second"
            Button { objectName: "back"; text: "Назад" }
        }
    }
    function pushSecond() { stack.push(second); }
    function popSecond() { stack.pop(); }
}
)"));
    show(400, 300);
    QQuickItem* field = findItem(scene.get(), QStringLiteral("field"));
    ASSERT_TRUE(field);
    field->forceActiveFocus(Qt::TabFocusReason);
    QMetaObject::invokeMethod(scene.get(), "pushSecond");
    QQuickItem* second = findItem(scene.get(), QStringLiteral("second"));
    ASSERT_TRUE(second);
    QQuickItem* focused = window.activeFocusItem();
    bool inSecond = false;
    for (QQuickItem* at = focused; at; at = at->parentItem()) inSecond = inSecond || at == second;
    EXPECT_TRUE(inSecond) << "the covered page kept the keys";
    QMetaObject::invokeMethod(scene.get(), "popSecond");
    EXPECT_TRUE(field->hasActiveFocus()) << "the uncovered page did not get its field back";
}

// A page that holds the keys itself sends the first Tab into its own
// controls, not past them to what comes after it.
TEST_F(AppStyleTest, TheFirstTabOnAPageThatHoldsTheKeysEntersIt) {
    ASSERT_TRUE(load(R"(
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
Item {
    width: 400; height: 300
    Button { objectName: "header"; text: "Домой" }
    StackView {
        id: stack
        y: 60; width: 400; height: 240
        initialItem: Rectangle {
            objectName: "page"
            color: "transparent"
            Item { Button { objectName: "back"; text: "Назад" } }
        }
    }
    PageFocusKeeper { navigator: stack }
}
)"));
    show(400, 300);
    QQuickItem* page = findItem(scene.get(), QStringLiteral("page"));
    ASSERT_TRUE(page);
    page->forceActiveFocus();
    ASSERT_EQ(window.activeFocusItem(), page);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QGuiApplication::sendEvent(&window, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
    QGuiApplication::sendEvent(&window, &release);
    QQuickItem* back = findItem(scene.get(), QStringLiteral("back"));
    EXPECT_TRUE(test::spinUntil([&] { return back->hasActiveFocus(); })) << "the first Tab went to "
                                        << (window.activeFocusItem() ? window.activeFocusItem()->objectName().toStdString()
                                                                     : std::string("nothing"));
    EXPECT_TRUE(back->property("visualFocus").toBool());
}

// Enter presses every button-like control as Space does, once: a view that
// answers Enter itself keeps the key; a tab pressed by Enter is the current.
TEST_F(AppStyleTest, EnterPressesButtonsAsSpaceDoesOnce) {
    ASSERT_TRUE(load(R"(
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
Rectangle {
    width: 400; height: 500
    color: AppColors.pageBackground
    property int presses: 0
    property int ownPresses: 0
    Column {
        x: 20; y: 20
        spacing: 12
        Button { objectName: "button"; text: "Смотреть"; onClicked: presses++ }
        ToolButton { objectName: "tool"; text: "⋮"; onClicked: presses++ }
        RoundButton { objectName: "round"; text: "+"; onClicked: presses++ }
        ItemDelegate { objectName: "row"; text: "Серия 1"; width: 200; onClicked: presses++ }
        AbstractButton { objectName: "bare"; width: 40; height: 40; onClicked: presses++ }
        Button {
            objectName: "own"; text: "Своё"
            onClicked: presses++
            Keys.onReturnPressed: ownPresses++
        }
        TabBar {
            objectName: "bar"; width: 300
            TabButton { objectName: "first"; text: "Инфо" }
            TabButton { objectName: "second"; text: "Серии" }
        }
    }
}
)"));
    show(400, 500);
    const auto press = [&](Qt::Key which) {
        QKeyEvent down(QEvent::KeyPress, which, which == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QGuiApplication::sendEvent(&window, &down);
        QKeyEvent up(QEvent::KeyRelease, which, which == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QGuiApplication::sendEvent(&window, &up);
    };
    for (const char* name : {"button", "tool", "round", "row", "bare"}) {
        for (const Qt::Key which : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(which));
            QQuickItem* control = findItem(scene.get(), QString::fromLatin1(name));
            ASSERT_TRUE(control);
            control->forceActiveFocus(Qt::TabFocusReason);
            scene->setProperty("presses", 0);
            press(which);
            EXPECT_EQ(scene->property("presses").toInt(), 1);
        }
    }
    findItem(scene.get(), QStringLiteral("own"))->forceActiveFocus(Qt::TabFocusReason);
    scene->setProperty("presses", 0);
    press(Qt::Key_Return);
    EXPECT_EQ(scene->property("ownPresses").toInt(), 1);
    EXPECT_EQ(scene->property("presses").toInt(), 0) << "the style pressed a button that answers Enter itself";

    QQuickItem* bar = findItem(scene.get(), QStringLiteral("bar"));
    findItem(scene.get(), QStringLiteral("second"))->forceActiveFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    EXPECT_EQ(bar->property("currentIndex").toInt(), 1) << "Enter on a tab does not switch to it";
    findItem(scene.get(), QStringLiteral("first"))->forceActiveFocus(Qt::TabFocusReason);
    press(Qt::Key_Enter);
    EXPECT_EQ(bar->property("currentIndex").toInt(), 0);
    press(Qt::Key_Enter);
    EXPECT_EQ(bar->property("currentIndex").toInt(), 0) << "Enter on the current tab unchecked it";
    EXPECT_TRUE(findItem(scene.get(), QStringLiteral("first"))->property("checked").toBool());
}

// A popup, a menu and a dialog take the keys when they open, so Escape
// closes them; the control that opened them gets the keys back with its
// mark. A combo box keeps the keys while its list is open.
TEST_F(AppStyleTest, PopupsTakeTheKeysEscapeClosesThemAndTheKeysComeBack) {
    ASSERT_TRUE(load(R"(
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
Rectangle {
    width: 500; height: 500
    color: AppColors.pageBackground
    Button { objectName: "opener"; x: 20; y: 20; text: "Ещё" }
    ComboBox { objectName: "combo"; x: 20; y: 80; model: ["Все", "Онгоинги"] }
    Popup { objectName: "popup"; x: 100; y: 150; width: 200; height: 120
            Button { objectName: "inside"; text: "Закрыть" } }
    Menu { objectName: "menu"; MenuItem { text: "Поделиться" } }
    Dialog { objectName: "dialog"; title: "Жалоба"; x: 100; y: 150; width: 240; height: 160 }
}
)"));
    show(500, 500);
    const auto press = [&](Qt::Key which) {
        QKeyEvent down(QEvent::KeyPress, which, Qt::NoModifier);
        QGuiApplication::sendEvent(&window, &down);
        QKeyEvent up(QEvent::KeyRelease, which, Qt::NoModifier);
        QGuiApplication::sendEvent(&window, &up);
    };
    QQuickItem* opener = findItem(scene.get(), QStringLiteral("opener"));
    ASSERT_TRUE(opener);
    for (const char* name : {"popup", "menu", "dialog"}) {
        SCOPED_TRACE(name);
        QObject* popup = scene->findChild<QObject*>(QString::fromLatin1(name));
        ASSERT_TRUE(popup);
        opener->forceActiveFocus(Qt::TabFocusReason);
        QMetaObject::invokeMethod(popup, "open");
        ASSERT_TRUE(test::spinUntil([&] { return popup->property("opened").toBool(); }));
        EXPECT_FALSE(opener->hasActiveFocus()) << "the control under it kept the keys";
        press(Qt::Key_Escape);
        ASSERT_TRUE(test::spinUntil([&] { return !popup->property("visible").toBool(); })) << "Escape did not close it";
        ASSERT_TRUE(test::spinUntil([&] { return opener->hasActiveFocus(); })) << "the keys did not come back";
        EXPECT_TRUE(opener->property("visualFocus").toBool()) << "the mark did not come back";
    }
    QQuickItem* combo = findItem(scene.get(), QStringLiteral("combo"));
    combo->forceActiveFocus(Qt::TabFocusReason);
    QObject* list = combo->property("popup").value<QObject*>();
    QMetaObject::invokeMethod(list, "open");
    ASSERT_TRUE(test::spinUntil([&] { return list->property("opened").toBool(); }));
    EXPECT_TRUE(combo->hasActiveFocus()) << "the combo box's list took the keys from it";
    press(Qt::Key_Escape);
    EXPECT_TRUE(test::spinUntil([&] { return !list->property("visible").toBool(); }));
    EXPECT_TRUE(combo->hasActiveFocus());
}

// A scroll view brings a control that takes the keys into view.
TEST_F(AppStyleTest, AScrollViewShowsTheControlThatTakesTheKeys) {
    ASSERT_TRUE(load(R"(
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
Rectangle {
    width: 300; height: 200
    color: AppColors.pageBackground
    AppFlickable {
        objectName: "view"
        anchors.fill: parent
        contentHeight: column.height
        Column {
            id: column
            Repeater {
                model: 12
                Button { required property int index; objectName: "b" + index; text: "Серия " + index; height: 50 }
            }
        }
    }
}
)"));
    show(300, 200);
    QQuickItem* view = findItem(scene.get(), QStringLiteral("view"));
    QQuickItem* last = findItem(scene.get(), QStringLiteral("b11"));
    ASSERT_TRUE(view && last);
    ASSERT_TRUE(test::spinUntil([&] { return last->y() > 500; })) << "the column is not laid out";
    last->forceActiveFocus(Qt::TabFocusReason);
    const auto shown = [&](QQuickItem* item) {
        const QRectF place = item->mapRectToItem(view, QRectF(0, 0, item->width(), item->height()));
        return place.top() >= 0 && place.bottom() <= view->height();
    };
    EXPECT_TRUE(shown(last)) << "the last button has the keys out of view: at "
                             << view->property("contentY").toDouble() << " of " << view->property("contentHeight").toDouble();
    QQuickItem* first = findItem(scene.get(), QStringLiteral("b0"));
    first->forceActiveFocus(Qt::BacktabFocusReason);
    EXPECT_TRUE(shown(first));
    EXPECT_DOUBLE_EQ(view->property("contentY").toDouble(), 0);
    // Focus that no key moved (handed back after a popup or a pass, or by
    // a click) leaves the view where it is.
    for (const Qt::FocusReason reason : {Qt::PopupFocusReason, Qt::OtherFocusReason, Qt::MouseFocusReason}) {
        SCOPED_TRACE(static_cast<int>(reason));
        view->setProperty("contentY", 0);
        first->forceActiveFocus(Qt::TabFocusReason);
        last->forceActiveFocus(reason);
        EXPECT_DOUBLE_EQ(view->property("contentY").toDouble(), 0);
    }
}

}  // namespace
}  // namespace quorvinel
