#pragma once
// What the two small edit dialogs, Address jump and Memory fill, have alike: a fixed size in
// dialog units in the dialog font, and OK (the default button, calling accept(), which a
// dialog that checks its fields overrides) beside Cancel.

#include "common/qt/dialogunits.h"

class QDialog;

// Names the dialog, gives it its caption, font and size, and returns its dialog units.
zx::CDialogUnits SetUpEditDialog(QDialog& dialog, const char* name, const char* caption, int width, int height);
// Places "OK" (control 1) at (okX, y) and "Cancel" (control 2) at (cancelX, y), 50 x 14 units.
void AddOkCancel(QDialog& dialog, const zx::CDialogUnits& du, int okX, int cancelX, int y);
