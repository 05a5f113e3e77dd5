#pragma once
// Why a registration failed, in words: shown behind "Show Details..." of the failure message
// (whose own text stays the one fixed sentence) and printed on stderr.

#include "enlister/core/tooldatabase.h"

#include <string>

std::string RegistrationFailureText(const zx::ToolDbStatus& status);
