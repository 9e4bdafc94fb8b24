// Resource identifiers of the dialogs that take a camera's values: its address, its name.
#pragma once

#include "platform/dialog/win_constants.h"

inline constexpr unsigned IDD_SET_ADDRESS = 140;
inline constexpr unsigned IDD_PERSISTENT_ADDRESS = 141;
inline constexpr unsigned IDD_CAMERA_NAME = 142;

inline constexpr int IDC_VALUE_CAMERA = 1100;
inline constexpr int IDC_VALUE_IP = 1101;
inline constexpr int IDC_VALUE_IP_REFUSAL = 1102;
inline constexpr int IDC_VALUE_MASK = 1103;
inline constexpr int IDC_VALUE_MASK_REFUSAL = 1104;
inline constexpr int IDC_VALUE_GATEWAY = 1105;
inline constexpr int IDC_VALUE_GATEWAY_REFUSAL = 1106;
inline constexpr int IDC_VALUE_NOTE = 1107;
inline constexpr int IDC_VALUE_NAME = 1108;
inline constexpr int IDC_VALUE_NAME_REFUSAL = 1109;
