// A modal dialog built from a template held as data, with a message map: over Qt Widgets on
// Linux, over Win32's dialog manager on Windows.
#pragma once

#include "platform/dialog/data_exchange.h"
#include "platform/dialog/dialog_template.h"
#include "platform/dialog/dialog_units.h"
#include "platform/dialog/handles.h"
#include "platform/dialog/icon.h"
#include "platform/dialog/menu.h"
#include "platform/dialog/message_map.h"
#include "platform/dialog/win_constants.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using CRect = PixelRect;

class CDialog {
public:
    // The template must outlive the dialog, and the parent (if any) the dialog's run. A dialog
    // run while its parent's window exists is owned by that window: the window manager keeps it
    // with and above its parent.
    explicit CDialog(const DialogTemplate& dialogTemplate, CDialog* pParentWnd = nullptr);
    virtual ~CDialog();
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    // Builds the hidden window from the template, runs OnInitDialog, shows the window and
    // dispatches events one at a time until EndDialog; the window is gone when it returns.
    // Returns the end code (IDOK, IDCANCEL or what EndDialog was given).
    int DoModal();
    // A modal run's end code; for a modeless window, the same as DestroyWindow.
    void EndDialog(int result);

    // The modeless window: builds it from the template, runs OnInitDialog and shows it beside
    // the windows already open, a running modal dialog included, and returns at once. It lives
    // until DestroyWindow, EndDialog (OK, Cancel, Esc, the close box) or the dialog's end. False
    // when the window exists already or OnInitDialog ended it.
    bool Create();
    void DestroyWindow();

    // WM_TIMER with `nIDEvent` every `nElapse` milliseconds while the window exists; a timer of
    // the same identifier is replaced. Returns `nIDEvent`, or 0 without a window.
    UINT_PTR SetTimer(UINT_PTR nIDEvent, unsigned nElapse);
    bool KillTimer(UINT_PTR nIDEvent);

    // Safe from any thread while the dialog object lives: queues the message for the window's
    // own thread, where it goes through the message map after the ones queued before it. False
    // when the window does not exist (any more).
    bool PostMessage(unsigned message, WPARAM wParam = 0, LPARAM lParam = 0);

    // Sends the message to the dialog's window: its message map's entry runs, or the default
    // processing.
    LRESULT SendMessage(unsigned message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Where every message to the window arrives: the message map's entry, else DefWindowProc.
    LRESULT WindowProc(unsigned message, WPARAM wParam, LPARAM lParam);

    // Whole text of an edit control or a label, 8-bit, decoded and encoded as Latin-1. In a
    // multi-line edit CR LF is a line break, and a line break reads back as CR LF.
    void SetDlgItemText(int nID, const std::string& text);
    std::string GetDlgItemText(int nID) const;
    unsigned IsDlgButtonChecked(int nID) const;  // 1 ticked, 0 clear
    // A disabled control shows greyed and takes no input; nothing happens without the control.
    void EnableDlgItem(int nID, bool enable);
    bool IsDlgItemEnabled(int nID) const;

    // While the window exists (OnInitDialog and the modal run); nullptr otherwise.
    WindowHandle GetDlgItem(int nID) const;
    WindowHandle GetSafeHwnd() const;
    bool IsWindowVisible() const;
    bool IsIconic() const;  // minimised
    // Restores the window when minimised, puts it above the other windows and gives it the
    // keyboard. False without a window.
    bool SetForegroundWindow();
    void GetClientRect(CRect* rect) const;

    // With false: the system menu in use, whose entries the window pops up on Alt+Space and on a
    // right click on its background; nullptr without WS_SYSMENU or outside the window's life.
    // With true: puts back the platform's own entries and returns nullptr.
    CMenu* GetSystemMenu(bool revert);

    const DialogTemplate& Template() const { return template_; }
    virtual const MessageMap& GetMessageMap() const;

protected:
    // Base: makes the DDX_Control bindings through DoDataExchange. After TRUE the focus goes to
    // the first control with WS_TABSTOP.
    virtual bool OnInitDialog();
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual void OnOK();      // EndDialog(IDOK)
    virtual void OnCancel();  // EndDialog(IDCANCEL)

    // Default processing of a system command and of painting.
    void OnSysCommand(unsigned nID, LPARAM lParam);
    void OnPaint();

    // Default processing: IDOK and IDCANCEL clicks run OnOK and OnCancel; SC_CLOSE closes the
    // window, and closing is Cancel; WM_SETICON sets the window's icon in that role and gives
    // back the one before; WM_ICONERASEBKGND fills the client area with the window's
    // background through the given paint context. Painting is the system's own. Everything
    // else gets the system's default, which in the Qt build is to ignore it.
    LRESULT DefWindowProc(unsigned message, WPARAM wParam, LPARAM lParam);

private:
    struct Native;   // the system's side of the running dialog: its window and controls
    struct Mailbox;  // where other threads find the window to post to

    void CloseMailbox();

    void CreateWindowFromTemplate();
    void RunModalHook();

    const DialogTemplate& template_;
    CDialog* parent_;
    std::unique_ptr<Native> native_;  // while the window exists
    std::unique_ptr<Mailbox> mailbox_;
    int dispatching_ = 0;  // messages being handled now, nested
    bool modeless_ = false;
    std::optional<CMenu> systemMenu_;  // while the window exists, with WS_SYSMENU
    int endCode_ = IDCANCEL;
    bool ended_ = false;
};

// Called once per modal run, from inside the modal loop, right after the window first shows.
// Tests use it to look at the running dialog, send it keys and end the run.
using ModalHook = std::function<void(CDialog& shownDialog)>;

// Installs a modal hook for the object's life, then puts back the one before it.
class ScopedModalHook {
public:
    explicit ScopedModalHook(ModalHook hook);
    ~ScopedModalHook();
    ScopedModalHook(const ScopedModalHook&) = delete;
    ScopedModalHook& operator=(const ScopedModalHook&) = delete;

private:
    ModalHook previous_;
};
