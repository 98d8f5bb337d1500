#include "app/MDIForm1.h"

#include "about/Frmgy.h"
#include "app/DocumentCommands.h"
#include "app/EditMenu.h"
#include "app/ExitBackup.h"
#include "app/FrmProBar.h"
#include "app/Settings.h"
#include "app/StatusPanels.h"
#include "browse/FrmTvw.h"
#include "browse/Frmsearchwz.h"
#include "data/ConnectionStrings.h"
#include "data/EngineError.h"
#include "editor/Frmfindgrid.h"
#include "editor/Frmfindtj.h"
#include "editor/Frmview.h"
#include "platform/HelpWindow.h"
#include "platform/PointerShape.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QTextEdit>
#include <QToolBar>
#include <QUrl>

namespace {

const QString kLoadingText = QStringLiteral("正在导入数据...");

// Windows of each working set, and the ones a switch to it unloads.
const QStringList kBrowseWindows = {QStringLiteral("FrmTvw"), QStringLiteral("Frmview")};
const QStringList kEditWindows = {QStringLiteral("Frmedit")};
const QStringList kQueryWindows = {QStringLiteral("frmfind"), QStringLiteral("Frmfindtj"),
                                   QStringLiteral("Frmfindgrid")};

} // namespace

MDIForm1::MDIForm1(QString programDirectory, Prompter& prompter, Settings& settings,
                   QWidget* parent)
    : QMainWindow(parent), programDirectory_(std::move(programDirectory)), prompter_(prompter),
      settings_(settings), mdi_(new QMdiArea(this)), StatusBar1(new StatusPanels(this)),
      progress_(new FrmProBar(this)), mnuedit(new EditMenu(this)) {
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QStringLiteral("Herbarix"));
    mdi_->setObjectName(QStringLiteral("MDIClient"));
    mdi_->setBackground(QColor(0xab, 0xab, 0xab));
    setCentralWidget(mdi_);
    setStatusBar(StatusBar1);
    buildMenus();
    buildToolBars();
    connectEditMenu();
    for (QWidget* w : {static_cast<QWidget*>(mdi_->viewport()), static_cast<QWidget*>(StatusBar1),
                       static_cast<QWidget*>(Toolbar1), static_cast<QWidget*>(Toolbar2)}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    resize(twipsToPixels(15360, this), twipsToPixels(10800, this));
    load();
}

MDIForm1::~MDIForm1() {
    closeFindText();
    // Children go first: they still talk to the shared state while they unload.
    for (const QPointer<QMdiSubWindow>& window : std::as_const(children_))
        delete window.data();
}

QAction* MDIForm1::makeAction(const QString& name, const QString& caption,
                              const QKeySequence& shortcut) {
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    actions_.insert(name, action);
    return action;
}

