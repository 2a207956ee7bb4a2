// The plant window: the examples' tables hold the command line's report, cell for cell; a broken
// file shows its message and line over the last good results; a file changed on disk is solved
// again where the user looked at it; a parameter changed is solved and saved with the file's
// comments; a long solve cancelled leaves the window idle without its result; a click on a
// figure's shape selects its row; the exports are the command line's text.
#include "PlantWindowFixture.h"

#include "io/PlantEdit.h"
#include "io/PlantFile.h"
#include "io/PlantReport.h"
#include "io/Text.h"
#include "plantwindow/FigureView.h"
#include "plantwindow/ParameterPanel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QSettings>
#include <QTableView>
#include <QThreadPool>

namespace {

using figures::TFigureKind;
using plantwindow::TReportModel;

io::TReport reportOf(const std::string& text) {
    return io::plantReport(process::solvePlant(io::parsePlantText(text, "plant.toml")));
}

// A shown value is the report's value itself: the number, the text, or nothing for none.
void expectShown(const QVariant& shown, const io::TEntry& cell, const std::string& where) {
    if (const double* number = std::get_if<double>(&cell.value)) {
        EXPECT_EQ(shown.typeId(), QMetaType::Double) << where;
        EXPECT_EQ(shown.toDouble(), *number) << where;
    } else if (const auto* text = std::get_if<std::string>(&cell.value))
        EXPECT_EQ(shown.toString().toStdString(), *text) << where;
    else
        EXPECT_FALSE(shown.isValid()) << where;
}

// Every part of `report` in its table of the window, a row per item and a column per key shown.
void expectTablesHold(const plantwindow::TPlantWindow& window, const io::TReport& report) {
    for (const io::TReportPart& part : report.parts) {
        const TReportModel* model = window.tableModel(QString::fromStdString(part.key));
        ASSERT_NE(model, nullptr) << part.key;
        if (!part.isTable) {
            ASSERT_EQ(model->rowCount(), static_cast<int>(part.quantities.size())) << part.key;
            for (int row = 0; row < model->rowCount(); ++row) {
                const io::TEntry& quantity = part.quantities[static_cast<std::size_t>(row)];
                EXPECT_EQ(model->index(row, 0).data(Qt::UserRole).toString().toStdString(), quantity.key);
                expectShown(model->index(row, 1).data(Qt::UserRole), quantity, part.key + "." + quantity.key);
                EXPECT_EQ(model->index(row, 2).data().toString().toStdString(), quantity.unit);
            }
            continue;
        }
        ASSERT_EQ(model->rowCount(), static_cast<int>(part.table.rows.size())) << part.key;
        for (int column = 0; column < model->columnCount(); ++column) {
            const QString header = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
            const std::string key = header.section(QLatin1Char(' '), 0, 0).toStdString();
            std::size_t c = 0;
            while (c < part.table.columns.size() && part.table.columns[c].key != key)
                ++c;
            ASSERT_LT(c, part.table.columns.size()) << part.key << ": " << key;
            for (int row = 0; row < model->rowCount(); ++row)
                expectShown(model->index(row, column).data(Qt::UserRole),
                            part.table.rows[static_cast<std::size_t>(row)][c],
                            part.key + " row " + std::to_string(row) + " " + key);
        }
    }
}

QStringList headers(const TReportModel& model) {
    QStringList all;
    for (int column = 0; column < model.columnCount(); ++column)
        all << model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    return all;
}

TEST_F(PlantWindowTest, TheExamplesTablesHoldTheReportsValues) {
    for (const char* name : {"cgam.toml", "cgam-costs.toml"}) {
        const std::string path = std::string(ZANDRIL_EXAMPLES_DIR "/") + name;
        ASSERT_TRUE(solving([&] { window.openFile(QString::fromStdString(path)); })) << name;
        EXPECT_EQ(window.faultText(), QString()) << name;
        EXPECT_TRUE(window.windowTitle().startsWith(QLatin1String(name)))
            << window.windowTitle().toStdString();
        expectTablesHold(window, reportOf(readAll(path)));
    }
    // The CGAM's twelve streams and six components; the costs' tables with its economics.
    EXPECT_EQ(window.tableModel("streams")->rowCount(), 12);
    EXPECT_EQ(window.tableModel("components")->rowCount(), 6);
    EXPECT_NE(window.tableModel("costs.components"), nullptr);
    const QStringList streamHeaders = headers(*window.tableModel("streams"));
    for (const char* header : {"T [K]", "p [kPa]", "m [kg/s]", "h [kJ/kmol | kJ/kg]", "ex_total [kW]"})
        EXPECT_TRUE(streamHeaders.contains(QLatin1String(header))) << header;
    // Both files among the recent ones, the last opened first.
    const QStringList recent = QSettings().value("recentFiles").toStringList();
    ASSERT_GE(recent.size(), 2);
    EXPECT_TRUE(recent[0].endsWith("cgam-costs.toml"));
    EXPECT_TRUE(recent[1].endsWith("cgam.toml"));
    // Costs gone from the file, their tables go.
    ASSERT_TRUE(solving([&] { window.openFile(QStringLiteral(ZANDRIL_EXAMPLES_DIR "/cgam.toml")); }));
    EXPECT_EQ(window.tableModel("costs.components"), nullptr);
}

TEST_F(PlantWindowTest, SelectedCellsAreCopiedAsTabSeparatedTextAndColumnsSortByValue) {
    ASSERT_TRUE(solving([&] { window.openFile(QStringLiteral(ZANDRIL_EXAMPLES_DIR "/cgam.toml")); }));
    QTableView* streams = window.tableView("streams");
    window.showTable("streams");
    const QAbstractItemModel* shown = streams->model();
    streams->selectionModel()->select(QItemSelection(shown->index(0, 0), shown->index(1, 2)),
                                      QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(window.selectedText(), QStringLiteral("1\tgas\t298.15\n2\tgas\t611.37\n"));
    // Ctrl+C in the table copies every cell selected, not the current one alone.
    QGuiApplication::clipboard()->clear();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    streams->setFocus();
    QTest::keyClick(streams, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), window.selectedText());
    // Sorted by T, descending: the turbine's inlet, 4, is the hottest.
    streams->sortByColumn(2, Qt::DescendingOrder);
    EXPECT_EQ(shown->index(0, 0).data().toString(), QStringLiteral("4"));
}

TEST_F(PlantWindowTest, ABrokenFileShowsItsMessageAndLineOverTheLastGoodResultsGreyed) {
    const QString path = copyOfCgam();
    const std::string good = readAll(path.toStdString());
    ASSERT_TRUE(solving([&] { window.openFile(path); }));
    ASSERT_FALSE(window.resultsGreyed());
    // The lines of the compressor's table and of its efficiency, "efficiency = 0.86".
    const auto lineOf = [&](std::size_t at) {
        return 1 + static_cast<int>(std::count(good.begin(), good.begin() + static_cast<long>(at), '\n'));
    };
    const std::size_t at = good.find("efficiency = 0.86");
    ASSERT_NE(at, std::string::npos);
    const struct {
        const char* what;
        std::string text;
        int line;
        const char* says;
    } cases[] = {
        {"not TOML", "[streams.1\nT = 300\n", 1, "cgam.toml:1"},
        // The reader names the key's line, the solver the component's.
        {"a text for a number", std::string(good).replace(at, 17, "efficiency = \"high\""), lineOf(at),
         "efficiency"},
        {"an efficiency out of its range", std::string(good).replace(at, 17, "efficiency = 1.5"),
         lineOf(good.find("[components.AC]")), "efficiency is 1.5"},
        // Givens on many lines conflict: no one line is the fault's, whichever the message lists first.
        {"a temperature given twice",
         std::string(good).replace(good.find("[streams.7]\n"), 12, "[streams.7]\nT = 400\n"), 0,
         "over-specified"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(solving([&] { replaceFile(path, c.text); })) << c.what;
        const QString fault = window.faultText();
        EXPECT_EQ(window.faultLine(), c.line) << c.what << ": " << fault.toStdString();
        EXPECT_TRUE(fault.startsWith(c.line > 0 ? QStringLiteral("cgam.toml, line %1\n").arg(c.line)
                                                : QStringLiteral("cgam.toml\n")))
            << fault.toStdString();
        EXPECT_TRUE(fault.contains(QLatin1String(c.says))) << fault.toStdString();
        EXPECT_TRUE(window.resultsGreyed()) << c.what;
        EXPECT_EQ(window.tableModel("streams")->rowCount(), 12) << c.what; // the last good results kept
    }
    ASSERT_TRUE(solving([&] { replaceFile(path, good); }));
    EXPECT_EQ(window.faultText(), QString());
    EXPECT_FALSE(window.resultsGreyed());
}

TEST_F(PlantWindowTest, AFileThatCannotBeReadIsNamed) {
    EXPECT_FALSE(window.openFile(file(QStringLiteral("none.toml"))));
    EXPECT_TRUE(window.faultText().contains(QLatin1String("none.toml"))) << window.faultText().toStdString();
    EXPECT_FALSE(window.busy());
}

TEST_F(PlantWindowTest, AFileChangedOnDiskIsSolvedAgainWhereTheViewWas) {
    const QString path = copyOfCgam();
    ASSERT_TRUE(solving([&] { window.openFile(path); }));
    plantwindow::TFigureView* flowsheet = window.figureView(TFigureKind::flowsheet);
    flowsheet->zoomBy(2);
    const QTransform zoom = flowsheet->transform();
    window.selectItem(QStringLiteral("component:GT"));

    std::string text = readAll(path.toStdString());
    text = io::withComponentParameter(text, "AC", "pressure_ratio", 12);
    ASSERT_TRUE(solving([&] { replaceFile(path, text); }));
    EXPECT_EQ(window.faultText(), QString());
    expectTablesHold(window, reportOf(text));
    EXPECT_EQ(flowsheet->transform(), zoom);
    const QModelIndex current = window.tableView("components")->currentIndex();
    EXPECT_EQ(current.siblingAtColumn(0).data().toString(), QStringLiteral("GT"));
    // Watched still, though the file was replaced: a second change is seen too.
    text = io::withComponentParameter(text, "AC", "pressure_ratio", 11);
    ASSERT_TRUE(solving([&] { replaceFile(path, text); }));
    expectTablesHold(window, reportOf(text));
}

TEST_F(PlantWindowTest, AParameterChangedIsSolvedAndSavedWithTheFilesComments) {
    const QString path = copyOfCgam();
    const std::string original = readAll(path.toStdString());
    ASSERT_TRUE(solving([&] { window.openFile(path); }));
    plantwindow::TParameterPanel* panel = window.parameterPanel();
    panel->chooseComponent(QStringLiteral("AC"));
    panel->chooseParameter(QStringLiteral("pressure_ratio"));
    EXPECT_EQ(panel->valueText(), QStringLiteral("10"));
    EXPECT_EQ(panel->rangeText(), QStringLiteral("above 0"));

    // Out of its range: said in the panel, nothing solved.
    panel->chooseParameter(QStringLiteral("efficiency"));
    panel->setValueText(QStringLiteral("1.5"));
    panel->apply();
    EXPECT_FALSE(window.busy());
    EXPECT_FALSE(window.isWindowModified());

    panel->chooseParameter(QStringLiteral("pressure_ratio"));
    panel->setValueText(QStringLiteral("12"));
    ASSERT_TRUE(solving([&] { panel->apply(); }));
    const std::string edited = io::withComponentParameter(original, "AC", "pressure_ratio", 12);
    expectTablesHold(window, reportOf(edited));
    EXPECT_TRUE(window.isWindowModified());
    EXPECT_EQ(readAll(path.toStdString()), original); // not saved yet

    ASSERT_TRUE(window.saveFile());
    EXPECT_FALSE(window.isWindowModified());
    EXPECT_EQ(readAll(path.toStdString()), edited);
    // Its own save solves nothing again.
    QSignalSpy ended(&window, &plantwindow::TPlantWindow::solveEnded);
    QTest::qWait(500);
    EXPECT_TRUE(ended.isEmpty());
}

// A chain of heat exchangers as benchmarks/PlantSolve.cpp generates it, as a plant file: the
// exhaust cooled by n exchangers in a row, each heating its own share of the water.
std::string exchangerChain(int n) {
    std::string text =
        "[plant]\nfuel = [\"g0\"]\nproduct_net_power = false\nproduct_gains = [[\"s1\", \"w1\"]]\n\n"
        "[streams.g0]\nmix = \"N2=0.7507,O2=0.1372,CO2=0.0314,H2O=0.0807\"\nT = 800\np = 101.3\n"
        "m = 92\n";
    const std::string flow = "m = " + io::shortestText(143.0 / n) + "\n";
    for (int i = 1; i <= n; ++i) {
        const std::string k = std::to_string(i);
        text += "[streams.g" + k + "]\n[streams.w" + k + "]\nfluid = \"water\"\nT = 300\np = 25000\n" + flow +
                "[streams.s" + k + "]\nfluid = \"water\"\n";
    }
    for (int i = 1; i <= n; ++i) {
        const std::string k = std::to_string(i), before = std::to_string(i - 1);
        text += "[components.HX" + k + "]\ntype = \"heat_exchanger\"\nhot_inlet = \"g" + before +
                "\"\ncold_inlet = \"w" + k + "\"\nhot_outlet = \"g" + k + "\"\ncold_outlet = \"s" + k +
                "\"\neffectiveness = 0.5\nhot_pressure_ratio = 1\ncold_pressure_ratio = 1\n";
    }
    return text;
}

TEST_F(PlantWindowTest, ALongSolveCancelledLeavesTheWindowIdleWithoutItsResult) {
    constexpr int kExchangers = 3000;
    const QString path = file(QStringLiteral("chain.toml"));
    std::ofstream(path.toStdString()) << exchangerChain(kExchangers);
    QSignalSpy ended(&window, &plantwindow::TPlantWindow::solveEnded);
    ASSERT_TRUE(window.openFile(path));
    EXPECT_TRUE(window.busy());
    window.cancelSolve();
    EXPECT_FALSE(window.busy());
    EXPECT_EQ(ended.count(), 1);
    // The worker stops at its next check; what it ends with is dropped.
    ASSERT_TRUE(
        QTest::qWaitFor([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }, kSolveBound));
    QTest::qWait(50);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(window.shownFile(), nullptr);
    EXPECT_EQ(window.tableModel("streams"), nullptr);

    // The same plant solved to its end when asked again.
    ASSERT_TRUE(solving([&] { window.solveAgain(); }));
    ASSERT_NE(window.tableModel("streams"), nullptr) << window.faultText().toStdString();
    EXPECT_EQ(window.tableModel("streams")->rowCount(), 3 * kExchangers + 1);
    // Too many components for a flowsheet or a T-Q panel per exchanger: one exchanger's diagram
    // once its row is selected.
    EXPECT_TRUE(window.figureView(TFigureKind::flowsheet)->figure().shapes.empty());
    plantwindow::TFigureView* tq = window.figureView(TFigureKind::tq);
    EXPECT_TRUE(tq->figure().shapes.empty());
    window.selectItem(QStringLiteral("component:HX2"));
    EXPECT_FALSE(tq->figure().shapes.empty());
}

TEST_F(PlantWindowTest, EscapeCancelsTheSolveRunning) {
    const QString path = file(QStringLiteral("chain.toml"));
    std::ofstream(path.toStdString()) << exchangerChain(3000);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(window.openFile(path));
    EXPECT_TRUE(window.busy());
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.busy());
    EXPECT_TRUE(
        QTest::qWaitFor([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }, kSolveBound));
}

// A scene of its own in place of the flowsheet, whatever the figures draw: a component's box, a
// stream's line and a component's name.
figures::TScene pickingScene() {
    figures::TPath box;
    box.points = {{10, 10}, {50, 10}, {50, 50}, {10, 50}};
    box.closed = true;
    box.fill = 0xdddddd;
    box.item = "component:GT";
    figures::TPath line;
    line.points = {{60, 30}, {150, 30}};
    line.stroke = figures::TStroke{};
    line.arrow = true;
    line.item = "stream:5";
    figures::TText name;
    name.at = {160, 80};
    name.text = "AC";
    name.item = "component:AC";
    figures::TScene scene;
    scene.width = 200;
    scene.height = 100;
    scene.shapes = {box, line, name};
    return scene;
}

TEST_F(PlantWindowTest, AShapeClickedSelectsItsRowAndARowSelectedOutlinesItsShape) {
    ASSERT_TRUE(solving([&] { window.openFile(QStringLiteral(ZANDRIL_EXAMPLES_DIR "/cgam.toml")); }));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    plantwindow::TFigureView* view = window.figureView(TFigureKind::flowsheet);
    view->setScene(pickingScene());
    view->fit();

    EXPECT_EQ(view->itemAt({30, 30}), QStringLiteral("component:GT"));
    EXPECT_EQ(view->itemAt({100, 32}), QStringLiteral("stream:5")); // within a few points of the line
    EXPECT_EQ(view->itemAt({165, 77}), QStringLiteral("component:AC"));
    EXPECT_EQ(view->itemAt({100, 60}), QString());

    const auto currentName = [&](const char* table) {
        const QModelIndex current = window.tableView(table)->currentIndex();
        return current.sibling(current.row(), 0).data().toString();
    };
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(QPointF(30, 30)));
    EXPECT_EQ(currentName("components"), QStringLiteral("GT"));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(QPointF(100, 30)));
    EXPECT_EQ(currentName("streams"), QStringLiteral("5"));

    // And the other way: a row selected outlines its shape, in every figure.
    window.selectItem(QStringLiteral("component:AC"));
    EXPECT_EQ(currentName("components"), QStringLiteral("AC"));
    EXPECT_EQ(view->selectedItem(), QStringLiteral("component:AC"));
    EXPECT_EQ(window.figureView(TFigureKind::exergy)->selectedItem(), QStringLiteral("component:AC"));
}

