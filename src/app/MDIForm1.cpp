#include "app/MDIForm1.h"

#include "about/Frmgy.h"
#include "app/ConditionBar.h"
#include "app/DataCommands.h"
#include "app/DocumentCommands.h"
#include "app/ExitBackup.h"
#include "app/FrmProBar.h"
#include "app/Settings.h"
#include "app/StatusPanels.h"
#include "browse/FrmTvw.h"
#include "data/ConnectionStrings.h"
#include "data/EngineError.h"
#include "editor/Frmedit.h"
#include "editor/Frmfindgrid.h"
#include "editor/Frmfindtj.h"
#include "editor/Frmview.h"
#include "platform/HelpWindow.h"
#include "platform/PointerShape.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"
#include "query/frmfind.h"
#include "users/Frmxtgl.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QToolBar>
#include <QUrl>
#include <utility>

namespace {

const QString kLoadingText = QStringLiteral("正在导入数据...");

} // namespace

MDIForm1::MDIForm1(QString programDirectory, Prompter& prompter, Settings& settings,
                   QWidget* parent)
    : QMainWindow(parent), programDirectory_(std::move(programDirectory)), prompter_(prompter),
      settings_(settings), mdi_(new QMdiArea(this)), StatusBar1(new StatusPanels(this)),
      progress_(new FrmProBar(this)), mnuedit(new EditMenu(this)),
      actions_(buildMainActions(*this)) {
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QStringLiteral("Herbarix"));
    mdi_->setObjectName(QStringLiteral("MDIClient"));
    mdi_->setBackground(QColor(0xab, 0xab, 0xab));
    setCentralWidget(mdi_);
    setStatusBar(StatusBar1);
    buildConditionBar();
    connectActions();
    connectEditMenu();
    wireMaintenance();
    for (QWidget* w : {static_cast<QWidget*>(mdi_->viewport()), static_cast<QWidget*>(StatusBar1),
                       static_cast<QWidget*>(actions_.Toolbar1), static_cast<QWidget*>(Toolbar2)}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    resize(twipsToPixels(15360, this), twipsToPixels(10800, this));
    load();
}

MDIForm1::~MDIForm1() {
    closeFindText();
    // Children go first: they still talk to the shared state while they unload.
    for (const QPointer<QMdiSubWindow>& window : frames_)
        delete window.data();
}

void MDIForm1::connectActions() {
    const MainActions& a = actions_;
    connect(a.mnuexit, &QAction::triggered, this, &QWidget::close);
    connect(a.mnuview, &QAction::triggered, this, [this] { switchTo(WorkingSet::Browse); });
    connect(a.mnudbedit, &QAction::triggered, this, [this] { switchTo(WorkingSet::Edit); });
    connect(a.mnusearch, &QAction::triggered, this, [this] { switchTo(WorkingSet::Query); });
    connect(a.mnufind, &QAction::triggered, this, &MDIForm1::toggleConditionBar);
    connect(a.mnuwindow, &QMenu::aboutToShow, this, &MDIForm1::fillWindowMenu);
    connect(a.mnuhandbook, &QAction::triggered, this, &MDIForm1::showHandbook);
    connect(a.mnuabout, &QAction::triggered, this, &MDIForm1::showAbout);
}

void MDIForm1::wireMaintenance() {
    // The whole-file commands of the data menu, and the system management window.
    dataCommands_ = std::make_unique<DataCommands>(*this, settings_);
    DataCommands* c = dataCommands_.get();
    const MainActions& a = actions_;
    connect(a.mnubackup, &QAction::triggered, this, [c] { c->mnubackup_Click(); });
    connect(a.mnuadd, &QAction::triggered, this, [c] { c->mnuadd_Click(); });
    connect(a.mnurec, &QAction::triggered, this, [c] { c->mnurec_Click(); });
    connect(a.mnuzip, &QAction::triggered, this, [c] { c->mnuzip_Click(); });
    connect(a.mnugl, &QAction::triggered, this, &MDIForm1::showSystemManagement);
}

void MDIForm1::showSystemManagement() {
    Frmxtgl management(*this, settings_, this);
    management.exec();
}

