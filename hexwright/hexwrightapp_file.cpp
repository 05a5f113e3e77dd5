// The file commands of the application: Open, Merge and Save with their dialogs.
#include "hexwright/hexwrightapp.h"

void CHexwrightApp::OnFileOpen()
{
}

void CHexwrightApp::OnFileMerge()
{
}

void CHexwrightApp::OnFileSave()
{
}
