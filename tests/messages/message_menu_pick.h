#pragma once

#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QString>
#include <QVariant>

namespace quorvinel::test {

// The shared message menu `name` under `screen`, just asked to open for
// message `id`: once open, "reply" is picked in it, the screen's reply target
// becomes that message, and the menu closes. Fatal failures end the caller's
// check (wrap the call in ASSERT_NO_FATAL_FAILURE).
template <class State>
void expectReplyPickedFor(QObject& screen, const QString& name, const State& state, qint64 id) {
    QObject* menu = screen.findChild<QObject*>(name);
    ASSERT_TRUE(menu) << name.toStdString();
    ASSERT_TRUE(spinUntil([&] { return menu->property("opened").toBool(); })) << name.toStdString();
    QMetaObject::invokeMethod(menu, "choose", Q_ARG(QVariant, QStringLiteral("reply")));
    ASSERT_TRUE(state.replyTarget) << name.toStdString();
    EXPECT_EQ(state.replyTarget->id, id) << name.toStdString();
    ASSERT_TRUE(spinUntil([&] { return !menu->property("visible").toBool(); })) << name.toStdString();
}

}  // namespace quorvinel::test
