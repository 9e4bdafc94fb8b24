// What a plan shown before anything is changed holds: the lines that sum it up, a row per camera,
// and the button that carries it out.
#pragma once

#include <string>
#include <vector>

namespace ui {

struct PlanRow {
    std::vector<std::string> cells;  // one per heading
    bool leftAlone = false;          // shown, but nothing is sent to it
    std::string tooltip;             // what becomes of it and why
};

struct PlanContent {
    std::string caption;
    std::vector<std::string> summary;  // a line each; the dialog shows the first four
    std::vector<std::string> headings;
    std::vector<int> widths;  // pixels per column, in the order of the headings
    std::vector<PlanRow> rows;
    std::string confirm;            // the button that carries the plan out
    bool mayConfirm = true;         // false: the plan cannot be carried out, only closed
    std::string persistentChoice;   // the check box to store the new addresses; empty: none
};

}  // namespace ui
