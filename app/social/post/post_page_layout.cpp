#include "social/post/post_page_layout.h"

#include "core/messages/message_plain_text.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

constexpr double kTileGap = 6;
constexpr double kPollGap = 14;
constexpr double kDividerWidth = 26;

double clampTo(double value, double low, double high) {
    if (!std::isfinite(value)) return low;
    return std::max(low, std::min(value, std::max(low, high)));
}

bool quizOn(const std::optional<UserPostQuiz>& quiz) { return quiz && quiz->enabled && quiz->questionsCount >= 1; }

QVariantMap tileMap(const PostImageTile& tile, bool contain) {
    return {{QStringLiteral("index"), tile.index},         {QStringLiteral("x"), tile.rect.x()},
            {QStringLiteral("y"), tile.rect.y()},          {QStringLiteral("width"), tile.rect.width()},
            {QStringLiteral("height"), tile.rect.height()}, {QStringLiteral("more"), tile.moreCount},
            {QStringLiteral("contain"), contain}};
}

QVariantList tileMaps(const QList<PostImageTile>& tiles, bool singleContains) {
    QVariantList maps;
    for (const PostImageTile& tile : tiles) maps << tileMap(tile, singleContains && tiles.size() == 1);
    return maps;
}

// Pieces of one column with the gap above each; a piece's gap counts from
// the one before it, the first one's from the column's top.
class Pieces {
public:
    void add(const QString& name, double gap) {
        map_.insert(name, map_.isEmpty() ? 0.0 : gap);
    }
    bool isEmpty() const { return map_.isEmpty(); }
    QVariantMap map() const { return map_; }

private:
    QVariantMap map_;
};

std::optional<double> firstPictureAspect(const UserPost& post) {
    for (const UserPostMedia& media : post.media) {
        if (media.previewUrl().isEmpty()) continue;
        if (media.width > 0 && media.height > 0) return double(media.width) / double(media.height);
        return std::nullopt;
    }
    return std::nullopt;
}

bool isBlank(const QChar c) { return c.isSpace(); }

}  // namespace

QString postPageArrangementName(PostPageArrangement arrangement) {
    switch (arrangement) {
    case PostPageArrangement::SingleColumn: return QStringLiteral("singleColumn");
    case PostPageArrangement::TextBesideInteractive: return QStringLiteral("textBesideInteractive");
    case PostPageArrangement::MediaBesideText: return QStringLiteral("mediaBesideText");
    case PostPageArrangement::MediaBesideInteractive: return QStringLiteral("mediaBesideInteractive");
    case PostPageArrangement::MediaBesideHeaderAndInteractive: return QStringLiteral("mediaBesideHeaderAndInteractive");
    }
    return {};
}

double boundedPanelWidth(double wanted, double available) {
    const double room = std::isfinite(available) && available > 0 ? available : 0;
    const double low = std::min(220.0, room);
    if (!std::isfinite(wanted)) return low;
    return std::max(low, std::min(wanted, room));
}

double postPageContentWidth(double x, double screenWidth) {
    if (std::isfinite(x)) return x;
    return std::isfinite(screenWidth) ? screenWidth : 0;
}

bool isWidePostPage(double x, double screenWidth, double screenHeight) {
    return postPageContentWidth(x, screenWidth) >= 560 && screenWidth > screenHeight;
}

double postPageGap(double x) { return x >= 700 ? 16 : 12; }

bool postHasTitleOrText(const UserPost& post) { return !post.title.trimmed().isEmpty() || !post.text.trimmed().isEmpty(); }

bool postShowsQuizCard(const UserPost& post, const std::optional<UserPostQuiz>& quizState) {
    return quizOn(post.quiz) || (quizState && quizState->enabled);
}

bool postHasInteractiveBlocks(const UserPost& post, const std::optional<UserPostQuiz>& quizState) {
    return post.hasShowablePoll() || postShowsQuizCard(post, quizState);
}