TEST_F(PlantWindowTest, TheExportsAreTheCommandLinesText) {
    const std::string path = ZANDRIL_EXAMPLES_DIR "/cgam.toml";
    ASSERT_TRUE(solving([&] { window.openFile(QString::fromStdString(path)); }));
    const io::TReport report = reportOf(readAll(path));
    const auto written = [](const io::TReport& r, io::Format format) {
        std::ostringstream out;
        io::writeReport(out, r, format);
        return out.str();
    };
    window.showTable("components");
    const io::TReport components{.parts = {report.parts[1]}, .alignToWidestText = false};
    const struct {
        const char* name;
        std::string expected;
    } cases[] = {
        {"components.csv", written(components, io::Format::Csv)},
        {"report.json", written(report, io::Format::Json)},
        {"report.md", written(report, io::Format::Markdown)},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(window.exportTable(file(QString::fromLatin1(c.name)))) << c.name;
        EXPECT_EQ(readAll(file(QString::fromLatin1(c.name)).toStdString()), c.expected) << c.name;
    }
    EXPECT_FALSE(window.exportTable(file(QStringLiteral("report.txt"))));
    EXPECT_TRUE(window.faultText().contains(QLatin1String(".csv, .json or .md")));
    EXPECT_TRUE(window.exportFigure(file(QStringLiteral("flowsheet.svg"))));
    EXPECT_FALSE(window.exportFigure(file(QStringLiteral("flowsheet.bmp"))));
}

} // namespace
