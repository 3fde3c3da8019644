// The windows of this area join the main menu here.
#include "app/ufrmPrincipal.h"
#include "ui/ShowModalForm.h"

void installRegistryOpeners(TfrmPrincipal& w) { (void)w; }
