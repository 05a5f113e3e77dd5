/*
 * Gives the program's dialogs, controls and strings the numbers by which code refers to them. The
 * constants are inline, so many source files can include the header and share one definition of
 * each. Dialog and control numbers are int, string numbers unsigned. A number identifies something
 * only within its own kind.
 */
#pragma once
// Modsmith's dialog, control and string numbers.

// Dialogs
inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDD_MODSMITH_DIALOG = 102;
inline constexpr int IDD_SELFLASH = 509;

// Icon and bitmap
inline constexpr int IDR_MAINFRAME = 128;
inline constexpr int IDB_SELECT = 130;

// Common buttons
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// Main dialog
inline constexpr int IDC_EDIT = 1002;
inline constexpr int IDC_OUTPUT = 1004;
inline constexpr int IDC_BROWSE = 1005;
inline constexpr int IDC_ICON = 1006;
inline constexpr int IDC_CPU = 3028;
inline constexpr int IDC_BASE_ADDR = 3031;
inline constexpr int IDC_BUS = 3032;
inline constexpr int IDC_ENDIAN = 3033;
inline constexpr int IDC_SELECT_FLASH = 3036;
inline constexpr int IDC_FLASH = 3037;
inline constexpr int IDC_SECTORS = 3044;
inline constexpr int IDC_ALL_SELECT = 3045;
inline constexpr int IDC_BASE_LABEL = 3060;
inline constexpr int IDC_BUS_LABEL = 3068;
inline constexpr int IDC_ENDIAN_LABEL = 3069;
inline constexpr int IDC_MODULE_ADDR = 10000;

// Flash ROM selection dialog
inline constexpr int IDC_MAKER = 3038;
inline constexpr int IDC_DEVICE = 3039;

// About box
inline constexpr int IDC_VERSION = 1003;

// Strings
inline constexpr unsigned IDS_ABOUTBOX = 101;
// The main dialog has the number 102 too; the two do not clash, because strings and dialogs are
// numbered separately.
inline constexpr unsigned IDS_REPLACE = 102;
inline constexpr unsigned IDS_CAPTION = 103;
inline constexpr unsigned IDS_ONCHIP = 12022;
inline constexpr unsigned IDS_LOAD_FAILED = 14010;
inline constexpr unsigned IDS_NO_MEMORY = 14011;
inline constexpr unsigned IDS_BUILD_FAILED = 17000;
inline constexpr unsigned IDS_BUILD_SUCCEEDED = 17001;
inline constexpr unsigned IDS_APP_TITLE = 57344;
