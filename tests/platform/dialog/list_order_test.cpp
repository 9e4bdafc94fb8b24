// The order of a list view's column texts: numbers by value, letters without regard to case.
#include "platform/dialog/list_order.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One row of the table; the name becomes part of the test's name, so it must be unique and hold
// only letters, digits and underscores.
struct OrderCase {
    const char* name;
    std::string left;
    std::string right;
    int sign;  // of CompareListText(left, right)
};

class ListOrder : public testing::TestWithParam<OrderCase> {};

// Folds a result of any size to -1, 0 or 1, so the rows fix only the direction: 5 gives 1 - 0 = 1
// and -3 gives 0 - 1 = -1.
int Sign(int value) { return (value > 0) - (value < 0); }

TEST_P(ListOrder, ComparesBothWays)
{
    const OrderCase& c = GetParam();
    EXPECT_EQ(Sign(CompareListText(c.left, c.right)), c.sign);
    // Swapping the arguments must flip the sign, or a sort's outcome would depend on the order the
    // rows started in.
    EXPECT_EQ(Sign(CompareListText(c.right, c.left)), -c.sign);
}

// "007" and "7" have equal value yet must not compare as 0; of these rows, the identical texts
// alone tie.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListOrder,
    testing::Values(OrderCase{"NumbersByValue", "2", "10", -1},
                    OrderCase{"AddressesByOctet", "10.0.0.9", "10.0.0.10", -1},
                    OrderCase{"AddressesFirstOctetDecides", "9.255.255.255", "10.0.0.0", -1},
                    OrderCase{"InterfaceNames", "eth2", "eth10", -1},
                    OrderCase{"LettersIgnoreCase", "apple", "Banana", -1},
                    OrderCase{"PrefixFirst", "cam", "camera", -1},
                    OrderCase{"EmptyFirst", "", "a", -1},
                    OrderCase{"LeadingZerosSameValueStillOrdered", "007", "7", -1},
                    OrderCase{"CaseOnlyStillOrdered", "A", "a", -1},
                    OrderCase{"DigitsBeforeLetters", "1x", "ax", -1},
                    OrderCase{"Identical", "Cam 1", "Cam 1", 0}),
    [](const testing::TestParamInfo<OrderCase>& row) { return std::string(row.param.name); });

}  // namespace
