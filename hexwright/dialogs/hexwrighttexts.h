/*
 * Defines the program's texts as inline constexpr arrays, so that many source files can include
 * them and still share one definition. The code that shows a text converts it to QString, as UTF-8
 * in the Find and Checksum dialogs but as Latin-1 for the captions passed to SetUpEditDialog, so
 * plain ASCII reads the same by either way. The place markers are a contract with the callers:
 * their number and meaning have to change together with the calls that fill them.
 */
#pragma once
// Hexwright's texts in one place: captions, messages, the menu, and the details of why a file
// could not be loaded or saved. Only the labels of controls stay beside the controls they
// name. The numbers are those the texts had in the resources. Texts with %1, %2 take
// QString::arg; kTextStartRange takes QString::asprintf.

// Window, status bar and start-up.
inline constexpr char kTextCaption[] = "ZNTX Binary Editor";                                       // 130
inline constexpr char kTextIndicator[] = "Corvanta";                                                // 129
inline constexpr char kTextLoadFailed[] = "Failed to load application.";                            // 14010
// The limits are 1 KB and 128 MB, written out as words rather than filled in, so they have to
// follow any change of the accepted sizes.
inline constexpr char kTextSizeRange[] = "Please input data from 0x00000400 to 0x08000000.";        // 14011
inline constexpr char kTextQuit[] = "Okay to quit this application ?";                              // 14509
inline constexpr char kTextNoMemory[] = "Not enough memory for an image of this size.";             // 14900

// Messages of the file and edit dialogs.
inline constexpr char kTextSRecordChecksum[] = "The check sum of the Motorola S format file is illegal."; // 14007
inline constexpr char kTextSRecordFailed[] = "Failed to load Motorola S format file.";                // 14008
inline constexpr char kTextBinaryFailed[] = "Failed to load binary file.";                            // 14009
inline constexpr char kTextInputValue[] = "Please input a value.";                                    // 14012
// Takes two unsigned 32-bit values, the lowest address first: 0 and 0x3ff give "from 0x00000000 to
// 0x000003ff". QString::arg would find no marker here.
inline constexpr char kTextStartRange[] = "Please input start address from 0x%08x to 0x%08x.";        // 14013
inline constexpr char kTextInvalidAddress[] = "Invalid Set Address.";                                 // 14023
inline constexpr char kTextMerge[] = "Merge";                                                         // 15010
inline constexpr char kTextSave[] = "Save";                                                           // 15011
inline constexpr char kTextOpen[] = "Open";                                                           // 61440
// The patterns in parentheses in the type texts are for the reader only. SetFileTypes filters by
// the patterns given separately in CFileType, so an extension added here alone changes the list
// but not the files shown.
inline constexpr char kTextAllFiles[] = "All Files (*.*)";                                            // 61442
inline constexpr char kTextSRecordType[] = "Motorola S Format Files (*.mot, *.sr)";
inline constexpr char kTextBinaryType[] = "Binary Files (*.bin)";
inline constexpr char kTextIHexType[] = "Intel HEX Files (*.hex)";
inline constexpr char kTextIHexFailed[] = "Failed to load Intel HEX file.";
inline constexpr char kTextElfType[] = "ELF Executables (*.elf)";
inline constexpr char kTextElfFailed[] = "Failed to load ELF file.";
inline constexpr char kTextSaving[] = "Saving File...";

// Why a file could not be loaded ("Show Details..." under the message) or saved.
inline constexpr char kTextDetailFile[] = "File: %1\n";
// A start equal to the file length is already outside: a file of 0x100 bytes has its last byte at
// 0xFF.
inline constexpr char kTextDetailPastEnd[] = "File Start %1 lies at or past the end of the file.";
inline constexpr char kTextDetailChecksum[] = "Line %1: the checksum of this record is wrong.";
inline constexpr char kTextDetailNoRecords[] = "Line %1 is not an S-record, and the file holds none.";
inline constexpr char kTextDetailNothingInside[] = "No record lies inside the stretch from File Start %1 over Size %2.";
// Fill both markers in one arg call; with chained calls a file name that holds "%1" or "%2" would
// swallow the second value.
inline constexpr char kTextSaveFailed[] = "Failed to save %1.\n%2";
// A record the reader refused (Intel HEX): its line and what is wrong with it. A problem of
// the whole file (an ELF file's, Intel HEX's missing end record) is told without a line.
inline constexpr char kTextDetailRecordLine[] = "Line %1: %2.";

