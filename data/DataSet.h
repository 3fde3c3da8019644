#pragma once
// In-memory result sets: command datasets, free queries and procedure calls.
#include <QObject>
#include <QVariant>
#include <functional>
#include <optional>

#include "data/Connection.h"
#include "data/Money.h"
#include "db/ResultSet.h"

class Connection;

enum class ParamType { Integer, Money, Float, Text, Bool };

struct ParamDef {
    QString name;
    ParamType type = ParamType::Text;
};

// Rows held in memory with local navigation, locate and an upper-cased prefix filter.
class DataSet : public QObject {
    Q_OBJECT
public:
    DataSet(Connection& connection, QString name, QObject* parent = nullptr);

    const QString& name() const { return name_; }
    Connection& connection() const { return connection_; }
    bool isOpen() const { return open_; }
    void open();   // does nothing when already open
    void close();
    // Closes and opens again, binding new parameters in between (bind may be empty). Those who
    // show the rows hear of it only when the rows read differ from the rows held before, so a
    // grid over the same rows is not laid out and painted again. Errors as open().
    void reopen(const std::function<void()>& bind = {});
    // Opens those of these datasets that are closed, reading them in one round trip where the
    // engine can (Connection::runTogether); all of them on one connection. Errors as open(): the
    // first failure throws and leaves every one of them closed.
    static void openTogether(const QVector<DataSet*>& dataSets);
    // As reopen, with rows read elsewhere (on a connection of another thread) in place of a fetch.
    void reopenWith(db::ResultSet rows);
    // The rows as read, for a copy held by a dataset of another thread.
    const db::ResultSet& result() const { return result_; }

    // Navigation over the visible (filtered) rows.
    void first();
    void next();
    bool eof() const;
    bool isEmpty() const;
    int recordCount() const;
    int currentRow() const { return cursor_; }   // index into the visible rows
    void setCurrentRow(int visibleRow);

    // Columns and values of the current row, column names matched ignoring case.
    const QVector<db::ResultColumn>& columns() const { return result_.columns; }
    int columnIndex(const QString& column) const;  // -1 when absent
    bool hasColumn(const QString& column) const { return columnIndex(column) >= 0; }
    QVariant value(const QString& column) const;    // null QVariant for SQL null
    bool isNull(const QString& column) const;
    QString text(const QString& column) const;      // "" for null
    int integer(const QString& column) const;       // 0 for null; ConversionError for non-numbers
    Money money(const QString& column) const;       // 0 for null
    double number(const QString& column) const;

    // Value of a visible row (for grids); the row-number column is calculated here.
    QVariant valueAt(int visibleRow, int column) const;
    QString textAt(int visibleRow, int column) const;

    // First row, in the current order, whose column begins with prefix ignoring case.
    bool locate(const QString& column, const QString& prefix);

    // Keep only rows whose column, upper-cased, begins with prefix upper-cased. Unknown column: AppError.
    void setFilter(const QString& column, const QString& prefix);
    void clearFilter();
    bool filtered() const { return !filterColumnName_.isEmpty(); }

    // An extra calculated column holding each row's position, 1 for the first visible row.
    void setRowNumberColumn(const QString& name, db::ColumnType type = db::ColumnType::Integer);

signals:
    void opened();
    void closedSignal();
    void rowsChanged();  // opened, closed or filtered

protected:
    virtual db::ResultSet fetch() = 0;
    // What fetch sends, for openTogether; nothing for a dataset read some other way (opened alone).
    virtual std::optional<Statement> statement() const { return std::nullopt; }
    Connection& connection_;

private:
    void hold(db::ResultSet rows);                      // open on these rows
    void reread(const std::function<void()>& read);  // reopen's telling only of what changed
    void rebuildVisible();
    QVariant raw(int visibleRow, int column) const;
    QString name_;
    bool open_ = false;
    db::ResultSet result_;
    QVector<int> visible_;  // indexes into result_.rows
    int cursor_ = 0;
    int filterColumn_ = -1;
    QString filterColumnName_;
    QString filterPrefix_;
    int rowNumberColumn_ = -1;  // index in result_.columns once open
    QString rowNumberName_;
    db::ColumnType rowNumberType_ = db::ColumnType::Integer;
};

// Values bound to a statement's markers, by position (0-based) or by name ignoring case.
class Params {
public:
    void define(const QVector<ParamDef>& defs);
    void defineFromText(const QString& text);  // one Text parameter per marker name, in order
    void set(int position, const QVariant& value);          // converted to the declared type
    void set(const QString& name, const QVariant& value);   // AppError for an unknown name
    const QVariant& get(const QString& name) const;
    int count() const { return int(defs_.size()); }
    // The values of the statement's markers, in marker order.
    QVector<QVariant> valuesFor(const QString& text) const;
    const QVector<ParamDef>& defs() const { return defs_; }
    void setType(const QString& name, ParamType type);

private:
    int indexOf(const QString& name) const;
    QVector<ParamDef> defs_;
    QVector<QVariant> values_;
};

// A fixed command text (select or procedure call) with declared, ordered, typed parameters.
class CommandDataSet : public DataSet {
    Q_OBJECT
public:
    CommandDataSet(Connection& c, QString name, QString commandText, QVector<ParamDef> params = {},
                   QObject* parent = nullptr);
    const QString& commandText() const { return commandText_; }
    void setParam(int position, const QVariant& value) { params_.set(position, value); }
    void setParam(const QString& name, const QVariant& value) { params_.set(name, value); }
    Params& params() { return params_; }
    const Params& params() const { return params_; }

protected:
    db::ResultSet fetch() override;
    std::optional<Statement> statement() const override;

private:
    QString commandText_;
    Params params_;
};

// A query whose statement text is replaced before each use; parameters bound by name.
class FreeQuery : public DataSet {
    Q_OBJECT
public:
    FreeQuery(Connection& c, QString name, QObject* parent = nullptr);
    void setSql(const QString& text);  // clears the previous text and parameters
    const QString& sql() const { return sql_; }
    // Binds by name ignoring case; the type follows the value (int, Money, double, QString, null).
    void setParam(const QString& name, const QVariant& value);
    void execute();  // runs the statement for its effect
    qint64 rowsAffected() const { return rowsAffected_; }

protected:
    db::ResultSet fetch() override;
    std::optional<Statement> statement() const override;

private:
    QString sql_;
    Params params_;
    qint64 rowsAffected_ = 0;
};

// A stored procedure called with its own "@" parameters.
class ProcedureCall : public QObject {
    Q_OBJECT
public:
    ProcedureCall(Connection& c, QString procedureName, QVector<ParamDef> params, QObject* parent = nullptr);
    void setParam(int position, const QVariant& value) { params_.set(position, value); }
    void setParam(const QString& name, const QVariant& value) { params_.set(name, value); }
    db::ResultSet execute();

private:
    Connection& connection_;
    QString procedureName_;
    Params params_;
};
