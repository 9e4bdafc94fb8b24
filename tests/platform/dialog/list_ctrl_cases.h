// The fixture of the list view cases that every system's build runs, and what each system's
// test code tells of its own controls.
#pragma once

#include "list_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Name, address, serial, interface.
inline const std::vector<std::vector<std::string>> kCameras{
    {"cam-b", "10.0.0.10", "900", "eth10"},
    {"Cam-a", "10.0.0.9", "1000", "eth2"},
    {"cam-c", "9.1.1.1", "95", "eth2"},
};

class ListViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dialog.Create());
        dialog.Fill(kCameras);
    }

    ListDialog dialog;
};

// The position the progress bar's control itself holds, asked of the system.
int ShownProgress(ListDialog& dialog);