void MDIForm1::buildConditionBar() {
    // The second band: the condition search bar, hidden until "数据查找" shows it.
    addToolBarBreak();
    Toolbar2 = addToolBar(QStringLiteral("Toolbar2"));
    Toolbar2->setObjectName(QStringLiteral("Toolbar2"));
    Toolbar2->setMovable(false);
    condition_ = new ConditionBar(*this, Toolbar2, [this] { return editor(); });
    Toolbar2->hide();
}

void MDIForm1::load() {
    try {
        Toolbar2->hide();
        markWorkingSet(WorkingSet::Browse);
        actions_.mnufind->setChecked(false);
        ProgressBarResite();
        settings_.seed(programDirectory_);
        Adodc1.SetConnectionString(connection::referenceConnectionString(programDirectory_));
        state_.workingSet = WorkingSet::Browse;
        showWindowsOf(WorkingSet::Browse);
        layoutChildren();
        hideProgress();
        setStatusText(StatePanel, QString());
    } catch (const EngineError& e) {
        hideProgress();
        prompter_.plain(e.description());
    }
}

void MDIForm1::switchTo(WorkingSet set) {
    // A switch that arrives while another one builds its windows runs after it, so that the
    // windows of the last chosen set are the ones that stay.
    if (switching_) {
        pendingSwitch_ = set;
        return;
    }
    switching_ = true;
    runSwitch(set);
    switching_ = false;
    if (pendingSwitch_) {
        const WorkingSet next = *pendingSwitch_;
        pendingSwitch_.reset();
        switchTo(next);
    }
}

void MDIForm1::runSwitch(WorkingSet set) {
    if (state_.workingSet == set)
        return;
    PointerShape busy;
    try {
        closeFindText();
        // A window that refuses to go (an open row of the record editor, the query builder
        // keeping its report) stops the switch before anything changed.
        if (!unloadWindowsBesides(set))
            return;
        // The condition bar belongs to browsing; the other sets hide it and disable its command
        // (the record editor enables it again while it shows the drug table).
        const bool browse = set == WorkingSet::Browse;
        if (!browse) {
            Toolbar2->hide();
            actions_.mnufind->setChecked(false);
        }
        actions_.mnufind->setEnabled(browse);
        state_.workingSet = set;
        showWindowsOf(set);
        markWorkingSet(set);
        layoutChildren();
        // The hint and the title of windows that are gone go with them.
        setStatusText(HintPanel, QString());
        if (mdi_->activeSubWindow() == nullptr)
            setStatusText(TitlePanel, QStringLiteral("Herbarix"));
    } catch (const EngineError& e) {
        if (set != WorkingSet::Query)
            prompter_.plain(e.description());
    }
}

void MDIForm1::markWorkingSet(WorkingSet set) {
    actions_.mnuview->setChecked(set == WorkingSet::Browse);
    actions_.mnudbedit->setChecked(set == WorkingSet::Edit);
    actions_.mnusearch->setChecked(set == WorkingSet::Query);
}

void MDIForm1::showWindowsOf(WorkingSet set) {
    if (set == WorkingSet::Browse) {
        // The viewer first: the catalogue renders into it.
        showChild(Child::EntryViewer, [this] { return new Frmview(*this); });
        showChild(Child::Catalogue, [this] {
            auto* catalogue = new FrmTvw(*this);
            connect(catalogue, &FrmTvw::widthChanged, this, &MDIForm1::layoutChildren);
            return catalogue;
        });
        frame(Child::Catalogue)->resize(twipsToPixels(3600, this), mdi_->viewport()->height());
    } else if (set == WorkingSet::Query) {
        showQueryWindows();
    } else if (set == WorkingSet::Edit) {
        showEditor();
    }
}

void MDIForm1::showEditor() {
    showChild(Child::Editor, [this] {
        auto* editor = new Frmedit(*this);
        // While a row is open the condition bar neither searches nor moves the editor.
        connect(editor, &Frmedit::rowOpenChanged, condition_,
                [this](bool open) { condition_->setSearchAllowed(!open); });
        return editor;
    });
}

