#pragma once

#include <QObject>
#include <QString>

class MainHost;
class NameListModel;
class QLineEdit;
class QListView;
class QWidget;

// The smart lookup box and its list of matches, as the catalogue and the record editor show
// them. Typing into Text1 lists the drugs whose pinyin initials, stroke count or name begin
// with the text (the rule of SmartLookup), read through the main window's data control, the
// first match selected. A drug is chosen by a double-click on a match, by Enter or Space in the
// list, or by Enter or Space in the box while a match is selected; a blank is never typed into
// the box. After a choice, or a key that chose nothing, the box is emptied and the list hidden.
// The list lets go of its rows when the database is released.
class LookupBox : public QObject {
    Q_OBJECT
public:
    // The box and the list are children of parent, which places them.
    LookupBox(MainHost& host, QWidget* parent);

    QLineEdit* const Text1;
    QListView* const List1;
    NameListModel* matches() const { return matches_; }
    // The selected match, or "" when none is selected.
    QString selectedMatch() const;

    // Hides and clears the list.
    void hideMatches();
    // Hides and clears the list and empties the box.
    void cancel();

signals:
    void chosen(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void lookup();
    void choose(bool fromList);

    MainHost& host_;
    NameListModel* const matches_;
};
