#pragma once
// Pick lists of the registries: a combo box over a small table, its first column the key kept
// with each entry and its second the text shown.
#include <QVariant>

class DataSet;
class QComboBox;

namespace ui {

// The combo box refilled from the dataset's rows, in their order, with an empty first entry
// (no key) when noneEntry; the entry of the key chosen before stays chosen, else none is.
void fillKeyedList(QComboBox* box, const DataSet& rows, bool noneEntry);
// Chooses the entry of that key; none (or the empty entry) for a null or unknown key.
void chooseKey(QComboBox* box, const QVariant& key);
// The key of the entry chosen; null for none and for the empty entry.
QVariant chosenKey(const QComboBox* box);

}  // namespace ui
