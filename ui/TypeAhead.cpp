/*
 * Keeps a list widget in step with the text of an edit box and turns the selected entry back into
 * a dataset row. Entries come in as string lists or dataset rows, are optionally sorted, and end
 * in fill(), which replaces the texts, keys, row numbers, lookup and list items together. These
 * share one index, so list row i, entries_[i], keys_[i] and rows_[i] describe the same entry. A
 * text change goes through follow(), which searches the lookup and moves the selection;
 * goToSelectedRow() later reads that selection and positions the dataset by key.
 */
#include "ui/TypeAhead.h"

#include <QLineEdit>
#include <QListWidget>
#include <algorithm>

#include "data/DataSet.h"
#include "ui/TypeAheadList.h"

namespace ui {

namespace {

// From this many entries the lookup is built on another thread, while the window goes on.
constexpr int kLookupApartFrom = 2000;

}  // namespace

// A plain scan that needs no preparation. With one entry, step 1 % 1 is 0, so that entry is still
// tested; with none the loop is skipped and current comes back.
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
    // Each level is built from two overlapping or adjoining halves of the level below, and holds
    // only the windows that fit: 5 entries give levels of 5, 4 and 2 values.
    for (int k = 1; (1 << k) <= n; ++k) {
        const QVector<int>& prev = lowest_[k - 1];
        QVector<int> level(n - (1 << k) + 1);
        for (int i = 0; i < int(level.size()); ++i) level[i] = std::min(prev[i], prev[i + (1 << (k - 1))]);
        lowest_.push_back(std::move(level));
    }
}

// Needs from < to. Two windows of the largest power of two that fits cover the range, and their
// overlap does no harm to a minimum. For [3, 8) the length is 5, so k is 2 and the windows are [3,
// 7) and [4, 8).
int TypeAheadIndex::lowestIndexIn(int from, int to) const {
    int k = 0;
    while ((2 << k) <= to - from) ++k;
    return std::min(lowest_[k][from], lowest_[k][to - (1 << k)]);
}

// For Adams, Baker, Allen the sorted indexes are 0, 2, 1, ranked 3, 2, 1. Text "a" matches the
// first two, whose minimum is 2, so Allen is chosen. Text "ad" matches only rank 3, which equals
// size() and is turned back into entry 0.
int TypeAheadIndex::find(const QString& text, int current) const {
    if (text.isEmpty() || folded_.isEmpty()) return current;
    const QString prefix = text.toCaseFolded();
    auto lessThanPrefix = [this, &prefix](int entry) { return folded_[entry] < prefix; };
    // Texts beginning with the prefix sort next to each other, directly after those less than it,
    // so two binary searches bound the matches.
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
    paintForKeystrokes(list_);
    list_->hide();
    if (followBox)
        connect(box_, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (following_) follow(text);
        });
}

void TypeAhead::setEntries(const QStringList& entries, bool sortedAsText) {
    setEntries(entries, entries, sortedAsText);
}

void TypeAhead::setEntries(const QStringList& entries, const QStringList& keys, bool sortedAsText) {
    Q_ASSERT(entries.size() == keys.size());
    // Row -1 makes goToSelectedRow() skip the remembered row and search by key.
    fill(arranged({entries, keys, QVector<int>(entries.size(), -1)}, sortedAsText));
    clearSelection();
}

void TypeAhead::setEntries(DataSet& rows, const QString& textColumn, const QString& keyColumn,
                           bool sortedAsText) {
    fill(arranged(readRows(rows, textColumn, keyColumn), sortedAsText));
    clearSelection();
}

bool TypeAhead::refresh(DataSet& rows, const QString& textColumn, const QString& keyColumn,
                        bool sortedAsText) {
    Entries read = arranged(readRows(rows, textColumn, keyColumn), sortedAsText);
    // Compared after sorting, since entries_ and keys_ are held in their arranged order.
    if (read.texts == entries_ && read.keys == keys_) {
        rows_ = std::move(read.rows);  // the same entries; only their rows may have moved
        return false;
    }
    // Key and text must be read before fill(), which empties the list and the selection with it.
    const QString selected = selectedKey();
    const QString selectedEntry = selectedText();
    fill(std::move(read));
    const QString text = box_->text();
    // byKey gives the first entry of a repeated key, which may not be the one that was selected;
    // the text comparison below catches a different name.
    const int kept = selected.isEmpty() ? -1 : lookup().byKey.value(selected, -1);
    if (kept >= 0 && entries_.at(kept) == selectedEntry &&
        selectedEntry.startsWith(text, Qt::CaseInsensitive))
        select(kept);
    else
        select(lookup().index.find(text, -1));
    return true;
}

TypeAhead::Entries TypeAhead::readRows(DataSet& rows, const QString& textColumn, const QString& keyColumn) {
    const int textAt = rows.columnIndex(textColumn);
    const int keyAt = rows.columnIndex(keyColumn);
    if (textAt < 0 || keyAt < 0) {
        rows.first();
        (void)rows.text(textAt < 0 ? textColumn : keyColumn);  // the dataset's "field not found"
    }
    Entries read;
    const int n = rows.recordCount();
    read.texts.reserve(n);
    read.keys.reserve(n);
    read.rows.reserve(n);
    for (int row = 0; row < n; ++row) {
        read.texts << rows.textAt(row, textAt);
        read.keys << rows.textAt(row, keyAt);
        read.rows << row;
    }
    return read;
}

