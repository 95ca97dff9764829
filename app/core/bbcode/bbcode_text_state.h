#pragma once

// The state of the BBCode text view: the revealed spoilers (they stay
// revealed across rebuilds and, by position, across a new text), the
// rich text of the latest build with its tap targets, and the press handling
// of links. The targets of a replaced build answer presses until the frame
// that shows the new build has been drawn, since that is what is on screen.

#include "core/bbcode/bbcode_rich_text.h"
#include "core/bbcode/link_press_recognizer.h"

#include <QColor>
#include <QFont>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QSet>
#include <QtQml/qqml.h>

#include <functional>
#include <vector>

namespace quorvinel {

// Made by a view, it builds once the view has set all its properties, not
// once per property.
class BbcodeTextState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QColor baseColor READ baseColor WRITE setBaseColor NOTIFY themeChanged)
    Q_PROPERTY(QColor primaryColor READ primaryColor WRITE setPrimaryColor NOTIFY themeChanged)
    Q_PROPERTY(QColor surfaceColor READ surfaceColor WRITE setSurfaceColor NOTIFY themeChanged)
    Q_PROPERTY(QColor surfaceContainerColor READ surfaceContainerColor WRITE setSurfaceContainerColor NOTIFY themeChanged)
    // The view has a long-press handler: links then wait for the long press.
    Q_PROPERTY(bool longPressEnabled READ longPressEnabled WRITE setLongPressEnabled NOTIFY longPressEnabledChanged)
    Q_PROPERTY(QString richText READ richText NOTIFY richTextChanged)
    Q_PROPERTY(int spoilerCount READ spoilerCount NOTIFY richTextChanged)
    // The item that shows the text: its window's frames retire old targets.
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)
    // A limit with an ellipsis: the build cuts the text to `maxLines` lines at
    // this font and width (rich text ignores a Text's own elide). 0: no limit.
    Q_PROPERTY(int maxLines READ maxLines WRITE setMaxLines NOTIFY layoutChanged)
    Q_PROPERTY(bool ellipsis READ ellipsis WRITE setEllipsis NOTIFY layoutChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY layoutChanged)
    Q_PROPERTY(qreal availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY layoutChanged)
    // The latest build was cut to the limit.
    Q_PROPERTY(bool elided READ elided NOTIFY richTextChanged)
    // The text as plain text (HTML removed), for copies.
    Q_PROPERTY(QString plainText READ plainText NOTIFY textChanged)

public:
    explicit BbcodeTextState(QObject* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    QColor baseColor() const { return theme_.onSurface; }
    void setBaseColor(const QColor& color);
    QColor primaryColor() const { return theme_.primary; }
    void setPrimaryColor(const QColor& color);
    QColor surfaceColor() const { return theme_.surface; }
    void setSurfaceColor(const QColor& color);
    QColor surfaceContainerColor() const { return theme_.surfaceContainerHighest.value_or(QColor()); }
    void setSurfaceContainerColor(const QColor& color);
    bool longPressEnabled() const { return longPressEnabled_; }
    void setLongPressEnabled(bool enabled);

    int maxLines() const { return maxLines_; }
    void setMaxLines(int lines);
    bool ellipsis() const { return ellipsis_; }
    void setEllipsis(bool on);
    QFont font() const { return font_; }
    void setFont(const QFont& font);
    qreal availableWidth() const { return availableWidth_; }
    void setAvailableWidth(qreal width);
    bool elided() const { return elided_; }

    QString richText() const { return rich_.html; }
    int spoilerCount() const { return spoilerCount_; }
    const BbcodeRuns& runs() const { return runs_; }
    const BbcodeRichText& built() const { return rich_; }
    const QSet<int>& revealedSpoilers() const { return revealed_; }
    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);
    QString plainText() const { return plainText_; }
    // Builds whose targets still answer presses: the current one and, until
    // the next frame, the one it replaced on screen.
    int liveBuildCount() const { return 1 + int(retiring_.size()); }

    Q_INVOKABLE void toggleSpoiler(int number);
    // A pointer went down at (x, y) on the run whose href is `token`; false
    // when the token names nothing (the press is not taken).
    Q_INVOKABLE bool press(const QString& token, double x = 0, double y = 0);
    // The pressed pointer moved to (x, y): a link held for a long press
    // gives up once it has moved beyond the slop.
    Q_INVOKABLE void move(double x, double y);
    Q_INVOKABLE void release();
    Q_INVOKABLE void cancel();

    // The frame showing the latest build was drawn: the replaced targets go.
    Q_INVOKABLE void frameDrawn();

    void classBegin() override;
    void componentComplete() override;

signals:
    void textChanged();
    void themeChanged();
    void longPressEnabledChanged();
    void richTextChanged();
    void layoutChanged();
    void linkTapped(const QString& address);
    void linkLongPressed(const QString& address);
    void viewChanged();

private:
    void rebuild();
    bool cutsToLines() const { return ellipsis_ && maxLines_ > 0; }
    void disposeRecognizers();
    void watchFrames();
    // The build on screen: the oldest not yet retired.
    const BbcodeRichText& shown() const { return retiring_.empty() ? rich_ : retiring_.front(); }

    QString text_;
    // The text without its HTML, made when the text changes: theme changes
    // and spoiler toggles rebuild from it.
    QString plainText_;
    BbcodeTheme theme_;
    // Between classBegin and componentComplete: the build waits.
    bool settingUp_ = false;
    bool longPressEnabled_ = false;
    QSet<int> revealed_;
    BbcodeRuns runs_;
    BbcodeRichText rich_;
    int spoilerCount_ = 0;
    int maxLines_ = 0;
    bool ellipsis_ = false;
    QFont font_;
    qreal availableWidth_ = 0;
    bool elided_ = false;
    // The press in progress; it keeps its target across rebuilds.
    std::unique_ptr<LinkPressRecognizer> pressing_;
    std::function<void()> tapOnRelease_;
    std::vector<BbcodeRichText> retiring_;
    bool retireQueued_ = false;
    QPointer<QQuickItem> view_;
    QMetaObject::Connection frameConnection_;
};

}  // namespace quorvinel