PostPageArrangement postPageArrangement(bool hasMedia, bool wide, bool hasInteractive, bool hasTitleOrText) {
    if (hasMedia) {
        if (!wide) return PostPageArrangement::SingleColumn;
        if (!hasInteractive) return PostPageArrangement::MediaBesideText;
        return hasTitleOrText ? PostPageArrangement::MediaBesideHeaderAndInteractive
                              : PostPageArrangement::MediaBesideInteractive;
    }
    return wide && hasInteractive && hasTitleOrText ? PostPageArrangement::TextBesideInteractive
                                                    : PostPageArrangement::SingleColumn;
}

double postMediaColumnWidth(int count, double offered) {
    const double x = std::isfinite(offered) ? offered : 0;
    if (count >= 3) return clampTo(0.38 * x, 240, clampTo(x - 300, 240, 520));
    return clampTo(0.2 * x, 124, clampTo(x - 300, 124, 360));
}

double postMediaColumnHeight(int count, double width) {
    return count >= 3 ? clampTo(0.92 * width, 240, 430) : clampTo(1.75 * width, 220, 390);
}

bool postPageRoomy(double width, double screenWidth, double screenHeight) {
    return width >= 700 || (screenWidth > screenHeight && screenWidth >= 720);
}

double postMediaGridHeight(int count, double c, bool roomy, std::optional<double> aspect) {
    if (count <= 0) return 0;
    if (count == 1) {
        const double ratio = aspect && std::isfinite(*aspect) && *aspect > 0 ? clampTo(*aspect, 0.65, 1.8)
                                                                             : (roomy ? 16.0 / 9.0 : 0.8);
        const double width = std::isfinite(c) ? std::max(0.0, c) : 0;
        return roomy ? clampTo(width / ratio, 240, 420) : clampTo(width / ratio, 220, 560);
    }
    if (count == 2) return roomy ? 390 : 320;
    return roomy ? 420 : 360;
}

bool postMediaBesidePoll(const UserPost& post, int mediaCount, double width, double screenWidth, double screenHeight) {
    return post.hasShowablePoll() && mediaCount == 1 && !quizOn(post.quiz) && !post.poll->quizMode &&
           (width >= 700 || (screenWidth > screenHeight && screenWidth >= 720));
}

double postMediaBesidePollHeight(double b, bool roomy, std::optional<double> aspect) {
    const double half = std::max(0.0, (b - kPollGap) / 2);
    const double raised = std::min(std::max(postMediaGridHeight(1, half, roomy, aspect), 260.0), std::max(0.0, b));
    return clampTo(raised, 300, 420);
}

QList<PostImageTile> postMediaColumnTiles(int count, double width, double height) {
    QList<PostImageTile> tiles;
    if (count < 1 || !(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height)) return tiles;
    const double g = kTileGap;
    if (count == 1) {
        tiles << PostImageTile{0, QRectF(0, 0, width, height), 0};
    } else if (count == 2) {
        const double h = std::max(0.0, (height - g) / 2);
        tiles << PostImageTile{0, QRectF(0, 0, width, h), 0} << PostImageTile{1, QRectF(0, h + g, width, h), 0};
    } else if (count == 3) {
        const double left = std::max(0.0, (width - g) * 58 / 100);
        const double right = std::max(0.0, width - g - left);
        const double h = std::max(0.0, (height - g) / 2);
        tiles << PostImageTile{0, QRectF(0, 0, left, height), 0} << PostImageTile{1, QRectF(left + g, 0, right, h), 0}
              << PostImageTile{2, QRectF(left + g, h + g, right, h), 0};
    } else {
        const double w = std::max(0.0, (width - g) / 2);
        const double h = std::max(0.0, (height - g) / 2);
        tiles << PostImageTile{0, QRectF(0, 0, w, h), 0} << PostImageTile{1, QRectF(w + g, 0, w, h), 0}
              << PostImageTile{2, QRectF(0, h + g, w, h), 0}
              << PostImageTile{3, QRectF(w + g, h + g, w, h), count > 4 ? count - 4 : 0};
    }
    return tiles;
}

