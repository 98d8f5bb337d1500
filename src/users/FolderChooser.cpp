/*
 * Shows a folder tree that is filled lazily, with OK and cancel buttons. addFolder adds an item
 * that stores its path, plus a marker child when the folder has subfolders. Expanding an item
 * calls listSubfolders, which swaps that marker for the real subfolders. showFolder rebuilds the
 * tree from the root and expands it down the parts of the requested path. OK emits chosen with the
 * current item's path; both buttons then hide the frame and emit closed.
 */
#include "users/FolderChooser.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Each item keeps its full path in '/' form, which folder() converts for display.
constexpr int PathRole = Qt::UserRole;
// A branch whose folders are not listed yet holds this one stand-in child.
constexpr int UnlistedRole = Qt::UserRole + 1;

// The names are sorted without regard to case; hidden folders are left out because QDir::Hidden is
// not asked for.
QStringList subfolders(const QString& path) {
    return QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

// Only checks whether one subfolder exists, without listing them all.
bool hasSubfolders(const QString& path) {
    return QDirIterator(path, QDir::Dirs | QDir::NoDotAndDotDot).hasNext();
}

} // namespace

// The frame starts hidden; showFolder opens it.
FolderChooser::FolderChooser(QWidget* parent)
    : QFrame(parent), Dir1(new QTreeWidget(this)),
      Command15(new QPushButton(QStringLiteral("确定"), this)),
      Command16(new QPushButton(QStringLiteral("取消"), this)) {
    setObjectName(QStringLiteral("Picture2"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setHeaderHidden(true);
    Command15->setObjectName(QStringLiteral("Command15"));
    Command16->setObjectName(QStringLiteral("Command16"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command15);
    buttons->addWidget(Command16);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Dir1, 1);
    layout->addLayout(buttons);

    // Mouse events of a tree widget arrive at its viewport, so the filter watches the viewport.
    Dir1->viewport()->installEventFilter(this);
    connect(Dir1, &QTreeWidget::itemExpanded, this, &FolderChooser::listSubfolders);
    // Enter or a double-click on an item acts as OK.
    connect(Dir1, &QTreeWidget::itemActivated, this, [this] { Command15->click(); });
    connect(Command15, &QPushButton::clicked, this, [this] {
        const QString chosenFolder = folder();
        // With no current item, nothing is chosen, but the frame still closes.
        if (!chosenFolder.isEmpty())
            emit chosen(chosenFolder);
        hide();
        emit closed();
    });
    connect(Command16, &QPushButton::clicked, this, [this] {
        hide();
        emit closed();
    });
    hide();
}

// A null parent makes a top-level item.
QTreeWidgetItem* FolderChooser::addFolder(QTreeWidgetItem* parent, const QString& name,
                                          const QString& path) {
    auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(Dir1);
    item->setText(0, name);
    item->setData(0, PathRole, path);
    // The marker child gives the item an expand arrow without reading the folder's contents.
    if (hasSubfolders(path)) {
        auto* standIn = new QTreeWidgetItem(item);
        standIn->setData(0, UnlistedRole, true);
    }
    return item;
}

// Only a branch still holding its marker is listed; for a folder with three subfolders, the first
// expansion replaces the marker with three items, and later expansions find three children and
// return.
void FolderChooser::listSubfolders(QTreeWidgetItem* item) {
    if (item->childCount() != 1 || !item->child(0)->data(0, UnlistedRole).toBool())
        return;
    // takeChild detaches the marker, which must then be deleted here.
    delete item->takeChild(0);
    const QDir folder(item->data(0, PathRole).toString());
    for (const QString& name : subfolders(folder.path()))
        addFolder(item, name, folder.filePath(name));
}

void FolderChooser::showFolder(const QString& folder) {
    Dir1->clear();
    QTreeWidgetItem* item = addFolder(nullptr, QDir::rootPath(), QDir::rootPath());
    // The path is split into its parts, e.g. "/srv/data/backup" gives "srv", "data", "backup",
    // each looked up under the item before it.
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        // Expanding an item lists its children through listSubfolders, so they exist before the
        // search below.
        item->setExpanded(true);
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < item->childCount() && next == nullptr; ++i) {
            if (item->child(i)->text(0) == part)
                next = item->child(i);
        }
        // A hidden folder is not listed, but one that is asked for is shown.
        const QString hidden = QDir(item->data(0, PathRole).toString()).filePath(part);
        if (next == nullptr && QFileInfo(hidden).isDir())
            next = addFolder(item, part, hidden);
        // Stops at the deepest part that exists: for "/srv/data/missing", the current item ends as
        // /srv/data.
        if (next == nullptr)
            break;
        item = next;
    }
    Dir1->setCurrentItem(item);
    Dir1->scrollToItem(item);
    show();
    raise();
    Dir1->setFocus();
    // Starts the timer that eventFilter uses to ignore clicks made right after showing.
    shown_.start();
}

QString FolderChooser::folder() const {
    const QTreeWidgetItem* item = Dir1->currentItem();
    return item == nullptr ? QString()
                           : QDir::toNativeSeparators(item->data(0, PathRole).toString());
}

// Escape acts as cancel.
void FolderChooser::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        Command16->click();
        event->accept();
        return;
    }
    QFrame::keyPressEvent(event);
}

// For one double-click interval after showFolder, presses, double-clicks and releases on the tree
// are swallowed. A click arriving that soon, such as the second half of a double-click that opened
// the chooser, therefore cannot select or activate a folder.
bool FolderChooser::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool click = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
                       type == QEvent::MouseButtonRelease;
    if (watched == Dir1->viewport() && click && shown_.isValid() &&
        shown_.elapsed() < QApplication::doubleClickInterval())
        return true;
    return QFrame::eventFilter(watched, event);
}
