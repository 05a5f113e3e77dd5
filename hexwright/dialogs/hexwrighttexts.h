#pragma once
// Hexwright's texts in one place: captions, messages, the menu, and the details of why a file
// could not be loaded or saved. Only the labels of controls stay beside the controls they
// name. The numbers are those the texts had in the resources. Texts with %1, %2 take
// QString::arg; kTextStartRange takes QString::asprintf.

// Window, status bar and start-up.
inline constexpr char kTextCaption[] = "ZNTX Binary Editor";                                       // 130
inline constexpr char kTextIndicator[] = "Corvanta";                                                // 129
inline constexpr char kTextLoadFailed[] = "Failed to load application.";                            // 14010
inline constexpr char kTextSizeRange[] = "Please input data from 0x00000400 to 0x08000000.";        // 14011
inline constexpr char kTextQuit[] = "Okay to quit this application ?";                              // 14509
inline constexpr char kTextNoMemory[] = "Not enough memory for an image of this size.";             // 14900

// Messages of the file and edit dialogs.
inline constexpr char kTextSRecordChecksum[] = "The check sum of the Motorola S format file is illegal."; // 14007
inline constexpr char kTextSRecordFailed[] = "Failed to load Motorola S format file.";                // 14008
inline constexpr char kTextBinaryFailed[] = "Failed to load binary file.";                            // 14009
inline constexpr char kTextInputValue[] = "Please input a value.";                                    // 14012
inline constexpr char kTextStartRange[] = "Please input start address from 0x%08x to 0x%08x.";        // 14013
inline constexpr char kTextInvalidAddress[] = "Invalid Set Address.";                                 // 14023
inline constexpr char kTextMerge[] = "Merge";                                                         // 15010
inline constexpr char kTextSave[] = "Save";                                                           // 15011
inline constexpr char kTextOpen[] = "Open";                                                           // 61440
inline constexpr char kTextAllFiles[] = "All Files (*.*)";                                            // 61442
inline constexpr char kTextSRecordType[] = "Motorola S Format Files (*.mot, *.sr)";
inline constexpr char kTextBinaryType[] = "Binary Files (*.bin)";
inline constexpr char kTextSaving[] = "Saving File...";

// Why a file could not be loaded ("Show Details..." under the message) or saved.
inline constexpr char kTextDetailFile[] = "File: %1\n";
inline constexpr char kTextDetailPastEnd[] = "File Start %1 lies at or past the end of the file.";
inline constexpr char kTextDetailChecksum[] = "Line %1: the checksum of this record is wrong.";
inline constexpr char kTextDetailNoRecords[] = "Line %1 is not an S-record, and the file holds none.";
inline constexpr char kTextDetailNothingInside[] = "No record lies inside the stretch from File Start %1 over Size %2.";
inline constexpr char kTextSaveFailed[] = "Failed to save %1.\n%2";

// Menu 128.
inline constexpr char kTextMenuFile[] = "&File";
inline constexpr char kTextMenuEdit[] = "&Edit";
inline constexpr char kTextMenuView[] = "&View";
inline constexpr char kTextMenuHelp[] = "&Help";
inline constexpr char kTextCmdOpen[] = "&Open...\tCtrl+O";
inline constexpr char kTextCmdMerge[] = "&Merge...\tCtrl+M";
inline constexpr char kTextCmdSave[] = "&Save...\tCtrl+S";
inline constexpr char kTextCmdExit[] = "E&xit";
inline constexpr char kTextCmdUndo[] = "&Undo\tCtrl+Z";
inline constexpr char kTextCmdRedo[] = "&Redo\tCtrl+Y";
inline constexpr char kTextCmdFill[] = "Memory &fill...\tCtrl+F";
inline constexpr char kTextCmdByteView[] = "&BYTE View";
inline constexpr char kTextCmdWordView[] = "&WORD View";
inline constexpr char kTextCmdLongView[] = "&LONG View";
inline constexpr char kTextCmdJump[] = "Address &jump...\tCtrl+J";
inline constexpr char kTextCmdAbout[] = "&About ZNTX Binary Editor...";
