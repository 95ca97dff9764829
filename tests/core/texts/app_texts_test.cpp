#include "core/texts/app_texts.h"
#include "core/texts/translate.h"
#include "core/texts/translate_testing.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>

#include <memory>

namespace quorvinel {
namespace {

class AppTextsTest : public ::testing::Test {
protected:
    void SetUp() override { setAppLanguageSource([this] { return language; }); }
    void TearDown() override {
        setAppLanguageSource({});
        translate_testing::clearTextMemo();
    }

    QString language = QStringLiteral("ru");
};

TEST_F(AppTextsTest, CallsTheTranslateFunctions) {
    AppTexts texts;
    language = QStringLiteral("en");
    EXPECT_EQ(texts.language(), QStringLiteral("en"));
    EXPECT_EQ(texts.tr(QStringLiteral("Войти")), QStringLiteral("Sign in"));
    EXPECT_EQ(texts.trWith(QStringLiteral("Был в сети {date}"), {{QStringLiteral("date"), QStringLiteral("вчера")}}),
              QStringLiteral("Last seen вчера"));
    EXPECT_EQ(texts.keyed(QStringLiteral("nav_home")), QStringLiteral("Home"));
}

TEST_F(AppTextsTest, BindingsThatReadTheLanguageFollowAChange) {
    AppTexts texts;
    QQmlEngine engine;
    qmlRegisterSingletonInstance("QuorvinelTextsTest", 1, 0, "AppTexts", &texts);
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import QuorvinelTextsTest
        Item {
            property string label: AppTexts.language, AppTexts.tr("Войти")
            property string keyedLabel: AppTexts.language, AppTexts.keyed("login")
        }
    )", QUrl());
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    EXPECT_EQ(object->property("label").toString(), QStringLiteral("Войти"));

    int notified = 0;
    QObject::connect(&texts, &AppTexts::languageChanged, [&notified] { ++notified; });
    language = QStringLiteral("uk");
    emit texts.languageChanged();
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(object->property("label").toString(), QStringLiteral("Увійти"));
    EXPECT_EQ(object->property("keyedLabel").toString(), QStringLiteral("Увійти"));
}

}  // namespace
}  // namespace quorvinel
