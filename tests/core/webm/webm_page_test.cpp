#include "core/webm/webm_page.h"

#include "core/json.h"
#include "core/media_cache/preview_sources.h"
#include "core/webm/windows_webm_video_view_state.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <limits>

namespace quorvinel {
namespace {

// The configuration object as the page's script reads it.
Json configOf(const QString& page) {
    const QRegularExpression re(QStringLiteral("var config = (\\{.*?\\});\\n"));
    const QRegularExpressionMatch match = re.match(page);
    EXPECT_TRUE(match.hasMatch());
    return Json::parse(match.captured(1).toStdString(), nullptr, false);
}

WebmPageRequest requestOf(double volume, bool muted = true, bool autoplay = true) {
    WebmPageRequest request;
    request.source = QStringLiteral("https://cdn.example/clip.webm");
    request.objectPosition = QStringLiteral("50.00% 0.00%");
    request.muted = muted;
    request.volume = volume;
    request.autoplay = autoplay;
    return request;
}

TEST(WebmVideoViewPage, FitAndConfigTables) {
    const struct {
        WebmFit fit;
        const char* css;
        const char* name;
    } fits[] = {{WebmFit::Fill, "fill", "fill"},         {WebmFit::Contain, "contain", "contain"},
                {WebmFit::Cover, "cover", "cover"},      {WebmFit::FitWidth, "contain", "fitWidth"},
                {WebmFit::FitHeight, "contain", "fitHeight"}, {WebmFit::None, "none", "none"},
                {WebmFit::ScaleDown, "scale-down", "scaleDown"}};
    for (const auto& row : fits) {
        EXPECT_EQ(webmFitCss(row.fit), row.css);
        EXPECT_EQ(webmFitName(row.fit), row.name);
        WebmPageRequest request = requestOf(1);
        request.fit = row.fit;
        const QString page = webmPageHtml(request, request.source);
        EXPECT_TRUE(page.contains(QStringLiteral("object-fit: %1;").arg(row.css))) << row.name;
        EXPECT_TRUE(page.contains(QStringLiteral("object-position: 50.00% 0.00%;")));
    }

    const struct {
        double volume;
        double sent;
    } volumes[] = {{0.25, 0.25}, {1.5, 1}, {-1, 0}, {std::numeric_limits<double>::quiet_NaN(), 0.5},
                   {std::numeric_limits<double>::infinity(), 0.5}};
    for (const auto& row : volumes) {
        EXPECT_EQ(webmPageVolume(row.volume), row.sent) << row.volume;
        const Json config = configOf(webmPageHtml(requestOf(row.volume, false, true), "file:///c/clip.webm"));
        ASSERT_TRUE(config.is_object());
        EXPECT_EQ(config.dump(), Json({{"src", "file:///c/clip.webm"},
                                       {"muted", false},
                                       {"volume", row.sent},
                                       {"autoplay", true},
                                       {"looping", true}})
                                     .dump());
    }
}

TEST(WebmVideoViewPage, HookEventsAndTheirFallbacksAreInThePage) {
    const QString page = webmPageHtml(requestOf(1), "https://cdn.example/clip.webm");
    for (const char* text : {"window.__quorvinelSetVideoState = function", "\"playing_muted\"", "\"media_error\"",
                             "\"ready_timeout\"", "4500", "1200", "\"code=\"", "\" message=\"", "playsinline",
                             "disablepictureinpicture", "nodownload noplaybackrate nofullscreen", "preload=\"auto\"",
                             kWebmPageEventName}) {
        EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text;
    }
    EXPECT_FALSE(page.contains(QRegularExpression(QStringLiteral("\\scontrols[\\s>=]"))));
    // One video element.
    EXPECT_EQ(page.count(QStringLiteral("<video")), 1);
}

TEST(WebmVideoViewPage, OutsideTextCannotLeaveTheScriptsString) {
    const QString hostile = QStringLiteral("https://cdn.example/a</script><script>window.pwned=1</script><!--&\u2028\u2029.webm");
    const QString page = webmPageHtml(requestOf(1), hostile);
    const QString script = page.section(QStringLiteral("<script>"), 1).section(QStringLiteral("</script>"), 0, 0);
    // The whole script survives up to its own end, and the source is one string in it.
    EXPECT_TRUE(script.contains(QStringLiteral("if (document.readyState")));
    EXPECT_EQ(page.count(QStringLiteral("</script>")), 1);
    EXPECT_FALSE(page.contains(QStringLiteral("<!--")));
    EXPECT_FALSE(page.contains(QChar(0x2028)));
    EXPECT_FALSE(page.contains(QChar(0x2029)));
    const Json config = configOf(page);
    ASSERT_TRUE(config.is_object());
    EXPECT_EQ(QString::fromStdString(config["src"].get<std::string>()), hostile);
}

class WebmPageFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        clip = QDir(dir.path()).filePath("clip.webm");
        QFile file(clip);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\x1a\x45\xdf\xa3 webm");
    }
    WebmViewSettings settingsOf(double x = 0, double y = 0) {
        WebmViewSettings settings;
        settings.source = QUrl::fromLocalFile(clip).toString();
        settings.alignmentX = x;
        settings.alignmentY = y;
        return settings;
    }
    PreviewMediaSource local() const {
        const QString uri = QUrl::fromLocalFile(clip).toString();
        return {uri, uri, uri, true};
    }
    QStringList pages() const { return QDir(dir.path()).entryList({"*.html"}, QDir::Files, QDir::Name); }

