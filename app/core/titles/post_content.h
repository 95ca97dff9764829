#pragma once

// Extractors for the data hidden in a post's markup: picture addresses,
// screenshots, characters and dates. Every extractor is total: bad input
// gives none or an empty list.

#include "core/json.h"
#include "core/titles/anime_records.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvinel {

// A date text ("2024-03-01 18:30:00", ISO 8601) in local time.
std::optional<QDateTime> parsePostDate(const Json& value);
// Epoch seconds (up to 1,000,000,000,000) or milliseconds, else a date text.
std::optional<QDateTime> parseNextEpisodeTime(const Json& value);

// The one picture address a field value points at (an image tag, the site
// engine's "dle_image_begin:" notation or a bare address), normalised.
std::optional<QString> extractImageUrl(const Json& value);
std::optional<QString> extractImageUrl(const QString& value);
// Every picture address of a markup text, without repeats, in order.
QStringList extractHtmlImageUrls(const QString& text);

// Adds the picture addresses of a text to an ordered set, skipping the poster.
void addScreenshotUrls(const std::optional<QString>& text, const std::optional<QString>& poster, QStringList& urls);
// Screenshots from "auto_skrin", else the screenshot fields, else the full
// story; one address per picture whatever its size suffix.
QStringList collectPostScreenshots(const std::optional<Json>& extra, const QString& fullStory,
                                   const std::optional<QString>& poster);

// Adds one candidate name (markup stripped, addresses skipped, no repeats).
void addPersonName(const std::optional<QString>& text, QStringList& names);
// The characters of the "person" field: names and pictures paired by position.
QList<AnimeCharacter> parsePostCharacters(const Json& value);

}  // namespace quorvinel