void MDIForm1::buildMenus() {
    QMenu* data = menuBar()->addMenu(QStringLiteral("数据(&D)"));
    data->setObjectName(QStringLiteral("mnudata"));
    data->addAction(makeAction(QStringLiteral("mnubackup"), QStringLiteral("备份数据"),
                               QKeySequence(QStringLiteral("Ctrl+B"))));
    data->addAction(makeAction(QStringLiteral("mnuadd"), QStringLiteral("合并数据"),
                               QKeySequence(QStringLiteral("Ctrl+I"))));
    data->addAction(makeAction(QStringLiteral("mnurec"), QStringLiteral("恢复数据"),
                               QKeySequence(QStringLiteral("Ctrl+R"))));
    data->addAction(makeAction(QStringLiteral("mnuzip"), QStringLiteral("压缩数据"),
                               QKeySequence(QStringLiteral("Ctrl+Z"))));
    data->addSeparator();
    QAction* exit = makeAction(QStringLiteral("mnuexit"), QStringLiteral("退出"),
                               QKeySequence(QStringLiteral("Ctrl+Q")));
    data->addAction(exit);
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu* function = menuBar()->addMenu(QStringLiteral("功能(&F)"));
    function->setObjectName(QStringLiteral("mnufunction"));
    const struct {
        const char* name;
        const char* caption;
        Qt::Key key;
        WorkingSet set;
    } sets[] = {{"mnuview", "数据浏览", Qt::Key_F5, WorkingSet::Browse},
                {"mnudbedit", "数据编辑", Qt::Key_F6, WorkingSet::Edit},
                {"mnusearch", "数据查询", Qt::Key_F7, WorkingSet::Query}};
    for (const auto& s : sets) {
        QAction* a = makeAction(QString::fromUtf8(s.name), QString::fromUtf8(s.caption),
                                QKeySequence(s.key));
        a->setCheckable(true);
        const WorkingSet set = s.set;
        // A click must not toggle the check by itself: the switch sets the checks.
        connect(a, &QAction::triggered, this, [this, a, set] {
            a->setChecked(!a->isChecked());
            switchTo(set);
        });
        function->addAction(a);
    }
    QAction* find =
        makeAction(QStringLiteral("mnufind"), QStringLiteral("数据查找"), QKeySequence(Qt::Key_F8));
    find->setCheckable(true);
    connect(find, &QAction::triggered, this, [this, find] {
        find->setChecked(!find->isChecked());
        toggleConditionBar();
    });
    function->addAction(find);
    function->addSeparator();
    function->addAction(makeAction(QStringLiteral("mnugl"), QStringLiteral("系统管理")));

    mnuwindow = menuBar()->addMenu(QStringLiteral("窗口(&W)"));
    mnuwindow->setObjectName(QStringLiteral("mnuwindow"));
    connect(mnuwindow, &QMenu::aboutToShow, this, &MDIForm1::fillWindowMenu);

    QMenu* help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    help->setObjectName(QStringLiteral("mnuhelp"));
    QAction* handbook = makeAction(QStringLiteral("mnuhandbook"), QStringLiteral("用户指南..."));
    connect(handbook, &QAction::triggered, this, &MDIForm1::showHandbook);
    help->addAction(handbook);
    help->addSeparator();
    QAction* about = makeAction(QStringLiteral("mnuabout"), QStringLiteral("关于..."));
    connect(about, &QAction::triggered, this, &MDIForm1::showAbout);
    help->addAction(about);

    // Maintenance and account management arrive with their own windows.
    for (const char* later : {"mnubackup", "mnuadd", "mnurec", "mnuzip", "mnugl"})
        actions_.value(QString::fromLatin1(later))->setEnabled(false);
}

