#include "core/composer/composer_menu_items.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

namespace quorvinel {
namespace {

using K = ComposerMenuItemKind;

ComposerMenuItem item(K kind, std::optional<QString> label = std::nullopt) { return {kind, std::move(label), {}}; }

QString labels(const std::vector<ComposerMenuItem>& items) {
    QStringList out;
    for (const ComposerMenuItem& i : items) out << composerMenuItemLabel(i, QString());
    return out.join(u'|');
}

TEST(ComposerMenuItemsTest, OrderDropsSharingAndAddsDelete) {
    struct Case {
        const char* name;
        std::vector<ComposerMenuItem> items;
        const char16_t* row;
    };
    const Case cases[] = {
        {"the usual four", {item(K::Cut), item(K::Copy), item(K::Paste), item(K::SelectAll)},
         u"Выбрать все|Очистить|Копировать|Удалить|Вставить"},
        {"paste only", {item(K::Paste)}, u"Удалить|Вставить"},
        {"nothing but sharing", {item(K::Share), item(K::Custom, QStringLiteral("x")), item(K::LookUp, QStringLiteral(" Share "))},
         u"Удалить"},
        {"own delete kept, others after the known kinds",
         {item(K::ScanText), item(K::Delete), item(K::LookUp), item(K::SearchWeb), item(K::Copy), item(K::Copy)},
         u"Копировать|Удалить|Искать|Найти|Сканировать текст|Копировать"},
        {"labels in other languages", {item(K::Copy, QStringLiteral("Поделиться")), item(K::Paste, QStringLiteral("поділитися"))},
         u"Удалить"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(labels(addDeleteMenuItem(orderComposerMenuItems(c.items))), QString::fromUtf16(c.row)) << c.name;
    EXPECT_TRUE(orderComposerMenuItems({item(K::Share)}).empty());
}

TEST(ComposerMenuItemsTest, Labels) {
    const std::tuple<K, const char16_t*, const char16_t*> cases[] = {
        {K::Cut, u"Cut", u"Очистить"},          {K::Copy, u" Copy ", u"Copy"},
        {K::Copy, u"  ", u"Копировать"},        {K::Paste, u"", u"Вставить"},
        {K::SelectAll, u"", u"Выбрать все"},    {K::Delete, u"", u"Удалить"},
        {K::LookUp, u"", u"Найти"},             {K::SearchWeb, u"", u"Искать"},
        {K::Share, u"", u"Поделиться"},         {K::ScanText, u"", u"Сканировать текст"},
        {K::Custom, u"", u""},
    };
    for (const auto& [kind, platform, label] : cases)
        EXPECT_EQ(composerMenuItemLabel(item(kind), QString::fromUtf16(platform)), QString::fromUtf16(label))
            << static_cast<int>(kind);
    EXPECT_EQ(composerMenuItemLabel(item(K::Custom, QStringLiteral("Own")), QString()), QStringLiteral("Own"));
}

TEST(ComposerMenuItemsTest, ClearFormattingAndDelete) {
    struct Case {
        const char* name;
        const char16_t* text;
        qsizetype start, end;
        const char16_t* result;
        qsizetype caret;
    };
    const Case cases[] = {
        {"a pair right around", u"x [b]bold[/b] y", 5, 9, u"x bold y", 6},
        {"nested pairs", u"[b][i]z[/i][/b]", 6, 7, u"z", 1},
        {"tags ignoring case", u"[URL=a]t[/URL]", 7, 8, u"t", 1},
        {"nothing selected: every line", u"• a\n    b\n[b]c[/b]", 0, 0, u"a\nb\nc", 5},
        {"one space stays, a tab goes", u" x\n\ty", -1, -1, u" x\ny", 4},
        {"no pair around: tags inside go", u"a [i]b[/i] c", 0, 12, u"a b c", 5},
        {"mismatched pair stays", u"[b]x[/i]", 3, 4, u"[b]x[/i]", 4},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const std::optional<ComposerEdit> edit = clearMessageFormatting({text, c.start, c.end});
        ASSERT_TRUE(edit) << c.name;
        EXPECT_EQ(appliedText(text, *edit), QString::fromUtf16(c.result)) << c.name;
        EXPECT_EQ(edit->caret, c.caret) << c.name;
    }
    EXPECT_FALSE(clearMessageFormatting({QString(), 0, 0}));

    const QString text = QStringLiteral("abcdef");
    const std::optional<ComposerEdit> removed = deleteSelection({text, 4, 1});
    ASSERT_TRUE(removed);
    EXPECT_EQ(appliedText(text, *removed), QStringLiteral("aef"));
    EXPECT_EQ(removed->caret, 1);
    EXPECT_FALSE(deleteSelection({text, 2, 2}));
    EXPECT_FALSE(deleteSelection({text, -1, -1}));

    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    EXPECT_FALSE(copySelectionToClipboard({text, 3, 3}));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_TRUE(copySelectionToClipboard({text, 4, 1}));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("bcd"));
}

}  // namespace
}  // namespace quorvinel
