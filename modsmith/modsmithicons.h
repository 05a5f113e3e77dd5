#pragma once
// Modsmith's pictures, drawn rather than stored: icon 128 (a flash chip) and bitmap 130 (the
// picker arrow of the flash ROM button).

#include <QIcon>

QIcon ModsmithIcon();
QIcon SelectFlashBitmap();
