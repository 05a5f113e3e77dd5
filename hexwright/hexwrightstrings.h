#pragma once
// Hexwright's texts by number.

#include <QString>

QString LoadHexwrightString(unsigned id);
