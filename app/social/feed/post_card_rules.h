#pragma once

// What a post card shows and how it lays out, as pure rules: the author's
// group colour and badge, the visibility and kind labels, the short view
// count, the picture tiles, the wide layout test, the action bar's rows and
// whether the wide content column keeps its fixed height. Text is measured
// through a TextMeasurer so that tests can fake the fonts.

#include "core/posts/user_post.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace quorvinel {

// Text measuring the card's rules need; the real one uses QTextLayout.
class TextMeasurer {
public:
    struct Block {
        double height = 0;
        bool overflows = false;  // needs more than `maxLines` lines
    };
    virtual ~TextMeasurer() = default;
    // Width of `text` on one line.
    virtual double lineWidth(const QString& text, const QFont& font) const = 0;
    // `text` wrapped at `width`, at most `maxLines` lines.
    virtual Block block(const QString& text, const QFont& font, double width, int maxLines) const = 0;
};

class QTextLayoutMeasurer : public TextMeasurer {
public:
    double lineWidth(const QString& text, const QFont& font) const override;
    Block block(const QString& text, const QFont& font, double width, int maxLines) const override;
};

// The measurer the card's QML rules use; tests put their own in place.
const TextMeasurer& postCardMeasurer();
void setPostCardMeasurerForTesting(const TextMeasurer* measurer);

// The fonts of the card's texts (pixel sizes, as the QML draws them).
struct PostCardFonts {
    QFont title, text, chip;
    static PostCardFonts standard(double textScale = 1.0);
};

inline constexpr double kPostCardWideMinWidth = 1040;
inline constexpr double kPostImageBlockHeight = 255;
inline constexpr double kPostWideImageBlockHeight = 335;
inline constexpr double kPostWideGap = 16;
inline constexpr double kPostImageGap = 4;
inline constexpr double kPostWideFitLimit = 329;

// The colour by group id, else by the title; `primary` for most titles.
QColor userPostGroupColor(qint64 groupId, const QString& groupTitle, const QColor& primary);
// "" (no badge) for an empty title; "Админ" for any admin title.
QString userPostGroupBadgeLabel(const QString& groupTitle);

struct PostVisibilityLabel {
    QString label;  // translated
    QString icon;   // a Material icon name
};
PostVisibilityLabel postVisibilityLabel(const QString& visibility);

// The quiz summary shows: a quiz that is enabled and has questions.
bool postQuizSummaryShown(const UserPost& post);
// "Викторина", "Опрос" or "" (translated).
QString postKindBadge(const UserPost& post);
bool postKindIsQuiz(const UserPost& post);
// "Вопросов: 3 • На вопрос: 30 с • Попыток: 2".
QString postQuizSummaryLine(const UserPostQuiz& quiz);
// The poll summary's label: "Викторина", "Опрос" or "Голос".
QString postPollSummaryLabel(const UserPostPoll& poll);

// 999, 1K/1к, 1.5K/1,5к, 12K, 1000K, 2.5M/2,5м; below 0 counts as 0.
QString abbreviateViewCount(qint64 count, const QString& languageCode);

// The preview addresses of the media that have one, in order.
QStringList postPreviewUrls(const UserPost& post);

struct PostImageTile {
    int index = 0;       // into the previews
    QRectF rect;
    int moreCount = 0;   // the "+N" veil over the fourth tile, 0 for none
};
// The tiles of `count` previews in a block of `width` × `height`.
QList<PostImageTile> postImageTiles(int count, double width, double height);

// The wide layout: a previewable picture, a landscape window and a card of
// at least 1040 (a card width that is not finite takes the window's).
bool usesWidePostLayout(const UserPost& post, double cardWidth, double windowWidth, double windowHeight);

// The five chips' texts, for measuring the bar.
struct PostActionChips {
    qint64 likes = 0, dislikes = 0;
    QString comments, views, visibility;
    static PostActionChips of(const UserPost& post, const QString& languageCode);
};
// Two rows when the chips do not fit `width`; one row for a width that is
// not a finite number above 0.
bool postActionBarStacked(double width, const PostActionChips& chips, const TextMeasurer& measurer, const QFont& chipFont);

// The hashtag chips' rows at `width`, and their height.
int postHashtagRows(const QStringList& labels, double width, const TextMeasurer& measurer, const QFont& chipFont);

// Whether the wide content column keeps its fixed 335 height.
bool postWideContentFits(const UserPost& post, double columnWidth, const PostActionChips& chips,
                         const TextMeasurer& measurer, const PostCardFonts& fonts);

// "#" and the trimmed tag, for each of the post's tags.
QStringList postHashtagLabels(const UserPost& post);
// A tag as a feed opens it: trimmed, leading "#" removed; "" opens nothing.
QString hashtagFeedTag(const QString& tag);

}  // namespace quorvinel
