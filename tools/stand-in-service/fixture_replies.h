#pragma once

#include <nlohmann/json.hpp>

#include <QHash>
#include <QString>

namespace standin {

using Json = nlohmann::ordered_json;

// The replies of the stand-in, one file per server method:
// fixtures/<method>.json. A file holds either the reply itself, or
//
//     {"cases": [{"when": {"login": "demo"}, "reply": {...}}, ...],
//      "otherwise": {...}}
//
// where the first case whose "when" values all equal the request's (compared
// as text) gives the reply, else "otherwise". A case may add "delay_ms": the
// service waits that long before answering. A file {"sequence": [...]} gives
// the n-th request of its method the n-th reply, and later ones the last. The text "{stand_in_port}" in a
// reply becomes the service's own port. Files are read on every request, so
// they can be edited while the service runs.
class FixtureReplies {
public:
    explicit FixtureReplies(QString folder);

    // The reply to a request map; an error reply when the method has no
    // fixture, or the fixture does not parse.
    // `delayMs`, when given, receives the matching case's "delay_ms" (0 when none).
    Json replyFor(const Json& request, int* delayMs = nullptr) const;

    const QString& folder() const { return folder_; }

    // Text form of a request value for "when" comparisons: strings as they
    // are, numbers and booleans in JSON form.
    static std::string textOf(const Json& value);
    // A request value as an integer: a JSON integer, else its text as a
    // decimal integer; `fallback` for none and for text that does not read.
    static long long numberOf(const Json& value, long long fallback = 0);
    // A JSON file's value; null when it is missing or does not parse.
    static Json readJsonFile(const QString& path);

private:
    QString folder_;
    mutable QHash<QString, int> sequenceCalls_;
};

}  // namespace standin
