#pragma once

// The small immutable records a title carries: its episode links, characters,
// categories and franchise entries. QML reads them as gadgets; each has the
// map form the title's stored map uses.

#include "core/json.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

namespace quorvinel {

// One playable episode: a player link, plain or wrapped in "[video=" markup
// (extractVideoEmbedUrl gives the address).
struct AnimeEpisodeLink {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString link MEMBER link CONSTANT)
public:
    QString title;
    QString link;

    Json toMap() const;
    bool operator==(const AnimeEpisodeLink&) const = default;
};

struct AnimeCharacter {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QVariant imageUrl READ imageUrlValue CONSTANT)
public:
    QString name;
    std::optional<QString> imageUrl;

    QVariant imageUrlValue() const;
    Json toMap() const;
    bool operator==(const AnimeCharacter&) const = default;
};

// A genre by id; the id is 1 or more, the name may be empty.
struct AnimeCategory {
    Q_GADGET
    Q_PROPERTY(qint64 id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
public:
    qint64 id = 0;
    QString name;

    Json toMap() const;
    bool operator==(const AnimeCategory&) const = default;
};

// One title of a franchise (chronology) list.
struct FranchiseEntry {
    Q_GADGET
    Q_PROPERTY(QVariant postId READ postIdValue CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QVariant url READ urlValue CONSTANT)
    Q_PROPERTY(QVariant linkedTitle READ linkedTitleValue CONSTANT)
    Q_PROPERTY(QVariant details READ detailsValue CONSTANT)
    Q_PROPERTY(QVariant year READ yearValue CONSTANT)
public:
    std::optional<qint64> postId;        // the site post id read from the link
    QString title;                       // the entry's text without markup
    std::optional<QString> url;          // the link, normalised
    std::optional<QString> linkedTitle;  // the link's text
    std::optional<QString> details;      // what follows the link's text in the entry
    std::optional<QString> year;         // a year (1900-2199) ending the entry

    QVariant postIdValue() const;
    QVariant urlValue() const;
    QVariant linkedTitleValue() const;
    QVariant detailsValue() const;
    QVariant yearValue() const;
    // {"id": postId, "title", "url", "linked_title", "details", "year"}
    Json toMap() const;
    bool operator==(const FranchiseEntry&) const = default;
};

}  // namespace quorvinel
