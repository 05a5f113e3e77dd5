#pragma once
// Modsmith's texts by number.

#include <QString>

QString LoadModsmithString(unsigned id);

// String 102 filled with the module path.
QString ReplaceQuestion(const QString& path);

// The one text without a number: the module folder could not be made.
inline constexpr char kModuleDirFailed[] = "Failed to make module directory.";
