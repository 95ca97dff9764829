#pragma once

#include <QString>

#include <functional>

namespace quorvinel {

// Decides that a framework error report (its context description, empty when
// it has none, and its error text) is expected and not worth logging. The
// feature that knows a report is harmless registers the filter itself, next
// to its own code:
//
//     const LogFilterRegistration missingPreviews{"missing app asset", &isIgnorableMissingAsset};
using LogFilter = std::function<bool(const QString& contextDescription, const QString& errorText)>;

struct LogFilterRegistration {
    LogFilterRegistration(QString name, LogFilter filter);
};

// True when any registered filter takes the report.
bool isIgnoredLogReport(const QString& contextDescription, const QString& errorText);

// A 404 of a decorative server picture (previews, thumbnails, wheel and
// carousel images) that is expected to be missing.
bool isIgnorableMissingAsset(const QString& contextDescription, const QString& errorText);

}  // namespace quorvinel