QList<PostImageTile> postMediaGridTiles(int count, double width, double height) {
    if (count == 2) {
        QList<PostImageTile> tiles;
        if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height)) return tiles;
        const double w = std::max(0.0, (width - kTileGap) / 2);
        tiles << PostImageTile{0, QRectF(0, 0, w, height), 0} << PostImageTile{1, QRectF(w + kTileGap, 0, w, height), 0};
        return tiles;
    }
    if (count == 3) {
        QList<PostImageTile> tiles;
        if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height)) return tiles;
        const double left = std::max(0.0, (width - kTileGap) * 3 / 5);
        const double right = std::max(0.0, width - kTileGap - left);
        const double h = std::max(0.0, (height - kTileGap) / 2);
        tiles << PostImageTile{0, QRectF(0, 0, left, height), 0}
              << PostImageTile{1, QRectF(left + kTileGap, 0, right, h), 0}
              << PostImageTile{2, QRectF(left + kTileGap, h + kTileGap, right, h), 0};
        return tiles;
    }
    // One fills the box; four and more are the column's two by two.
    return postMediaColumnTiles(count, width, height);
}

QFont postBesideMediaFont(double textScale) {
    const double scale = std::isfinite(textScale) && textScale > 0 ? textScale : 1.0;
    QFont font;
    font.setPixelSize(std::max(1, int(std::lround(kBesideMediaFontSize * scale))));
    font.setWeight(QFont::Medium);
    return font;
}

int postLinesBesideMedia(double mediaHeight, bool hasTitle, double textScale) {
    const double scale = std::isfinite(textScale) && textScale > 0 ? textScale : 1.0;
    const double h = clampTo(kBesideMediaFontSize * kBesideMediaLineHeight * scale, 14, 30);
    const double t = hasTitle ? 50 : 0;
    const double lines = std::floor((mediaHeight - t - 62) / h);
    if (!std::isfinite(lines)) return 2;
    return int(clampTo(lines, 2, 18));
}

int textPrefixThatFits(const QString& raw, int lines, const QFont& font, double width, const TextMeasurer& measurer) {
    const QString text = raw.trimmed();
    const int length = int(text.size());
    if (length == 0 || lines <= 0 || !std::isfinite(width) || width <= 80) return 0;
    // Cuts fall only between graphemes (an emoji or a letter with its marks).
    QList<int> cuts;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = 0; at >= 0; at = finder.toNextBoundary()) cuts << int(at);
    if (cuts.isEmpty() || cuts.last() != length) cuts << length;
    auto fits = [&](int n) {
        const QString prefix = text.left(n);
        qsizetype end = prefix.size();
        while (end > 0 && prefix.at(end - 1).isSpace()) --end;
        if (end == 0) return true;
        return !measurer.block(prefix.left(end), font, width, lines).overflows;
    };
    if (fits(length)) return length;
    int lo = 0;
    int hi = int(cuts.size()) - 1;
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (fits(cuts[mid])) lo = mid;
        else hi = mid - 1;
    }
    int j = std::clamp(cuts[lo], 0, length);
    if (j > 0 && j < length) {
        int f = -1;
        for (int i = j - 1; i >= 0; --i) {
            if (isBlank(text.at(i))) {
                f = i;
                break;
            }
        }
        if (f > 24 && f > 0.62 * j) j = f;
        while (j < length && isBlank(text.at(j))) ++j;
    }
    return std::clamp(j, 0, length);
}

PostTextSplit splitPostTextAt(const QString& plain, int n) {
    const int cut = std::clamp(n, 0, int(plain.size()));
    QString first = plain.left(cut);
    QString rest = plain.mid(cut);
    while (!first.isEmpty() && first.back().isSpace()) first.chop(1);
    qsizetype lead = 0;
    while (lead < rest.size() && rest.at(lead).isSpace()) ++lead;
    return {first, rest.mid(lead)};
}

