// The load-error panel: which parts show for which title and details, and
// the support board page its "Инструкция" button opens.

#include "core/settings/app_theme_controller.h"
#include "core/texts/app_translator.h"
#include "core/ui/app_colors.h"
#include "core/texts/translate.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/view_shot.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

#include <memory>

namespace quorvinel {
namespace {

using test::findItem;

class LoadErrorPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        setAppLanguageSource([] { return QStringLiteral("ru"); });
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
    }
    void TearDown() override {
        root.reset();
        setAppLanguageSource({});
    }

    // The panel inside a navigator, with `properties` (QML text) set.
    void open(const QByteArray& properties) {
        const QByteArray qml = "import QtQuick\nimport QtQuick.Controls.Basic\nimport Quorvinel.Core.Widgets\n"
                               "StackView { id: nav; objectName: \"nav\"; anchors.fill: parent\n"
                               "  initialItem: LoadErrorPanel { " + properties + " } }";
        QQmlComponent component(&loader.engine());
        component.setData(qml, QUrl(QStringLiteral("qrc:/test/Panel.qml")));
        root.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(root) << component.errorString().toStdString();
        root->setParentItem(window.contentItem());
        window.resize(800, 700);
        window.show();
        ASSERT_TRUE(test::spinUntil([&] { return window.contentItem()->width() == 800; }));
    }
    QQuickItem* item(const char* name) { return findItem(window.contentItem(), QLatin1String(name)); }
    bool shown(const char* name) {
        QQuickItem* found = item(name);
        return found && found->isVisible();
    }
    QString text(const char* name) {
        QQuickItem* found = item(name);
        return found ? found->property("text").toString() : QString();
    }

    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
};

