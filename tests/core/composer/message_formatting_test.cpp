#include "core/composer/message_format_panel_layout.h"
#include "core/composer/message_formatting.h"
#include "core/composer/message_format_panel_state.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvinel {
namespace {

using A = MessageFormatAction;

struct EditCase {
    const char* name;
    const char16_t* text;
    qsizetype start, end;
    A action;
    const char16_t* result;
    qsizetype caret;
};

TEST(MessageFormattingTest, EditsOfEveryAction) {
    const EditCase cases[] = {
        {"bold at a caret", u"ab", 1, 1, A::Bold, u"a[b][/b]b", 4},
        {"italic over a selection", u"xy", 0, 2, A::Italic, u"[i]xy[/i]", 9},
        {"unset selection: the end", u"ab", -1, -1, A::Underline, u"ab[u][/u]", 5},
        {"reversed selection", u"abcd", 3, 1, A::Strike, u"a[s]bc[/s]d", 10},
        {"past the end", u"ab", 1, 99, A::Quote, u"a[quote]b[/quote]", 17},
        {"monospace writes code", u"x", 0, 1, A::Monospace, u"[code]x[/code]", 14},
        {"spoiler on empty text", u"", 0, 0, A::Spoiler, u"[spoiler][/spoiler]", 9},
        // A selection inside a surrogate pair takes the whole character.
        {"surrogate pair", u"a\U0001F600b", 2, 3, A::Bold, u"a[b]\U0001F600[/b]b", 10},
        {"numbers skip blank lines and replace one marker", u"a\n\n- b", 0, 6, A::NumberedList, u"1. a\n\n2. b", 10},
        {"numbers restart at 1", u"5. a\n9) b", 0, 9, A::NumberedList, u"1. a\n2. b", 9},
        {"bullets keep leading white space", u"  3) c", 0, 0, A::BulletList, u"  • c", 5},
        {"bullets stay bullets", u"• a", 0, 0, A::BulletList, u"• a", 3},
        {"blank lines stay", u"   \nx", 0, 5, A::BulletList, u"   \n• x", 7},
        {"tabs are white space kept", u"\tx", 0, 0, A::BulletList, u"\t• x", 4},
        {"indent every line", u"a\n\nb", 0, 4, A::IndentIncrease, u"  a\n  \n  b", 10},
        {"unindent five spaces by four", u"     x", 0, 0, A::IndentDecrease, u" x", 2},
        {"unindent three by two, one by one", u"   a\n b\nc", 0, 9, A::IndentDecrease, u" a\nb\nc", 6},
        {"a tab stays", u"\tx", 0, 0, A::IndentDecrease, u"\tx", 2},
        {"ends just before a line break: that line only", u"a\nb\nc", 0, 1, A::IndentIncrease, u"  a\nb\nc", 3},
        {"ends at the next line's start: it too", u"a\nb\nc", 0, 2, A::IndentIncrease, u"  a\n  b\nc", 7},
        {"starts mid-line: the whole line", u"ab\ncd", 4, 4, A::BulletList, u"ab\n• cd", 7},
    };
    for (const EditCase& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const MessageFormatting f({text, c.start, c.end});
        const std::optional<ComposerEdit> edit = f.editFor(c.action);
        ASSERT_TRUE(edit) << c.name;
        EXPECT_EQ(appliedText(text, *edit), QString::fromUtf16(c.result)) << c.name;
        EXPECT_EQ(edit->caret, c.caret) << c.name;
    }
    EXPECT_FALSE(MessageFormatting({QStringLiteral("x"), 0, 1}).editFor(A::Link));
}

TEST(MessageFormattingTest, InsertLink) {
    struct Case {
        const char* name;
        const char16_t* text;
        qsizetype start, end;
        const char16_t* address;
        std::optional<const char16_t*> result;
    };
    const Case cases[] = {
        {"selected text, address without a scheme", u"see here", 0, 8, u"example.org", u"[url=https://example.org]see here[/url]"},
        {"nothing selected: the address as typed", u"", -1, -1, u" example.org ", u"[url=https://example.org]example.org[/url]"},
        {"own scheme kept", u"", 0, 0, u"MAILTO:a@b.org", u"[url=MAILTO:a@b.org]MAILTO:a@b.org[/url]"},
        {"blank selection shows the target", u" ", 0, 1, u"x.org", u"[url=https://x.org]https://x.org[/url]"},
        {"a bracket cannot end the tag", u"t", 0, 1, u"x.org/a]b[b]", u"[url=https://x.org/a%5Db[b%5D]t[/url]"},
        {"a blank address changes nothing", u"t", 0, 1, u"  ", std::nullopt},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const std::optional<ComposerEdit> edit = MessageFormatting({text, c.start, c.end}).insertLink(QString::fromUtf16(c.address));
        if (!c.result) {
            EXPECT_FALSE(edit) << c.name;
            continue;
        }
        ASSERT_TRUE(edit) << c.name;
        const QString result = QString::fromUtf16(*c.result);
        EXPECT_EQ(appliedText(text, *edit), result) << c.name;
        EXPECT_EQ(edit->caret, result.size()) << c.name;
    }
}

TEST(MessageFormattingTest, LinkAddressAndCompactLayoutRules) {
    const std::pair<const char16_t*, bool> addresses[] = {
        {u"www.example", true}, {u" HTTPS://x ", true}, {u"http://x", true}, {u"word", false},
        {u"a.b", true},         {u"", false},          {u"   ", false},
    };
    for (const auto& [text, expected] : addresses)
        EXPECT_EQ(looksLikeLinkAddress(QString::fromUtf16(text)), expected) << QString::fromUtf16(text).toStdString();
    const std::pair<QSizeF, bool> screens[] = {
        {{1280, 820}, true}, {{390, 844}, false}, {{339, 844}, true}, {{390, 429}, true}, {{340, 430}, false},
    };
    for (const auto& [size, expected] : screens) EXPECT_EQ(isCompactMenuLayout(size), expected) << size.width();
}

TEST(MessageFormatPanelTest, LayoutAtHeightsAndScreens) {
    struct Case {
        const char* name;
        QSizeF screen;
        double maxHeight;
        bool compact;
        int columns, rows;
        double itemHeight;
        int pages;
        double cardHeight;
    };
    const QSizeF phone(390, 844), desktop(1280, 820), narrow(350, 700);
    const Case cases[] = {
        {"160 high: one row of two", phone, 160, true, 2, 1, 33, 6, 33 + 32 + 18},
        {"230 high, upright phone: regular", phone, 230, false, 1, 3, 41, 4, 3 * 41 + 39 + 22},
        {"230 high, desktop: compact", desktop, 230, true, 2, 3, 33, 2, 3 * 33 + 32 + 18},
        {"unbounded upright phone", phone, INFINITY, false, 1, 5, 41, 3, 5 * 41 + 39 + 22},
        {"unbounded narrow phone", narrow, INFINITY, false, 1, 5, 38, 3, 5 * 38 + 39 + 22},
        {"unbounded desktop", desktop, INFINITY, true, 2, 3, 33, 2, 3 * 33 + 32 + 18},
        {"229 high: compact by height", phone, 229, true, 2, 3, 33, 2, 3 * 33 + 32 + 18},
        // Under 92 of room: a smaller header and footer; at 40 the item shrinks, not below 18.
        {"80 high", phone, 80, true, 2, 1, 33, 6, 33 + 28 + 10},
        {"40 high: items not below 18", phone, 40, true, 2, 1, 18, 6, 18 + 28 + 10},
    };
    for (const Case& c : cases) {
        const MessageFormatPanelLayout l = messageFormatPanelLayout(c.screen, c.maxHeight, 0);
        EXPECT_EQ(l.compact, c.compact) << c.name;
        EXPECT_EQ(l.columns, c.columns) << c.name;
        EXPECT_EQ(l.rows, c.rows) << c.name;
        EXPECT_DOUBLE_EQ(l.itemHeight, c.itemHeight) << c.name;
        EXPECT_EQ(l.pages, c.pages) << c.name;
        EXPECT_DOUBLE_EQ(l.cardHeight, c.cardHeight) << c.name;
        EXPECT_EQ(l.margins, c.compact ? QMarginsF(2, 2, 2, 4) : QMarginsF(5, 4, 5, 6)) << c.name;
    }
    // A page past the end goes to the last page; a single page has an empty footer.
    EXPECT_EQ(messageFormatPanelLayout(desktop, INFINITY, 7).currentPage, 1);
    const MessageFormatPanelLayout single = messageFormatPanelLayout(phone, INFINITY, 0, 4);
    EXPECT_EQ(single.pages, 1);
    EXPECT_DOUBLE_EQ(single.footerHeight, 6);
}

}  // namespace
}  // namespace quorvinel

