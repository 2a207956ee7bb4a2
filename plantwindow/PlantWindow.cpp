/*
 * Drives the main window: it holds one plant file's text, passes it to runner_ and shows the
 * solution as figures above tables. Opening, reloading from disk and changing a parameter all set
 * text_ and end in solveText; the runner's solved signal leads to showSolved, which refills the
 * figures, tables and parameter panel. text_ is the working copy and diskText_ the text last read
 * or saved, and the window's modified mark says whether they differ. Selections travel between
 * figures and tables as strings such as "stream:name" and "component:name". A fault leaves the
 * last results in view, greyed, until a solve succeeds.
 */
#include "plantwindow/PlantWindow.h"

#include "drawing/Painter.h"
#include "io/PlantEdit.h"
#include "plantwindow/FigureView.h"
#include "plantwindow/ParameterPanel.h"
#include "plantwindow/ReportModel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QSaveFile>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QTranslator>
#include <QVBoxLayout>

#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace plantwindow {

namespace {

constexpr int kRecentFiles = 8;
const char* const kRecentKey = "recentFiles";

// The report's parts by key, as the tabs name them.
QString partTitle(const io::TReportPart& part) {
    // QT_TRANSLATE_NOOP only marks the texts for translation. The lookup happens below at each
    // call, so this static map can hold the untranslated words whatever language is installed.
    static const std::map<std::string, const char*> titles{
        {"streams", QT_TRANSLATE_NOOP("plantwindow::TPlantWindow", "Streams")},
        {"components", QT_TRANSLATE_NOOP("plantwindow::TPlantWindow", "Components")},
        {"fuels", QT_TRANSLATE_NOOP("plantwindow::TPlantWindow", "Fuels")},
        {"plant", QT_TRANSLATE_NOOP("plantwindow::TPlantWindow", "Plant")},
        {"solver", QT_TRANSLATE_NOOP("plantwindow::TPlantWindow", "Solver")},
        {"costs.streams", QT_TRANSLATE_NOOP("plantwindow::TPlantWindow", "Stream costs")},
        {"costs.components", QT_TRANSLATE_NOOP("plantwindow::TPlantWindow", "Component costs")},
        {"costs.products", QT_TRANSLATE_NOOP("plantwindow::TPlantWindow", "Product costs")},
        {"costs.plant", QT_TRANSLATE_NOOP("plantwindow::TPlantWindow", "Plant costs")},
    };
    // A part whose key is not listed keeps the title the report gave it, untranslated.
    const auto title = titles.find(part.key);
    return title == titles.end() ? QString::fromStdString(part.title)
                                 : QCoreApplication::translate("plantwindow::TPlantWindow", title->second);
}

// A file that cannot be opened sets fault and gives an empty text. Callers must test fault, not
// the text, because an empty file gives an empty text too.
std::string readText(const QString& path, QString& fault) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fault = QStringLiteral("%1: %2").arg(path, file.errorString());
        return {};
    }
    // Opened without the Text flag, the bytes come back unchanged, line ends included. That makes
    // the comparison with diskText_ exact and lets a save write back the same line ends.
    const QByteArray bytes = file.readAll();
    return bytes.toStdString();
}

QString unexpectedFault() {
    return QCoreApplication::translate("plantwindow::TPlantWindow", "An unexpected fault");
}

// Gives what follows the last dot, in lower case, so that "Costs.CSV" counts as "csv".
QString suffixOf(const QString& path) { return QFileInfo(path).suffix().toLower(); }

} // namespace

// Runs an action and turns whatever it throws into a message in the fault panel. Slots and event
// handlers need this because Qt does not support exceptions passing through its event loop. Work
// started from a menu, signal or drop that can throw belongs inside it.
template <class F> void TPlantWindow::guarded(F&& action) {
    try {
        action();
    } catch (const std::exception& e) {
        showFault(QString::fromStdString(e.what()), plantwindow::faultLine(e));
    } catch (...) {
        showFault(unexpectedFault(), 0);
    }
}

