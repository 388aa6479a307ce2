#include "platform/Platform.h"

#include <gtest/gtest.h>

TEST(Platform, UpperChangesOnlyAsciiLetters) {
    EXPECT_EQ(platform::upper("abz\xc3\xa4-1"), "ABZ\xc3\xa4-1");
    EXPECT_EQ(platform::lower("ABZ\xc3\x84-1"), "abz\xc3\x84-1");
}