void MDIForm1::showQueryWindows() {
    // The builder first: its load points the data control at the drug table, and it closes
    // before the report it offers to save.
    showChild(Child::QueryBuilder, [this] {
        return new frmfind(
            *this, [this] { return report(); }, [this] { return resultGrid(); });
    });
    // The builder is as wide as its controls; the result windows take the rest.
    QMdiSubWindow* builderFrame = frame(Child::QueryBuilder);
    builderFrame->resize(builderFrame->sizeHint().width(), builderFrame->height());
    showChild(Child::Report, [this] {
        auto* report = new Frmfindtj(*this);
        // Dragging the report's lower edge moves the grid window below it.
        connect(report, &Frmfindtj::heightChanged, this, &MDIForm1::layoutChildren);
        return report;
    });
    frame(Child::Report)->resize(mdi_->viewport()->width(), twipsToPixels(3730, this));
    showChild(Child::ResultGrid, [this] { return new Frmfindgrid(*this); });
    // Moving over the result windows closes the builder's clear menu.
    frmfind* builder = queryBuilder();
    connect(report(), &Frmfindtj::clearMenuHideRequested, builder, &frmfind::hideClearMenu,
            Qt::UniqueConnection);
    connect(resultGrid(), &Frmfindgrid::clearMenuHideRequested, builder, &frmfind::hideClearMenu,
            Qt::UniqueConnection);
}

void MDIForm1::toggleConditionBar() {
    PointerShape busy;
    closeFindText();
    const bool show = !actions_.mnufind->isChecked();
    Toolbar2->setVisible(show);
    actions_.mnufind->setChecked(show);
    if (!show)
        setStatusText(StatePanel, QString());
    setStatusText(HintPanel, QString());
    condition_->reset();
}

QMdiSubWindow* MDIForm1::frame(Child child) const {
    return frames_[static_cast<size_t>(child)];
}

QWidget* MDIForm1::childWidget(Child child) const {
    QMdiSubWindow* window = frame(child);
    return window != nullptr ? window->widget() : nullptr;
}

FrmTvw* MDIForm1::catalogue() const {
    return qobject_cast<FrmTvw*>(childWidget(Child::Catalogue));
}

Frmview* MDIForm1::entryViewer() const {
    return qobject_cast<Frmview*>(childWidget(Child::EntryViewer));
}

Frmfindtj* MDIForm1::report() const {
    return qobject_cast<Frmfindtj*>(childWidget(Child::Report));
}

Frmfindgrid* MDIForm1::resultGrid() const {
    return qobject_cast<Frmfindgrid*>(childWidget(Child::ResultGrid));
}

Frmedit* MDIForm1::editor() const {
    return qobject_cast<Frmedit*>(childWidget(Child::Editor));
}

frmfind* MDIForm1::queryBuilder() const {
    return qobject_cast<frmfind*>(childWidget(Child::QueryBuilder));
}

bool MDIForm1::unloadWindowsBesides(WorkingSet set) {
    const auto belongs = [set](Child child) {
        switch (child) {
        case Child::Catalogue:
        case Child::EntryViewer:
            return set == WorkingSet::Browse;
        case Child::QueryBuilder:
        case Child::Report:
        case Child::ResultGrid:
            return set == WorkingSet::Query;
        case Child::Editor:
            return set == WorkingSet::Edit;
        case Child::Count:
            break;
        }
        return false;
    };
    for (size_t i = 0; i < frames_.size(); ++i) {
        if (!belongs(static_cast<Child>(i)) && !unloadChild(frames_[i]))
            return false;
    }
    return true;
}

bool MDIForm1::unloadChild(QMdiSubWindow* window) {
    // A window unloads through its own close handling, which may ask the user and refuse;
    // once it agrees it goes at once, before the windows that take its place load.
    if (window == nullptr)
        return true;
    const QPointer<QMdiSubWindow> guard(window);
    if (!window->close() && guard)
        return false;
    delete guard.data();
    return true;
}

void MDIForm1::showChild(Child child, const std::function<QWidget*()>& create) {
    QPointer<QMdiSubWindow>& slot = frames_[static_cast<size_t>(child)];
    if (slot)
        return;
    QMdiSubWindow* window = mdi_->addSubWindow(create());
    window->setAttribute(Qt::WA_DeleteOnClose);
    slot = window;
    window->show();
}

