#pragma once
// Hexwright's window, dialog, control and command numbers.

// Frame resources: menu, accelerators, icon and title all carry this number.
inline constexpr int IDR_MAINFRAME = 128;

// Dialogs
inline constexpr int IDD_PARAMBAR = 103;
inline constexpr int IDD_ABOUTBOX = 507;

// Parameter bar
inline constexpr int IDC_BASE_ADDR = 1000;
inline constexpr int IDC_ENDIAN = 1001;
inline constexpr int IDC_SIZE = 1002;
inline constexpr int IDC_ABOUT_ICON = 1019;

// Commands
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_MERGE = 32772;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_APP_EXIT = 57665;
inline constexpr int ID_EDIT_UNDO = 57643;
inline constexpr int ID_EDIT_REDO = 57644;
inline constexpr int ID_MEMORY_FILL = 32791;
inline constexpr int ID_VIEW_BYTE = 32775;
inline constexpr int ID_VIEW_WORD = 32777;
inline constexpr int ID_VIEW_LONG = 32779;
inline constexpr int ID_ADDRESS_JUMP = 32781;
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_EDIT_FIND = 32810;
inline constexpr int ID_EDIT_FIND_NEXT = 32811;
inline constexpr int ID_EDIT_FIND_PREV = 32812;
inline constexpr int ID_TOOLS_CHECKSUM = 32813;
inline constexpr int ID_VIEW_SECTOR_MAP = 32795;
inline constexpr int ID_VIEW_GOTO_SYMBOL = 32796;
inline constexpr int ID_FILE_COMPARE = 32814;
inline constexpr int ID_FILE_CLOSE_COMPARE = 32815;
inline constexpr int ID_EDIT_NEXT_DIFF = 32816;
inline constexpr int ID_EDIT_PREV_DIFF = 32817;
// Taken by accelerators, handled by nothing: their keys do nothing.
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_CUT = 57635;
inline constexpr int ID_EDIT_PASTE = 57637;
inline constexpr int ID_NEXT_PANE = 57680;
inline constexpr int ID_PREV_PANE = 57681;

// The texts are in hexwright/dialogs/hexwrighttexts.h.
