#pragma once
// The type-ahead pick list: a hidden list under an edit box, shown while the box has text, that
// selects the first entry beginning with the text, ignoring case. The search runs from the second
// entry to the last and then the first, so the list's first entry is taken only when no later
// entry matches. With no match the selection stays where it was.
#include <QObject>
#include <QStringList>
#include <QVector>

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

    // Entries kept in the order given, or sorted as text when sortedAsText.
    void setEntries(const QStringList& entries, bool sortedAsText = false);
    const QStringList& entries() const { return entries_; }

    // Shows or hides the list for text and moves the selection.
    void follow(const QString& text);

    int selectedIndex() const;
    QString selectedText() const;  // empty when nothing is selected
    void clearSelection();
    void hideList();

    QLineEdit* box() const { return box_; }
    QListWidget* list() const { return list_; }

  private:
    QLineEdit* box_;
    QListWidget* list_;
    QStringList entries_;
    TypeAheadIndex index_;
};

}  // namespace ui
