/*
 * Checks that the shared director has an empty scene stack.
 */
#include <gtest/gtest.h>

#include "engine/core/director.hpp"

TEST(CoreSmoke, DirectorExists) { EXPECT_EQ(engine::Director::get().sceneStack().size(), 0u); }
