// Resource identifiers of the dialogs, strings, icon and system-menu command.
#pragma once

#include "platform/dialog/win_constants.h"

inline constexpr unsigned IDD_ABOUTBOX = 100;
inline constexpr unsigned IDS_ABOUTBOX = 101;
inline constexpr unsigned IDD_MAIN_DIALOG = 102;
inline constexpr unsigned IDP_SOCKETS_INIT_FAILED = 103;
inline constexpr unsigned IDD_ALL_CAMERAS = 104;
inline constexpr unsigned IDS_ALLCAMERAS = 105;
inline constexpr unsigned IDR_MAINFRAME = 128;

inline constexpr unsigned IDM_ABOUTBOX = 0x0010;  // low four bits clear, as system commands need
inline constexpr unsigned IDM_ALLCAMERAS = 0x0020;

// The main dialog's own message: open the window that lists every camera.
inline constexpr unsigned WM_APP_OPEN_ALL_CAMERAS = WM_APP + 1;

inline constexpr int IDC_MAC_ADDRESS = 1000;
inline constexpr int IDC_IP_ADDRESS = 1003;
inline constexpr int IDC_NET_MASK = 1004;
inline constexpr int IDC_UNICAST_ADDRESS = 1005;
inline constexpr int IDC_SET = 1006;
inline constexpr int IDC_SCAN = 1007;
inline constexpr int IDC_REPORT = 1008;
inline constexpr int IDC_NIC = 1009;
inline constexpr int IDC_USE_UNICAST = 1010;

// The window that lists every camera.
inline constexpr int IDC_CAMERA_FILTER = 1100;
inline constexpr int IDC_CAMERA_REFRESH = 1101;
inline constexpr int IDC_AUTO_REFRESH = 1102;
inline constexpr int IDC_CAMERA_LIST = 1103;
inline constexpr int IDC_CAMERA_STATUS = 1104;
inline constexpr int IDC_WORK_PROGRESS = 1105;
inline constexpr int IDC_WORK_TEXT = 1106;
inline constexpr int IDC_WORK_CANCEL = 1107;
// Its action buttons: every control in this range is disabled while an action's work runs.
inline constexpr int IDC_FIRST_ACTION = 1110;
inline constexpr int IDC_RESET = 1110;
inline constexpr int IDC_STORE_DHCP = 1111;
inline constexpr int IDC_STORE_LINK_LOCAL = 1112;
inline constexpr int IDC_SET_ADDRESS = 1113;
inline constexpr int IDC_STORE_ADDRESS = 1114;
inline constexpr int IDC_SET_NAME = 1115;
inline constexpr int IDC_ADOPT = 1116;
inline constexpr int IDC_IMPORT_CSV = 1117;
inline constexpr int IDC_EXPORT_CSV = 1118;
inline constexpr int IDC_EXPORT_JSON = 1119;
inline constexpr int IDC_LAST_ACTION = 1149;
