/*
 * Shows the message box through the native layer, owned by the innermost modal dialog, and turns
 * its yes-or-no answer into IDOK or IDCANCEL.
 */
#include "platform/dialog/message_box.h"

#include "platform/dialog/latin1_wide_text.h"
#include "platform/dialog/modal_owner_windows.h"
#include "platform/dialog/native_windows.h"

int PresentMessageBox(const std::string& text, unsigned type,
                      unsigned /*helpContext: there is no help content*/)
{
    return native::ShowMessageBox(InnermostModalWindow(), WideFromLatin1(text),
                                  (type & MB_OKCANCEL) != 0)
               ? IDOK
               : IDCANCEL;
}
