#include "ui/TelephoneBox.h"

#include <QLineEdit>
#include <QValidator>

#include "data/Telephone.h"
#include "ui/KeyFilters.h"

namespace ui {

namespace {

// Typing and pasting are checked; a number the program sets is taken as it is.
class TelephoneValidator : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        return telephone::fits(input) ? Acceptable : Invalid;
    }
};

}  // namespace

void makeTelephoneBox(QLineEdit* box) {
    makeDigitOnly(box);
    box->setMaxLength(telephone::kMobileDigits);
    box->setValidator(new TelephoneValidator(box));
}

}  // namespace ui
