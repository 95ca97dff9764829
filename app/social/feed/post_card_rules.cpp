#include "social/feed/post_card_rules.h"

#include "core/texts/translate.h"

#include <QTextLayout>

#include <cmath>

namespace quorvinel {
namespace {

const TextMeasurer* measurerOverride = nullptr;

bool finitePositive(double value) { return std::isfinite(value) && value > 0; }

QString trimmedLower(const QString& text) { return text.trimmed().toLower(); }

bool containsAny(const QString& text, std::initializer_list<const char16_t*> words) {
    for (const char16_t* word : words)
        if (text.contains(QStringView(word))) return true;
    return false;
}

// `count` in units of `unit`: tenths below 10 units, whole units from 10.
QString shortCount(qint64 count, qint64 unit, const QString& suffix, bool english) {
    QString value;
    if (count < 10 * unit) {
        const qint64 tenths = (count * 10 + unit / 2) / unit;
        value = QString::number(tenths / 10) + u'.' + QString::number(tenths % 10);
        if (value.endsWith(QLatin1String(".0"))) value.chop(2);
        if (!english) value.replace(u'.', u',');
    } else {
        value = QString::number((count + unit / 2) / unit);
    }
    return value + suffix;
}

}  // namespace

double QTextLayoutMeasurer::lineWidth(const QString& text, const QFont& font) const {
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    double width = 0;
    if (line.isValid()) {
        // One line, however long.
        line.setLineWidth(1e7);
        width = line.naturalTextWidth();
    }
    layout.endLayout();
    return width;
}

TextMeasurer::Block QTextLayoutMeasurer::block(const QString& text, const QFont& font, double width,
                                              int maxLines) const {
    Block result;
    if (text.isEmpty() || !finitePositive(width)) return result;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (++lines > maxLines) {
            result.overflows = true;
            break;
        }
        result.height += line.height();
    }
    layout.endLayout();
    return result;
}

const TextMeasurer& postCardMeasurer() {
    static const QTextLayoutMeasurer real;
    return measurerOverride ? *measurerOverride : real;
}

void setPostCardMeasurerForTesting(const TextMeasurer* measurer) { measurerOverride = measurer; }

PostCardFonts PostCardFonts::standard(double textScale) {
    const double scale = std::isfinite(textScale) && textScale > 0 ? textScale : 1.0;
    PostCardFonts fonts;
    fonts.title.setPixelSize(qRound(17 * scale));
    fonts.title.setBold(true);
    fonts.text.setPixelSize(qRound(14 * scale));
    fonts.chip.setPixelSize(qRound(13 * scale));
    fonts.chip.setWeight(QFont::DemiBold);
    return fonts;
}

QColor userPostGroupColor(qint64 groupId, const QString& groupTitle, const QColor& primary) {
    switch (groupId) {
    case 1: return QColor(0xFF5252);
    case 2: return QColor(0xFFA726);
    case 3: return QColor(0x9CCC65);
    case 5: return QColor(0x9E9E9E);
    case 7: return QColor(0xBA68C8);
    case 8: return QColor(0x26C6DA);
    case 14: case 28: case 29: case 30: return QColor(0xFFA000);
    case 15: return QColor(0x9575CD);
    case 16: return QColor(0x00B8D4);
    default: break;
    }
    if (groupId >= 17 && groupId <= 21) return QColor(0x7E57C2);
    if (groupId >= 22 && groupId <= 27) return QColor(0x7986CB);
    const QString title = trimmedLower(groupTitle);
    if (containsAny(title, {u"админ", u"admin"})) return QColor(0xFF5252);
    if (title.contains(QLatin1String("vip"))) return QColor(0xFFA000);
    if (title.contains(u"спонс")) return QColor(0x9575CD);
    if (title.contains(u"редактор")) return QColor(0xFFA726);
    if (title.contains(u"даббер")) return QColor(0xBA68C8);
    if (title.contains(u"тех")) return QColor(0x26C6DA);
    if (title.contains(u"журналист")) return QColor(0x9CCC65);
    if (containsAny(title, {u"класс", u"гуру", u"знаток", u"властелин"})) return QColor(0x7986CB);
    if (!containsAny(title, {u"прохож", u"гость"})) return primary;
    return QColor(0x9E9E9E);
}

