#pragma once
// Modsmith's texts: by number from its string table, and the few built from a result.

#include <QString>

namespace zx {
struct BUILD_RESULT;
}

QString LoadModsmithString(unsigned id);

// String 102 filled with the module path.
QString ReplaceQuestion(const QString& path);

// The one text without a number: the module folder could not be made.
inline constexpr char kModuleDirFailed[] = "Failed to make module directory.";

// The message shown before "Failed to make Motorola S format file." when a build fails: what
// the builder reports, in the dialog's words, saying why. Empty for a built module.
QString BuildFailureText(const zx::BUILD_RESULT& result);
