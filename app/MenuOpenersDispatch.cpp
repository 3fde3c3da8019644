// The windows of this area join the main menu here.
#include "app/ufrmPrincipal.h"
#include "ui/ShowModalForm.h"

void installDispatchOpeners(TfrmPrincipal& w) { (void)w; }
