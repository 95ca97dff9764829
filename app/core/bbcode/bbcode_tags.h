#pragma once

// The BBCode dialect of messages and posts: b, i, u, s, strike, quote, code,
// mono, spoiler and url (with or without an address), names matched
// ignoring case. Other bracketed words are plain text.

#include <QString>

#include <optional>

namespace quorvinel {

struct BbcodeTagMatch {
    QString name;                     // lower case; "url" for both url forms
    qsizetype start = 0;              // index of "["
    qsizetype end = 0;                // index after "]"
    std::optional<QString> argument;  // a url tag's address

    bool operator==(const BbcodeTagMatch&) const = default;
};

// The opening tag that starts first at or after `from`; on equal starts the
// earlier name in the dialect's order wins.
std::optional<BbcodeTagMatch> findNextBbcodeTag(const QString& text, qsizetype from);

// Trimmed; empty stays empty; http, https, mailto and tel addresses as they
// are; anything else gets "https://" in front.
QString normalizeLinkAddress(const QString& text);

}  // namespace quorvinel
