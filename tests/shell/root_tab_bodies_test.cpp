#include "shell/root/root_tab_bodies.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

TEST(RootTabBodiesTest, WrapsEachBodyByFormFactor) {
    using F = AppFormFactor;
    using B = RootTabBody;
    struct Case {
        B body;
        F formFactor;
        RootTabBodyFrame frame;
    } cases[] = {
        {B::Messages, F::Tv, {1560, false, false}},      {B::Messages, F::Desktop, {1560, false, false}},
        {B::Messages, F::Tablet, {}},                    {B::Messages, F::Phone, {}},
        {B::Profile, F::Tv, {0, false, true}},           {B::Profile, F::Desktop, {1540, false, false}},
        {B::Profile, F::Phone, {}},                      {B::AccountRoute, F::Desktop, {1320, true, false}},
        {B::AccountRoute, F::Tv, {}},                    {B::Schedule, F::Desktop, {1600, false, false}},
        {B::Schedule, F::Tv, {}},                        {B::Schedule, F::Tablet, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rootTabBodyFrame(c.body, c.formFactor), c.frame) << int(c.body) << "/" << int(c.formFactor);
    }
    RootTabBodies rules;
    EXPECT_EQ(rules.maxWidth(QStringLiteral("schedule"), false, true), 1600);
    EXPECT_EQ(rules.maxWidth(QStringLiteral("messages"), true, false), 1560);
    EXPECT_EQ(rules.maxWidth(QStringLiteral("profile"), false, false), 0);
    EXPECT_EQ(rules.maxWidth(QStringLiteral("unknown"), false, true), 0);
}

}  // namespace
}  // namespace quorvinel
