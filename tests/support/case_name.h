// Names each instance of a table-driven test after the `name` field of its row.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

struct CaseName {
    template <typename Row>
    std::string operator()(const testing::TestParamInfo<Row>& row) const {
        return std::string(row.param.name);
    }
};

}  // namespace testsupport