TEST_F(LoadErrorPanelTest, TitleDetailsTipsAndButtonsByTheRules) {
    struct Case {
        const char* name;
        QByteArray properties;
        const char* title;
        bool tips;
        bool details;
        bool retry;
    };
    const Case cases[] = {
        {"blank title, no details", "title: \"  \"", "Не удалось загрузить данные", false, false, false},
        {"connection title without retry", "title: \"Не удалось загрузить ленту\"", "Не удалось загрузить ленту",
         true, false, false},
        {"tips forced off", "title: \"Произошла ошибка\"; details: \"Нет ответа\"; showTips: false; retryEnabled: true",
         "Произошла ошибка", false, true, true},
        {"signature rejection", "title: \"Пусто\"; details: \"INVALID APP AUTH\"", "Пусто", true, false, false},
        {"app_auth without attempt", "title: \"Пусто\"; details: \"app_auth\"", "Пусто", true, false, false},
        {"plain failure", "title: \"Пусто\"; details: \"Нет записей\"; retryEnabled: true", "Пусто", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.properties);
        EXPECT_EQ(text("loadErrorTitle"), QString::fromUtf8(c.title));
        EXPECT_EQ(shown("networkTroubleshootingTips"), c.tips);
        EXPECT_EQ(shown("loadErrorInstructions"), c.tips);
        EXPECT_EQ(shown("loadErrorDetails"), c.details);
        EXPECT_EQ(shown("loadErrorRetry"), c.retry);
    }
    open("title: \"Пусто\"; details: \"Нет записей\"");
    EXPECT_EQ(text("loadErrorDetails"), QStringLiteral("Нет записей"));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// Over the backdrop picture the card shows the blurred picture behind it;
// elsewhere it has no frost.
// A page keeps its error panel hidden until a load fails: the card, its
// tips and buttons are made when the panel first shows, and kept after.
TEST_F(LoadErrorPanelTest, TheCardIsMadeWhenThePanelFirstShows) {
    QQmlComponent component(&loader.engine());
    component.setData("import QtQuick\nimport Quorvinel.Core.Widgets\nItem { anchors.fill: parent\n"
                      "  LoadErrorPanel { objectName: \"panel\"; anchors.fill: parent; visible: false\n"
                      "    title: \"Не удалось загрузить ленту\"; retryEnabled: true } }",
                      QUrl(QStringLiteral("qrc:/test/HiddenPanel.qml")));
    root.reset(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(root) << component.errorString().toStdString();
    root->setParentItem(window.contentItem());
    window.resize(800, 700);
    window.show();
    QQuickItem* panel = item("panel");
    ASSERT_TRUE(panel);
    EXPECT_FALSE(item("loadErrorCard"));
    const qreal hiddenHeight = panel->property("contentHeight").toReal();
    panel->setVisible(true);
    ASSERT_TRUE(item("loadErrorCard"));
    EXPECT_EQ(text("loadErrorTitle"), QStringLiteral("Не удалось загрузить ленту"));
    EXPECT_TRUE(shown("loadErrorRetry"));
    EXPECT_GE(panel->property("contentHeight").toReal(), hiddenHeight);
    panel->setVisible(false);
    EXPECT_TRUE(item("loadErrorCard")) << "kept while hidden again";
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

TEST_F(LoadErrorPanelTest, TheCardFrostsTheBackdropPictureBehindIt) {
    QQmlComponent component(&loader.engine());
    component.setData("import QtQuick\nimport Quorvinel.Core.Ui\nimport Quorvinel.Core.Widgets\n"
                      "Item { anchors.fill: parent\n"
                      "  LoadErrorPanel { objectName: \"plain\"; width: 380; height: 600; title: \"Нет\" }\n"
                      "  AppBackdropScope { x: 400; width: 380; height: 600; frost: blurred\n"
                      "    Rectangle { id: blurred; anchors.fill: parent; color: \"#336699\"; layer.enabled: true }\n"
                      "    LoadErrorPanel { objectName: \"over\"; anchors.fill: parent; title: \"Нет\" } } }",
                      QUrl(QStringLiteral("qrc:/test/Frost.qml")));
    root.reset(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(root) << component.errorString().toStdString();
    root->setParentItem(window.contentItem());
    window.resize(800, 700);
    window.show();
    const auto frost = [&](const char* panel) { return findItem(item(panel), QStringLiteral("loadErrorFrost")); };
    ASSERT_TRUE(frost("plain") && frost("over"));
    EXPECT_FALSE(frost("plain")->isVisible());
    EXPECT_TRUE(test::spinUntil([&] { return frost("over")->isVisible(); }));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

TEST_F(LoadErrorPanelTest, TheTipsInOrderAndInstructionsOpenTheSupportBoard) {
    open("title: \"Не удалось загрузить Главную\"");
    EXPECT_EQ(text("networkTip1"), QStringLiteral("Проверьте подключение к интернету."));
    EXPECT_EQ(text("networkTip2"), QStringLiteral("Проверьте время на устройстве по часовому поясу."));
    EXPECT_EQ(text("networkTip3"), QStringLiteral("Попробуйте подключить VPN."));
    QQuickItem* button = item("loadErrorInstructions");
    ASSERT_TRUE(button);
    QMetaObject::invokeMethod(button, "clicked");
    ASSERT_TRUE(test::spinUntil([&] { return item("supportBoardPage") != nullptr; }));
    EXPECT_EQ(text("supportBoardTitle"), QStringLiteral("Объявления"));
    EXPECT_EQ(root->property("depth").toInt(), 2);
    QMetaObject::invokeMethod(item("supportBoardBack"), "clicked");
    ASSERT_TRUE(test::spinUntil([&] { return root->property("depth").toInt() == 1; }));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

double labelLuminance(const QColor& c) {
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// Each button's label against its own ground laid over the card's surface, in both themes:
// the outlined "Инструкция" button carried the filled button's white label on a light ground.
TEST_F(LoadErrorPanelTest, BothButtonsLabelsStandOutInBothThemes) {
    for (const bool dark : {false, true}) {
        AppThemeController::instance().setDark(dark);
        open("title: \"Не удалось загрузить Главную\"; retryEnabled: true");
        for (const char* name : {"loadErrorRetry", "loadErrorInstructions"}) {
            QQuickItem* button = item(name);
            ASSERT_TRUE(button && button->isVisible()) << name;
            // The colour the label is drawn in.
            auto* content = button->property("contentItem").value<QQuickItem*>();
            ASSERT_TRUE(content) << name;
            const QColor label = content->property("color").value<QColor>();
            ASSERT_TRUE(label.isValid()) << name;
            auto* ground = button->property("background").value<QQuickItem*>();
            ASSERT_TRUE(ground) << name;
            const QColor fill = ground->property("color").value<QColor>();
            const QColor under = AppColors().surface();
            const double a = fill.alphaF();
            const QColor shown = QColor::fromRgbF(float(fill.redF() * a + under.redF() * (1 - a)),
                                                  float(fill.greenF() * a + under.greenF() * (1 - a)),
                                                  float(fill.blueF() * a + under.blueF() * (1 - a)));
            const double l1 = labelLuminance(label), l2 = labelLuminance(shown);
            const double contrast = (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
            EXPECT_GE(contrast, 3.0) << name << (dark ? " dark " : " light ") << label.name().toStdString()
                                     << " on " << shown.name().toStdString();
        }
        test::saveViewShot(window, dark ? QStringLiteral("load-error-panel-dark") : QStringLiteral("load-error-panel-light"));
        root.reset();
    }
    AppThemeController::instance().setDark(false);
}

// "Инструкция" is the outlined button: the on-surface label, a 1 px
// outline-variant side, corners of 16, over the surface at 64 % (light) or
// 28 % (dark); retry stays the filled one.
TEST_F(LoadErrorPanelTest, InstructionsIsTheOutlinedButtonInBothThemes) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppThemeController::instance().setDark(dark);
        open("title: \"Не удалось загрузить Главную\"; retryEnabled: true");
        const AppColors colors;
        QQuickItem* help = item("loadErrorInstructions");
        ASSERT_TRUE(help && help->isVisible());
        auto* label = help->property("contentItem").value<QQuickItem*>();
        ASSERT_TRUE(label);
        EXPECT_EQ(label->property("color").value<QColor>(), colors.surfaceForeground());
        auto* ground = help->property("background").value<QQuickItem*>();
        ASSERT_TRUE(ground);
        EXPECT_EQ(ground->property("radius").toDouble(), 16);
        QObject* side = ground->property("border").value<QObject*>();
        ASSERT_TRUE(side);
        EXPECT_EQ(side->property("width").toDouble(), 1);
        EXPECT_EQ(side->property("color").value<QColor>(), colors.outlineVariant());
        QColor fill = colors.surface();
        fill.setAlphaF(dark ? 0.28f : 0.64f);
        EXPECT_EQ(ground->property("color").value<QColor>().rgba(), fill.rgba());

        QQuickItem* retry = item("loadErrorRetry");
        ASSERT_TRUE(retry);
        auto* retryGround = retry->property("background").value<QQuickItem*>();
        ASSERT_TRUE(retryGround);
        EXPECT_EQ(retryGround->property("color").value<QColor>(), colors.primary());
        root.reset();
    }
    AppThemeController::instance().setDark(false);
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

TEST_F(LoadErrorPanelTest, TextsPassedUntranslatedAreTranslatedWhenShown) {
    AppTranslator translator;
    QCoreApplication::installTranslator(&translator);
    setAppLanguageSource([] { return QStringLiteral("en"); });
    open("title: \"Ничего не найдено\"; details: \"Добавьте тайтлы в список, и они появятся здесь.\"; "
         "showTips: false; retryEnabled: true; retryLabel: \"Обновить\"");
    EXPECT_EQ(text("loadErrorTitle"), QStringLiteral("Nothing found"));
    EXPECT_EQ(text("loadErrorDetails"), QStringLiteral("Add titles to the list and they will show up here."));
    EXPECT_EQ(text("loadErrorRetry"), QStringLiteral("Refresh"));
    // Already translated texts stay as they are.
    open("title: \"Nothing found\"; details: \"Some text\"; showTips: false");
    EXPECT_EQ(text("loadErrorTitle"), QStringLiteral("Nothing found"));
    EXPECT_EQ(text("loadErrorDetails"), QStringLiteral("Some text"));
    root.reset();
    QCoreApplication::removeTranslator(&translator);
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel
