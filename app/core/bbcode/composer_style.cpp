#include "core/bbcode/composer_style.h"

#include "core/settings/app_theme_controller.h"
#include "core/ui/app_colors.h"
#include "core/values/ecma_regex.h"

#include <QQuickTextDocument>
#include <QTextCharFormat>
#include <QTextDocument>

namespace quorvinel {

int ComposerStyleFlags::toBits() const {
    return (bold ? 1 : 0) | (italic ? 2 : 0) | (underline ? 4 : 0) | (strike ? 8 : 0) | (quote ? 16 : 0) |
           (code ? 32 : 0) | (spoiler ? 64 : 0) | (link ? 128 : 0);
}

ComposerStyleFlags ComposerStyleFlags::fromBits(int bits) {
    if (bits < 0) return {};  // a block not highlighted yet
    ComposerStyleFlags f;
    f.bold = bits & 1;
    f.italic = bits & 2;
    f.underline = bits & 4;
    f.strike = bits & 8;
    f.quote = bits & 16;
    f.code = bits & 32;
    f.spoiler = bits & 64;
    f.link = bits & 128;
    return f;
}

BbcodeStyle composerHiddenStyle(const BbcodeStyle& base) {
    BbcodeStyle hidden = base;
    hidden.color = QColor(Qt::transparent);
    hidden.background = QColor(Qt::transparent);
    hidden.fontSizeFactor = 0.01;
    return hidden;
}

BbcodeStyle composerStyleOf(const ComposerStyleFlags& f, const BbcodeStyle& base, const BbcodeTheme& scheme) {
    BbcodeStyle s = base;
    if (f.bold) s.fontWeight = 800;
    if (f.italic || f.quote) s.italic = true;
    if (f.underline || f.link || f.strike) {
        TextDecorations d = 0;
        if (f.underline || f.link) d |= static_cast<int>(TextDecoration::Underline);
        if (f.strike) d |= static_cast<int>(TextDecoration::LineThrough);
        s.decoration = d;
    }
    if (f.link) s.color = scheme.primary;
    else if (f.quote) s.color = scheme.onSurfaceVariant;
    // Quote, then code, then spoiler: the later one replaces the earlier.
    if (f.quote) s.background = withOpacity(scheme.primary, 0.08);
    if (f.code) s.background = withOpacity(scheme.strongestSurfaceContainer(), 0.55);
    if (f.spoiler) s.background = withOpacity(scheme.outline, 0.35);
    if (f.code) s.fontFamily = QStringLiteral("monospace");
    return s;
}

ComposerStyledSpans buildComposerStyledSpans(const QString& text, const BbcodeStyle& base, const BbcodeTheme& scheme,
                                             ComposerStyleFlags start) {
    static const QRegularExpression tag =
        ecmaRegex(uR"(\[(\/)?(b|i|u|s|strike|quote|code|mono|spoiler|url)(?:=[^\]]*)?\])", EcmaRegexFlag::IgnoreCase);
    ComposerStyledSpans out;
    ComposerStyleFlags& f = out.flags;
    f = start;
    const BbcodeStyle hidden = composerHiddenStyle(base);
    qsizetype last = 0;
    QRegularExpressionMatchIterator it = tag.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedStart() > last)
            out.runs.push_back(BbcodeRun::plain(text.mid(last, m.capturedStart() - last), composerStyleOf(f, base, scheme)));
        out.runs.push_back(BbcodeRun::plain(m.captured(0), hidden));
        const bool open = m.capturedLength(1) == 0;
        const QString name = m.captured(2).toLower();
        if (name == u"b") f.bold = open;
        else if (name == u"i") f.italic = open;
        else if (name == u"u") f.underline = open;
        else if (name == u"s" || name == u"strike") f.strike = open;
        else if (name == u"quote") f.quote = open;
        else if (name == u"code" || name == u"mono") f.code = open;
        else if (name == u"spoiler") f.spoiler = open;
        else if (name == u"url") f.link = open;
        last = m.capturedEnd();
    }
    if (last < text.size()) out.runs.push_back(BbcodeRun::plain(text.mid(last), composerStyleOf(f, base, scheme)));
    if (out.runs.empty()) out.runs.push_back(BbcodeRun::plain(text, base));
    return out;
}

