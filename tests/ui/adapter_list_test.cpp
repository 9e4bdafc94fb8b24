/*
 * Checks how host addresses fill the adapter list and how the selected item sets the address and
 * mask fields, with in-memory fakes in place of the window's controls. FillAdapterList comes first
 * in each test: it inserts the addresses and leaves the last one selected. ApplyAddressDefaults
 * then reads the selection back as text and writes both fields, so its result depends on what is
 * current at that moment. SelectAdapter moves the selection to a given address and reports whether
 * it changed.
 */
#include "ui/adapter_list.h"

#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <ostream>

#include <optional>
#include <string>
#include <vector>

namespace ui {
namespace {

// Behaves like a sorting drop-down list: an item added at a position stays there.
struct FakeComboBox {
    std::vector<std::string> items;
    // -1 means no selection, the convention of a Windows combo box.
    int current = -1;

    // `index` must lie between 0 and the current count, or the iterator arithmetic is undefined.
    int InsertString(int index, const std::string& text) {
        items.insert(items.begin() + index, text);
        return index;
    }
    int GetCount() const { return static_cast<int>(items.size()); }
    // An index out of range clears the selection and returns -1 instead of keeping the old one.
    int SetCurSel(int index) {
        current = (index >= 0 && index < GetCount()) ? index : -1;
        return current;
    }
    int GetCurSel() const { return current; }
    // at() throws for -1, which becomes a huge unsigned index, so code that reads the text without
    // a selection fails its test.
    std::string GetLBText(int index) const { return items.at(static_cast<std::size_t>(index)); }
};

struct FakeAddressControl {
    // Empty until the first SetAddress, which lets a test tell an untouched field from one set to
    // 0.0.0.0.
    std::optional<Ipv4Value> value;
    void SetAddress(Ipv4Value address) { value = address; }
};

// A mistyped literal throws from value() rather than giving a wrong address.
std::vector<Ipv4Value> Addresses(std::initializer_list<const char*> texts) {
    std::vector<Ipv4Value> values;
    for (const char* text : texts) {
        values.push_back(platform::ParseDottedIpv4(text).value());
    }
    return values;
}

TEST(AdapterListTest, KeepsHostOrderAndDerivesDefaultsFromLastItem) {
    FakeComboBox list;
    FakeAddressControl address;
    FakeAddressControl mask;

    FillAdapterList(list, Addresses({"192.168.0.10", "10.1.2.3"}));
    ApplyAddressDefaults(list, address, mask);

    EXPECT_EQ(list.items, (std::vector<std::string>{"192.168.0.10", "10.1.2.3"}));
    EXPECT_EQ(list.GetCurSel(), 1);
    EXPECT_EQ(address.value, platform::ParseDottedIpv4("10.1.2.4"));
    EXPECT_EQ(mask.value, platform::ParseDottedIpv4("255.0.0.0"));
}

struct SelectRow {
    const char* name;
    const char* arrivedAt;  // "" for 0: not known
    int current;
    bool changed;
    friend void PrintTo(const SelectRow& row, std::ostream* out) { *out << row.name; }
};

class SelectAdapterTest : public testing::TestWithParam<SelectRow> {};

TEST_P(SelectAdapterTest, MakesTheAdapterAnAnswerArrivedOnCurrent) {
    FakeComboBox list;
    // Filling three items leaves index 2 current. That is the start for each row, and why the rows
    // without a change expect 2.
    FillAdapterList(list, Addresses({"192.168.0.10", "10.1.2.3", "198.51.100.1"}));
    const SelectRow& row = GetParam();
    const Ipv4Value arrivedAt = *row.arrivedAt ? platform::ParseDottedIpv4(row.arrivedAt).value() : 0;
    EXPECT_EQ(SelectAdapter(list, arrivedAt), row.changed);
    EXPECT_EQ(list.GetCurSel(), row.current);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SelectAdapterTest,
    testing::Values(SelectRow{"AnotherAdapter", "192.168.0.10", 0, true},
                    SelectRow{"TheCurrentAdapter", "198.51.100.1", 2, false},
                    SelectRow{"AnAddressNotListed", "203.0.113.1", 2, false},
                    SelectRow{"NotKnown", "", 2, false}),
    testsupport::CaseName());

TEST(AdapterListTest, TakesOnlyTheFirstTenAddresses) {
    std::vector<Ipv4Value> twelve;
    for (Ipv4Value host = 1; host <= 12; ++host) {
        twelve.push_back(0xC0000200u + host);  // 192.0.2.1 .. 192.0.2.12
    }
    FakeComboBox list;
    FillAdapterList(list, twelve);

    ASSERT_EQ(list.GetCount(), 10);
    EXPECT_EQ(list.items.front(), "192.0.2.1");
    EXPECT_EQ(list.items.back(), "192.0.2.10");
    EXPECT_EQ(list.GetCurSel(), 9);
}

TEST(AdapterListTest, PickingAnItemOverwritesBothFields) {
    FakeComboBox list;
    FakeAddressControl address;
    FakeAddressControl mask;
    FillAdapterList(list, Addresses({"192.168.0.10", "10.1.2.3"}));
    // Both fields get other values beforehand, to show that existing contents are replaced and not
    // just empty fields filled.
    address.SetAddress(0x01020304u);
    mask.SetAddress(0u);

    // The fake sends no selection notification, so the defaults have to be applied by an explicit
    // call afterwards.
    list.SetCurSel(0);
    ApplyAddressDefaults(list, address, mask);

    EXPECT_EQ(address.value, platform::ParseDottedIpv4("192.168.0.11"));
    EXPECT_EQ(mask.value, platform::ParseDottedIpv4("255.255.255.0"));
}

TEST(AdapterListTest, FailedOrEmptyAnswerLeavesListEmptyAndFieldsUntouched) {
    for (const HostAddressAnswer& answer : {HostAddressAnswer{}, HostAddressAnswer{std::vector<Ipv4Value>{}}}) {
        FakeComboBox list;
        FakeAddressControl address;
        FakeAddressControl mask;

        FillAdapterList(list, answer);
        // With nothing selected this has to return before asking for an item's text, as the fake
        // would throw.
        ApplyAddressDefaults(list, address, mask);

        EXPECT_EQ(list.GetCount(), 0);
        EXPECT_EQ(list.GetCurSel(), -1);
        EXPECT_FALSE(address.value.has_value());
        EXPECT_FALSE(mask.value.has_value());
    }
}

}  // namespace
}  // namespace ui