// The sector map: its command, dialog, list and status-bar pane.
inline constexpr char kTextCmdSectorMap[] = "&Sector map...";
// Go to Symbol: its command and dialog.
inline constexpr char kTextCmdGoToSymbol[] = "Go to s&ymbol...\tCtrl+G";
inline constexpr char kTextSymbolTitle[] = "Go to Symbol";
inline constexpr char kTextSymbolFilter[] = "Symbols whose names hold:";
// The leading blank belongs to the text, which can then be joined straight onto other words.
inline constexpr char kTextNoCatalogue[] = " (no Modsmith catalogue)";
// The two literals join into one string, so the blank at the end of the first keeps "list" and
// "files" apart.
inline constexpr char kTextNoCatalogueWhy[] =
    "The sector map reads the flash devices from Modsmith's catalogue (ZNTXF.LST and the other list "
    "files) beside Hexwright, and cannot load it: %1";
inline constexpr char kTextSectorMapTitle[] = "Sector Map";
inline constexpr char kTextSectorSummary[] = "%1 sectors, %2 KB: %3";
inline constexpr char kTextSectorsTitle[] = "Sectors";
inline constexpr char kTextSectorsHeader[] = "%1 on Bus Size %2 at %3: %4 of %5 sectors hold data";
inline constexpr char kTextSectorsOutside[] = "Data at %1 lies outside %2.";
// Begins with a blank so that it can follow a list of ranges directly.
inline constexpr char kTextMoreRanges[] = " and %1 more ranges";
inline constexpr char kTextCopyEraseList[] = "Copy erase list";
inline constexpr char kTextSectorPane[] = "Sector %1 of %2: %3, %4 KB";
inline constexpr char kTextNoSectorPane[] = "Outside %1";

// Menu 128.
inline constexpr char kTextMenuFile[] = "&File";
// In the menu texts an ampersand marks the access key, the letter after it. Two entries of one
// menu should not share a letter.
inline constexpr char kTextMenuEdit[] = "&Edit";
inline constexpr char kTextMenuView[] = "&View";
inline constexpr char kTextMenuHelp[] = "&Help";
// Qt shows the part after the tab in the shortcut column of a menu, but that text binds no key by
// itself, so the key handling has to be changed along with it.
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

// Find, Checksum and the data range in the status bar. Addresses in them are eight upper-case
// hex digits.
inline constexpr char kTextMenuTools[] = "&Tools";
// Ctrl+F is the key named for Memory fill, which leaves Find with Ctrl+Shift+F.
inline constexpr char kTextCmdFind[] = "&Find...\tCtrl+Shift+F";
inline constexpr char kTextCmdFindNext[] = "Find &Next\tF3";
inline constexpr char kTextCmdFindPrev[] = "Find &Previous\tShift+F3";
inline constexpr char kTextCmdChecksum[] = "&Checksum...";
inline constexpr char kTextDataRange[] = "Data %1-%2";
inline constexpr char kTextNoData[] = "No data";
inline constexpr char kTextFindCaption[] = "Find";
inline constexpr char kTextFound[] = "Found at %1.";
// Passing the end belongs to a search going forward, passing the start to one going backward.
inline constexpr char kTextFoundWrappedEnd[] = "Found at %1, wrapped past the image end.";
inline constexpr char kTextFoundWrappedStart[] = "Found at %1, wrapped past the image start.";
inline constexpr char kTextNotFound[] = "Not found: %1";
// Has no marker, because PatternFaultText returns it without a column. The pattern texts below
// each take the column as %1.
inline constexpr char kTextPatternEmpty[] = "Type the bytes or the text to find.";
inline constexpr char kTextPatternNotHex[] =
    "Character %1 is not a hex digit. Type each byte as two hex digits, ?? for any byte: 12 34 ?? 56.";