TypeAhead::Entries TypeAhead::arranged(Entries entries, bool sortedAsText) {
    if (!sortedAsText) return entries;
    const int n = int(entries.texts.size());
    QVector<int> order(n);
    for (int i = 0; i < n; ++i) order[i] = i;
    // Sorting indexes lets one order rearrange texts, keys and rows alike. Entries equal but for
    // case keep the order they came in.
    std::stable_sort(order.begin(), order.end(), [&entries](int a, int b) {
        return entries.texts[a].compare(entries.texts[b], Qt::CaseInsensitive) < 0;
    });
    Entries sorted;
    sorted.texts.reserve(n);
    sorted.keys.reserve(n);
    sorted.rows.reserve(n);
    for (int i : order) {
        sorted.texts << entries.texts[i];
        sorted.keys << entries.keys[i];
        sorted.rows << entries.rows[i];
    }
    return sorted;
}

void TypeAhead::fill(Entries entries) {
    entries_ = std::move(entries.texts);
    keys_ = std::move(entries.keys);
    rows_ = std::move(entries.rows);
    // The lambda holds its own copies of the lists, so a build on another thread never reads
    // members that a later fill() replaces. Replacing lookup_ while such a build is still running
    // waits for it to end.
    auto build = [texts = entries_, keys = keys_] {
        Lookup built{TypeAheadIndex(texts), {}};
        built.byKey.reserve(keys.size());
        // Inserting replaces an earlier value, hence the walk backwards: keys A, B, A leave A at
        // 0.
        for (int i = int(keys.size()) - 1; i >= 0; --i) built.byKey.insert(keys[i], i);  // the first one wins
        return built;
    };
    // The first search waits for it; a short list's is built then, on this thread.
    lookup_ = std::async(entries_.size() >= kLookupApartFrom ? std::launch::async : std::launch::deferred,
                         std::move(build))
                  .share();
    list_->clear();
    list_->addItems(entries_);
}

const TypeAhead::Lookup& TypeAhead::lookup() const {
    static const Lookup none;  // before the first entries
    return lookup_.valid() ? lookup_.get() : none;
}

void TypeAhead::select(int index) {
    if (index < 0) {
        clearSelection();
        return;
    }
    list_->setCurrentRow(index);
    list_->scrollToItem(list_->item(index));
}

void TypeAhead::follow(const QString& text) {
    list_->setVisible(!text.isEmpty());
    const int current = selectedIndex();
    // Empty text gives current back, so clearing the box hides the list but keeps the selection.
    const int chosen = lookup().index.find(text, current);
    if (chosen != current && chosen >= 0) select(chosen);
}

int TypeAhead::selectedIndex() const {
    const QListWidgetItem* item = list_->currentItem();
    // A current item counts only while it is also selected.
    return item && item->isSelected() ? list_->row(item) : -1;
}

QString TypeAhead::selectedText() const {
    const int row = selectedIndex();
    return row < 0 ? QString() : entries_.value(row);
}

QString TypeAhead::selectedKey() const {
    const int row = selectedIndex();
    return row < 0 ? QString() : keys_.value(row);
}

bool TypeAhead::goToSelectedRow(DataSet& rows, const QString& keyColumn) const {
    const int entry = selectedIndex();
    if (entry < 0) return false;
    const int keyAt = rows.columnIndex(keyColumn);
    if (keyAt < 0) (void)rows.text(keyColumn);  // the dataset's "field not found"
    const QString& key = keys_.at(entry);
    // Where the entry's row stood when the list was filled; the dataset may have been read
    // again since, so the key decides.
    const int remembered = rows_.at(entry);
    // Checked against the present record count because the dataset may have shrunk. Where several
    // rows share the key, this finds the entry's own row, while the scan below stops at the first.
    if (remembered >= 0 && remembered < rows.recordCount() && rows.textAt(remembered, keyAt) == key) {
        rows.setCurrentRow(remembered);
        return true;
    }
    for (int row = 0; row < rows.recordCount(); ++row) {
        if (rows.textAt(row, keyAt) != key) continue;
        rows.setCurrentRow(row);
        return true;
    }
    return false;
}

bool TypeAhead::selectKey(const QString& key) {
    if (key.isEmpty()) return false;  // an empty key holder names no entry
    const int entry = lookup().byKey.value(key, -1);
    if (entry < 0) return false;
    select(entry);
    return true;
}

// Blanks are cut from the entry only: "Lee  " matches "lee", but text with a trailing blank
// matches nothing.
bool TypeAhead::selectText(const QString& text) {
    for (int i = 0; i < entries_.size(); ++i) {
        QStringView entry(entries_[i]);
        while (entry.endsWith(u' ')) entry.chop(1);
        if (entry.compare(text, Qt::CaseInsensitive) != 0) continue;
        select(i);
        return true;
    }
    return false;
}

void TypeAhead::showResolved(const QString& text) {
    if (box_->text() == text) return;  // set again, it would be laid out anew for nothing
    // setText() emits textChanged at once, and following it would show the list and could move the
    // selection to another entry beginning with the same text.
    following_ = false;
    box_->setText(text);
    following_ = true;
}

void TypeAhead::clearSelection() {
    list_->setCurrentRow(-1);
    list_->clearSelection();
}

void TypeAhead::hideList() {
    list_->hide();
}

}  // namespace ui
