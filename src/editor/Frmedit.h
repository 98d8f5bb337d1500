#pragma once

#include "data/DataControl.h"
#include "editor/DocumentWindow.h"
#include "editor/EditState.h"
#include "editor/SlotRules.h"

#include <QList>
#include <QPair>
#include <QVariant>

#include <array>

class DataNavigator;
class FieldBox;
class LookupBox;
class PointerShape;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class Recordset;
class TextFieldBox;

// The record editor "数据编辑", the edit working set: a panel of 30 field slots bound to one
// table of the reference database through the editor's own data control, the six commands that
// add, edit, save, delete, undo and refresh rows, a preview of the current row below the panel,
// the table selector, and the entry aids that fill a new drug's number, stroke count and pinyin
// and offer the values of the vocabulary tables.
class Frmedit : public DocumentWindow {
    Q_OBJECT
public:
    explicit Frmedit(MainHost& host, QWidget* parent = nullptr);
    ~Frmedit() override;

    // Marks slot Index (0–28) as current: red label, the pointer beside it, its box in front.
    void Imgshow(int Index);
    // Lays the panel out for a value table: slots 0 and 1 bound to its two columns.
    void dbedit(const QString& tblsource, const QString& fldsource);

    // The condition search bar found a drug among the editor's rows: moves to it and shows it.
    void showFound(const QString& name);

    // Before the database is released and after it is taken up again: a row that is being added
    // or edited is kept open with everything typed into it.
    void holdOpenRow();
    void resumeOpenRow();

    bool adding() const { return adding_; }
    bool editing() const { return editing_; }
    bool otherTable() const { return otherTable_; }
    int curField() const { return curField_; }
    int longField() const { return longField_; }
    editstate::State state() const;

    // The editor's own data control and its arrows and caption.
    DataControl Adodc1;
    DataNavigator* Adodc1Bar = nullptr;
    // Field slots: labels 0–29, boxes 0–28, and the picture box of slot 29.
    std::array<QLabel*, slotrules::kSlots> Labban{};
    std::array<FieldBox*, slotrules::kBoxes> Textbnd{};
    TextFieldBox* RText = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdedit = nullptr;
    QPushButton* cmdredo = nullptr;
    QPushButton* cmdUpdate = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QCheckBox* Check1 = nullptr; // 自动粘帖
    QCheckBox* Check2 = nullptr; // 保存确认
    QCheckBox* Check3 = nullptr; // 撤消确认
    QComboBox* Combo2 = nullptr; // the table selector
    LookupBox* lookupBox = nullptr;
    QLineEdit* Text1 = nullptr;   // the lookup box
    QListView* List1 = nullptr;   // its matches
    QListWidget* List2 = nullptr; // the value list of slots 15–19
    QComboBox* Combo1 = nullptr;  // the efficacy classes offered over a box

signals:
    // 添加 or 编辑 opened a row (true); 保存 or 撤消 closed it (false).
    void rowOpenChanged(bool open);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Building (Frmedit.cpp)
    void buildPanel();
    void buildCommands();
    void buildAids();
    void placeControls();
    void open();
    void watch(QWidget* widget);
    void showHint(QObject* watched);
    QString hintFor(QObject* watched) const;
    int slotOf(const QObject* watched) const;

    // The six commands and the states (FrmeditCommands.cpp)
    void add();
    void edit();
    void save();
    void remove();
    void undo();
    void refresh();
    bool saveChecksPass(PointerShape& busy);
    void writeRow(PointerShape& busy);
    void arrange(const editstate::Controls& controls);
    void backToBrowsing();
    void lockBoxes(bool locked);
    Recordset& rows();

    // Table switching and the field panel (FrmeditPanel.cpp)
    void tableChosen(const QString& table);
    // Binds the 30 slots to the columns of the drug table; at opening with progress.
    void layOutDrugTable(bool opening);
    void unbindAll();
    void labelClicked(int index);
    void markPicture();
    bool keyTyped(int slot, QKeyEvent* event);
    void filterInput(int slot, QEvent* event);
    void moved();
    void showCurrentRow();
    void setPositionTexts();
    QWidget* boxWidget(int slot) const;

    // Entry aids and the lookup box (FrmeditAids.cpp)
    void boxClicked(int slot);
    void offerClasses(int slot);
    void numberNewRow();
    void fillStrokes();
    void fillInitials();
    void pasteInto(int slot);
    void boxDoubleClicked(int slot);
    void classChosen(int index);
    void valueChosen(QListWidgetItem* item);
    void followFocus(QWidget* now);
    void moveToName(const QString& name);
    void cancelLookup();

    bool adding_ = false;
    bool editing_ = false;
    bool otherTable_ = false;
    int curField_ = 0;
    int longField_ = slotrules::kPictureSlot;
    QVariant savedBookmark_;
    // The stored name of the row 编辑 opened: a changed name is checked for duplicates.
    QString editedName_;
    // What holdOpenRow kept: the open state and the boxes the user changed.
    struct HeldRow {
        editstate::State state = editstate::State::Browsing;
        QList<QPair<int, QString>> typed;
    } held_;
    QString positionTip_;
    QMetaObject::Connection focusFollower_;
};