inline constexpr char kTextPatternHalfByte[] = "Character %1: a byte is two hex digits, or ?? for any byte.";
// Quotes the label of the check box in the Find dialog, so the two have to be changed together.
inline constexpr char kTextPatternNotAscii[] =
    "Character %1 is not ASCII. Tick \"Code page 932\" to find Japanese text.";
inline constexpr char kTextPatternNotCp932[] = "Character %1 has no code in code page 932.";
inline constexpr char kTextPatternNotText[] = "Character %1 is not a character that can be searched for.";
inline constexpr char kTextChecksumCaption[] = "Checksum";
// CChecksumDlg::Compute fills these in order: algorithm name, first address, last address, byte
// count in decimal, and Little or Big.
inline constexpr char kTextChecksumOf[] = "%1 of %2-%3 (%4 bytes), Endian %5";
inline constexpr char kTextChecksumStart[] = "Start must lie in the image, from %1 to %2.";
inline constexpr char kTextChecksumSizeZero[] = "Size must be 1 or more.";
// The address told is the last one inside the image: base 0x1000 with 0x400 bytes gives 000013FF.
inline constexpr char kTextChecksumPastEnd[] = "Start + Size passes the image end: the last address is %1.";

// Compare: its commands, the Differences window and what a step between differences tells.
// A range is its first and last address, "%1-%2".
inline constexpr char kTextCmdCompare[] = "Compare &with...";
inline constexpr char kTextCmdCloseCompare[] = "Close compar&e";
inline constexpr char kTextCmdNextDiff[] = "Next &difference\tF8";
inline constexpr char kTextCmdPrevDiff[] = "Pre&vious difference\tShift+F8";
inline constexpr char kTextCompareTitle[] = "Compare with";
inline constexpr char kTextDifferencesTitle[] = "Differences";
// Six column titles in one text, divided by bars, so no title may hold a bar itself and the order
// has to match that of the cells.
inline constexpr char kTextDiffColumns[] = "Start|Last|Bytes|Kind|NOR flash|Sector";
inline constexpr char kTextDiffKindDiffer[] = "differ";
inline constexpr char kTextDiffKindOnlyImage[] = "only in the image";
inline constexpr char kTextDiffKindOnlyFile[] = "only in the file";
// Programming NOR flash can only turn 1 bits into 0, and only an erase brings them back: 0xFF can
// become 0x0F without one, 0x0F cannot become 0xFF.
inline constexpr char kTextVerdictNeedsErase[] = "needs erase";
inline constexpr char kTextVerdictNotProgrammed[] = "not programmed";
inline constexpr char kTextVerdictOther[] = "other";
// The forms of a sector cell: a single number, a run such as 3-5, or a word for data that no
// sector holds. In the mixed form %1 stands for the sector part, as in "3-5, outside".
inline constexpr char kTextDiffSector[] = "%1";
inline constexpr char kTextDiffSectors[] = "%1-%2";
inline constexpr char kTextDiffOutside[] = "outside";
inline constexpr char kTextDiffPartlyOutside[] = "%1, outside";
inline constexpr char kTextCompareSame[] = "%1 holds the same data as the image.";
// After the name in %1, byte counts and range counts alternate: %2 with %3 for differing bytes, %4
// with %5 for those that need erase, %6 with %7 for those held by one side.
inline constexpr char kTextCompareSummary[] =
    "Against %1: %2 bytes differ in %3 ranges, %4 bytes in %5 ranges need erase; %6 bytes in %7 ranges are "
    "held by one image only.";
// Spells out the View menu and its Sector map command, so renaming either one means changing this
// text too.
inline constexpr char kTextDiffNoDevice[] = "Choose a device with View > Sector map... to see the sectors to erase.";
// Ends in a colon because the sectors follow it.
inline constexpr char kTextDiffErase[] = "%1 sectors of %2 need erase:";
// %1 and %2 count the differences, %3 to %5 give the range and its length, and %6 and %7 are left
// for two descriptions in words.
inline constexpr char kTextDiffAt[] = "Difference %1 of %2: %3-%4, %5 bytes, %6, %7.";
inline constexpr char kTextNoNextDiff[] = "No difference after %1.";
inline constexpr char kTextNoPrevDiff[] = "No difference before %1.";
