// The templates of the dialogs that take a camera's values, in dialog units: an address (given
// at once, or stored for its next start) and a user-defined name.
#pragma once

#include "platform/dialog/dialog_template.h"

enum class AddressPurpose { SetNow, StorePersistent };

const DialogTemplate& AddressDialogTemplate(AddressPurpose purpose);
const DialogTemplate& NameDialogTemplate();