// The widgets made here without a parent get one as they are put into the splitter, tabs, layout,
// dock and status bar, and are deleted with it. The views and the menu's actions must exist before
// a solve can report anything, so the runner is connected after them.
TPlantWindow::TPlantWindow(QWidget* parent)
    : QMainWindow(parent), results_(new QSplitter(Qt::Vertical)), fault_(new QTextBrowser),
      figureTabs_(new QTabWidget), tableTabs_(new QTabWidget), parameters_(new TParameterPanel),
      busyIndicator_(new QProgressBar), statusText_(new QLabel) {
    setObjectName("plantWindow");
    setAcceptDrops(true);

    // The figures above, the tables below; the fault panel over both.
    const std::pair<figures::TFigureKind, const char*> kinds[] = {
        {figures::TFigureKind::flowsheet, QT_TR_NOOP("Flowsheet")},
        {figures::TFigureKind::exergy, QT_TR_NOOP("Exergy")},
        {figures::TFigureKind::tq, QT_TR_NOOP("T-Q")},
        {figures::TFigureKind::ts, QT_TR_NOOP("T-s")},
    };
    for (const auto& [kind, title] : kinds) {
        auto* view = new TFigureView;
        // Built from the untranslated title, so the object name (such as "figure_T-Q") is the same
        // in every language, while the tab's text is translated.
        view->setObjectName(QStringLiteral("figure_") + QString::fromLatin1(title));
        figureTabs_->addTab(view, tr(title));
        figureViews_[kind] = view;
        connect(view, &TFigureView::itemClicked, this, [this](const QString& item) { selectItem(item); });
    }
    figureTabs_->setObjectName("figureTabs");
    tableTabs_->setObjectName("tableTabs");
    results_->addWidget(figureTabs_);
    results_->addWidget(tableTabs_);
    results_->setSizes({450, 350});

    // A text view, not a wrapped label: a long message scrolls in a few lines and never sizes the
    // window by its text.
    fault_->setObjectName("faultPanel");
    fault_->setFixedHeight(fault_->fontMetrics().lineSpacing() * 4 + 12);
    fault_->setStyleSheet("QTextBrowser { background: #fdecea; color: #7a0010; border: 1px solid #e0a0a0; }");
    fault_->hide();
    auto* centre = new QWidget;
    auto* layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fault_);
    // The stretch of 1 gives the results all the height the fault panel does not take, and the
    // whole of it while that panel is hidden.
    layout->addWidget(results_, 1);
    setCentralWidget(centre);

    auto* dock = new QDockWidget(tr("Parameter"), this);
    dock->setObjectName("parameterDock");
    dock->setWidget(parameters_);
    addDockWidget(Qt::RightDockWidgetArea, dock);
    connect(parameters_, &TParameterPanel::applied, this,
            [this](const QString& component, const QString& key, double value) {
                applyParameter(component, key, value);
            });

    busyIndicator_->setObjectName("busyIndicator");
    // A range from 0 to 0 makes the bar show movement without a percentage, as the length of a
    // solve is not known.
    busyIndicator_->setRange(0, 0);
    busyIndicator_->setMaximumWidth(140);
    busyIndicator_->hide();
    statusText_->setObjectName("statusText");
    statusBar()->addWidget(statusText_, 1);
    statusBar()->addPermanentWidget(busyIndicator_);

    buildActions();

    // solveEnded follows each of the three outcomes. On success it comes after showSolved, even
    // when that ended in a fault, so a listener finds the window already brought up to date.
    connect(&runner_, &TSolveRunner::solved, this, [this](const std::shared_ptr<const TSolvedFile>& file) {
        guarded([&] { showSolved(file); });
        emit solveEnded();
    });
    connect(&runner_, &TSolveRunner::failed, this, [this](const QString& message, int line) {
        showFault(message, line);
        statusText_->setText(tr("The plant could not be solved"));
        emit solveEnded();
    });
    // Cancelling changes only the status text: the results and any fault on show stay as they
    // were, and text_ keeps the change whose solve was given up.
    connect(&runner_, &TSolveRunner::cancelled, this, [this] {
        statusText_->setText(tr("Solve cancelled"));
        emit solveEnded();
    });
    connect(&runner_, &TSolveRunner::busyChanged, this, [this](bool busy) { setBusy(busy); });

    // Editors save by writing a new file in the old one's place: the watch is renewed after each
    // change, once the new file is there.
    reloadTimer_.setSingleShot(true);
    // Each start of the timer begins the 150 ms anew, so a burst of change signals from one save
    // ends in a single reload.
    reloadTimer_.setInterval(150);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] { fileChanged(); });
    connect(&reloadTimer_, &QTimer::timeout, this, [this] { guarded([this] { reloadFromDisk(); }); });

    updateTitle();
    statusText_->setText(tr("Open a plant file (Ctrl+O) or drop one here"));
    resize(1200, 800);
}

TPlantWindow::~TPlantWindow() = default;