QString userPostGroupBadgeLabel(const QString& groupTitle) {
    const QString title = groupTitle.trimmed();
    if (title.isEmpty()) return {};
    if (containsAny(title.toLower(), {u"админ", u"admin"})) return QStringLiteral("Админ");
    return groupTitle;
}

PostVisibilityLabel postVisibilityLabel(const QString& visibility) {
    const QString value = trimmedLower(visibility);
    if (value == QLatin1String("public")) return {translateText(QStringLiteral("Всем")), QStringLiteral("public")};
    if (value == QLatin1String("private")) return {translateText(QStringLiteral("Мне")), QStringLiteral("lock")};
    return {translateText(QStringLiteral("Друзьям")), QStringLiteral("group")};
}

bool postQuizSummaryShown(const UserPost& post) {
    return post.quiz && post.quiz->enabled && post.quiz->questionsCount >= 1;
}

bool postKindIsQuiz(const UserPost& post) {
    return (post.quiz && post.quiz->enabled) || (post.poll && post.poll->quizMode);
}

QString postKindBadge(const UserPost& post) {
    if (postKindIsQuiz(post)) return translateText(QStringLiteral("Викторина"));
    if (post.hasShowablePoll()) return translateText(QStringLiteral("Опрос"));
    return {};
}

QString postQuizSummaryLine(const UserPostQuiz& quiz) {
    QStringList parts;
    parts << translateTextWith(QStringLiteral("Вопросов: {count}"), {{QStringLiteral("count"), quiz.questionsCount}});
    if (quiz.timerSecondsPerQuestion > 0) {
        parts << translateTextWith(QStringLiteral("На вопрос: {seconds} с"),
                                   {{QStringLiteral("seconds"), quiz.timerSecondsPerQuestion}});
    }
    parts << translateTextWith(QStringLiteral("Попыток: {count}"), {{QStringLiteral("count"), quiz.maxAttempts}});
    return parts.join(QStringLiteral(" • "));
}

QString postPollSummaryLabel(const UserPostPoll& poll) {
    if (poll.quizMode) return translateText(QStringLiteral("Викторина"));
    return translateText(poll.hasVoted ? QStringLiteral("Голос") : QStringLiteral("Опрос"));
}

QString abbreviateViewCount(qint64 count, const QString& languageCode) {
    const qint64 n = qMax<qint64>(0, count);
    const bool english = languageCode == QLatin1String("en");
    if (n < 1000) return QString::number(n);
    if (n >= 1000000) return shortCount(n, 1000000, english ? QStringLiteral("M") : QStringLiteral("м"), english);
    return shortCount(n, 1000, english ? QStringLiteral("K") : QStringLiteral("к"), english);
}

QStringList postPreviewUrls(const UserPost& post) {
    QStringList urls;
    for (const UserPostMedia& media : post.media) {
        const QString url = media.previewUrl().trimmed();
        if (!url.isEmpty()) urls << url;
    }
    return urls;
}

QList<PostImageTile> postImageTiles(int count, double width, double height) {
    QList<PostImageTile> tiles;
    if (count < 1 || !finitePositive(width) || !finitePositive(height)) return tiles;
    const double g = kPostImageGap;
    const double half = qMax(0.0, (width - g) / 2);
    const double halfHeight = qMax(0.0, (height - g) / 2);
    if (count == 1) {
        tiles << PostImageTile{0, QRectF(0, 0, width, height), 0};
    } else if (count == 2) {
        tiles << PostImageTile{0, QRectF(0, 0, half, height), 0} << PostImageTile{1, QRectF(half + g, 0, half, height), 0};
    } else if (count == 3) {
        const double left = qMax(0.0, (width - g) * 3 / 5);
        const double right = qMax(0.0, width - g - left);
        tiles << PostImageTile{0, QRectF(0, 0, left, height), 0}
              << PostImageTile{1, QRectF(left + g, 0, right, halfHeight), 0}
              << PostImageTile{2, QRectF(left + g, halfHeight + g, right, halfHeight), 0};
    } else {
        tiles << PostImageTile{0, QRectF(0, 0, half, halfHeight), 0}
              << PostImageTile{1, QRectF(half + g, 0, half, halfHeight), 0}
              << PostImageTile{2, QRectF(0, halfHeight + g, half, halfHeight), 0}
              << PostImageTile{3, QRectF(half + g, halfHeight + g, half, halfHeight), count > 4 ? count - 4 : 0};
    }
    return tiles;
}

