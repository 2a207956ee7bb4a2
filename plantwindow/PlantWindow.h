#pragma once

#include "plantwindow/SolveRunner.h"

#include <QFileSystemWatcher>
#include <QLocale>
#include <QMainWindow>
#include <QTimer>

#include <map>
#include <memory>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QSplitter;
class QTabWidget;
class QTableView;
class QTextBrowser;

// The plant window: a plant file opened (File > Open, the recent files, a file dropped on it, the
// command line), solved on a worker thread, and shown as its flowsheet and figures above the
// report's tables. The file is watched and solved again whenever it is saved; a failure shows its
// message and line over the last good results, greyed. A parameter changed in the side panel is
// written into the text, solved, and saved into the file on Save, its comments kept.
//
// No slot lets an exception reach Qt's event loop; nothing opens a modal dialog but the file
// dialogs the user asks for, so the functions the actions call serve the tests as well.
namespace plantwindow {

class TFigureView;
class TParameterPanel;
class TReportModel;
class TReportSorter;

class TPlantWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit TPlantWindow(QWidget* parent = nullptr);
    ~TPlantWindow() override;

    // Reads the file and solves it; false (and the message in the fault panel) when it cannot be read.
    bool openFile(const QString& path);
    void solveAgain();
    void cancelSolve();
    // Writes the text solved (with the parameters changed) into the file; false, and the message
    // in the fault panel, when it cannot be written.
    bool saveFile();
    // The current table as csv (the table alone), or the whole report as json or markdown, by
    // the path's extension.
    bool exportTable(const QString& path);
    // The current figure as SVG, PNG or PDF, by the path's extension.
    bool exportFigure(const QString& path);
    // The cells selected in the current table, a line per row, tab between cells.
    QString selectedText() const;
    void copySelection() const;
    // A stream's or component's row selected, as a click on its shape selects it ("stream:7").
    void selectItem(const QString& item);
    void applyParameter(const QString& component, const QString& key, double value);

    // What the tests and the user see.
    bool busy() const { return runner_.busy(); }
    const QString& path() const { return path_; }
    TReportModel* tableModel(const QString& key) const;
    QTableView* tableView(const QString& key) const;
    void showTable(const QString& key);
    TFigureView* figureView(figures::TFigureKind kind) const;
    // The fault shown: its file and line, a line break, the message; empty when none is.
    QString faultText() const;
    int faultLine() const { return faultLine_; }
    bool resultsGreyed() const;
    std::shared_ptr<const TSolvedFile> shownFile() const { return shown_; }
    TParameterPanel* parameterPanel() const { return parameters_; }

signals:
    // A solve asked for has ended: its results shown, its fault shown, or cancelled.
    void solveEnded();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct TTableTab {
        TReportModel* model;
        TReportSorter* sorter;
        QTableView* view;
    };

    void buildActions();
    void buildRecentMenu();
    void rememberRecent(const QString& path);
    void solveText();
    void showSolved(const std::shared_ptr<const TSolvedFile>& file);
    void showFault(const QString& message, int line);
    void clearFault();
    void setBusy(bool busy);
    void fileChanged();
    void reloadFromDisk();
    void showTables(const io::TReport& report);
    void tableRowChanged(const QString& key, const QModelIndex& current);
    void showTemperatureHeat(const std::string& component);
    void showFigure(figures::TFigureKind kind, const TFigure& figure);
    void updateTitle();
    // Runs `action`, showing what it throws in the fault panel, not in Qt's event loop.
    template <class F> void guarded(F&& action);

    TSolveRunner runner_;
    QString path_;
    std::string text_;     // the text solved: the file's, with the parameters changed
    std::string diskText_; // the file's as last read or written
    std::shared_ptr<const TSolvedFile> shown_;
    std::string tqComponent_;
    bool fitOnShow_ = false;

    QFileSystemWatcher watcher_;
    QTimer reloadTimer_;
    int reloadTries_ = 0;

    QSplitter* results_;
    QTextBrowser* fault_;
    int faultLine_ = 0;
    QString faultText_;
    QTabWidget* figureTabs_;
    std::map<figures::TFigureKind, TFigureView*> figureViews_;
    QTabWidget* tableTabs_;
    std::map<QString, TTableTab> tables_;
    TParameterPanel* parameters_;
    QProgressBar* busyIndicator_;
    QLabel* statusText_;

    QAction* saveAction_;
    QAction* solveAction_;
    QAction* cancelAction_;
    QMenu* recentMenu_;
};

// The window's languages: the translation for `locale` installed in the application (none for
// English, the source language). False when there is none for a language other than English.
bool useLanguage(const QLocale& locale);

} // namespace plantwindow
