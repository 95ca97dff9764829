// What a tap on an attachment opens, per kind and address, and how a
// refused launch falls back to the app's own page.

#include "messages/pm/pm_attachment_opening.h"
#include "support/run_task.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace quorvinel;

namespace {

PmAttachment file(PmAttachmentKind kind, const char* url, const char* name = "") {
    PmAttachment a;
    a.kind = kind;
    a.url = QString::fromUtf8(url);
    a.name = QString::fromUtf8(name);
    return a;
}

TEST(OpenAttachment, RoutingPerKind) {
    using K = AttachmentOpenPlan::Kind;
    const PmAttachment pdf = file(PmAttachmentKind::Pdf, " https://files.example.invalid/a.pdf ");
    const PmAttachment imageA = file(PmAttachmentKind::Image, "https://e.invalid/a.png");
    const PmAttachment imageB = file(PmAttachmentKind::Image, "https://e.invalid/b.png");
    const QList<PmAttachment> all{pdf, imageA, imageB};

    AttachmentOpenPlan a = planAttachmentOpen(imageA, all, 1);
    EXPECT_EQ(a.kind, K::Gallery);
    EXPECT_EQ(a.images.size(), 2);
    EXPECT_EQ(a.startIndex, 0);
    EXPECT_EQ(planAttachmentOpen(imageB, all, 2).startIndex, 1);
    EXPECT_EQ(planAttachmentOpen(imageB, {}, 0).images.size(), 1);
    EXPECT_EQ(planImageGallery(all, 9).startIndex, 1);
    EXPECT_EQ(planImageGallery({pdf}, 0).kind, K::Nothing);

    struct Case {
        PmAttachmentKind kind;
        const char* url;
        K plan;
        const char* toast;
    };
    const Case cases[] = {
        {PmAttachmentKind::Pdf, "https://files.example.invalid/a.pdf", K::Launch, ""},
        {PmAttachmentKind::Unknown, "http://files.example.invalid/a.zip", K::Launch, ""},
        {PmAttachmentKind::Pdf, "", K::Toast, "Не удалось открыть PDF"},
        {PmAttachmentKind::Unknown, "   ", K::Toast, "Не удалось открыть файл"},
        {PmAttachmentKind::Pdf, "file:///etc/passwd", K::Toast, "Не удалось открыть PDF"},
        {PmAttachmentKind::Unknown, "javascript:alert(1)", K::Toast, "Не удалось открыть файл"},
        {PmAttachmentKind::AnimeRecommendation, "ftp://e.invalid/x", K::Toast, "Не удалось открыть файл"},
        {PmAttachmentKind::Pdf, "https://files.example.invalid/папка/a b.pdf", K::Launch, ""},
    };
    for (const Case& c : cases) {
        const AttachmentOpenPlan plan = planAttachmentOpen(file(c.kind, c.url), {}, 0);
        EXPECT_EQ(plan.kind, c.plan) << c.url;
        EXPECT_EQ(plan.toastText, QString::fromUtf8(c.toast)) << c.url;
        if (plan.kind == K::Launch) EXPECT_TRUE(plan.url.scheme().startsWith(u"http")) << c.url;
    }
}

TEST(OpenAttachment, ARefusedLaunchOpensTheAppsPage) {
    qputenv("QUORVINEL_DOCUMENT_VIEWER_HOST", "viewer.example.invalid");
    // A PDF through the outside viewer, its address as the "url" query
    // value; any other file as it is.
    const AttachmentOpenPlan pdf =
        planAttachmentOpen(file(PmAttachmentKind::Pdf, "https://files.example.invalid/a b.pdf?x=1&y=2"), {}, 0);
    EXPECT_EQ(pdf.pageUrl.toString(QUrl::FullyEncoded),
              u"https://viewer.example.invalid/gview?embedded=1&url=https%3A%2F%2Ffiles.example.invalid%2Fa%2520b.pdf%3Fx%3D1%26y%3D2");
    EXPECT_EQ(QUrlQuery(pdf.pageUrl).queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded),
              pdf.url.toString(QUrl::FullyEncoded));
    const AttachmentOpenPlan other =
        planAttachmentOpen(file(PmAttachmentKind::Unknown, "https://files.example.invalid/a.zip"), {}, 0);
    EXPECT_EQ(other.pageUrl, QUrl(QStringLiteral("https://files.example.invalid/a.zip")));
    qunsetenv("QUORVINEL_DOCUMENT_VIEWER_HOST");

    const AttachmentOpenPlan plan = other;
    for (const int answer : {1, 0, -1}) {  // launched, refused, failed
        QList<QUrl> pages;
        AttachmentOpeners openers;
        openers.launch = [answer](QUrl) -> Task<bool> {
            if (answer < 0) throw std::runtime_error("no handler");
            co_return answer == 1;
        };
        openers.openInAppPage = [&](QUrl url) { pages << url; };
        test::runTask(runAttachmentOpen(plan, openers));
        EXPECT_EQ(pages.size(), answer == 1 ? 0 : 1) << answer;
        if (!pages.isEmpty()) EXPECT_EQ(pages[0], QUrl(QStringLiteral("https://files.example.invalid/a.zip")));
    }
    QString toast;
    AttachmentOpeners openers;
    openers.toast = [&](QString text) { toast = text; };
    test::runTask(runAttachmentOpen(planAttachmentOpen(file(PmAttachmentKind::Pdf, ""), {}, 0), openers));
    EXPECT_EQ(toast, QString::fromUtf8("Не удалось открыть PDF"));
}

}  // namespace
