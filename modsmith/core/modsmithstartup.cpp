#include "modsmithstartup.h"

namespace zx {

bool StartModsmith(const std::string&, ModsmithSettings&, LoadError& error)
{
    error.reason = "not implemented";
    return false;
}

} // namespace zx
