import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Profile
import Quorvinel.Profile.Views

// The entries to the owner's posts and to a new post.
ProfileSectionCard {
    id: section
    objectName: "profilePostsSection"
    required property UserProfileScreenState screenState

    Column {
        width: parent.width
        spacing: 8
        Text {
            text: qsTr("Посты")
            color: AppColors.surfaceForeground
            font.pixelSize: 16
            font.weight: Font.Bold
        }
        Text {
            width: parent.width
            text: qsTr("Публикуйте отдельные посты для ленты друзей прямо из приложения.")
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 13
            wrapMode: Text.WordWrap
        }
        Row {
            objectName: "profile-post-actions-row"
            width: parent.width
            spacing: 8
            ProfileActionChip {
                objectName: "profile-my-posts-action"
                width: parent.width - newPost.width - 8
                expand: true
                icon: "article"
                label: "Мои посты"
                action: function() { section.screenState.openOwnPosts(); }
            }
            ProfileActionChip {
                id: newPost
                objectName: "profile-new-post-action"
                width: Math.min(170, parent.width / 2)
                expand: true
                icon: "add"
                label: "Новый пост"
                action: function() { section.screenState.openNewPost(); }
            }
        }
    }
}
