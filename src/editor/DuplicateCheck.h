#pragma once

#include <QString>

class DataControl;

// Whether a table already holds a row with a value in a column: the check 保存 makes before it
// writes a drug or a vocabulary entry, read through a data control (the main window's), which
// keeps the statement as its record source.
class DuplicateCheck {
public:
    explicit DuplicateCheck(DataControl& control) : control_(control) {}

    bool exists(const QString& table, const QString& column, const QString& value);

    // "select * from 中药学各论 where 名称='当归'", the value's apostrophes doubled.
    static QString statement(const QString& table, const QString& column, const QString& value);

private:
    DataControl& control_;
};
