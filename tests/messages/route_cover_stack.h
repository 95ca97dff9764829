#pragma once

#include "messages/rail/conversation_list_page_state.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QMetaObject>
#include <QQuickItem>

namespace quorvinel::test {

// A StackView of the window's size holding `page` (QML text of one item,
// its module among `imports`), with cover() pushing a plain page over it and
// uncover() popping that again, both without a transition.
inline QByteArray routeCoverStackQml(const QByteArray& imports, const QByteArray& page) {
    return QByteArrayLiteral("import QtQuick\nimport QtQuick.Controls\n") + imports +
           QByteArrayLiteral("\nStackView {\n    width: 1280; height: 820\n    Component { id: coveredPage; ") + page +
           QByteArrayLiteral(" }\n    Component { id: coverPage; Item {} }\n"
                             "    Component.onCompleted: push(coveredPage, {}, StackView.Immediate)\n"
                             "    function cover() { push(coverPage, {}, StackView.Immediate) }\n"
                             "    function uncover() { pop(StackView.Immediate) }\n}\n");
}

// The rail's route is current with its page on top of `stack`, not while a
// page covers it, and current again once that page is gone.
inline void expectRailFollowsCover(QQuickItem* stack, const ConversationListPageState& rail) {
    EXPECT_TRUE(rail.routeCurrent()) << "on top of its stack";
    QMetaObject::invokeMethod(stack, "cover");
    EXPECT_TRUE(spinUntil([&] { return !rail.routeCurrent(); })) << "covered by the pushed page";
    QMetaObject::invokeMethod(stack, "uncover");
    EXPECT_TRUE(spinUntil([&] { return rail.routeCurrent(); })) << "on top again";
}

}  // namespace quorvinel::test
