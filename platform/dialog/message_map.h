// A dialog's event table: which message or control notification runs which member function.
// Events that no entry names get the dialog's default processing.
#pragma once

#include "platform/dialog/win_constants.h"

#include <functional>
#include <type_traits>
#include <vector>

class CDialog;

struct MessageMapEntry {
    unsigned message = 0;       // WM_COMMAND or WM_NOTIFY for control notifications
    int controlId = 0;          // WM_COMMAND and WM_NOTIFY only
    unsigned notification = 0;  // WM_COMMAND: BN_CLICKED, CBN_SELCHANGE, EN_CHANGE; WM_NOTIFY: LVN_ITEMCHANGED
    std::function<LRESULT(CDialog&, WPARAM, LPARAM)> handler;

    // A control's notification, e.g. ForControl(IDC_SCAN, BN_CLICKED, &CMyDlg::OnScan).
    template <class Dialog>
    static MessageMapEntry ForControl(int controlId, unsigned notification, void (Dialog::*member)())
    {
        return {WM_COMMAND, controlId, notification,
                [member](CDialog& dialog, WPARAM, LPARAM) -> LRESULT {
                    (static_cast<Dialog&>(dialog).*member)();
                    return 0;
                }};
    }

    // A control's notice through WM_NOTIFY, e.g. ForNotify(IDC_LIST, LVN_ITEMCHANGED, &CMyDlg::OnSelect).
    template <class Dialog>
    static MessageMapEntry ForNotify(int controlId, unsigned notification, void (Dialog::*member)())
    {
        return {WM_NOTIFY, controlId, notification, [member](CDialog& dialog, WPARAM, LPARAM) -> LRESULT {
                    (static_cast<Dialog&>(dialog).*member)();
                    return 0;
                }};
    }

    // A window message whose member takes nothing: WM_PAINT (void), WM_QUERYDRAGICON (a handle,
    // given back as the message's result).
    template <class Dialog, class Result>
    static MessageMapEntry ForWindow(unsigned message, Result (Dialog::*member)())
    {
        return {message, 0, 0, [member](CDialog& dialog, WPARAM, LPARAM) -> LRESULT {
                    if constexpr (std::is_void_v<Result>) {
                        (static_cast<Dialog&>(dialog).*member)();
                        return 0;
                    } else if constexpr (std::is_pointer_v<Result>) {
                        return reinterpret_cast<LRESULT>((static_cast<Dialog&>(dialog).*member)());
                    } else {
                        return static_cast<LRESULT>((static_cast<Dialog&>(dialog).*member)());
                    }
                }};
    }

    // WM_SYSCOMMAND: the member takes the command identifier and the second parameter.
    template <class Dialog>
    static MessageMapEntry ForWindow(unsigned message, void (Dialog::*member)(unsigned, LPARAM))
    {
        return {message, 0, 0, [member](CDialog& dialog, WPARAM wParam, LPARAM lParam) -> LRESULT {
                    (static_cast<Dialog&>(dialog).*member)(static_cast<unsigned>(wParam), lParam);
                    return 0;
                }};
    }

    // WM_TIMER: the member takes the timer's identifier.
    template <class Dialog>
    static MessageMapEntry ForWindow(unsigned message, void (Dialog::*member)(UINT_PTR))
    {
        return {message, 0, 0, [member](CDialog& dialog, WPARAM wParam, LPARAM) -> LRESULT {
                    (static_cast<Dialog&>(dialog).*member)(static_cast<UINT_PTR>(wParam));
                    return 0;
                }};
    }

    // A message of the program's own (WM_APP + n): the member takes both parameters and gives
    // the result.
    template <class Dialog>
    static MessageMapEntry ForMessage(unsigned message, LRESULT (Dialog::*member)(WPARAM, LPARAM))
    {
        return {message, 0, 0, [member](CDialog& dialog, WPARAM wParam, LPARAM lParam) -> LRESULT {
                    return (static_cast<Dialog&>(dialog).*member)(wParam, lParam);
                }};
    }

    bool Matches(unsigned msg, WPARAM wParam, LPARAM lParam) const
    {
        if (msg != message) {
            return false;
        }
        if (message == WM_NOTIFY) {
            const auto* header = reinterpret_cast<const NotifyHeader*>(lParam);
            return header != nullptr && header->idFrom == static_cast<UINT_PTR>(controlId) &&
                   header->code == notification;
        }
        return message != WM_COMMAND || (CommandControlId(wParam) == (controlId & 0xFFFF) &&
                                          CommandNotification(wParam) == notification);
    }
};

using MessageMap = std::vector<MessageMapEntry>;
