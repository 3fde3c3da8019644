#pragma once
// A box that takes a customer's telephone number: digits only, and no more than the number's
// complete length (telephone::fits), so a ninth digit goes in only after a first digit 9.
class QLineEdit;

namespace ui {

void makeTelephoneBox(QLineEdit* box);

}  // namespace ui