void TPlantWindow::buildActions() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    QAction* open = file->addAction(tr("&Open..."), this, [this] {
        guarded([this] {
            // A dismissed dialog gives an empty path, and then nothing happens. The export dialogs
            // below work the same way.
            const QString path =
                QFileDialog::getOpenFileName(this, tr("Open a plant file"), QFileInfo(path_).path(),
                                             tr("Plant files (*.toml);;All files (*)"));
            if (!path.isEmpty())
                openFile(path);
        });
    });
    open->setShortcut(QKeySequence::Open);
    recentMenu_ = file->addMenu(tr("Open &recent"));
    recentMenu_->setObjectName("recentMenu");
    connect(recentMenu_, &QMenu::aboutToShow, this, [this] { buildRecentMenu(); });
    buildRecentMenu();
    saveAction_ = file->addAction(tr("&Save"), this, [this] { guarded([this] { saveFile(); }); });
    saveAction_->setShortcut(QKeySequence::Save);
    file->addSeparator();
    file->addAction(tr("Export &table..."), this,
                    [this] {
                        guarded([this] {
                            const QString path = QFileDialog::getSaveFileName(
                                this, tr("Export the table"), QFileInfo(path_).path(),
                                tr("CSV, the current table (*.csv);;JSON, the whole report "
                                   "(*.json);;Markdown, the whole report (*.md)"));
                            if (!path.isEmpty())
                                exportTable(path);
                        });
                    })
        ->setShortcut(QKeySequence(tr("Ctrl+E")));
    file->addAction(tr("Export &figure..."), this,
                    [this] {
                        guarded([this] {
                            const QString path = QFileDialog::getSaveFileName(
                                this, tr("Export the figure"), QFileInfo(path_).path(),
                                tr("SVG (*.svg);;PNG (*.png);;PDF (*.pdf)"));
                            if (!path.isEmpty())
                                exportFigure(path);
                        });
                    })
        ->setShortcut(QKeySequence(tr("Ctrl+Shift+E")));
    file->addSeparator();
    QAction* quit = file->addAction(tr("&Quit"), this, [this] { close(); });
    quit->setShortcut(QKeySequence::Quit);

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    edit->addAction(tr("&Copy"), this, [this] { guarded([this] { copySelection(); }); })
        ->setShortcut(QKeySequence::Copy);

    QMenu* view = menuBar()->addMenu(tr("&View"));
    // The cast holds because the constructor puts nothing but TFigureView pages into figureTabs_,
    // and since those tabs are not removed there is a current one.
    const auto current = [this] { return static_cast<TFigureView*>(figureTabs_->currentWidget()); };
    // The two zoom factors are reciprocal: 1.25 x 0.8 = 1. Ctrl+= is added for keyboards where
    // plus needs Shift.
    view->addAction(tr("Zoom &in"), this, [current] { current()->zoomBy(1.25); })
        ->setShortcuts({QKeySequence::ZoomIn, QKeySequence(tr("Ctrl+="))});
    view->addAction(tr("Zoom &out"), this, [current] { current()->zoomBy(0.8); })
        ->setShortcut(QKeySequence::ZoomOut);
    view->addAction(tr("&Fit"), this, [current] { current()->fit(); })
        ->setShortcut(QKeySequence(tr("Ctrl+0")));

    QMenu* plant = menuBar()->addMenu(tr("&Plant"));
    solveAction_ = plant->addAction(tr("&Solve again"), this, [this] { guarded([this] { solveAgain(); }); });
    solveAction_->setShortcut(QKeySequence::Refresh);
    cancelAction_ = plant->addAction(tr("&Cancel the solve"), this, [this] { cancelSolve(); });
    cancelAction_->setShortcut(QKeySequence(Qt::Key_Escape));
    // setBusy enables this while a solve runs. A disabled action does not take its shortcut, so
    // Escape is left to other widgets at other times.
    cancelAction_->setEnabled(false);

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->addAction(tr("&About"), this, [this] {
        QMessageBox::about(this, tr("About Zandril32 plant"),
                           tr("Zandril32 plant %1: a plant file solved, its streams' states, its components' "
                              "exergy balances and its costs.")
                               .arg(QApplication::applicationVersion()));
    });
}

void TPlantWindow::buildRecentMenu() {
    recentMenu_->clear();
    const QStringList recent = QSettings().value(kRecentKey).toStringList();
    for (int i = 0; i < recent.size(); ++i) {
        const QString path = recent[i];
        // The ampersand makes the number the entry's access key: the first file reads "1
        // plant.toml" and opens with 1. With at most eight files kept, one digit is enough. The
        // path is captured by copy because the action outlives this loop.
        recentMenu_
            ->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()), this,
                        [this, path] { guarded([&] { openFile(path); }); })
            ->setToolTip(path);
    }
    recentMenu_->setEnabled(!recent.isEmpty());
}

