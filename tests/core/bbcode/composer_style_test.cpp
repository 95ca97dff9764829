#include "core/bbcode/composer_style.h"
#include "core/settings/app_theme_controller.h"
#include "core/ui/app_colors.h"

#include "../ui/quick_test_window.h"
#include "support/view_shot.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace quorvinel {
namespace {

// Each run as "text" followed by its marks: h hidden tag, B bold, I italic,
// U underline, S strike, P primary colour, V variant colour, M monospace,
// and the background role: q quote, c code, p spoiler.
QString describe(const ComposerStyledSpans& spans, const BbcodeTheme& scheme) {
    QString out;
    for (const BbcodeRun& run : spans.runs) {
        const BbcodeStyle& s = run.style;
        QString marks;
        if (s.fontSizeFactor) marks += u'h';
        if (s.fontWeight == 800) marks += u'B';
        if (s.italic) marks += u'I';
        const int d = s.decoration.value_or(0);
        if (d & static_cast<int>(TextDecoration::Underline)) marks += u'U';
        if (d & static_cast<int>(TextDecoration::LineThrough)) marks += u'S';
        if (s.color == scheme.primary) marks += u'P';
        if (s.color == scheme.onSurfaceVariant) marks += u'V';
        if (s.fontFamily == u"monospace") marks += u'M';
        if (s.background == withOpacity(scheme.primary, 0.08)) marks += u'q';
        if (s.background == withOpacity(scheme.strongestSurfaceContainer(), 0.55)) marks += u'c';
        if (s.background == withOpacity(scheme.outline, 0.35)) marks += u'p';
        out += u'<' + run.text + u':' + marks + u'>';
    }
    return out;
}

TEST(ComposerStyleTest, RunsFollowTheTagNamesWithoutCountingNesting) {
    BbcodeTheme scheme;
    scheme.surfaceContainerHighest = QColor(0x334455);
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"[b]bold[/b] plain", u"<[b]:h><bold:B><[/b]:h>< plain:>"},
        {u"[B][b]x[/b]y[/B]", u"<[B]:h><[b]:h><x:B><[/b]:h><y:><[/B]:h>"},
        {u"[quote]q[code]c[spoiler]s[/spoiler][/code][/quote]",
         u"<[quote]:h><q:IVq><[code]:h><c:IVMc><[spoiler]:h><s:IVMp><[/spoiler]:h><[/code]:h><[/quote]:h>"},
        {u"[url=x]l[/url][s]a[strike]b[/s]c", u"<[url=x]:h><l:UP><[/url]:h><[s]:h><a:S><[strike]:h><b:S><[/s]:h><c:>"},
        {u"[mono]m[/mono][u]u", u"<[mono]:h><m:Mc><[/mono]:h><[u]:h><u:U>"},
        {u"[foo]x [b", u"<[foo]x [b:>"},
        {u"", u"<:>"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(describe(buildComposerStyledSpans(QString::fromUtf16(in), {}, scheme), scheme), QString::fromUtf16(out))
            << QString::fromUtf16(in).toStdString();
    const BbcodeStyle hidden = composerHiddenStyle({});
    EXPECT_EQ(hidden.color->alpha(), 0);
    EXPECT_EQ(hidden.background->alpha(), 0);
}

double lineWidth(QTextDocument& document) {
    document.setTextWidth(-1);
    document.documentLayout();  // lays the document out
    const QTextLayout* layout = document.firstBlock().layout();
    return layout && layout->lineCount() > 0 ? layout->lineAt(0).naturalTextWidth() : -1;
}

TEST(ComposerStyleTest, HiddenTagsTakeAlmostNoWidthAndFlagsCarryAcrossLines) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(18);

    QTextDocument styled;
    styled.setDefaultFont(font);
    styled.setPlainText(QStringLiteral("[b]bold[/b] plain"));
    ComposerStyleHighlighter highlighter(&styled);
    highlighter.rehighlight();

    QTextDocument reference;
    reference.setDefaultFont(font);
    QTextCursor cursor(&reference);
    QTextCharFormat bold;
    bold.setFontWeight(800);
    cursor.insertText(QStringLiteral("bold"), bold);
    cursor.insertText(QStringLiteral(" plain"), QTextCharFormat());

