// Resource identifiers of the dialogs, strings, icon and system-menu command.
#pragma once

#include "platform/dialog/win_constants.h"

inline constexpr unsigned IDD_ABOUTBOX = 100;
inline constexpr unsigned IDS_ABOUTBOX = 101;
inline constexpr unsigned IDD_MAIN_DIALOG = 102;
inline constexpr unsigned IDP_SOCKETS_INIT_FAILED = 103;
inline constexpr unsigned IDR_MAINFRAME = 128;

inline constexpr unsigned IDM_ABOUTBOX = 0x0010;  // low four bits clear, as system commands need

inline constexpr int IDC_MAC_ADDRESS = 1000;
inline constexpr int IDC_IP_ADDRESS = 1003;
inline constexpr int IDC_NET_MASK = 1004;
inline constexpr int IDC_UNICAST_ADDRESS = 1005;
inline constexpr int IDC_SET = 1006;
inline constexpr int IDC_SCAN = 1007;
inline constexpr int IDC_REPORT = 1008;
inline constexpr int IDC_NIC = 1009;
inline constexpr int IDC_USE_UNICAST = 1010;
