#pragma once
// Icon 128, drawn rather than stored: a tool list with an entry being added.

#include <QIcon>

QIcon EnlisterIcon();
