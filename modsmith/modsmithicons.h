#pragma once
// Modsmith's pictures, stored in res/modsmith.qrc: icon 128 (a flash chip) and bitmap 130 (the
// picker arrow of the flash ROM button).

#include <QIcon>

QIcon ModsmithIcon();
QIcon SelectFlashBitmap();
