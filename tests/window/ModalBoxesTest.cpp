// The watchdog over modal windows: a dialog that no test expects fails the test and is closed, so the
// program goes on instead of waiting for a click that never comes.
#include "ModalBoxes.h"

#include <QInputDialog>
#include <QMessageBox>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

void openMessageBox() {
    QMessageBox box(QMessageBox::Warning, "Surprise", "Nobody expects this box.", QMessageBox::Ok);
    box.exec();
}

void openInputDialog() {
    QInputDialog dialog;
    dialog.setWindowTitle("Question");
    dialog.exec();
}

TEST(ModalWatchdog, FailsTheTestAndClosesAnUnexpectedMessageBox) {
    EXPECT_NONFATAL_FAILURE(openMessageBox(), "A dialog opened where no test expects one: QMessageBox "
                                              "titled 'Surprise' showing 'Nobody expects this box.'");
}

TEST(ModalWatchdog, FailsTheTestAndRejectsAnyOtherUnexpectedDialog) {
    EXPECT_NONFATAL_FAILURE(openInputDialog(), "QInputDialog titled 'Question'");
}

TEST(ModalWatchdog, LeavesTheBoxesOfRunClosingBoxesToTheTest) {
    const std::vector<ShownBox> boxes = runClosingBoxes(openMessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Surprise");
    EXPECT_EQ(boxes[0].text, "Nobody expects this box.");
}

} // namespace
