// The application object: starts the one dialog and ends the program when it closes.
#pragma once

#include "platform/dialog/win_app.h"

class CVantrelApp : public CWinApp {
public:
    CVantrelApp() = default;
    ~CVantrelApp() override = default;

    bool InitInstance() override;
};
