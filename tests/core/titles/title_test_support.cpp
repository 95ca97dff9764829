#include "title_test_support.h"

#include "core/titles/site_links.h"
#include "core/values/ecma_regex.h"

#include <QFile>

#include <gtest/gtest.h>

namespace quorvinel::testing {
namespace {

class SiteLinkEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        installSiteLinkResolver({[] { return kTestApiBase; }, [](const QString& url) { return trimmedText(url); }});
    }
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new SiteLinkEnvironment);

}  // namespace

Json loadPostFixture(const char* name) {
    QFile file(QStringLiteral(QUORVINEL_TITLE_FIXTURES "/") + QString::fromUtf8(name));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing fixture " << name;
        return Json::object();
    }
    return parseJson(file.readAll());
}

QDateTime localTime(int year, int month, int day, int hour, int minute) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::LocalTime);
}

}  // namespace quorvinel::testing
