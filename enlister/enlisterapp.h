#pragma once
// Enlister runs once: it asks whether to register, shows the registration dialog and ends.

#include "enlister/core/wineprefix.h"

class CEnlisterApp {
public:
    // The prefix HEW runs in; by default the one Wine itself would use ($WINEPREFIX, else
    // ~/.wine).
    explicit CEnlisterApp(zx::CWinePrefix prefix = zx::CWinePrefix(zx::CWinePrefix::DefaultDirectory()));

    // Asks the question at start; on Yes reads the prefix's registry and runs the dialog.
    // Returns false: the program ends after it, whatever the answer.
    bool InitInstance();

private:
    zx::CWinePrefix m_prefix;
};
