// The model's element index lives in the program's temporary folder: the tests get one of their own.
#include "foundation/tests/StreamTestFiles.h"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

class TDgnModelEnvironment : public ::testing::Environment {
public:
    void SetUp() override { Guard = std::make_unique<TTempDirGuard>(); }
    void TearDown() override { Guard.reset(); }

private:
    std::unique_ptr<TTempDirGuard> Guard;
};

const ::testing::Environment* const DgnModelEnvironment =
    ::testing::AddGlobalTestEnvironment(new TDgnModelEnvironment);

} // namespace
} // namespace tarvo::test
