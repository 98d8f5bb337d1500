#pragma once

#include <QString>

class DataControl;

// The 编号 of a new drug, read through a data control (the main window's), which keeps the
// last statement as its record source. A new drug takes the number of rows of the drug table
// counting itself; when a drug already carries that number (rows were deleted before), it
// takes one more than the largest number instead. Where the numbers run from 1 without gaps
// both give the same.
class SerialNumber {
public:
    explicit SerialNumber(DataControl& control) : control_(control) {}

    QString next(long rowsWithNew);

    // The statements, as they are sent.
    static QString takenStatement(long number);
    static QString largestStatement();

private:
    DataControl& control_;
};
