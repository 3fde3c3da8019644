/*
 * Opens the database connection first and only then makes the module reachable.
 */
#include "data/modules/UDMPRINCIPAL.h"

TDMPRINCIPAL::TDMPRINCIPAL(const QString& settingsFile, QObject* parent)
    : QObject(parent), sqlconnection(settingsFile) {
    sqlconnection.open();
    becomeLive();
}
