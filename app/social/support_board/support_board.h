#pragma once

// The support board's content: announcements, frequent questions and further
// information, read tolerantly from its JSON file (packaged with the app or
// fetched from the app assets), and the board shown when nothing can be read.

#include "core/json.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace quorvinel {

inline constexpr int kSupportBoardMaxFaqImages = 5;

// A card of the announcements or the information tab; every field trimmed,
// empty when absent.
struct SupportBoardCard {
    QString id;
    QString title;
    QString text;
    QString image;
    QString linkUrl;
    QString linkLabel;
    QString badge;
    QString style;
    QString layout;
    QString accentColor;
    QString footer;

    static SupportBoardCard fromJson(const Json& value);
    bool operator==(const SupportBoardCard&) const = default;
};

struct SupportBoardFaqItem {
    QString id;
    QString question;
    QString answer;
    // At most five, distinct, none empty; the single "image" first.
    QStringList images;
    QString linkUrl;
    QString linkLabel;

    static SupportBoardFaqItem fromJson(const Json& value);
    bool operator==(const SupportBoardFaqItem&) const = default;
};

struct SupportBoard {
    QString title = defaultTitle();
    QString subtitle = defaultSubtitle();
    QList<SupportBoardCard> announcements;
    QList<SupportBoardFaqItem> faqs;
    QList<SupportBoardCard> information;

    static QString defaultTitle();
    static QString defaultSubtitle();
    // Never fails: any value gives a board.
    static SupportBoard fromJson(const Json& value);
    // Shown when neither the server's nor the packaged file can be read.
    static SupportBoard builtIn();
    bool operator==(const SupportBoard&) const = default;
};

// A map gives itself (JSON keys are text already); anything else an empty map.
Json supportBoardMap(const Json& value);
// A list gives itself; a map its "items" list, else its values in order;
// anything else an empty list.
Json supportBoardList(const Json& value);
// The trimmed text form (numbers in decimal; null counts as empty), else `fallback`.
QString supportBoardText(const Json& value, const QString& fallback = {});
QStringList supportBoardTextList(const Json& value);

// A question's key for its open state: the trimmed id, else "faq_" + position.
QString supportBoardFaqKey(const SupportBoardFaqItem& item, int position);

// For the views: the board's fields as QML reads them.
QVariantMap supportBoardCardMap(const SupportBoardCard& card);
QVariantMap supportBoardFaqMap(const SupportBoardFaqItem& item, int position);
QVariantMap supportBoardMapForView(const SupportBoard& board);

}  // namespace quorvinel
