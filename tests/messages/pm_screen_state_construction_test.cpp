// The conversation screens' states as their views make them: nothing loads
// or polls before the screen shows, the rail shows ten rows of each list
// first, and the composer carries its name.

#include "messages/pm/pm_dialog_screen_state.h"
#include "messages/rail/conversation_list_layout.h"
#include "messages/rail/conversation_list_page_state.h"
#include "messages/shared/evening_photo_view_state.h"
#include "screen_states_fixture.h"

namespace quorvinel {
namespace {

using test::make;

using MessagesScreenStateConstruction = test::MessageScreenStates;

TEST_F(MessagesScreenStateConstruction, Conversations) {
    test::ScreenStateProbe probe;
    PmDialogScreenState composerDialog;
    probe.checkAll({
        // The TV layout's back and send exist only in a TV build.
        {"PmDialogScreen", make<PmDialogScreenState>,
         {{"composerText", QString()}, {"attachmentStrip", QVariantList()}, {"isEditing", false},
          {"usesTvLayout", false}},
         {QUrl(QStringLiteral("qrc:/Quorvinel/Messages/PmComposer.qml")),
          {{"dialog", QVariant::fromValue<QObject*>(&composerDialog)}}},
         {"pmComposer"}},
        {"ConversationListPage", make<ConversationListPageState>, {}, {}, {},
         [](QObject* object) {
             auto* page = static_cast<ConversationListPageState*>(object);
             EXPECT_EQ(page->storedVisibleCount(), 10);
             // One show-more step from 10 shown of 20 shows 15; of 12, all 12.
             EXPECT_EQ(railShowMoreCount(10, 10, 20), std::optional<int>(15));
             EXPECT_EQ(railShowMoreCount(10, 10, 12), std::optional<int>(12));
         }},
        {"Evening chat photo", make<EveningPhotoViewState>, {}},
        {"Typing label of a dialog header", nullptr, {{"phase", 0}},
         {QUrl(QStringLiteral("qrc:/Quorvinel/Messages/TypingDotsText.qml"))}, {}},
    });
}

}  // namespace
}  // namespace quorvinel
