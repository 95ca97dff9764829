// The post screens' states as their views make them: nothing loads before
// the screen shows; a new post is for friends, a new quiz gives 15 seconds a
// question and 3 attempts; a post opened from a notice shows as loading;
// the picture viewers open on their first picture.

#include "screen_states_fixture.h"
#include "social/post/user_post_editor_state.h"
#include "social/post/user_post_loader_screen_state.h"
#include "social/post/user_post_quiz_runner_state.h"
#include "social/post/user_post_screen_state.h"

namespace quorvinel {
namespace {

using test::make;

using SocialPostScreenStateConstruction = test::SocialScreenStates;

TEST_F(SocialPostScreenStateConstruction, Posts) {
    test::ScreenStateProbe probe;
    probe.checkAll({
        {"Post editor", make<UserPostEditorState>,
         {{"visibility", QStringLiteral("friends")}, {"quizTimerSeconds", 15}, {"quizMaxAttempts", 3},
          {"pickedImages", QVariantList()}, {"pollOptionRows", QVariantList()}, {"questionRows", QVariantList()},
          {"title", QString()}, {"text", QString()}, {"submitting", false}}},
        {"UserPostScreen", make<UserPostScreenState>,
         {{"composerText", QString()}, {"threads", QVariantList()}, {"sendingComment", false}}},
        {"Quiz runner", make<UserPostQuizRunnerState>, {{"submitting", false}, {"errorText", QString()}}},
        {"NoticePostRoute", make<UserPostLoaderScreenState>,
         {{"phase", QStringLiteral("loading")}, {"postId", 0.0}, {"errorDetails", QString()}}},
        {"Post images viewer", nullptr, {{"currentIndex", 0}, {"count", 0}},
         {QUrl(QStringLiteral("qrc:/Quorvinel/Social/Post/UserPostImageViewerScreen.qml"))}},
        {"Profile photo viewer", nullptr, {{"currentIndex", 0}, {"count", 0}},
         {QUrl(QStringLiteral("qrc:/Quorvinel/Social/Post/PhotoViewerScreen.qml"))}},
    });
}

}  // namespace
}  // namespace quorvinel
