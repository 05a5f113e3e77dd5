#pragma once
// Hexwright's icon 128: the frame, the parameter bar's About icon and the About box show it.

#include <QIcon>

QIcon HexwrightIcon();
