/*
 * Fills combo boxes with keyed entries and reads or sets the choice by key, an entry without data
 * standing for no key.
 */
#include "ui/ComboLists.h"

#include <QComboBox>

#include "data/DataSet.h"

namespace ui {

void fillKeyedList(QComboBox* box, const DataSet& rows, bool noneEntry) {
    const QVariant kept = chosenKey(box);
    box->clear();
    if (noneEntry) box->addItem(QString());
    for (int row = 0; row < rows.recordCount(); ++row)
        box->addItem(rows.textAt(row, 1).trimmed(), rows.valueAt(row, 0).toLongLong());
    // Qt selects the first entry added to an empty box, so the choice is set again even when kept
    // is null.
    chooseKey(box, kept);
}

void chooseKey(QComboBox* box, const QVariant& key) {
    const int at = key.isNull() ? -1 : box->findData(key.toLongLong());
    const bool noneEntry = box->count() > 0 && !box->itemData(0).isValid();
    box->setCurrentIndex(at >= 0 ? at : noneEntry ? 0 : -1);
}

QVariant chosenKey(const QComboBox* box) {
    const QVariant key = box->currentIndex() < 0 ? QVariant() : box->currentData();
    return key.isValid() ? key : QVariant();
}

}  // namespace ui
