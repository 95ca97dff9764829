#include "core/texts/app_texts.h"
#include "core/texts/app_translator.h"
#include "core/texts/translate.h"
#include "core/texts/translate_testing.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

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

TEST_F(AppTextsTest, FillReplacesNamedPlaceholdersOnly) {
    AppTexts texts;
    language = QStringLiteral("en");
    EXPECT_EQ(texts.language(), QStringLiteral("en"));
    const QVariantMap values{{QStringLiteral("date"), QStringLiteral("вчера")}, {QStringLiteral("gone"), QVariant()},
                             {QStringLiteral("unused"), 3}};
    EXPECT_EQ(texts.fill(QStringLiteral("{date} {date} {gone}{other}"), values), QStringLiteral("вчера вчера {other}"));
}

// Qt's translate calls reach the app's dictionaries: texts with a context
// (qsTr, tr) through translateText, ids without one (qsTrId) through the keyed
// dictionary; the language is read on every call.
TEST_F(AppTextsTest, TranslatorAnswersThroughTheTranslateFunctions) {
    AppTranslator translator;
    QCoreApplication::installTranslator(&translator);
    struct Row { const char* language; const char* text; const char* keyed; const char* templated; };
    const Row rows[] = {
        {"ru", "Войти", "Главная", "5 серии"},
        {"uk", "Увійти", "Головна", "5 серії"},
        {"en", "Sign in", "Home", "5 episodes"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.language);
        language = QString::fromLatin1(row.language);
        EXPECT_EQ(QCoreApplication::translate("AnyView", "Войти"), QString::fromUtf8(row.text));
        EXPECT_EQ(qtTrId("nav_home"), QString::fromUtf8(row.keyed));
        EXPECT_EQ(QCoreApplication::translate("AnyView", "5 серии"), QString::fromUtf8(row.templated));
        EXPECT_EQ(QCoreApplication::translate("AnyView", "no such text"), QStringLiteral("no such text"));
    }
    QCoreApplication::removeTranslator(&translator);
}

// "Свернуть" collapses a panel or a text; the window's button minimises.
TEST_F(AppTextsTest, CollapseIsNotMinimize) {
    AppTranslator translator;
    QCoreApplication::installTranslator(&translator);
    struct Row { const char* language; const char* collapse; const char* minimize; };
    const Row rows[] = {{"ru", "Свернуть", "Свернуть"}, {"uk", "Згорнути", "Згорнути"}, {"en", "Collapse", "Minimize"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.language);
        language = QString::fromLatin1(row.language);
        EXPECT_EQ(QCoreApplication::translate("AnyView", "Свернуть"), QString::fromUtf8(row.collapse));
        EXPECT_EQ(qtTrId("window_minimize"), QString::fromUtf8(row.minimize));
    }
    QCoreApplication::removeTranslator(&translator);
}

}  // namespace
}  // namespace quorvinel
