#pragma once
// Icon 128, stored in res/enlister.qrc: a tool list with an entry being added.

#include <QIcon>

QIcon EnlisterIcon();
