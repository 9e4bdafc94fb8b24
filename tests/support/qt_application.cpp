// One Qt application for the whole test program, made before the first test and gone after the last.
#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

namespace {

class QtApplication : public testing::Environment {
public:
    void SetUp() override { application_ = std::make_unique<QApplication>(argc_, argv_); }
    void TearDown() override { application_.reset(); }

private:
    char name_[16] = "vantrel_test";
    char* argv_[2] = {name_, nullptr};
    int argc_ = 1;
    std::unique_ptr<QApplication> application_;
};

[[maybe_unused]] testing::Environment* const qtApplication =
    testing::AddGlobalTestEnvironment(new QtApplication);

}  // namespace
