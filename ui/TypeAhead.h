#pragma once
// The type-ahead pick list: a hidden list under an edit box, shown while the box has text, that
// selects the first entry beginning with the text, ignoring case. The search runs from the second
// entry to the last and then the first, so the list's first entry is taken only when no later
// entry matches. With no match the selection stays where it was.
//
// Each entry remembers the key of the row it names (and where that row stood), so leaving the
// box resolves exactly the selected entry, never another row whose name begins the same way.
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVector>
#include <future>

class DataSet;
class QLineEdit;
class QListWidget;

namespace ui {

// The entry the type-ahead selects for text, or current when none matches (or text is empty).
int typeAheadIndex(const QStringList& entries, const QString& text, int current);

// The same choice over a fixed list, prepared once so that each keystroke costs a binary search.
class TypeAheadIndex {
  public:
    TypeAheadIndex() = default;
    explicit TypeAheadIndex(const QStringList& entries);
    int find(const QString& text, int current) const;
    int size() const { return int(folded_.size()); }

  private:
    int lowestIndexIn(int from, int to) const;  // lowest entry index among sorted_[from, to)
    QStringList folded_;                        // entries case-folded, in list order
    QVector<int> sorted_;                       // entry indexes ordered by folded text
    QVector<QVector<int>> lowest_;              // sparse table of minimum entry index over sorted_
};

class TypeAhead : public QObject {
    Q_OBJECT
  public:
    // followBox: the list follows every change of the box by itself.
    TypeAhead(QLineEdit* box, QListWidget* list, bool followBox = true, QObject* parent = nullptr);

    // Entries kept in the order given, or sorted as text when sortedAsText. Without keys each
    // entry is its own key.
    void setEntries(const QStringList& entries, bool sortedAsText = false);
    void setEntries(const QStringList& entries, const QStringList& keys, bool sortedAsText = false);
    // textColumn of every row of rows, each entry keyed by the row's keyColumn.
    void setEntries(DataSet& rows, const QString& textColumn, const QString& keyColumn,
                    bool sortedAsText = false);
    // The same, for a list kept up to date: nothing happens when the entries are the ones shown.
    // Otherwise the selected entry stays selected while it is still listed and begins with the
    // box text; if not, the list selects for the box text anew. The list stays shown or hidden.
    // True when the entries changed.
    bool refresh(DataSet& rows, const QString& textColumn, const QString& keyColumn,
                 bool sortedAsText = false);
    const QStringList& entries() const { return entries_; }
    const QStringList& keys() const { return keys_; }

    // Shows or hides the list for text and moves the selection.
    void follow(const QString& text);

    int selectedIndex() const;
    QString selectedText() const;  // empty when nothing is selected
    QString selectedKey() const;   // empty when nothing is selected
    // Moves rows to the row of the selected entry, found by its key in keyColumn; false when
    // nothing is selected or no row holds that key any more.
    bool goToSelectedRow(DataSet& rows, const QString& keyColumn) const;
    // Selects the entry of this key, leaving the box alone; false (selection unchanged) when no
    // entry has it.
    bool selectKey(const QString& key);
    // Selects the first entry that is text, ignoring case and the blanks a fixed-width column
    // pads an entry with, leaving the box alone; false (selection unchanged) when no entry is.
    bool selectText(const QString& text);
    // Puts a resolved entry's text in the box without moving the selection.
    void showResolved(const QString& text);
    void clearSelection();
    void hideList();

    QLineEdit* box() const { return box_; }
    QListWidget* list() const { return list_; }

  private:
    struct Entries {
        QStringList texts;
        QStringList keys;
        QVector<int> rows;  // the dataset row each entry came from; -1 when not from a dataset
    };
    // What each search reads: the prepared index and the first entry of each key.
    struct Lookup {
        TypeAheadIndex index;
        QHash<QString, int> byKey;
    };
    static Entries readRows(DataSet& rows, const QString& textColumn, const QString& keyColumn);
    static Entries arranged(Entries entries, bool sortedAsText);
    void fill(Entries entries);
    void select(int index);
    const Lookup& lookup() const;  // waits while a long list's is still being built

    QLineEdit* box_;
    QListWidget* list_;
    QStringList entries_;
    QStringList keys_;
    QVector<int> rows_;
    std::shared_future<Lookup> lookup_;
    bool following_ = true;
};

}  // namespace ui