void MDIForm1::layoutChildren() {
    const QSize inner = mdi_->viewport()->size();
    const auto px = [this](double twips) { return twipsToPixels(twips, this); };
    const int w = inner.width();
    const int h = inner.height();
    const auto place = [this](Child child, const QRect& r) {
        if (QMdiSubWindow* window = frame(child))
            window->setGeometry(r);
    };
    if (state_.browseMode()) {
        QMdiSubWindow* tree = frame(Child::Catalogue);
        const int treeWidth = tree != nullptr ? tree->width() : 0;
        place(Child::Catalogue, QRect(0, 0, treeWidth, h - px(10)));
        place(Child::EntryViewer, QRect(treeWidth, 0, w - treeWidth - px(10), h - px(10)));
    } else if (state_.queryMode()) {
        QMdiSubWindow* builder = frame(Child::QueryBuilder);
        const int builderWidth = builder != nullptr ? builder->width() : 0;
        place(Child::QueryBuilder, QRect(0, 0, builderWidth, h - px(10)));
        QMdiSubWindow* reportFrame = frame(Child::Report);
        const int reportHeight = reportFrame != nullptr ? reportFrame->height() : 0;
        place(Child::Report, QRect(builderWidth, 0, w - builderWidth - px(20), reportHeight));
        place(Child::ResultGrid, QRect(builderWidth, reportHeight, w - builderWidth - px(10),
                                       h - reportHeight - px(20)));
    } else if (state_.editMode()) {
        place(Child::Editor, QRect(0, 0, w - px(10), h - px(10)));
    }
}

void MDIForm1::fillWindowMenu() {
    QMenu* menu = actions_.mnuwindow;
    menu->clear();
    const QList<QMdiSubWindow*> windows = mdi_->subWindowList();
    for (QMdiSubWindow* window : windows) {
        QAction* entry = menu->addAction(window->windowTitle());
        entry->setCheckable(true);
        entry->setChecked(window == mdi_->activeSubWindow());
        connect(entry, &QAction::triggered, this,
                [this, window] { mdi_->setActiveSubWindow(window); });
    }
}

void MDIForm1::CloseADO() {
    // The record editor's own control is released too while it is the working set; a row it
    // has open stays open, with what was typed into it.
    Frmedit* open = state_.editMode() ? editor() : nullptr;
    if (open != nullptr)
        open->holdOpenRow();
    release_.CloseADO(Adodc1, open != nullptr ? &open->Adodc1 : nullptr);
}

void MDIForm1::OpenADO() {
    Frmedit* open = state_.editMode() ? editor() : nullptr;
    release_.OpenADO(Adodc1, open != nullptr ? &open->Adodc1 : nullptr);
    if (open != nullptr)
        open->resumeOpenRow();
}

void MDIForm1::setStatusText(int panel, const QString& text) {
    StatusBar1->setText(panel, text);
}

QString MDIForm1::statusText(int panel) const {
    return StatusBar1->text(panel);
}

void MDIForm1::ProgressBarResite() {
    const QRect panel = StatusBar1->hintPanelGeometry();
    const QPoint topLeft = StatusBar1->mapTo(this, panel.topLeft());
    const int inset = twipsToPixels(30, this);
    progress_->setGeometry(topLeft.x() + inset, topLeft.y() + inset, panel.width() - 2 * inset,
                           panel.height() - 2 * inset);
    progress_->show();
    progress_->raise();
    progress_->ProgressBar1->setValue(0);
    setStatusText(StatePanel, kLoadingText);
    // The progress window and the status text repaint; keys and clicks wait until the long
    // command is done, so that no command starts inside another.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void MDIForm1::setProgress(int percent) {
    progress_->ProgressBar1->setValue(percent);
}

void MDIForm1::hideProgress() {
    progress_->hide();
}

void MDIForm1::popupEditMenu(EditMenuLayout layout, const QPoint& globalPosition) {
    mnuedit->arrange(layout)->popup(globalPosition);
}

void MDIForm1::setUndoEnabled(bool enabled) {
    mnuedit->items().mnuEditUndo->setEnabled(enabled);
}

void MDIForm1::setFindDrugVisible(bool visible) {
    mnuedit->setFindDrugVisible(visible);
}

void MDIForm1::setEditSearchEnabled(bool enabled) {
    mnuedit->items().mnueditsearch->setEnabled(enabled);
}

void MDIForm1::enableConditionSearch(bool enabled) {
    if (!enabled) {
        Toolbar2->hide();
        actions_.mnufind->setChecked(false);
    }
    actions_.mnufind->setEnabled(enabled);
}

