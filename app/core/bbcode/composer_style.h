#pragma once

// Live styling of the composer text: the tags stay in the text, so the caret
// and the selection count their characters, but they are drawn transparent
// and almost without width. The flags follow the tag names without counting
// nesting.

#include "core/bbcode/bbcode_runs.h"

#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QSyntaxHighlighter>
#include <QtQml/qqml.h>

namespace quorvinel {

struct ComposerStyleFlags {
    bool bold = false, italic = false, underline = false, strike = false;
    bool quote = false, code = false, spoiler = false, link = false;

    int toBits() const;
    static ComposerStyleFlags fromBits(int bits);
    bool operator==(const ComposerStyleFlags&) const = default;
};

struct ComposerStyledSpans {
    BbcodeRuns runs;          // their texts joined are the input text
    ComposerStyleFlags flags; // after the last tag
};

// `start` carries the flags of the text before (the previous lines).
ComposerStyledSpans buildComposerStyledSpans(const QString& text, const BbcodeStyle& base, const BbcodeTheme& scheme,
                                             ComposerStyleFlags start = {});

// The style the flags give on top of `base`.
BbcodeStyle composerStyleOf(const ComposerStyleFlags& flags, const BbcodeStyle& base, const BbcodeTheme& scheme);

// The hidden style of the tags themselves.
BbcodeStyle composerHiddenStyle(const BbcodeStyle& base);

// The styling applied to a text document, line by line; the flags carry over
// from line to line through the block state.
class ComposerStyleHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit ComposerStyleHighlighter(QTextDocument* document, BbcodeTheme scheme = {});
    void setScheme(const BbcodeTheme& scheme);

protected:
    void highlightBlock(const QString& text) override;

private:
    BbcodeTheme scheme_;
};

// The composers' text controller: put on a TextArea or TextEdit,
//   RichComposerTextController { textDocument: field.textDocument }
// it styles the field's document as the user types. Its colours are the
// current theme's and follow a theme change; a colour set from QML stays.
class RichComposerTextController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickTextDocument* textDocument READ textDocument WRITE setTextDocument NOTIFY textDocumentChanged)
    Q_PROPERTY(QColor primaryColor READ primaryColor WRITE setPrimaryColor NOTIFY schemeChanged)
    Q_PROPERTY(QColor onSurfaceColor READ onSurfaceColor WRITE setOnSurfaceColor NOTIFY schemeChanged)
    Q_PROPERTY(QColor onSurfaceVariantColor READ onSurfaceVariantColor WRITE setOnSurfaceVariantColor NOTIFY schemeChanged)
    Q_PROPERTY(QColor surfaceContainerColor READ surfaceContainerColor WRITE setSurfaceContainerColor NOTIFY schemeChanged)
    Q_PROPERTY(QColor outlineColor READ outlineColor WRITE setOutlineColor NOTIFY schemeChanged)

public:
    explicit RichComposerTextController(QObject* parent = nullptr);
    ~RichComposerTextController() override;

    QQuickTextDocument* textDocument() const { return document_; }
    void setTextDocument(QQuickTextDocument* document);
    QColor primaryColor() const { return scheme_.primary; }
    void setPrimaryColor(const QColor& c);
    QColor onSurfaceColor() const { return scheme_.onSurface; }
    void setOnSurfaceColor(const QColor& c);
    QColor onSurfaceVariantColor() const { return scheme_.onSurfaceVariant; }
    void setOnSurfaceVariantColor(const QColor& c);
    QColor surfaceContainerColor() const { return scheme_.strongestSurfaceContainer(); }
    void setSurfaceContainerColor(const QColor& c);
    QColor outlineColor() const { return scheme_.outline; }
    void setOutlineColor(const QColor& c);

signals:
    void textDocumentChanged();
    void schemeChanged();

private:
    enum Role { Primary = 1, OnSurface = 2, OnSurfaceVariant = 4, SurfaceContainer = 8, Outline = 16 };

    void schemeEdited();
    // The roles not set from QML, from the theme in effect.
    void takeTheme();

    QPointer<QQuickTextDocument> document_;
    QPointer<ComposerStyleHighlighter> highlighter_;
    BbcodeTheme scheme_;
    int setRoles_ = 0;
};

}  // namespace quorvinel