// Paths are stored absolute, so one file reached by different relative paths is one entry.
// Removing it before putting it in front avoids duplicates: with b, a stored, opening a gives a,
// b. Past eight entries the one opened longest ago drops off.
void TPlantWindow::rememberRecent(const QString& path) {
    QSettings settings;
    QStringList recent = settings.value(kRecentKey).toStringList();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    recent.removeAll(absolute);
    recent.prepend(absolute);
    while (recent.size() > kRecentFiles)
        recent.removeLast();
    settings.setValue(kRecentKey, recent);
}

// Reads the file before touching any state, so after a failed read the plant that was open is
// still the current one and still watched. True means that the text was read and a solve started,
// not that the plant could be solved.
bool TPlantWindow::openFile(const QString& path) {
    QString fault;
    const std::string text = readText(path, fault);
    if (!fault.isEmpty()) {
        showFault(fault, 0);
        return false;
    }
    // Only the open file is watched. Without this, a change to the file left behind would still
    // set off a reload of the new one.
    if (!path_.isEmpty())
        watcher_.removePath(path_);
    path_ = QFileInfo(path).absoluteFilePath();
    watcher_.addPath(path_);
    text_ = diskText_ = text;
    // The old results belong to another plant. With shown_ empty, exportTable refuses to write
    // them, and a fault in the new file disables the parameter panel.
    shown_.reset();
    // Asks showSolved to fit the figures once, for the first results of this file. Later solves of
    // the same file do not fit them again.
    fitOnShow_ = true;
    rememberRecent(path_);
    setWindowModified(false);
    updateTitle();
    solveText();
    return true;
}

// Solves text_ as it stands in memory, unsaved parameter changes included, and does not read the
// file again.
void TPlantWindow::solveAgain() {
    if (!path_.isEmpty())
        solveText();
}

void TPlantWindow::cancelSolve() { runner_.cancel(); }

// Every solve starts here, on the text rather than the file, so a parameter can be tried without
// saving it. The outcome arrives later through the runner's signals connected in the constructor.
void TPlantWindow::solveText() {
    statusText_->setText(tr("Solving %1...").arg(QFileInfo(path_).fileName()));
    runner_.start(text_, path_.toStdString());
}

// Writes text_ over the open file. QSaveFile writes to a temporary file and puts it in place at
// commit, so a failure on the way leaves the old file whole.
bool TPlantWindow::saveFile() {
    if (path_.isEmpty())
        return false;
    QSaveFile file(path_);
    // The order matters: commit is reached only when the file opened and every byte was written. A
    // short count is treated as a failure too.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text_.data(), static_cast<qint64>(text_.size())) != static_cast<qint64>(text_.size()) ||
        !file.commit()) {
        showFault(tr("%1 cannot be written: %2").arg(path_, file.errorString()), 0);
        return false;
    }
    // Set before the watcher's signal for this save is handled, so that reloadFromDisk finds the
    // same text and does not solve again.
    diskText_ = text_;
    setWindowModified(false);
    // The commit replaced the file, and the watcher drops a path whose file was removed, so the
    // path is added again if it is gone from the list.
    if (!watcher_.files().contains(path_))
        watcher_.addPath(path_);
    statusText_->setText(tr("Saved %1").arg(QFileInfo(path_).fileName()));
    return true;
}

// Only notes that something changed; the reading waits for the timer. The count of tries starts
// afresh with each signal.
void TPlantWindow::fileChanged() {
    reloadTries_ = 0;
    reloadTimer_.start();
}

void TPlantWindow::reloadFromDisk() {
    if (path_.isEmpty())
        return;
    // An editor that replaces the file leaves a moment with none: look again a few times.
    if (!QFileInfo::exists(path_)) {
        // The first 19 misses start the timer again and the 20th reports the file as gone: 20 x
        // 150 ms, about 3 seconds after the change.
        if (++reloadTries_ < 20)
            reloadTimer_.start();
        else
            showFault(tr("%1 is gone").arg(path_), 0);
        return;
    }
    // Renewed before the text is read, so that a write coming after the read is signalled again
    // and not missed.
    if (!watcher_.files().contains(path_))
        watcher_.addPath(path_);
    QString fault;
    const std::string text = readText(path_, fault);
    if (!fault.isEmpty()) {
        showFault(fault, 0);
        return;
    }
    // Compared with diskText_, not text_: a parameter changed here and not saved is no change on
    // disk, and it survives when the file is merely rewritten with the same content.
    if (text == diskText_)
        return; // our own save, or a change of nothing
    // The file as saved elsewhere wins over a change made here and not saved.
    const bool replaced = isWindowModified();
    text_ = diskText_ = text;
    setWindowModified(false);
    updateTitle();
    solveText();
    // Set after solveText, which writes its own status text and would otherwise replace this one.
    // replaced was read above, before the modified mark was cleared.
    if (replaced)
        statusText_->setText(tr("%1 changed on disk: the parameter changed here and not saved is dropped")
                                 .arg(QFileInfo(path_).fileName()));
}

