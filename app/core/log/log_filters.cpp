#include "core/log/log_filters.h"

#include <utility>
#include <vector>

namespace quorvinel {
namespace {

struct NamedFilter {
    QString name;
    LogFilter filter;
};

std::vector<NamedFilter>& filters() {
    static std::vector<NamedFilter> registered;
    return registered;
}

}  // namespace

LogFilterRegistration::LogFilterRegistration(QString name, LogFilter filter) {
    filters().push_back({std::move(name), std::move(filter)});
}

bool isIgnoredLogReport(const QString& contextDescription, const QString& errorText) {
    for (const NamedFilter& entry : filters()) {
        if (entry.filter && entry.filter(contextDescription, errorText)) return true;
    }
    return false;
}

}  // namespace quorvinel