namespace {

QTextCharFormat formatOf(const BbcodeStyle& style, const BbcodeStyle& base, const QFont& font) {
    QTextCharFormat format;
    if (style.color != base.color && style.color) format.setForeground(*style.color);
    if (style.background && style.background != base.background) format.setBackground(*style.background);
    if (style.fontWeight && style.fontWeight != base.fontWeight) format.setFontWeight(*style.fontWeight);
    if (style.italic != base.italic) format.setFontItalic(style.italic);
    if (style.decoration != base.decoration) {
        const TextDecorations d = style.decoration.value_or(0);
        format.setFontUnderline(d & static_cast<int>(TextDecoration::Underline));
        format.setFontStrikeOut(d & static_cast<int>(TextDecoration::LineThrough));
    }
    if (!style.fontFamily.isEmpty() && style.fontFamily != base.fontFamily)
        format.setFontFamilies({style.fontFamily});
    if (style.fontSizeFactor) {
        const double size = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
        format.setFontPointSize(std::max(0.01, size * *style.fontSizeFactor));
    }
    return format;
}

}  // namespace

ComposerStyleHighlighter::ComposerStyleHighlighter(QTextDocument* document, BbcodeTheme scheme)
    : QSyntaxHighlighter(document), scheme_(std::move(scheme)) {}

void ComposerStyleHighlighter::setScheme(const BbcodeTheme& scheme) {
    scheme_ = scheme;
    rehighlight();
}

void ComposerStyleHighlighter::highlightBlock(const QString& text) {
    const BbcodeStyle base;
    const ComposerStyledSpans spans =
        buildComposerStyledSpans(text, base, scheme_, ComposerStyleFlags::fromBits(previousBlockState()));
    const QFont font = document() ? document()->defaultFont() : QFont();
    int at = 0;
    for (const BbcodeRun& run : spans.runs) {
        const int length = static_cast<int>(run.text.size());
        if (!(run.style == base)) setFormat(at, length, formatOf(run.style, base, font));
        at += length;
    }
    setCurrentBlockState(spans.flags.toBits());
}

RichComposerTextController::RichComposerTextController(QObject* parent) : QObject(parent) {
    takeTheme();
    AppThemeController& theme = AppThemeController::instance();
    for (auto signal : {&AppThemeController::changed, &AppThemeController::darkModeChanged,
                        &AppThemeController::accentColorChanged})
        connect(&theme, signal, this, [this] {
            takeTheme();
            schemeEdited();
        });
}

void RichComposerTextController::takeTheme() {
    // The fixed colours of BbcodeTheme are the light theme's: a dark composer
    // would draw its quotes dark grey on its dark field.
    const AppThemePalette& palette = AppColors::palette();
    if (!(setRoles_ & Primary)) scheme_.primary = AppThemeController::instance().accentColor();
    if (!(setRoles_ & OnSurface)) scheme_.onSurface = palette.onSurface;
    if (!(setRoles_ & OnSurfaceVariant)) scheme_.onSurfaceVariant = palette.onSurfaceVariant;
    if (!(setRoles_ & Outline)) scheme_.outline = palette.outline;
    scheme_.surface = palette.surface;
}

RichComposerTextController::~RichComposerTextController() { delete highlighter_.data(); }

void RichComposerTextController::setTextDocument(QQuickTextDocument* document) {
    if (document == document_) return;
    delete highlighter_.data();
    document_ = document;
    if (document_ && document_->textDocument())
        highlighter_ = new ComposerStyleHighlighter(document_->textDocument(), scheme_);
    emit textDocumentChanged();
}

void RichComposerTextController::schemeEdited() {
    if (highlighter_) highlighter_->setScheme(scheme_);
    emit schemeChanged();
}

void RichComposerTextController::setPrimaryColor(const QColor& c) {
    setRoles_ |= Primary;
    if (c == scheme_.primary) return;
    scheme_.primary = c;
    schemeEdited();
}
void RichComposerTextController::setOnSurfaceColor(const QColor& c) {
    setRoles_ |= OnSurface;
    if (c == scheme_.onSurface) return;
    scheme_.onSurface = c;
    schemeEdited();
}
void RichComposerTextController::setOnSurfaceVariantColor(const QColor& c) {
    setRoles_ |= OnSurfaceVariant;
    if (c == scheme_.onSurfaceVariant) return;
    scheme_.onSurfaceVariant = c;
    schemeEdited();
}
void RichComposerTextController::setSurfaceContainerColor(const QColor& c) {
    setRoles_ |= SurfaceContainer;
    if (c == scheme_.surfaceContainerHighest) return;
    scheme_.surfaceContainerHighest = c;
    schemeEdited();
}
void RichComposerTextController::setOutlineColor(const QColor& c) {
    setRoles_ |= Outline;
    if (c == scheme_.outline) return;
    scheme_.outline = c;
    schemeEdited();
}

}  // namespace quorvinel

#include "moc_composer_style.cpp"
