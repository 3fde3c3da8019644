#pragma once
// The connection module: holds the program's one database connection.
#include <QObject>

#include "data/Connection.h"
#include "data/modules/LiveInstance.h"

class TDMPRINCIPAL : public QObject, public LiveInstance<TDMPRINCIPAL> {
    Q_OBJECT
  public:
    // Opens the connection at once; a connection that cannot open throws DatabaseError
    // with the driver's text and no module becomes live.
    explicit TDMPRINCIPAL(const QString& settingsFile, QObject* parent = nullptr);

    Connection sqlconnection;
};
