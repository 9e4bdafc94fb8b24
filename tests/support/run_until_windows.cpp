/*
 * Handles one message between checks; WM_QUIT or a failing GetMessageW also ends the loop.
 */
#include "tests/support/run_until.h"

#include <windows.h>

void RunUntil(const std::function<bool()>& done) {
    MSG message{};
    while (!done() && GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}
