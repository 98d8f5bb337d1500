#pragma once

#include <QElapsedTimer>
#include <QFrame>
#include <QString>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The folder chooser of the settings page: a tree of the file system's folders, opened on the
// folder being changed, with "确定" and "取消". Folders are listed when their branch opens.
class FolderChooser : public QFrame {
    Q_OBJECT
public:
    explicit FolderChooser(QWidget* parent = nullptr);

    // Shows the tree opened down to folder, or to the deepest part of it that exists.
    void showFolder(const QString& folder);
    // The chosen folder, with the system's separators; empty when none is chosen.
    QString folder() const;

    QTreeWidget* const Dir1;
    QPushButton* const Command15;
    QPushButton* const Command16;

signals:
    // "确定" with a folder chosen.
    void chosen(const QString& folder);
    // The chooser went out of sight, by "确定", "取消" or Esc.
    void closed();

protected:
    // Esc closes the chooser, not the window under it.
    void keyPressEvent(QKeyEvent* event) override;
    // The tree ignores the clicks of the double-click that opened the chooser: a folder button
    // double-clicked lies under the tree once the chooser is open, and its second click would
    // otherwise choose whatever folder happens to be there.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeWidgetItem* addFolder(QTreeWidgetItem* parent, const QString& name, const QString& path);
    void listSubfolders(QTreeWidgetItem* item);

    QElapsedTimer shown_;
};
