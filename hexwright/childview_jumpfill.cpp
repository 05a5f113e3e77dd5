// The view's Address jump and Memory fill commands with their dialogs.
#include "hexwright/childview.h"

void CChildView::OnAddressJump()
{
}

void CChildView::OnMemoryFill()
{
}
