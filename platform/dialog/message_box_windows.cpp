#include "platform/dialog/message_box.h"

#include "platform/dialog/latin1_wide_text.h"
#include "platform/dialog/modal_owner_windows.h"
#include "platform/dialog/native_windows.h"

int PresentMessageBox(const std::string& text, unsigned /*type: MB_OK is the only one*/,
                      unsigned /*helpContext: there is no help content*/)
{
    native::ShowMessageBox(InnermostModalWindow(), WideFromLatin1(text));
    return IDOK;
}
