/*
 * Dispatches window messages one by one until the caller's condition holds.
 */
#include "list_dialog.h"
#include "win32_list_windows.h"

void RunUntil(const std::function<bool()>& done)
{
    while (!done()) {
        win32list::DispatchNext();
    }
}