void MDIForm1::buildToolBars() {
    Toolbar1 = addToolBar(QStringLiteral("Toolbar1"));
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Toolbar1->setIconSize(QSize(24, 24));
    const struct {
        const char* caption;
        const char* key;
        const char* tip;
        const char* command;
    } buttons[] = {
        {"浏览", "tll", "浏览数据", "mnuview"},   {"编辑", "tbj", "编辑数据", "mnudbedit"},
        {"查询", "twj", "挖掘数据", "mnusearch"}, {"查找", "tcz", "查找数据", "mnufind"},
        {"备份", "tbf", "备份数据", "mnubackup"}, {"合并", "thb", "合并数据", "mnuadd"},
        {"恢复", "thf", "恢复数据", "mnurec"},    {"压缩", "tys", "压缩数据", "mnuzip"},
        {"管理", "tgl", "系统管理", "mnugl"},     {"帮助", "tbz", "使用指南", "mnuhandbook"},
        {"关于", "tgy", "关于软件", "mnuabout"},  {"退出", "ttc", "关闭软件", "mnuexit"},
    };
    for (const auto& b : buttons) {
        const QString key = QString::fromLatin1(b.key);
        QAction* command = actions_.value(QString::fromLatin1(b.command));
        QAction* button = makeAction(key, QString::fromUtf8(b.caption));
        button->setToolTip(QString::fromUtf8(b.tip));
        button->setIcon(QIcon(QStringLiteral(":/icons/%1.png").arg(key)));
        button->setEnabled(command->isEnabled());
        const bool pressable = key == u"tll" || key == u"tbj" || key == u"twj" || key == u"tcz";
        button->setCheckable(pressable);
        connect(button, &QAction::triggered, this, [button, command, pressable] {
            if (pressable)
                button->setChecked(!button->isChecked());
            command->trigger();
        });
        Toolbar1->addAction(button);
        if (key == u"tcz" || key == u"tys" || key == u"tgl")
            Toolbar1->addSeparator();
    }

    // The second band: the condition search bar, hidden until "数据查找" shows it.
    addToolBarBreak();
    Toolbar2 = addToolBar(QStringLiteral("Toolbar2"));
    Toolbar2->setObjectName(QStringLiteral("Toolbar2"));
    Toolbar2->setMovable(false);
    auto* spacer = new QWidget(Toolbar2);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    Toolbar2->addWidget(spacer);
    Combo7 = new QComboBox(Toolbar2);
    Combo7->setObjectName(QStringLiteral("Combo7"));
    Combo7->setToolTip(QStringLiteral("在此显示查找结果"));
    Combo7->setMinimumWidth(twipsToPixels(2400, this));
    Toolbar2->addWidget(Combo7);
    Toolbar2->hide();
}

