#pragma once

// How the post page arranges its pieces for the content width it gets: one
// column on narrow or portrait windows, two columns on wide landscape ones,
// with the text flowing beside the pictures and on under them below 1280.
// Pure rules; text is measured through a TextMeasurer so tests fake fonts.

#include "core/posts/user_post.h"
#include "social/feed/post_card_rules.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace quorvinel {

enum class PostPageArrangement {
    SingleColumn,
    TextBesideInteractive,
    MediaBesideText,
    MediaBesideInteractive,
    MediaBesideHeaderAndInteractive,
};
QString postPageArrangementName(PostPageArrangement arrangement);

// The wanted width clamped to 220 (or the available width, if smaller)
// ..available; an available width that is not a positive number counts as 0.
double boundedPanelWidth(double wanted, double available);

// x: the content width (not finite: the screen's width).
double postPageContentWidth(double x, double screenWidth);
bool isWidePostPage(double x, double screenWidth, double screenHeight);
double postPageGap(double x);

bool postHasTitleOrText(const UserPost& post);
// A showable poll, a quiz with questions that is on, or a quiz state that is on.
bool postHasInteractiveBlocks(const UserPost& post, const std::optional<UserPostQuiz>& quizState);
// The single column's quiz card.
bool postShowsQuizCard(const UserPost& post, const std::optional<UserPostQuiz>& quizState);

PostPageArrangement postPageArrangement(bool hasMedia, bool wide, bool hasInteractive, bool hasTitleOrText);

double postMediaColumnWidth(int count, double offered);
double postMediaColumnHeight(int count, double width);

// The single column's media grid height at width c; `aspect` is the single
// picture's width / height when known.
double postMediaGridHeight(int count, double c, bool roomy, std::optional<double> aspect);
bool postPageRoomy(double width, double screenWidth, double screenHeight);

// One picture beside a plain poll, in the single column.
bool postMediaBesidePoll(const UserPost& post, int mediaCount, double width, double screenWidth, double screenHeight);
// The grid's height when it stands beside the poll at width b.
double postMediaBesidePollHeight(double b, bool roomy, std::optional<double> aspect);

// Tiles of the media column (`_buildMediaColumn`) and of the single
// column's grid (`_buildMediaGrid`), 6 apart; the fourth carries "+N" from 5.
QList<PostImageTile> postMediaColumnTiles(int count, double width, double height);
QList<PostImageTile> postMediaGridTiles(int count, double width, double height);

// The text beside the media column.
QFont postBesideMediaFont(double textScale);
inline constexpr double kBesideMediaFontSize = 14.2;
inline constexpr double kBesideMediaLineHeight = 1.28;
int postLinesBesideMedia(double mediaHeight, bool hasTitle, double textScale);

// How many characters of `text` (trimmed) fit in `lines` lines at `width`:
// the longest fitting prefix, moved back to the last blank when that lies
// beyond 24 and beyond 62 % of it, then on over blanks; never inside a
// grapheme.
int textPrefixThatFits(const QString& text, int lines, const QFont& font, double width, const TextMeasurer& measurer);

struct PostTextSplit {
    QString first;  // beside the media
    QString rest;   // under it
};
PostTextSplit splitPostTextAt(const QString& plain, int n);

// Everything one layout pass decides, for the view.
struct PostPageLayoutInput {
    double x = 0;
    double screenWidth = 0;
    double screenHeight = 0;
    double textScale = 1;
};
QVariantMap postPageLayout(const UserPost& post, const std::optional<UserPostQuiz>& quizState,
                           const PostPageLayoutInput& input, const TextMeasurer& measurer);

}  // namespace quorvinel
