#pragma once
// The courier registry window's boxes filled as an operator fills them.
#include <QLabel>

#include "tests/support/OperatorKeys.h"

namespace courierform {

using namespace operatorkeys;

// The boxes of a new courier walked through in the window's order, from the name on (the number
// looked up already): every box the registry needs, some left empty.
inline void typeNewCourier(const QString& nome) {
    for (const QString& typed : {nome,
                                 QStringLiteral("N"),
                                 QStringLiteral("D"),
                                 QStringLiteral("30,50"),
                                 QStringLiteral("S"),
                                 QStringLiteral("7133334444"),
                                 QString(),
                                 QStringLiteral("antonio@exemplo.com"),
                                 QStringLiteral("2"),
                                 QStringLiteral("123.456.789-00"),
                                 QStringLiteral("1234567"),
                                 QStringLiteral("ssp"),
                                 QStringLiteral("20051985"),
                                 QStringLiteral("C"),
                                 QStringLiteral("josé"),
                                 QStringLiteral("maria"),
                                 QStringLiteral("01234567890"),
                                 QStringLiteral("a"),
                                 QStringLiteral("31122012"),
                                 QStringLiteral("rua das flores"),
                                 QStringLiteral("10"),
                                 QString(),
                                 QStringLiteral("centro"),
                                 QStringLiteral("40000000"),
                                 QStringLiteral("salvador"),
                                 QStringLiteral("ba"),
                                 QStringLiteral("H"),
                                 QStringLiteral("P"),
                                 QStringLiteral("2008"),
                                 QStringLiteral("jka-1234"),
                                 QString(),
                                 QString(),
                                 QStringLiteral("sem restrições")})
        typeAndEnter(typed);
}

}  // namespace courierform
