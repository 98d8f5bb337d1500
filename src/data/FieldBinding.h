#pragma once

#include <QString>
#include <QVariant>

// A control that shows one column of a data control's current row and hands back what the
// user typed there. The windows' line edits and rich-text boxes implement it.
class FieldBinding {
public:
    virtual ~FieldBinding() = default;
    // Shows a value; null shows as an empty box. The box counts as unchanged afterwards.
    virtual void showValue(const QVariant& value) = 0;
    // True when the user changed the text since the last showValue.
    virtual bool isModified() const = 0;
    virtual QString text() const = 0;
    virtual void setLocked(bool locked) = 0;
};
