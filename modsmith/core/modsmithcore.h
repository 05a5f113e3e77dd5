#pragma once
// Everything of Modsmith that needs no window: catalogues, routine images, settings, start-up.

#include "cpunames.h"
#include "datactl.h"
#include "decimal.h"
#include "e10aprogctl.h"
#include "loaderror.h"
#include "mechactl.h"
#include "modsmithsettings.h"
#include "modsmithstartup.h"
#include "pdatactl.h"
#include "routinecodec.h"
