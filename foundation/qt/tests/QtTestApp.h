// One Qt application object for all tests of an executable, made before the first test runs.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

namespace tarvo::test {

class TQtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "tarvo_tests";
        static char* argv[] = {name, nullptr};
        FApp = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { FApp.reset(); }

private:
    std::unique_ptr<QApplication> FApp;
};

inline const auto* const QtEnvironment = ::testing::AddGlobalTestEnvironment(new TQtEnvironment);

} // namespace tarvo::test
