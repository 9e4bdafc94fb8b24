// A plan shown before anything is changed: a few lines that sum it up, a row per camera with
// what is to become of it or why nothing is, and a button that carries it out or Cancel. Adopt
// and Import CSV show their plans in it.
#pragma once

#include "platform/dialog/dialog.h"
#include "platform/dialog/list_ctrl.h"
#include "ui/plan_content.h"

inline constexpr unsigned IDD_PLAN = 311;
inline constexpr int IDC_PLAN_TABLE = 1111;
inline constexpr int IDC_PLAN_PERSISTENT = 1112;
// The summary's lines, one static each, from the first down.
inline constexpr int IDC_PLAN_SUMMARY = 1120;
inline constexpr int kPlanSummaryLines = 4;

namespace ui::detail {

// Held before the dialog is built from it, so that the summary and buttons are the plan's own.
struct PlanTemplate {
    DialogTemplate planTemplate;
};

}  // namespace ui::detail

class CPlanDlg : private ui::detail::PlanTemplate, public CDialog {
public:
    CPlanDlg(ui::PlanContent content, CDialog* pParentWnd);

    // After the plan was confirmed: whether each new address is also to be stored as the
    // camera's persistent one.
    bool StorePersistently() const { return storePersistently_; }

    const MessageMap& GetMessageMap() const override;

    CListCtrl plan;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    ui::PlanContent content_;
    bool storePersistently_ = false;
};
