#include "ui/TypeAhead.h"

#include <QLineEdit>
#include <QListWidget>
#include <algorithm>

namespace ui {

int typeAheadIndex(const QStringList& entries, const QString& text, int current) {
    if (text.isEmpty()) return current;
    const int n = int(entries.size());
    for (int step = 1; step <= n; ++step) {
        const int i = step % n;  // 1, 2, ..., n-1, then 0
        if (entries.at(i).startsWith(text, Qt::CaseInsensitive)) return i;
    }
    return current;
}

TypeAheadIndex::TypeAheadIndex(const QStringList& entries) {
    folded_.reserve(entries.size());
    for (const QString& e : entries) folded_ << e.toCaseFolded();
    const int n = int(folded_.size());
    sorted_.resize(n);
    for (int i = 0; i < n; ++i) sorted_[i] = i;
    std::stable_sort(sorted_.begin(), sorted_.end(),
                     [this](int a, int b) { return folded_[a] < folded_[b]; });
    // Sparse table: lowest_[k][i] is the lowest entry index among sorted_[i, i + 2^k).
    // Entry 0 counts as the highest of all since it is compared last.
    auto rank = [n](int entry) { return entry == 0 ? n : entry; };
    lowest_.push_back(QVector<int>(n));
    for (int i = 0; i < n; ++i) lowest_[0][i] = rank(sorted_[i]);
    for (int k = 1; (1 << k) <= n; ++k) {
        const QVector<int>& prev = lowest_[k - 1];
        QVector<int> level(n - (1 << k) + 1);
        for (int i = 0; i < int(level.size()); ++i) level[i] = std::min(prev[i], prev[i + (1 << (k - 1))]);
        lowest_.push_back(std::move(level));
    }
}

int TypeAheadIndex::lowestIndexIn(int from, int to) const {
    int k = 0;
    while ((2 << k) <= to - from) ++k;
    return std::min(lowest_[k][from], lowest_[k][to - (1 << k)]);
}

int TypeAheadIndex::find(const QString& text, int current) const {
    if (text.isEmpty() || folded_.isEmpty()) return current;
    const QString prefix = text.toCaseFolded();
    auto lessThanPrefix = [this, &prefix](int entry) { return folded_[entry] < prefix; };
    const auto first = std::partition_point(sorted_.begin(), sorted_.end(), lessThanPrefix);
    const auto last = std::partition_point(
        first, sorted_.end(), [this, &prefix](int entry) { return folded_[entry].startsWith(prefix); });
    if (first == last) return current;
    const int lowest = lowestIndexIn(int(first - sorted_.begin()), int(last - sorted_.begin()));
    return lowest == size() ? 0 : lowest;
}

TypeAhead::TypeAhead(QLineEdit* box, QListWidget* list, bool followBox, QObject* parent)
    : QObject(parent ? parent : box), box_(box), list_(list) {
    // The list only shows the choice; the operator never picks from it directly.
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setUniformItemSizes(true);
    list_->hide();
    if (followBox) connect(box_, &QLineEdit::textChanged, this, &TypeAhead::follow);
}

void TypeAhead::setEntries(const QStringList& entries, bool sortedAsText) {
    entries_ = entries;
    if (sortedAsText)
        std::stable_sort(entries_.begin(), entries_.end(), [](const QString& a, const QString& b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
    index_ = TypeAheadIndex(entries_);
    list_->clear();
    list_->addItems(entries_);
    list_->setCurrentRow(-1);
}

void TypeAhead::follow(const QString& text) {
    list_->setVisible(!text.isEmpty());
    const int current = selectedIndex();
    const int chosen = index_.find(text, current);
    if (chosen != current && chosen >= 0) {
        list_->setCurrentRow(chosen);
        list_->scrollToItem(list_->item(chosen));
    }
}

int TypeAhead::selectedIndex() const {
    const QListWidgetItem* item = list_->currentItem();
    return item && item->isSelected() ? list_->row(item) : -1;
}

QString TypeAhead::selectedText() const {
    const int row = selectedIndex();
    return row < 0 ? QString() : list_->item(row)->text();
}

void TypeAhead::clearSelection() {
    list_->setCurrentRow(-1);
    list_->clearSelection();
}

void TypeAhead::hideList() {
    list_->hide();
}

}  // namespace ui