// Changes the parameter in the file's text, then solves that text; nothing reaches the disk until
// saveFile. If withComponentParameter throws, the assignment does not happen and text_ stays as it
// was. If only the solve fails, text_ keeps the new value.
void TPlantWindow::applyParameter(const QString& component, const QString& key, double value) {
    guarded([&] {
        text_ = io::withComponentParameter(text_, component.toStdString(), key.toStdString(), value);
        // Compared rather than simply set to true, so a value put back to give exactly the text on
        // disk clears the mark again.
        setWindowModified(text_ != diskText_);
        solveText();
    });
}

// updateTitle asks runner_.busy() and not this argument, so the runner must have changed its state
// before it emits busyChanged.
void TPlantWindow::setBusy(bool busy) {
    busyIndicator_->setVisible(busy);
    cancelAction_->setEnabled(busy);
    updateTitle();
}

// shown_ is set first because showFigure and showTemperatureHeat read it. The fault is cleared
// before the drawing, so that one thrown from here on is put up by guarded and stays visible.
void TPlantWindow::showSolved(const std::shared_ptr<const TSolvedFile>& file) {
    shown_ = file;
    clearFault();
    showFigure(figures::TFigureKind::flowsheet, file->flowsheet);
    showFigure(figures::TFigureKind::exergy, file->exergy);
    showFigure(figures::TFigureKind::ts, file->temperatureEntropy);
    // Uses the component last selected in the table, so its diagram comes back after the same
    // plant is solved with a new value.
    showTemperatureHeat(tqComponent_);
    // Fitted only once all four figures have their new content.
    if (fitOnShow_) {
        for (const auto& [kind, view] : figureViews_)
            view->fit();
        fitOnShow_ = false;
    }
    // Comes after the figures: restoring a table's selection can call tableRowChanged, which marks
    // the item in the figures just drawn.
    showTables(file->report);
    parameters_->setPlant(file->plant);
    const process::TPlantSolution& solution = file->solution;
    // Shows the first warning only, as in "Solved (Newton steps: 6); warning: ...".
    statusText_->setText(
        tr("Solved (Newton steps: %1)").arg(solution.iterations) +
        (solution.warnings.empty()
             ? QString()
             : QStringLiteral("; ") +
                   tr("warning: %1").arg(QString::fromStdString(solution.warnings.front()))));
}

// The single exchanger's figure is computed on demand and replaces the copy of the shared one only
// when its error is empty. For a plant too large for the shared figure, the message asking for a
// row to be selected stays until such a component is chosen.
void TPlantWindow::showTemperatureHeat(const std::string& component) {
    if (!shown_)
        return;
    // One exchanger's, drawn here (small), or every exchanger's, drawn with the results; a
    // component that is no exchanger gets every exchanger's.
    TFigure figure = shown_->temperatureHeat;
    if (!component.empty())
        if (TFigure one = figureOf(figures::TFigureKind::tq, shown_->plant, shown_->solution, component);
            one.error.empty())
            figure = std::move(one);
    showFigure(figures::TFigureKind::tq, figure);
}

// Shows one of three things: the too-large message, the scene, or the error's text. The size is
// tested first. shown_ must be set, as the messages take their count of components from it.
void TPlantWindow::showFigure(figures::TFigureKind kind, const TFigure& figure) {
    TFigureView* view = figureViews_[kind];
    if (figure.tooLarge)
        view->setMessage(kind == figures::TFigureKind::tq
                             ? tr("%1 components: select an exchanger's row to see its T-Q diagram")
                                   .arg(shown_->plant.components.size())
                             : tr("%1 components: too many to lay out; the tables show every one")
                                   .arg(shown_->plant.components.size()));
    else if (figure.error.empty())
        view->setScene(figure.scene);
    else
        view->setMessage(QString::fromStdString(figure.error));
}

