// The application object: starts the socket layer and the main dialog (with the window that
// lists every camera beside it when asked), and ends the program when the dialog closes.
#pragma once

#include "app/launch_options.h"
#include "platform/dialog/win_app.h"
#include "platform/net/socket_layer.h"
#include "platform/net/system_status.h"

#include <functional>
#include <utility>

class CVantrelApp : public CWinApp {
public:
    using SocketLayerStart = std::function<platform::SystemStatus()>;

    // Tests give a start-up that fails; the program uses the system's.
    explicit CVantrelApp(SocketLayerStart startSocketLayer = platform::StartSocketLayer)
        : startSocketLayer_(std::move(startSocketLayer)) {}
    ~CVantrelApp() override = default;

    void SetLaunchOptions(LaunchOptions options) { launch_ = options; }
    bool InitInstance() override;

private:
    SocketLayerStart startSocketLayer_;
    LaunchOptions launch_;
};