bool usesWidePostLayout(const UserPost& post, double cardWidth, double windowWidth, double windowHeight) {
    const double width = std::isfinite(cardWidth) ? cardWidth : windowWidth;
    if (!std::isfinite(width) || !std::isfinite(windowWidth) || !std::isfinite(windowHeight)) return false;
    return !postPreviewUrls(post).isEmpty() && windowWidth > windowHeight && width >= kPostCardWideMinWidth;
}

PostActionChips PostActionChips::of(const UserPost& post, const QString& languageCode) {
    PostActionChips chips;
    chips.likes = post.likesCount;
    chips.dislikes = post.dislikesCount;
    chips.comments = post.commentsCount > 0 ? QString::number(post.commentsCount) : translateText(QStringLiteral("Первый"));
    chips.views = abbreviateViewCount(post.viewsCount, languageCode);
    chips.visibility = postVisibilityLabel(post.visibility).label;
    return chips;
}

bool postActionBarStacked(double width, const PostActionChips& chips, const TextMeasurer& measurer,
                          const QFont& chipFont) {
    if (!finitePositive(width)) return false;
    const auto reactionChip = [&](qint64 count) {
        return count >= 1 ? measurer.lineWidth(QString::number(count), chipFont) + 54 : 43.0;
    };
    const double needed = reactionChip(chips.likes) + 8 + reactionChip(chips.dislikes) + 8 +
                          measurer.lineWidth(chips.comments, chipFont) + 54 +
                          measurer.lineWidth(chips.views, chipFont) + 40 +
                          measurer.lineWidth(chips.visibility, chipFont) + 40 + 16;
    return width < needed;
}

int postHashtagRows(const QStringList& labels, double width, const TextMeasurer& measurer, const QFont& chipFont) {
    if (labels.isEmpty() || !finitePositive(width)) return 0;
    int rows = 1;
    double x = 0;
    bool rowEmpty = true;
    for (const QString& label : labels) {
        const double chip = qBound(0.0, measurer.lineWidth(label, chipFont) + 20, width);
        const double start = rowEmpty ? 0 : x + 8;
        if (!rowEmpty && start + chip > width) {
            ++rows;
            x = chip;
        } else {
            x = start + chip;
        }
        rowEmpty = false;
    }
    return rows;
}

bool postWideContentFits(const UserPost& post, double columnWidth, const PostActionChips& chips,
                         const TextMeasurer& measurer, const PostCardFonts& fonts) {
    if (!finitePositive(columnWidth)) return false;
    if (post.hasShowablePoll() || postQuizSummaryShown(post)) return false;
    const QString title = post.title.trimmed();
    const TextMeasurer::Block titleBlock = measurer.block(title, fonts.title, columnWidth, 3);
    if (titleBlock.overflows) return false;
    const QString text = post.text.trimmed();
    const TextMeasurer::Block textBlock = measurer.block(text, fonts.text, columnWidth, 5);
    if (textBlock.overflows) return false;
    const int rows = postHashtagRows(postHashtagLabels(post), columnWidth, measurer, fonts.chip);
    const double tags = rows > 0 ? rows * 24.4 + (rows - 1) * 8 : 0;
    double estimate = 58;
    if (titleBlock.height > 0) estimate += titleBlock.height + 12;
    if (textBlock.height > 0) estimate += textBlock.height + 12;
    if (tags > 0) estimate += tags + 14;
    estimate += 12;
    estimate += postActionBarStacked(columnWidth, chips, measurer, fonts.chip) ? 85 : 39;
    return estimate <= kPostWideFitLimit;
}

QStringList postHashtagLabels(const UserPost& post) {
    QStringList labels;
    for (const QString& tag : post.hashtags) labels << QStringLiteral("#") + tag.trimmed();
    return labels;
}

QString hashtagFeedTag(const QString& tag) {
    QString text = tag.trimmed();
    qsizetype hashes = 0;
    while (hashes < text.size() && text.at(hashes) == u'#') ++hashes;
    return text.mid(hashes);
}

}  // namespace quorvinel
