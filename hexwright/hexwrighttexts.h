/*
 * Holds dialog titles, file type names and messages as plain character arrays. The dialogs and the
 * application turn them into QString with fromLatin1, so a text has to stay within Latin-1.
 */
#pragma once
// Texts of the file and edit dialogs and of the messages they lead to.

inline constexpr char kTextCaption[] = "ZNTX Binary Editor";                                       // 130
// Stands alone in the box's main text for an S-record file; the reason with its line goes into the
// details.
inline constexpr char kTextSRecordChecksum[] = "The check sum of the Motorola S format file is illegal."; // 14007
inline constexpr char kTextSRecordFailed[] = "Failed to load Motorola S format file.";                // 14008
inline constexpr char kTextBinaryFailed[] = "Failed to load binary file.";                            // 14009
inline constexpr char kTextInputValue[] = "Please input a value.";                                    // 14012
// The two places are printf-style and take 32-bit unsigned values: 0 and 0x7ffff read as
// 0x00000000 and 0x0007ffff.
inline constexpr char kTextStartRange[] = "Please input start address from 0x%08x to 0x%08x.";        // 14013
inline constexpr char kTextInvalidAddress[] = "Invalid Set Address.";                                 // 14023
inline constexpr char kTextMerge[] = "Merge";                                                         // 15010
inline constexpr char kTextSave[] = "Save";                                                           // 15011
inline constexpr char kTextOpen[] = "Open";                                                           // 61440
inline constexpr char kTextAllFiles[] = "All Files (*.*)";                                            // 61442
inline constexpr char kTextSRecordType[] = "Motorola S Format Files (*.mot, *.sr)";
inline constexpr char kTextBinaryType[] = "Binary Files (*.bin)";
inline constexpr char kTextSaving[] = "Saving File...";
