// The app's controls style: set before the first view, every control that
// imports the controls gets the theme's shapes, and the text is Roboto.

#include "core/ui/app_colors.h"
#include "shell/rootview/style/app_style.h"
#include "support/qml_test_loader.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickStyle>

#include <memory>

namespace quorvinel {
namespace {

using test::findItem;

class AppStyleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { applyAppStyle(); }
    void SetUp() override { loader = std::make_unique<test::QmlTestLoader>(); }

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

    std::unique_ptr<test::QmlTestLoader> loader;
    std::unique_ptr<QQuickItem> scene;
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

}  // namespace
}  // namespace quorvinel