    const double plain = [&] {
        QTextDocument doc;
        doc.setDefaultFont(font);
        doc.setPlainText(QStringLiteral("bold plain"));
        return lineWidth(doc);
    }();
    EXPECT_NEAR(lineWidth(styled), lineWidth(reference), 2.0);
    EXPECT_GT(lineWidth(reference), plain) << "the reference is drawn in bold";

    // A quote opened on one line styles the next until it closes.
    QTextDocument lines;
    lines.setPlainText(QStringLiteral("[quote]a\nb[/quote]\nc"));
    ComposerStyleHighlighter carry(&lines);
    carry.rehighlight();
    auto italicAt = [&](int blockNumber) {
        const QTextBlock block = lines.findBlockByNumber(blockNumber);
        for (const QTextLayout::FormatRange& range : block.layout()->formats())
            if (range.start == 0 && range.format.fontItalic()) return true;
        return false;
    };
    EXPECT_TRUE(italicAt(1));
    EXPECT_FALSE(italicAt(2));
}

TEST(ComposerStyleTest, TheCaretCountsTheTagsInATextArea) {
    test::useSoftwareRendering();
    test::UiTestWindow ui({480, 200}, R"(
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Bbcode
Item {
    anchors.fill: parent
    TextArea {
        id: area
        objectName: "area"
        width: 460
        font.pixelSize: 18
        text: "[b]bold[/b] plain"
    }
    RichComposerTextController { objectName: "controller"; textDocument: area.textDocument }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* area = ui.root->findChild<QQuickItem*>("area");
    ASSERT_TRUE(area);
    EXPECT_EQ(area->property("length").toInt(), 17);
    auto xAt = [&](int position) {
        QRectF rect;
        QMetaObject::invokeMethod(area, "positionToRectangle", Q_RETURN_ARG(QRectF, rect), Q_ARG(int, position));
        return rect.x();
    };
    // The three characters of "[b]" take (almost) no room; "bold" does.
    EXPECT_NEAR(xAt(3), xAt(0), 1.0);
    EXPECT_GT(xAt(7), xAt(3) + 20);
    EXPECT_NEAR(xAt(11), xAt(7), 1.0);
    area->setProperty("cursorPosition", 3);
    EXPECT_EQ(area->property("cursorPosition").toInt(), 3);
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// A quote typed in the composer takes the theme's variant ink, in the dark
// theme too, and follows a theme change; a colour the view sets stays.
TEST(ComposerStyleTest, TheControllersInksAreTheThemesAndFollowItsChanges) {
    test::useSoftwareRendering();
    test::UiTestWindow ui({480, 200}, R"(
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Bbcode
Item {
    anchors.fill: parent
    TextArea { id: area; objectName: "area"; width: 460; text: "[quote]q[/quote] [url=x]l[/url]" }
    RichComposerTextController { objectName: "controller"; textDocument: area.textDocument; primaryColor: "#ff8800" }
})");
    ASSERT_TRUE(ui.root);
    auto* controller = ui.root->findChild<RichComposerTextController*>("controller");
    QQuickItem* area = ui.root->findChild<QQuickItem*>("area");
    ASSERT_TRUE(controller && area);
    QTextDocument* document = area->property("textDocument").value<QQuickTextDocument*>()->textDocument();
    // The foreground of the character at `position` of the first line.
    auto inkAt = [&](int position) {
        for (const QTextLayout::FormatRange& range : document->firstBlock().layout()->formats())
            if (range.start <= position && position < range.start + range.length) return range.format.foreground().color();
        return QColor();
    };
    AppThemeController& theme = AppThemeController::instance();
    for (const bool dark : {true, false, true}) {
        theme.setDark(dark);
        QCoreApplication::processEvents();
        const AppThemePalette& palette = AppColors::palette();
        SCOPED_TRACE(dark ? "dark" : "light");
        EXPECT_EQ(controller->onSurfaceVariantColor(), palette.onSurfaceVariant);
        EXPECT_EQ(controller->onSurfaceColor(), palette.onSurface);
        EXPECT_EQ(controller->outlineColor(), palette.outline);
        EXPECT_EQ(inkAt(7), palette.onSurfaceVariant) << "the quoted q";
        EXPECT_EQ(inkAt(24), QColor(0xff8800)) << "the link keeps the view's colour";
        EXPECT_GT(luminanceContrast(inkAt(7), palette.inputFill), 3.0);
    }
    theme.setDark(false);
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel
