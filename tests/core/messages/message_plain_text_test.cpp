#include "core/messages/message_body.h"
#include "core/messages/message_plain_text.h"
#include "core/values/mojibake.h"
#include "message_test_support.h"

#include <gtest/gtest.h>

using namespace quorvinel;
using quorvinel::test::hasLoneSurrogate;
using quorvinel::test::Q;

namespace {

TEST(MessagePlainTextEntities, OnePassAndOnlyRealCharacters) {
    const std::vector<std::pair<QString, QString>> cases{
        {"", ""},
        {"&lt;b&gt; &amp;lt; &quot;&#34;&#39;&apos;", "<b> &lt; \"\"''"},
        {"a&nbsp;b&hellip;&mdash;&ndash;&laquo;&raquo;", Q("a b…—–«»")},
        {"&#1055;&#x41f;&#X41f;", Q("ПП&#X41f;")},
        {"&#128512;", Q("😀")},
        {"&#x1F600;", Q("😀")},
        // Entities that name no character stay.
        {"&#0;&#55296;&#xDFFF;&#x110000;&#99999999999999999999999;", "&#0;&#55296;&#xDFFF;&#x110000;&#99999999999999999999999;"},
        {"&#;&#x;&#12", "&#;&#x;&#12"},
        {"&&#65;&#65", "&A&#65"},
    };
    for (const auto& [in, out] : cases) {
        const QString decoded = decodeHtmlEntitiesFull(in);
        EXPECT_EQ(decoded, out) << in.toStdString();
        EXPECT_FALSE(hasLoneSurrogate(decoded));
    }
}

TEST(MessagePlainTextHtml, TheNineSteps) {
    const std::vector<std::pair<QString, QString>> cases{
        {"", ""},
        {"a<br>b<BR />c</p>d<p class=x>e", "a\nb\nc\nde"},
        {"x &lt;b&gt;bold&lt;/b&gt; y", "x bold y"},
        {"&amp;lt;i&amp;gt;", "&lt;i&gt;"},
        {"<img src=a.png alt=\"smile\">!", "smile!"},
        {"a\n\n\n\n\nb", "a\n\n\nb"},
        {"\n\n a \n\n", " a "},
        {"a\tb\r\nc\rd", "a    b\nc\nd"},
        {"<div\nclass=x>t</div>", "t"},
        {"unclosed <b tag", "unclosed <b tag"},
        {"&#1055;ривет", Q("Привет")},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(htmlToPlainText(in), out) << in.toStdString();
    EXPECT_EQ(htmlToPlainText("\n\na\n", false), "\n\na\n");
}

TEST(MessagePlainTextBbcode, PairsUntilStableThenStrays) {
    const std::vector<std::pair<QString, QString>> cases{
        {"[b][i]word[/i][/b]", "word"},
        {"[B]x[/b] [I]y[/I]", "x y"},
        {"[b]open", "open"},
        {"[url=https://a.invalid/x]link text[/url]", "link text"},
        {"[url]https://a.invalid[/url]", "https://a.invalid"},
        {"[quote][quote]in[/quote] out[/quote]", "in out"},
        {"[spoiler]a\nb[/spoiler]", "a\nb"},
        {"[b]a[/b][b]b[/b]", "ab"},
        {"[b][b]x[/b]", "x"},
        {"[url=x]", ""},
        {"[size=3]kept[/size]", "[size=3]kept[/size]"},
        {"  <p>[mono]t[/mono]</p>  ", "t"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(bbcodeToPlainText(in), out) << in.toStdString();
    EXPECT_EQ(bbcodeToPlainText(" [b]x[/b] ", false), " x ");
}

TEST(MessagePlainTextPreview, ForwardsAttachmentsAndFallbacks) {
    const QString forward = "Смотри\n<<<FWD>>>\n[b]Жирный[/b] текст\n<<<FWD_META>>>\n{\"from\":1}\n<<<END_FWD_META>>>";
    EXPECT_EQ(messagePreviewText(forward), Q("Смотри · Переслано: Жирный текст"));
    EXPECT_EQ(messagePreviewText(forward, "", "Fwd"), Q("Смотри · Fwd: Жирный текст"));
    EXPECT_EQ(messagePreviewText("<<<FWD>>>only"), Q("Переслано: only"));
    EXPECT_EQ(messagePreviewText("c<<<FWD>>>"), Q("c"));
    EXPECT_EQ(messagePreviewText("<<<FWD_META>>>x<<<END_FWD_META>>>", "fb"), Q("fb"));

    const QString photo = kAttachmentStartMarker + R"({"type":"image","url":"/a.png"})" + kAttachmentEndMarker;
    EXPECT_EQ(messagePreviewText(photo + "\n" + forward), Q("Фото · Смотри · Переслано: Жирный текст"));
    EXPECT_EQ(messagePreviewText(photo + "\n[i]cap[/i]"), Q("Фото · cap"));
    EXPECT_EQ(messagePreviewText(photo, "fb"), Q("Фото"));
    EXPECT_EQ(messagePreviewText("", "fb"), Q("fb"));
    EXPECT_EQ(messagePreviewText("line1\nline2"), Q("line1\nline2"));
}

TEST(MessagePlainTextNotification, OneLineAndCutAt160) {
    EXPECT_EQ(messageNotificationText("a\n\n<b>b</b>&nbsp; c", "fb"), "a b c");
    EXPECT_EQ(messageNotificationText("   ", "fb"), "fb");
    const QString exact(160, u'x');
    EXPECT_EQ(messageNotificationText(exact, ""), exact);
    const QString longer(161, u'y');
    EXPECT_EQ(messageNotificationText(longer, ""), QString(157, u'y') + Q("…"));
    // A cut never splits a surrogate pair.
    const QString emoji = QString(156, u'z') + Q("😀😀😀");
    const QString cut = messageNotificationText(emoji, "");
    EXPECT_FALSE(hasLoneSurrogate(cut));
    EXPECT_EQ(cut, QString(156, u'z') + Q("…"));
}

TEST(MessagePlainTextCyrillic, CountsCodePoints) {
    EXPECT_EQ(countCyrillicLetters(Q("Привет, world")), 6);
    EXPECT_EQ(countCyrillicLetters(Q("ԯ😀Ѐ")), 2);
}

}  // namespace
