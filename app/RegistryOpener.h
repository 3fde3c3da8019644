#pragma once
// A registry window opened from the menu: the main window's pick lists are read once at start,
// so what the registry changed joins them as it closes.
#include "app/ufrmPrincipal.h"
#include "ui/ShowModalForm.h"

template <typename Window>
TfrmPrincipal::Opener registryOpener(TfrmPrincipal& w) {
    return [&w] {
        ui::ShowModalForm<Window>(&w);
        w.ReloadWorkingLists();
    };
}
