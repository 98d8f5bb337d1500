#pragma once

#include <QIcon>
#include <QWidget>

class LookupBox;
class MainHost;
struct CatalogueClass;
class NameListModel;
class QLabel;
class QLineEdit;
class QListView;
class QTreeWidget;
class QTreeWidgetItem;

// The catalogue window "数据目录": every drug in a tree under its efficacy class, and below it
// the smart lookup box with its list of matches.
class FrmTvw : public QWidget {
    Q_OBJECT
public:
    // Item data of the tree's nodes besides their text.
    enum NodeRole { TagRole = Qt::UserRole, KeyRole, PictureRole };

    explicit FrmTvw(MainHost& host, QWidget* parent = nullptr);

    // Builds the whole tree from the database.
    void CreatItem();
    // Runs a statement on the main data control and renders its first row into the entry
    // viewer, from the second column on.
    void showtext(const QString& sql);

    QTreeWidget* tvwDB;
    QLabel* Label1;
    // The smart lookup box under the tree, and its list of matches.
    LookupBox* const lookupBox;
    QLineEdit* const Text1;
    QListView* const List1;
    NameListModel* matches() const;
    // The current match of the lookup list, or "" when none is selected.
    QString selectedMatch() const;

public slots:
    void activated();

signals:
    // The window's width changed: the entry viewer beside it follows.
    void widthChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& text, const QString& tag,
                             int picture);
    void setPicture(QTreeWidgetItem* node, int picture);
    void nodeClicked(QTreeWidgetItem* node);
    void finishBuilding();
    void placeNodes(const QList<CatalogueClass>& classes);

    MainHost& host_;
    QIcon ImageList1[3];
};
