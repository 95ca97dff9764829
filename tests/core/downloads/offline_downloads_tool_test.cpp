// tools/offline_downloads over a temporary application data folder.
#include "downloads_test_support.h"

#include <QProcess>

namespace quorvinel {
namespace {

struct ToolRun {
    int exitCode = -1;
    QStringList lines;
};

ToolRun runTool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(QUORVINEL_OFFLINE_DOWNLOADS_TOOL), arguments);
    ToolRun run;
    if (!process.waitForFinished(30000)) return run;
    run.exitCode = process.exitCode();
    const QString out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    if (!out.isEmpty()) run.lines = out.split(u'\n');
    return run;
}

TEST(OfflineDownloadsToolTest, ListsStoresAndDeletesTheUsersDownloads) {
    test::TempAppData appData;  // the tool runs with this environment
    const ToolRun paths = runTool({"paths"});
    ASSERT_EQ(paths.exitCode, 0);
    ASSERT_EQ(paths.lines.size(), 1);
    ASSERT_TRUE(paths.lines[0].startsWith("cache=" + appData.root() + "/data/"));
    ASSERT_TRUE(paths.lines[0].endsWith("/episode_download_cache"));
    const QString cache = paths.lines[0].mid(6);

    const QString first = cache + "/anime_4/episode_0/video.mp4";
    const QString second = cache + "/anime_4/episode_1/video.mp4";
    const QString other = cache + "/anime_5/episode_0/video.mp4";
    for (const QString& file : {first, second, other}) test::writeFile(file, "video");
    const QString registry = appData.root() + "/registry.json";
    test::writeFile(registry, QStringLiteral(R"([{"anime_id":4,"episode_index":0,"local_path":"%1"},)"
                                             R"({"anime_id":4,"episode_index":1,"local_path":"%2"},)"
                                             R"({"anime_id":5,"episode_index":0,"local_path":"%3"},"junk"])")
                                  .arg(first, second, other)
                                  .toUtf8());
    EXPECT_EQ(runTool({"set-registry", registry}).exitCode, 0);

    ToolRun list = runTool({"list"});
    ASSERT_EQ(list.exitCode, 0);
    ASSERT_EQ(list.lines.size(), 3);
    const Json entry = parseJson(list.lines[0]);
    EXPECT_EQ(entry["anime_id"], 4);
    EXPECT_EQ(QString::fromStdString(entry["local_path"].get<std::string>()), first);

    EXPECT_EQ(runTool({"delete-episode", "4", "1"}).exitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(second));
    EXPECT_TRUE(QFileInfo::exists(first));
    EXPECT_EQ(runTool({"list"}).lines.size(), 2);

    EXPECT_EQ(runTool({"delete-title", "4"}).exitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(cache + "/anime_4"));
    EXPECT_EQ(runTool({"list"}).lines.size(), 1);

    EXPECT_EQ(runTool({"clear-all"}).exitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(cache));
    EXPECT_TRUE(runTool({"list"}).lines.isEmpty());

    EXPECT_EQ(runTool({}).exitCode, 2);
    EXPECT_EQ(runTool({"delete-title", "x"}).exitCode, 2);
    EXPECT_EQ(runTool({"set-registry", appData.root() + "/none.json"}).exitCode, 1);
}

}  // namespace
}  // namespace quorvinel
