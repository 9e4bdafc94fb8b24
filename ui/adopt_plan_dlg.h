// The adoption's plan shown before anything is changed: a row per camera with where it moves,
// or why it is left alone, the choice to store the new addresses, and Adopt or Cancel.
#pragma once

#include "platform/dialog/dialog.h"
#include "platform/dialog/list_ctrl.h"
#include "ui/adopt_words.h"

#include <string>
#include <vector>

inline constexpr unsigned IDD_ADOPT_PLAN = 311;
inline constexpr int IDC_ADOPT_PLAN = 1111;
inline constexpr int IDC_ADOPT_PERSISTENT = 1112;
// The summary's lines, one static each, from the first down.
inline constexpr int IDC_ADOPT_SUMMARY = 1120;
inline constexpr int kAdoptSummaryLines = 4;

namespace ui::detail {

// Held before the dialog is built from it, so that the summary is the plan's own.
struct AdoptPlanTemplate {
    DialogTemplate planTemplate;
};

}  // namespace ui::detail

class CAdoptPlanDlg : private ui::detail::AdoptPlanTemplate, public CDialog {
public:
    // The summary's lines past kAdoptSummaryLines are not shown.
    CAdoptPlanDlg(const std::vector<std::string>& summary, std::vector<ui::AdoptPlanRow> rows,
                  CDialog* pParentWnd);

    // After Adopt: whether each new address is also to be stored as the camera's persistent one.
    bool StorePersistently() const { return storePersistently_; }

    const MessageMap& GetMessageMap() const override;

    CListCtrl plan;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    std::vector<ui::AdoptPlanRow> rows_;
    bool storePersistently_ = false;
};
