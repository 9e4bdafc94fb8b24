// Message boxes: a modal box with the text and an OK button (with MB_OKCANCEL a Cancel button
// beside it, which Esc and the close box press), no icon. Each box goes through a
// presenter, which tests replace to read the message and answer it.
#pragma once

#include "platform/dialog/win_constants.h"

#include <functional>
#include <string>

inline constexpr unsigned MB_OK = 0x0000;
inline constexpr unsigned MB_OKCANCEL = 0x0001;

// Shows the 8-bit text and returns the button pressed (IDOK or IDCANCEL).
using MessageBoxPresenter =
    std::function<int(const std::string& text, unsigned type, unsigned helpContext)>;

int AfxMessageBox(const std::string& text, unsigned nType = MB_OK, unsigned nIDHelp = 0);

// The presenter used when no other is installed: a box modal over the running dialog; in the Qt
// build captioned with the application's name, on Windows with the system's own caption.
int PresentMessageBox(const std::string& text, unsigned type, unsigned helpContext);

// Installs a presenter for the object's life, then puts back the one before it.
class ScopedMessageBoxPresenter {
public:
    explicit ScopedMessageBoxPresenter(MessageBoxPresenter presenter);
    ~ScopedMessageBoxPresenter();
    ScopedMessageBoxPresenter(const ScopedMessageBoxPresenter&) = delete;
    ScopedMessageBoxPresenter& operator=(const ScopedMessageBoxPresenter&) = delete;

private:
    MessageBoxPresenter previous_;
};