void MDIForm1::connectEditMenu() {
    commands_ = std::make_unique<DocumentCommands>(*this, [this] { return resultGrid(); });
    DocumentCommands* c = commands_.get();
    const EditItems& i = mnuedit->items();
    const struct {
        QAction* item;
        void (DocumentCommands::*command)();
    } items[] = {{i.mnuEditUndo, &DocumentCommands::undo},
                 {i.mnuEditCut, &DocumentCommands::cut},
                 {i.mnuEditCopy, &DocumentCommands::copy},
                 {i.mnuEditPaste, &DocumentCommands::paste},
                 {i.mnudelete, &DocumentCommands::deleteSelection},
                 {i.mnuEditAll, &DocumentCommands::selectAll},
                 {i.mnueditopen, &DocumentCommands::open},
                 {i.mnueditsave, &DocumentCommands::save},
                 {i.mnusaveas, &DocumentCommands::saveAs},
                 {i.mnuym, &DocumentCommands::findDrug}};
    for (const auto& item : items) {
        const auto command = item.command;
        connect(item.item, &QAction::triggered, this, [c, command] { (c->*command)(); });
    }
    connect(i.mnuwz, &QAction::triggered, this, &MDIForm1::showFindText);
    // The menu is never in the menu bar: its keys work through the main window. A focused
    // pane keeps its own editing keys.
    for (QAction* action : i.all()) {
        if (!action->isSeparator() && action->menu() == nullptr)
            addAction(action);
    }
}

void MDIForm1::showFindText() {
    if (!findText_) {
        findText_ = new Frmsearchwz(*this, this);
        findText_->setAttribute(Qt::WA_DeleteOnClose);
    }
    findText_->show();
}

void MDIForm1::closeFindText() {
    delete findText_.data();
}

void MDIForm1::showHandbook() {
    // One user guide: asking again brings it to the front.
    if (!help_) {
        help_ = new HelpWindow(programDirectory_, this);
        help_->setAttribute(Qt::WA_DeleteOnClose);
    }
    help_->show();
    help_->raise();
    help_->activateWindow();
}

void MDIForm1::showAbout() {
    Frmgy about(
        *this, [](const QUrl& url) { QDesktopServices::openUrl(url); }, this);
    about.exec();
}

void MDIForm1::closeEvent(QCloseEvent* event) {
    const Prompter::Answer answer =
        prompter_.message({Prompter::applicationTitle(), QStringLiteral("确定要关闭“Herbarix”吗？"),
                           MessageBoxSpec::Stop, MessageBoxSpec::OkCancel});
    if (answer != Prompter::AnswerOk) {
        event->ignore();
        return;
    }
    closeFindText();
    const QList<QMdiSubWindow*> windows = mdi_->subWindowList();
    for (QMdiSubWindow* window : windows) {
        if (!unloadChild(window)) {
            event->ignore();
            return;
        }
    }
    progress_->hide();
    ExitBackup::run(settings_, programDirectory_, prompter_);
    event->accept();
}

void MDIForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    layoutChildren();
    progress_->hide();
}

void MDIForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    // A message box or a file dialog is a question asked over the active window, not a window
    // of its own: coming back from one leaves panel 1 with the active window's title. Qt has
    // made the box the active window by the time the main window hears it lost activation.
    if (!isActiveWindow()) {
        QWidget* now = QApplication::activeWindow();
        backFromPrompt_ = qobject_cast<QMessageBox*>(now) != nullptr ||
                          qobject_cast<QFileDialog*>(now) != nullptr;
        return;
    }
    if (!std::exchange(backFromPrompt_, false))
        setStatusText(TitlePanel, QStringLiteral("Herbarix"));
}

bool MDIForm1::eventFilter(QObject* watched, QEvent* event) {
    // Over the background of a bar or of the client area the hint goes; over a control on a
    // bar the control's own hint stays.
    if (event->type() == QEvent::MouseMove) {
        const auto* over = qobject_cast<QWidget*>(watched);
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (over == nullptr || over->childAt(at) == nullptr)
            setStatusText(HintPanel, QString());
    }
    // The working set's windows follow the client area, whatever changed its size.
    if (event->type() == QEvent::Resize && watched == mdi_->viewport())
        layoutChildren();
    return QMainWindow::eventFilter(watched, event);
}
