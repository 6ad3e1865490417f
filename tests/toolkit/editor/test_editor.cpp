/*
 * Passes once the test program compiles and links, its body being empty.
 */
#include <gtest/gtest.h>
TEST(Editor, Builds) {}