// Matches the report's parts to the tabs by key. A tab that is used again moves from tables_ to
// kept, so what remains in tables_ at the end is out of date. With streams, components and
// costs.plant open and a new report of streams and components, only costs.plant is left over and
// deleted. Tabs used again keep their sorting and moved columns.
void TPlantWindow::showTables(const io::TReport& report) {
    std::map<QString, TTableTab> kept;
    for (const io::TReportPart& part : report.parts) {
        const QString key = QString::fromStdString(part.key);
        auto found = tables_.find(key);
        TTableTab tab;
        if (found != tables_.end()) {
            tab = found->second;
            tables_.erase(found);
        } else {
            tab.model = new TReportModel(this);
            tab.sorter = new TReportSorter(this);
            // The view shows the sorter, not the model, so row numbers differ between the two once
            // a header is clicked. An index must go through mapFromSource before it is given to
            // the view.
            tab.sorter->setSourceModel(tab.model);
            tab.view = new QTableView;
            tab.view->setObjectName(QStringLiteral("table_") + key);
            tab.view->setModel(tab.sorter);
            tab.view->setSortingEnabled(true);
            tab.view->sortByColumn(-1, Qt::AscendingOrder); // the report's order until a header is clicked
            tab.view->setSelectionBehavior(QAbstractItemView::SelectItems);
            tab.view->horizontalHeader()->setSectionsMovable(true);
            tab.view->verticalHeader()->setDefaultSectionSize(tab.view->fontMetrics().height() + 6);
            tableTabs_->addTab(tab.view, partTitle(part));
            // Connected after setModel, which is what gives the view its selection model. The
            // handler can run while this loop has tables_ half emptied; tableRowChanged works from
            // the key and the index and does not read tables_.
            connect(
                tab.view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this, key](const QModelIndex& current) { guarded([&] { tableRowChanged(key, current); }); });
        }
        // The row selected stays selected in the new results (a file saved again).
        const QModelIndex current = tab.view->currentIndex();
        // Taken before setPart replaces the rows. Column 0 carries the row's name under
        // Qt::UserRole, and a name still identifies the row when its position has changed.
        const QString selected =
            current.isValid() ? current.siblingAtColumn(0).data(Qt::UserRole).toString() : QString();
        tab.model->setPart(part);
        tab.view->resizeColumnsToContents();
        // rowNamed counts in the model's order, and the sorter turns that into the row on view. A
        // name missing from the new results gives a negative row and nothing is selected.
        if (const int row = selected.isEmpty() ? -1 : tab.model->rowNamed(selected); row >= 0)
            tab.view->setCurrentIndex(tab.sorter->mapFromSource(tab.model->index(row, 0)));
        kept[key] = tab;
    }
    // Parts the new report does not have (costs gone from the file).
    for (auto& [key, tab] : tables_) {
        // removeTab takes the page out without deleting it. The view is deleted before the sorter
        // it shows, and the sorter before the model it reads.
        tableTabs_->removeTab(tableTabs_->indexOf(tab.view));
        delete tab.view;
        delete tab.sorter;
        delete tab.model;
    }
    tables_ = std::move(kept);
}

// Carries a table's selection to the figures and, for a component, to the parameter panel and the
// T-Q diagram. The other tables' rows match no item in a figure and are ignored.
void TPlantWindow::tableRowChanged(const QString& key, const QModelIndex& current) {
    if (!current.isValid() || (key != QLatin1String("streams") && key != QLatin1String("components")))
        return;
    // The current cell may be in any column, but the name is read from column 0.
    const QString name = current.sibling(current.row(), 0).data(Qt::UserRole).toString();
    const bool isComponent = key == QLatin1String("components");
    const QString item = (isComponent ? QStringLiteral("component:") : QStringLiteral("stream:")) + name;
    for (const auto& [kind, view] : figureViews_)
        view->selectItem(item);
    if (isComponent) {
        parameters_->chooseComponent(name);
        // Moving along columns or back to the same component does not compute its diagram again.
        if (tqComponent_ != name.toStdString()) {
            tqComponent_ = name.toStdString();
            showTemperatureHeat(tqComponent_);
            // The loop above marked the item in the old diagram. The one just drawn has to be told
            // again.
            figureViews_[figures::TFigureKind::tq]->selectItem(item);
        }
    }
}

