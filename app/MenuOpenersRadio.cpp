// The windows of this area join the main menu here.
#include "app/ufrmPrincipal.h"
#include "ui/ShowModalForm.h"

void installRadioOpeners(TfrmPrincipal& w) { (void)w; }
