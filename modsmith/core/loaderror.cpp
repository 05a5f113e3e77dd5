/*
 * Joins a failure's file, optional line number and reason into one message.
 */
#include "modsmith/core/loaderror.h"

namespace zx {

std::string LoadError::Text() const
{
    std::string s = file;
    if (line != 0)
        s += ":" + std::to_string(line);
    s += ": ";
    s += reason;
    return s;
}

} // namespace zx