namespace quorvinel {
namespace {

TEST(MessageFormatPanelTest, ItemsPagesAndTheBusyFlag) {
    MessageFormatPanelState state;
    const QVariantList items = state.items();
    ASSERT_EQ(items.size(), 12);
    EXPECT_EQ(items.front().toMap().value(QStringLiteral("label")).toString(), QStringLiteral("Жирный"));
    EXPECT_EQ(items.at(7).toMap().value(QStringLiteral("action")).toInt(), static_cast<int>(MessageFormatAction::Link));
    EXPECT_EQ(items.back().toMap().value(QStringLiteral("label")).toString(), QStringLiteral("Отступ влево"));

    state.setProperty("screenWidth", 390.0);
    state.setProperty("screenHeight", 844.0);
    EXPECT_EQ(state.pages(), 3);
    state.setCurrentPage(2);
    EXPECT_EQ(state.currentPage(), 2);
    // A window that turns landscape has two pages: the page is clamped.
    state.setProperty("screenWidth", 1280.0);
    state.setProperty("screenHeight", 820.0);
    EXPECT_EQ(state.pages(), 2);
    EXPECT_EQ(state.currentPage(), 1);
    state.setProperty("maxHeight", 160.0);
    EXPECT_EQ(state.pages(), 6);

    // A second tap while the first action runs is ignored.
    EXPECT_TRUE(state.beginAction());
    EXPECT_FALSE(state.beginAction());
    state.endAction();
    EXPECT_TRUE(state.beginAction());
}

}  // namespace
}  // namespace quorvinel
