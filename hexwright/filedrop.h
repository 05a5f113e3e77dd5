#pragma once
// A file dropped on Hexwright's window opens as Open would with the open dialog's defaults.

#include <QString>

class CHexwrightApp;

// Lets the main window take a dropped file; called once the window exists.
void InstallFileDrop(CHexwrightApp& app);
// Opens the file as a drop does: File Start the base address for a record file (S-records,
// Intel HEX) and 0 for a binary file, Buffer Start the base address, Size the image size; the same messages as Open.
void OpenDroppedFile(CHexwrightApp& app, const QString& path);