void MDIForm1::load() {
    try {
        Toolbar2->hide();
        actions_.value(QStringLiteral("mnuview"))->setChecked(true);
        for (const char* name : {"mnudbedit", "mnusearch", "mnufind"})
            actions_.value(QString::fromLatin1(name))->setChecked(false);
        actions_.value(QStringLiteral("tll"))->setChecked(true);
        ProgressBarResite();
        settings_.seed(programDirectory_);
        Adodc1.SetConnectionString(connection::referenceConnectionString(programDirectory_));
        state_.browseMode = true;
        showBrowseWindows();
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
    const QString item = set == WorkingSet::Browse ? QStringLiteral("mnuview")
                         : set == WorkingSet::Edit ? QStringLiteral("mnudbedit")
                                                   : QStringLiteral("mnusearch");
    if (actions_.value(item)->isChecked())
        return;
    PointerShape busy;
    try {
        QAction* find = actions_.value(QStringLiteral("mnufind"));
        QAction* findButton = actions_.value(QStringLiteral("tcz"));
        if (set == WorkingSet::Browse) {
            find->setEnabled(true);
            findButton->setEnabled(true);
            closeFindText();
            if (!unloadChildren(kEditWindows + kQueryWindows))
                return;
        } else {
            Toolbar2->hide();
            findButton->setChecked(false);
            findButton->setEnabled(false);
            find->setChecked(false);
            find->setEnabled(false);
            closeFindText();
            if (!unloadChildren(kBrowseWindows +
                                (set == WorkingSet::Edit ? kQueryWindows : kEditWindows)))
                return;
        }
        state_.browseMode = set == WorkingSet::Browse;
        state_.editMode = set == WorkingSet::Edit;
        state_.queryMode = set == WorkingSet::Query;
        if (set == WorkingSet::Browse) {
            showBrowseWindows();
        } else if (set == WorkingSet::Query) {
            showChild(QStringLiteral("Frmfindtj"), [this] {
                auto* report = new Frmfindtj(*this);
                // Dragging the report's lower edge moves the grid window below it.
                connect(report, &Frmfindtj::heightChanged, this, &MDIForm1::layoutChildren);
                return report;
            });
            children_.value(QStringLiteral("Frmfindtj"))
                ->resize(mdi_->viewport()->width(), twipsToPixels(3730, this));
            showChild(QStringLiteral("Frmfindgrid"), [this] { return new Frmfindgrid(*this); });
        }
        const struct {
            const char* button;
            const char* menu;
            WorkingSet set;
        } marks[] = {{"tll", "mnuview", WorkingSet::Browse},
                     {"tbj", "mnudbedit", WorkingSet::Edit},
                     {"twj", "mnusearch", WorkingSet::Query}};
        for (const auto& m : marks) {
            actions_.value(QString::fromLatin1(m.button))->setChecked(m.set == set);
            actions_.value(QString::fromLatin1(m.menu))->setChecked(m.set == set);
        }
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

void MDIForm1::showBrowseWindows() {
    // The viewer first: the catalogue renders into it.
    showChild(QStringLiteral("Frmview"), [this] { return new Frmview(*this); });
    showChild(QStringLiteral("FrmTvw"), [this] {
        auto* catalogue = new FrmTvw(*this);
        connect(catalogue, &FrmTvw::widthChanged, this, &MDIForm1::layoutChildren);
        return catalogue;
    });
    children_.value(QStringLiteral("FrmTvw"))
        ->resize(twipsToPixels(3600, this), mdi_->viewport()->height());
}

void MDIForm1::toggleConditionBar() {
    PointerShape busy;
    closeFindText();
    QAction* find = actions_.value(QStringLiteral("mnufind"));
    const bool show = !find->isChecked();
    Toolbar2->setVisible(show);
    actions_.value(QStringLiteral("tcz"))->setChecked(show);
    find->setChecked(show);
    if (!show)
        setStatusText(StatePanel, QString());
    setStatusText(HintPanel, QString());
}

QWidget* MDIForm1::child(const QString& className) const {
    const QPointer<QMdiSubWindow> window = children_.value(className);
    return window ? window->widget() : nullptr;
}

bool MDIForm1::unloadChildren(const QStringList& classNames) {
    for (const QString& name : classNames) {
        const QPointer<QMdiSubWindow> window = children_.value(name);
        if (!unloadChild(window))
            return false;
        children_.remove(name);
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

void MDIForm1::showChild(const QString& className, const std::function<QWidget*()>& create) {
    if (children_.value(className))
        return;
    QWidget* widget = create();
    QMdiSubWindow* window = mdi_->addSubWindow(widget);
    window->setObjectName(className + QStringLiteral("Window"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowIcon(windowIcon());
    children_.insert(className, window);
    window->show();
}

void MDIForm1::layoutChildren() {
    const QSize inner = mdi_->viewport()->size();
    const auto px = [this](double twips) { return twipsToPixels(twips, this); };
    const int w = inner.width();
    const int h = inner.height();
    const auto place = [this](const QString& name, const QRect& r) {
        if (const QPointer<QMdiSubWindow> window = children_.value(name))
            window->setGeometry(r);
    };
    if (state_.browseMode) {
        const QPointer<QMdiSubWindow> tree = children_.value(QStringLiteral("FrmTvw"));
        const int treeWidth = tree ? tree->width() : 0;
        place(QStringLiteral("FrmTvw"), QRect(0, 0, treeWidth, h - px(10)));
        place(QStringLiteral("Frmview"), QRect(treeWidth, 0, w - treeWidth - px(10), h - px(10)));
    } else if (state_.editMode) {
        place(QStringLiteral("Frmedit"), QRect(0, 0, w - px(10), h - px(10)));
    } else if (state_.queryMode) {
        const QPointer<QMdiSubWindow> builder = children_.value(QStringLiteral("frmfind"));
        const int builderWidth = builder ? builder->width() : 0;
        place(QStringLiteral("frmfind"), QRect(0, 0, builderWidth, h - px(10)));
        const QPointer<QMdiSubWindow> report = children_.value(QStringLiteral("Frmfindtj"));
        const int reportHeight = report ? report->height() : 0;
        place(QStringLiteral("Frmfindtj"),
              QRect(builderWidth, 0, w - builderWidth - px(20), reportHeight));
        place(QStringLiteral("Frmfindgrid"),
              QRect(builderWidth, reportHeight, w - builderWidth - px(10),
                    h - reportHeight - px(20)));
    }
}

void MDIForm1::fillWindowMenu() {
    mnuwindow->clear();
    const QList<QMdiSubWindow*> windows = mdi_->subWindowList();
    for (QMdiSubWindow* window : windows) {
        QAction* entry = mnuwindow->addAction(window->windowTitle());
        entry->setCheckable(true);
        entry->setChecked(window == mdi_->activeSubWindow());
        connect(entry, &QAction::triggered, this,
                [this, window] { mdi_->setActiveSubWindow(window); });
    }
}

void MDIForm1::CloseADO() {
    release_.CloseADO(Adodc1, nullptr);
}

void MDIForm1::OpenADO() {
    release_.OpenADO(Adodc1, nullptr);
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
    mnuedit->item(QStringLiteral("mnuEditUndo"))->setEnabled(enabled);
}

void MDIForm1::setFindDrugVisible(bool visible) {
    mnuedit->setFindDrugVisible(visible);
}

void MDIForm1::setEditSearchEnabled(bool enabled) {
    mnuedit->item(QStringLiteral("mnueditsearch"))->setEnabled(enabled);
}

QTextEdit* MDIForm1::documentPane(qint16 pane) {
    const char* windows[] = {nullptr, "Frmview", "Frmedit", "Frmfindtj", "Frmfindgrid"};
    if (pane < 1 || pane > 4)
        return nullptr;
    QWidget* window = child(QString::fromLatin1(windows[pane]));
    return window != nullptr ? window->findChild<QTextEdit*>(QStringLiteral("RichTextBox1"))
                             : nullptr;
}

QTextEdit* MDIForm1::activeDocument() {
    if (state_.browseMode)
        return documentPane(DocumentState::EntryViewer);
    if (state_.queryMode)
        return documentPane(DocumentState::Report);
    if (state_.editMode)
        return documentPane(DocumentState::EditorPreview);
    return nullptr;
}

void MDIForm1::connectEditMenu() {
    commands_ = std::make_unique<DocumentCommands>(
        *this, [this] { return activeDocument(); },
        [this] { return qobject_cast<Frmfindgrid*>(child(QStringLiteral("Frmfindgrid"))); });
    DocumentCommands* c = commands_.get();
    const struct {
        const char* item;
        void (DocumentCommands::*command)();
    } items[] = {{"mnuEditUndo", &DocumentCommands::undo},
                 {"mnuEditCut", &DocumentCommands::cut},
                 {"mnuEditCopy", &DocumentCommands::copy},
                 {"mnuEditPaste", &DocumentCommands::paste},
                 {"mnudelete", &DocumentCommands::deleteSelection},
                 {"mnuEditAll", &DocumentCommands::selectAll},
                 {"mnueditopen", &DocumentCommands::open},
                 {"mnueditsave", &DocumentCommands::save},
                 {"mnusaveas", &DocumentCommands::saveAs},
                 {"mnuym", &DocumentCommands::findDrug}};
    for (const auto& item : items) {
        const auto command = item.command;
        connect(mnuedit->item(QString::fromLatin1(item.item)), &QAction::triggered, this,
                [c, command] { (c->*command)(); });
    }
    connect(mnuedit->item(QStringLiteral("mnuwz")), &QAction::triggered, this,
            &MDIForm1::showFindText);
    // The menu is never in the menu bar: its keys work through the main window. A focused
    // pane keeps its own editing keys.
    for (const QString& name : EditMenu::itemNames()) {
        QAction* action = mnuedit->item(name);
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
    children_.clear();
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
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        setStatusText(TitlePanel, QStringLiteral("Herbarix"));
}

bool MDIForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove)
        setStatusText(HintPanel, QString());
    // The working set's windows follow the client area, whatever changed its size.
    if (event->type() == QEvent::Resize && watched == mdi_->viewport())
        layoutChildren();
    return QMainWindow::eventFilter(watched, event);
}