    QTemporaryDir dir;
    QString clip;
};

TEST_F(WebmPageFile, NamesReuseAndASecondFileOnANewAlignment) {
    const WebmViewSettings settings = settingsOf();
    const QString key = webmPageFileKey(settings);
    EXPECT_EQ(key, QUrl::fromLocalFile(clip).toString() + "|cover|0,0|true|1|true|true");
    const QString name = webmPageFileName(key);
    EXPECT_EQ(name, QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(16)));
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{16}$").match(name).hasMatch());

    const WebmPageRequest request = requestOf(1);
    const std::optional<QUrl> first = writeWebmPageFile(local(), settings, request);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->toLocalFile(), clip + ".quorvinel_" + name + ".html");
    QFile written(first->toLocalFile());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    written.close();
    EXPECT_TRUE(text.contains(QUrl::fromLocalFile(clip).toString().toUtf8()));

    // The same length is kept as it is; another length is written again.
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write(QByteArray(text.size(), 'x'));
    written.close();
    EXPECT_EQ(writeWebmPageFile(local(), settings, request), first);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray(text.size(), 'x'));
    written.close();
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write("short");
    written.close();
    EXPECT_EQ(writeWebmPageFile(local(), settings, request), first);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), text);
    written.close();

    const std::optional<QUrl> moved = writeWebmPageFile(local(), settingsOf(-1, 0.5), request);
    ASSERT_TRUE(moved);
    EXPECT_NE(moved, first);
    EXPECT_EQ(pages().size(), 2);
}

TEST_F(WebmPageFile, OnlyAClipOnDiskWithBytesGetsAFile) {
    const WebmPageRequest request = requestOf(1);
    const QString remote = QStringLiteral("https://cdn.example/clip.webm");
    EXPECT_FALSE(writeWebmPageFile({remote, remote, remote, false}, settingsOf(), request));
    const QString missing = QUrl::fromLocalFile(clip + ".gone.webm").toString();
    EXPECT_FALSE(writeWebmPageFile({missing, missing, missing, true}, settingsOf(), request));
    QFile(clip).resize(0);
    EXPECT_FALSE(writeWebmPageFile(local(), settingsOf(), request));
    EXPECT_TRUE(pages().isEmpty());
}

}  // namespace
}  // namespace quorvinel
