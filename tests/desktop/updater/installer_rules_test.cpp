// The installer download's pure rules.

#include "core/net/server_mirrors.h"
#include "desktop/updater/installer_rules.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using namespace installer_rules;

const QStringList kBases{"https://a.invalid", "https://b.invalid:8443", "https://a.invalid"};

TEST(InstallerDownloadTest, MirrorVariantsAndCandidates) {
    EXPECT_EQ(ServerMirrors::mirrorVariants("https://x.invalid/dl/QuorvinelSetup.exe?v=2", kBases),
              (QStringList{"https://x.invalid/dl/QuorvinelSetup.exe?v=2", "https://a.invalid/dl/QuorvinelSetup.exe?v=2",
                           "https://b.invalid:8443/dl/QuorvinelSetup.exe?v=2"}));
    EXPECT_EQ(ServerMirrors::mirrorVariants("dl/Setup.exe", kBases),
              (QStringList{"https://a.invalid/dl/Setup.exe", "https://b.invalid:8443/dl/Setup.exe"}));
    EXPECT_EQ(ServerMirrors::mirrorVariants("//x.invalid/S.exe", {}), QStringList{"https://x.invalid/S.exe"});
    EXPECT_TRUE(ServerMirrors::mirrorVariants("   ", kBases).isEmpty());

    ReleaseManifestEntry plainHttp;
    plainHttp.windowsInstallerUrls = {"http://x.invalid/QuorvinelSetup.exe"};
    EXPECT_EQ(installerCandidates(plainHttp, kBases),
              (QStringList{"https://a.invalid/QuorvinelSetup.exe", "https://b.invalid:8443/QuorvinelSetup.exe"}))
        << "never from the plain http address itself";
    ReleaseManifestEntry msi;
    msi.windowsInstallerUrls = {"https://x.invalid/QuorvinelSetup.msi", "https://x.invalid/setup.EXE.txt"};
    EXPECT_TRUE(installerCandidates(msi, kBases).isEmpty());
}

TEST(InstallerDownloadTest, NamesChecksumsPathsAndLogLines) {
    EXPECT_EQ(installerFileName(0), "QuorvinelSetup.exe");
    EXPECT_EQ(installerFileName(57), "QuorvinelSetup_57.exe");
    const QString sha(64, u'a');
    EXPECT_EQ(normalizeSha256(" SHA:" + sha.toUpper() + " "), QString()) << "the 's', 'h' drop, 'a' stays: 65 digits";
    EXPECT_EQ(normalizeSha256(" " + sha.toUpper() + " "), sha);
    EXPECT_EQ(normalizeSha256(QString(63, u'b')), QString());
    EXPECT_EQ(normalizeSha256(QString(65, u'b')), QString());
    const struct {
        const char* in;
        const char* out;
    } paths[] = {
        {R"(  ""C:/Temp/quorvinel_update/QuorvinelSetup.exe""  )", R"(C:\Temp\quorvinel_update\QuorvinelSetup.exe)"},
        {R"(\\?\C:\Temp\S.exe)", R"(C:\Temp\S.exe)"},
        {R"(\\?\UNC\server\share\S.exe)", R"(\\server\share\S.exe)"},
        {R"(")", R"(")"},
    };
    for (const auto& row : paths) EXPECT_EQ(normalizeWindowsPath(QString::fromUtf8(row.in)), QString::fromUtf8(row.out)) << row.in;
    const QDateTime at(QDate(2026, 12, 17), QTime(7, 5, 9, 42));
    EXPECT_EQ(launchLogLine(at, 0, "Trying direct EXE launch."), "2026-12-17 07:05:09.042 Trying direct EXE launch.\r\n");
    EXPECT_EQ(launchLogLine(at, 7, "x"), "2026-12-17 07:05:09.042007 x\r\n");
}

}  // namespace
}  // namespace quorvinel