QVariantMap postPageLayout(const UserPost& post, const std::optional<UserPostQuiz>& quizState,
                           const PostPageLayoutInput& input, const TextMeasurer& measurer) {
    const double x = std::max(0.0, postPageContentWidth(input.x, input.screenWidth));
    const int count = int(postPreviewUrls(post).size());
    const bool hasMedia = count > 0;
    const bool wide = isWidePostPage(input.x, input.screenWidth, input.screenHeight);
    const bool interactive = postHasInteractiveBlocks(post, quizState);
    const bool titleOrText = postHasTitleOrText(post);
    const bool hasTitle = !post.title.trimmed().isEmpty();
    const bool hasText = !post.text.trimmed().isEmpty();
    const bool hasTags = !postHashtagLabels(post).isEmpty();
    const bool quizCard = postShowsQuizCard(post, quizState);
    const bool poll = post.hasShowablePoll();
    const PostPageArrangement kind = postPageArrangement(hasMedia, wide, interactive, titleOrText);
    const double a = postPageGap(x);

    QVariantMap layout{{QStringLiteral("kind"), postPageArrangementName(kind)},
                       {QStringLiteral("width"), x},
                       {QStringLiteral("media"), false},
                       {QStringLiteral("divider"), false},
                       {QStringLiteral("text"), post.text.trimmed()}};
    Pieces side, under, right;
    double sideX = 0, sideWidth = 0, underGap = 0, sideMinHeight = 0;
    bool pinFooter = false;
    QString sideText = post.text.trimmed();
    QString underText = post.text.trimmed();

    // The footer: the hashtag chips (unless switched off), 12, the bar.
    auto footer = [&](Pieces& column, double gap, bool withTags) {
        if (withTags && hasTags) {
            column.add(QStringLiteral("hashtags"), gap);
            column.add(QStringLiteral("actionBar"), 12);
        } else {
            column.add(QStringLiteral("actionBar"), gap);
        }
    };
    auto titleAndText = [&](Pieces& column, double gap) {
        if (hasTitle) column.add(QStringLiteral("title"), gap);
        if (hasText) column.add(QStringLiteral("text"), hasTitle ? 12 : gap);
    };
    auto interactiveColumn = [&](Pieces& column, double gap) {
        if (quizCard) column.add(QStringLiteral("quiz"), gap);
        if (poll) column.add(QStringLiteral("poll"), quizCard ? 14 : gap);
    };

    if (kind == PostPageArrangement::SingleColumn) {
        under.add(QStringLiteral("header"), 0);
        if (hasTitle) under.add(QStringLiteral("title"), 14);
        if (hasText) under.add(QStringLiteral("text"), 12);
        if (hasTags) under.add(QStringLiteral("hashtags"), 12);
        if (quizCard) under.add(QStringLiteral("quiz"), 14);
        if (poll || hasMedia) {
            under.add(QStringLiteral("mediaAndPoll"), 14);
            const bool besidePoll = postMediaBesidePoll(post, count, x, input.screenWidth, input.screenHeight);
            const bool roomy = postPageRoomy(x, input.screenWidth, input.screenHeight);
            const std::optional<double> aspect = firstPictureAspect(post);
            const double gridWidth = besidePoll ? std::max(0.0, (x - kPollGap) / 2) : x;
            const double gridHeight = !hasMedia ? 0
                                      : besidePoll ? postMediaBesidePollHeight(x, roomy, aspect)
                                                   : postMediaGridHeight(count, gridWidth, roomy, aspect);
            layout.insert(QStringLiteral("besidePoll"), besidePoll);
            layout.insert(QStringLiteral("gridWidth"), gridWidth);
            layout.insert(QStringLiteral("gridHeight"), gridHeight);
            layout.insert(QStringLiteral("gridTiles"), tileMaps(postMediaGridTiles(count, gridWidth, gridHeight), true));
        }
        under.add(QStringLiteral("actionBar"), 12);
    } else if (kind == PostPageArrangement::TextBesideInteractive) {
        const double a2 = x >= 720 ? 16 : 12;
        const double half = std::max(0.0, (x - kDividerWidth) / 2);
        sideWidth = std::max(0.0, half - a2 / 4);
        side.add(QStringLiteral("header"), 0);
        titleAndText(side, 14);
        footer(side, 14, true);
        interactiveColumn(right, 0);
        layout.insert(QStringLiteral("divider"), true);
        layout.insert(QStringLiteral("dividerX"), half);
        layout.insert(QStringLiteral("rightX"), half + kDividerWidth + a2 / 4);
        layout.insert(QStringLiteral("rightWidth"), sideWidth);
    } else {
        const double d = postMediaColumnWidth(count, x - a);
        const double e = postMediaColumnHeight(count, d);
        layout.insert(QStringLiteral("media"), true);
        layout.insert(QStringLiteral("mediaWidth"), d);
        layout.insert(QStringLiteral("mediaHeight"), e);
        layout.insert(QStringLiteral("mediaTiles"), tileMaps(postMediaColumnTiles(count, d, e), false));
        sideX = d + a;
        sideWidth = std::max(0.0, x - d - a);
        side.add(QStringLiteral("header"), 0);
        if (kind == PostPageArrangement::MediaBesideHeaderAndInteractive) {
            interactiveColumn(side, 14);
            underGap = 14;
            titleAndText(under, 0);
            footer(under, 12, true);
        } else if (kind == PostPageArrangement::MediaBesideInteractive) {
            interactiveColumn(side, 14);
            footer(side, 14, true);
        } else if (x >= 1280 || !hasText) {
            sideMinHeight = e;
            if (!hasTitle && !hasText && !hasTags) {
                pinFooter = true;
                footer(side, 0, false);
            } else {
                titleAndText(side, 14);
                footer(side, 12, true);
            }
        } else {
            // The text flows: as many lines as stand beside the pictures, the rest under them.
            const QFont font = postBesideMediaFont(input.textScale);
            const int lines = postLinesBesideMedia(e, hasTitle, input.textScale);
            const QString plain = bbcodeToPlainText(post.text);
            const double w2 = boundedPanelWidth(x - d - a, x);
            const PostTextSplit split = splitPostTextAt(plain, textPrefixThatFits(plain, lines, font, w2, measurer));
            if (hasTitle) side.add(QStringLiteral("title"), 14);
            if (!split.first.isEmpty()) side.add(QStringLiteral("text"), 12);
            underGap = 10;
            if (!split.rest.isEmpty()) under.add(QStringLiteral("text"), 0);
            footer(under, 12, true);
            // Without a rest the footer still sits 10 + 12 under the row.
            if (split.rest.isEmpty()) underGap = 22;
            sideText = split.first;
            underText = split.rest;
            layout.insert(QStringLiteral("flowLines"), lines);
            layout.insert(QStringLiteral("flowWidth"), w2);
            layout.insert(QStringLiteral("flowsText"), true);
        }
    }
    layout.insert(QStringLiteral("sideX"), sideX);
    layout.insert(QStringLiteral("sideWidth"), sideWidth);
    layout.insert(QStringLiteral("sidePieces"), side.map());
    layout.insert(QStringLiteral("sideText"), sideText);
    layout.insert(QStringLiteral("sideMinHeight"), sideMinHeight);
    layout.insert(QStringLiteral("pinFooter"), pinFooter);
    layout.insert(QStringLiteral("underGap"), underGap);
    layout.insert(QStringLiteral("underPieces"), under.map());
    layout.insert(QStringLiteral("underText"), underText);
    layout.insert(QStringLiteral("rightPieces"), right.map());
    return layout;
}

}  // namespace quorvinel