// Takes an item clicked in a figure and makes its table row the current one. The rest follows from
// the table: currentRowChanged calls tableRowChanged, which updates all figures and the panel. A
// row that is already current sends no such signal, so the two do not call each other without end.
void TPlantWindow::selectItem(const QString& item) {
    // Cut at the first colon, so a name may hold others: "stream:a:b" is the stream "a:b". An item
    // without a colon is ignored.
    const qsizetype colon = item.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return;
    const QString kind = item.left(colon), name = item.mid(colon + 1);
    // Any other kind gives an empty key, which finds no table below.
    const QString key = kind == QLatin1String("stream")      ? QStringLiteral("streams")
                        : kind == QLatin1String("component") ? QStringLiteral("components")
                                                             : QString();
    const auto found = tables_.find(key);
    if (found == tables_.end())
        return;
    const TTableTab& tab = found->second;
    const int row = tab.model->rowNamed(name);
    if (row < 0)
        return;
    tableTabs_->setCurrentWidget(tab.view);
    const QModelIndex index = tab.sorter->mapFromSource(tab.model->index(row, 0));
    // Selects the whole row, although a click in the view selects single cells.
    tab.view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                           QItemSelectionModel::Rows);
    tab.view->scrollTo(index);
}

void TPlantWindow::showFault(const QString& message, int line) {
    faultLine_ = line;
    const QString place =
        line > 0 ? tr("%1, line %2").arg(QFileInfo(path_).fileName()).arg(line) : QFileInfo(path_).fileName();
    faultText_ = place + QLatin1Char('\n') + message;
    fault_->setHtml(QStringLiteral("<b>%1</b><br>%2").arg(place.toHtmlEscaped(), message.toHtmlEscaped()));
    fault_->show();
    // The last good results stay, greyed: what the plant was before the change that broke it.
    results_->setEnabled(false);
    // With earlier results the panel stays usable, so that a value that broke the solve can be
    // changed again. Without them there is no solved plant to choose from.
    parameters_->setEnabled(bool(shown_));
}

// Called by showSolved, so a fault, even one from a failed export, stays up and the results stay
// grey until a solve succeeds.
void TPlantWindow::clearFault() {
    faultLine_ = 0;
    faultText_.clear();
    fault_->clear();
    fault_->hide();
    results_->setEnabled(true);
}

QString TPlantWindow::faultText() const { return faultText_; }

bool TPlantWindow::resultsGreyed() const { return !results_->isEnabled(); }

TReportModel* TPlantWindow::tableModel(const QString& key) const {
    const auto found = tables_.find(key);
    return found == tables_.end() ? nullptr : found->second.model;
}

QTableView* TPlantWindow::tableView(const QString& key) const {
    const auto found = tables_.find(key);
    return found == tables_.end() ? nullptr : found->second.view;
}

void TPlantWindow::showTable(const QString& key) {
    if (QTableView* view = tableView(key))
        tableTabs_->setCurrentWidget(view);
}

// Throws std::out_of_range for a kind without a view; the constructor makes one for each of the
// four kinds it lists.
TFigureView* TPlantWindow::figureView(figures::TFigureKind kind) const { return figureViews_.at(kind); }

// Gives the selected cells as lines of tab-separated text, the form spreadsheets paste. It is
// empty when no table is open or nothing is selected.
QString TPlantWindow::selectedText() const {
    const auto* view = qobject_cast<const QTableView*>(tableTabs_->currentWidget());
    if (!view || !view->selectionModel())
        return {};
    QModelIndexList cells = view->selectionModel()->selectedIndexes();
    if (cells.isEmpty())
        return {};
    // In the order the view shows them, columns as moved by the user.
    const QHeaderView* header = view->horizontalHeader();
    // selectedIndexes promises no order, so the cells are sorted by row, then by the column's
    // place on screen. A column dragged to the front is copied first, whatever its number in the
    // model.
    std::sort(cells.begin(), cells.end(), [header](const QModelIndex& a, const QModelIndex& b) {
        return std::pair(a.row(), header->visualIndex(a.column())) <
               std::pair(b.row(), header->visualIndex(b.column()));
    });
    QString text;
    int row = cells.front().row();
    bool first = true;
    for (const QModelIndex& cell : cells) {
        // Only selected cells count: rows 1 and 4 become two adjoining lines, and the first and
        // third cells of a row are joined by one tab, with no gap for the second.
        if (cell.row() != row) {
            text += QLatin1Char('\n');
            row = cell.row();
            first = true;
        }
        if (!first)
            text += QLatin1Char('\t');
        text += cell.data(Qt::DisplayRole).toString();
        first = false;
    }
    return text + QLatin1Char('\n');
}

void TPlantWindow::copySelection() const { QApplication::clipboard()->setText(selectedText()); }

