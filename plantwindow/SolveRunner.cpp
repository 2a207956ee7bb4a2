#include "plantwindow/SolveRunner.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace plantwindow {

// What a solve ends with; exceptions stay on the worker, which cannot hand them on.
struct TSolveRunner::TOutcome {
    std::shared_ptr<const TSolvedFile> file;
    QString error;
    int line = 0;
    bool cancelled = false;
};

TSolveRunner::TSolveRunner(QObject* parent) : QObject(parent) {}

TSolveRunner::~TSolveRunner() { stopRunning(); }

void TSolveRunner::start(std::string text, std::string source) {
    stopRunning();
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    running_ = cancel;
    auto* watcher = new QFutureWatcher<TOutcome>(this);
    connect(watcher, &QFutureWatcher<TOutcome>::finished, this, [this, watcher, cancel] {
        watcher->deleteLater();
        if (cancel != running_)
            return; // stopped: another solve, or none, is the window's now
        running_.reset();
        // The results shown before the window says it is idle.
        try {
            const TOutcome outcome = watcher->result();
            if (outcome.cancelled)
                emit cancelled();
            else if (outcome.file)
                emit solved(outcome.file);
            else
                emit failed(outcome.error, outcome.line);
        } catch (const std::exception& e) {
            emit failed(QString::fromStdString(e.what()), 0);
        }
        emit busyChanged(false);
    });
    watcher->setFuture(QtConcurrent::run([text = std::move(text), source = std::move(source), cancel] {
        TOutcome outcome;
        try {
            outcome.file = std::make_shared<const TSolvedFile>(solveText(text, source, cancel.get()));
        } catch (const process::PlantCancelled&) {
            outcome.cancelled = true;
        } catch (const std::exception& e) {
            outcome.error = QString::fromStdString(e.what());
            outcome.line = faultLine(e);
        } catch (...) {
            outcome.error = QStringLiteral("unknown fault");
        }
        return outcome;
    }));
    emit busyChanged(true);
}

void TSolveRunner::cancel() {
    if (!running_)
        return;
    stopRunning();
    emit busyChanged(false);
    emit cancelled();
}

void TSolveRunner::stopRunning() {
    if (running_)
        running_->store(true);
    running_.reset();
}

} // namespace plantwindow
