#include "core/users/user_account.h"
#include "core/users/user_profile.h"
#include "support/qml_test_loader.h"
#include "user_record_test_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using quorvinel::UserAccount;
using quorvinel::UserProfile;
using quorvinel::test::J;

namespace {

// The records reach views as gadgets: QML reads their fields by name.
TEST(UserRecordsInQml, ViewsReadRecordFieldsByName) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Probe.qml");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"(import QtQml
QtObject {
    property var account
    property var profile
    readonly property string summary: account.name + "|" + account.city + "|" + account.currentRank.name + "|"
        + account.activeDecorGrants["profile_frame"][0].key + "|" + (account.isOnline === undefined) + "|"
        + profile.groupTitle + "|" + profile.showLists + "|" + account.email.length
})");
    file.close();

    const UserAccount account = UserAccount::fromJson(J(R"({"user_id": 5, "name": "Ника", "city": "Kyiv",
        "current_rank": {"id": 3, "name": "Ронин"}, "active_grants": {"profile_frame": ["f1"]}})"));
    const UserProfile profile = UserProfile::fromJson(J(R"({"group": 1, "show_lists": "0"})"));
    quorvinel::test::QmlTestLoader loader;
    QObject* probe = loader.load(QUrl::fromLocalFile(path), {{"account", QVariant::fromValue(account)},
                                                              {"profile", QVariant::fromValue(profile)}});
    ASSERT_NE(probe, nullptr) << loader.warnings().join("\n").toStdString();
    EXPECT_EQ(probe->property("summary").toString(), QStringLiteral("Ника|Kyiv|Ронин|f1|true|Админ|false|0"));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join("\n").toStdString();
}

}  // namespace