// The suffix decides both format and extent: csv writes the current table, json and md the whole
// report.
bool TPlantWindow::exportTable(const QString& path) {
    if (!shown_) {
        showFault(tr("No results to export: open a plant file first"), 0);
        return false;
    }
    const QString suffix = suffixOf(path);
    io::TReport report;
    io::Format format;
    if (suffix == QLatin1String("csv")) {
        format = io::Format::Csv;
        const auto* view = tableTabs_->currentWidget();
        // The part comes from the model, not the sorter, so the view's sorting and moved columns
        // do not affect the file.
        for (const auto& [key, tab] : tables_)
            if (tab.view == view)
                report.parts.push_back(tab.model->part());
    } else if (suffix == QLatin1String("json") || suffix == QLatin1String("md")) {
        format = suffix == QLatin1String("json") ? io::Format::Json : io::Format::Markdown;
        report = shown_->report;
    } else {
        showFault(tr("%1: export as .csv, .json or .md").arg(path), 0);
        return false;
    }
    // The text is complete in memory before the file is opened, so a fault while writing the
    // report leaves an existing file untouched.
    std::ostringstream text;
    io::writeReport(text, report, format);
    QSaveFile file(path);
    const std::string written = text.str();
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(written.data(), static_cast<qint64>(written.size())) !=
            static_cast<qint64>(written.size()) ||
        !file.commit()) {
        showFault(tr("%1 cannot be written: %2").arg(path, file.errorString()), 0);
        return false;
    }
    statusText_->setText(tr("Exported %1").arg(QFileInfo(path).fileName()));
    return true;
}

bool TPlantWindow::exportFigure(const QString& path) {
    const QString suffix = suffixOf(path);
    if (suffix != QLatin1String("svg") && suffix != QLatin1String("png") && suffix != QLatin1String("pdf")) {
        showFault(tr("%1: export as .svg, .png or .pdf").arg(path), 0);
        return false;
    }
    // Caught here and not left to guarded, so that the caller gets false for a figure that could
    // not be written.
    try {
        const auto* view = static_cast<const TFigureView*>(figureTabs_->currentWidget());
        drawing::writeFigure(view->figure(), path.toStdString());
    } catch (const std::exception& e) {
        showFault(QString::fromStdString(e.what()), 0);
        return false;
    }
    statusText_->setText(tr("Exported %1").arg(QFileInfo(path).fileName()));
    return true;
}

// Qt replaces "[*]" with the modified mark while setWindowModified is true and hides it otherwise.
// The translations must keep it.
void TPlantWindow::updateTitle() {
    const QString name = path_.isEmpty() ? tr("no plant") : QFileInfo(path_).fileName();
    // "solving" until the results are there: what a user, or a measure of the start-up, waits for.
    setWindowTitle(runner_.busy() ? tr("%1[*] (solving) - Zandril32 plant").arg(name)
                                  : tr("%1[*] - Zandril32 plant").arg(name));
}

// Looks at the first item only, as dropEvent does, so what is accepted here is what will be
// opened. Any local file will do, whatever its suffix.
void TPlantWindow::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* data = event->mimeData();
    if (data->hasUrls() && !data->urls().isEmpty() && data->urls().front().isLocalFile())
        event->acceptProposedAction();
}

void TPlantWindow::dropEvent(QDropEvent* event) {
    guarded([&] {
        const QList<QUrl> urls = event->mimeData()->urls();
        if (!urls.isEmpty() && urls.front().isLocalFile()) {
            openFile(urls.front().toLocalFile());
            event->acceptProposedAction();
        }
    });
}

void TPlantWindow::closeEvent(QCloseEvent* event) {
    runner_.cancel();
    QMainWindow::closeEvent(event);
}

// Installs the translators for a language. Texts already set do not change by themselves, so call
// it before the window is built. It returns false only when the window's own translation is not
// found; earlier translators are gone by then, and the English source texts show.
bool useLanguage(const QLocale& locale) {
    // The window's own texts, and Qt's (its file dialogs' buttons, its standard menus), which
    // Debian's qt6-translations-l10n provides; the window does without the latter.
    static std::vector<std::unique_ptr<QTranslator>> installed;
    for (const auto& translator : installed)
        QCoreApplication::removeTranslator(translator.get());
    installed.clear();
    // The source texts are English already, so no translator is needed.
    if (locale.language() == QLocale::English || locale.language() == QLocale::C)
        return true;
    auto own = std::make_unique<QTranslator>();
    // load tries the locale's names from the most specific on, such as zandril32-plant_de_DE and
    // then zandril32-plant_de.
    if (!own->load(locale, QStringLiteral("zandril32-plant"), QStringLiteral("_"), QStringLiteral(":/i18n")))
        return false;
    QCoreApplication::installTranslator(own.get());
    installed.push_back(std::move(own));
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt.get());
        installed.push_back(std::move(qt));
    }
    return true;
}

} // namespace plantwindow
