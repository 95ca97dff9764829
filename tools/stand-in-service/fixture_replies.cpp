#include "fixture_replies.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace standin {
namespace {

Json errorReply(const std::string& message) {
    return Json{{"status", "error"}, {"message", message}};
}

}  // namespace

FixtureReplies::FixtureReplies(QString folder) : folder_(std::move(folder)) {}

std::string FixtureReplies::textOf(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return {};
    return value.dump();
}

long long FixtureReplies::numberOf(const Json& value, long long fallback) {
    try {
        if (value.is_number_integer()) return value.get<long long>();
        const std::string text = textOf(value);
        return text.empty() ? fallback : std::stoll(text);
    } catch (...) {
        return fallback;
    }
}

Json FixtureReplies::readJsonFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return Json();
    Json value = Json::parse(file.readAll().toStdString(), nullptr, false);
    return value.is_discarded() ? Json() : value;
}

Json FixtureReplies::replyFor(const Json& request, int* delayMs) const {
    if (delayMs) *delayMs = 0;
    const std::string method = request.is_object() && request.contains("method") ? textOf(request["method"]) : "";
    // The method names a file: letters, digits and "_" only.
    static const QRegularExpression methodForm(QStringLiteral("^[A-Za-z0-9_]{1,64}$"));
    const QString name = QString::fromStdString(method);
    if (!methodForm.match(name).hasMatch()) return errorReply("Unknown method");

    QFile file(QDir(folder_).filePath(name + QStringLiteral(".json")));
    if (!file.open(QIODevice::ReadOnly)) return errorReply("The stand-in service has no fixture for " + method);
    Json fixture = Json::parse(file.readAll().toStdString(), nullptr, false);
    if (fixture.is_discarded() || !fixture.is_object()) return errorReply("Broken fixture for " + method);
    if (fixture.contains("sequence") && fixture["sequence"].is_array() && !fixture["sequence"].empty()) {
        const Json& replies = fixture["sequence"];
        const int call = sequenceCalls_[name]++;
        return replies[std::min<size_t>(size_t(call), replies.size() - 1)];
    }
    if (!fixture.contains("cases")) return fixture;

    for (const Json& entry : fixture["cases"]) {
        if (!entry.is_object() || !entry.contains("reply")) continue;
        bool matches = true;
        if (entry.contains("when") && entry["when"].is_object()) {
            for (const auto& [key, wanted] : entry["when"].items()) {
                if (!request.contains(key) || textOf(request[key]) != textOf(wanted)) {
                    matches = false;
                    break;
                }
            }
        }
        if (matches) {
            if (delayMs && entry.contains("delay_ms") && entry["delay_ms"].is_number_integer()) {
                *delayMs = std::max(0, entry["delay_ms"].get<int>());
            }
            return entry["reply"];
        }
    }
    return fixture.value("otherwise", errorReply("No fixture case matched " + method));
}

}  // namespace standin
