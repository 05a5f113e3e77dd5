/*
 * Turns the step at which a registration stopped into an English sentence, adding the path and,
 * for file operations, the system's error text.
 */
#include "enlister/registrationfailure.h"

#include "common/platform/oserror.h"

#include <cerrno>

namespace {

std::string Because(uint32_t error)
{
    // This code is what a non-blocking lock reports when someone else holds it; the system's own
    // wording would not tell the user that.
    if (error == static_cast<uint32_t>(EWOULDBLOCK))
        return "another registration is using it";
    return zx::ErrorText(error);
}

} // namespace

std::string RegistrationFailureText(const zx::ToolDbStatus& status)
{
    // What the path names depends on the step: a chosen folder, the database or the work file.
    const std::string& path = status.path;
    switch (status.step) {
    // No failure, hence no text.
    case zx::ToolDbStep::Done:
        return {};
    case zx::ToolDbStep::MapFolder:
        return "The folder " + path + " is on a drive the Wine prefix does not have (see its dosdevices folder).";
    case zx::ToolDbStep::EncodeFolder:
        return "The folder " + path + " cannot stand in HEW's tool database: it holds a line break, a double "
               "quote or a character that HEW's code page lacks.";
    case zx::ToolDbStep::OpenDatabase:
        return "Cannot open HEW's tool database " + path + ": " + Because(status.error) + ".";
    case zx::ToolDbStep::CreateWorkFile:
        return "Cannot create the work file " + path + ": " + Because(status.error) + ".";
    case zx::ToolDbStep::ReadDatabase:
        return "Cannot read HEW's tool database " + path + ": " + Because(status.error) + ".";
    case zx::ToolDbStep::WriteWorkFile:
        return "Cannot write the work file " + path + ": " + Because(status.error) + ".";
    case zx::ToolDbStep::NoToolSection:
        return "HEW's tool database " + path + " has no [NEW_TOOLS] section.";
    case zx::ToolDbStep::ReplaceDatabase:
        return "Cannot replace HEW's tool database " + path + ": " + Because(status.error) +
               ". The new contents are kept in the work file tmp.hdb of the toolkit's folder.";
    }
    // The switch has no default, so compilers can warn about an unhandled step; such a value
    // yields an empty text.
    return {};
}
