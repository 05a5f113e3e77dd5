#pragma once
// Enlister's dialog, control and string numbers.

// Dialogs
inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDD_ENLISTER_DIALOG = 102;

// Icon
inline constexpr int IDR_MAINFRAME = 128;

// Common buttons
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// Registration dialog
inline constexpr int IDC_HEW_DIR = 1000;
inline constexpr int IDC_TOOL_DIR = 1001;
inline constexpr int IDC_BROWSE_HEW = 1002;
inline constexpr int IDC_BROWSE_TOOL = 1003;

// About box
inline constexpr int IDC_ABOUT_TEXT = 1004;
