#include "display/DGBroker.h"

#include <gtest/gtest.h>

TEST(DGBroker, Placeholder) { SUCCEED(); }
