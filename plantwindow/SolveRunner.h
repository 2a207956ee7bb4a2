#pragma once

#include "plantwindow/SolveJob.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <string>

// Plant files solved one at a time on a worker thread. A new solve or a cancel stops the one
// running (its flag is set, and its result, whenever it comes, is dropped at once), so the window
// only ever hears of the last solve it asked for.
namespace plantwindow {

class TSolveRunner : public QObject {
    Q_OBJECT
public:
    explicit TSolveRunner(QObject* parent = nullptr);
    ~TSolveRunner() override;

    void start(std::string text, std::string source);
    void cancel();
    bool busy() const { return bool(running_); }

signals:
    void solved(std::shared_ptr<const plantwindow::TSolvedFile> file);
    void failed(const QString& message, int line);
    void cancelled();
    void busyChanged(bool busy);

private:
    struct TOutcome;
    void stopRunning();

    std::shared_ptr<std::atomic<bool>> running_; // the running solve's cancel flag
};

} // namespace plantwindow
