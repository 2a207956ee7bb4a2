// The fields' panels drawn once and repeated look exactly as the style draws each one: every field
// of the window, in each of its colours, read-only or not, with and without the focus.
#include "window/FieldPanelCache.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QImage>
#include <QStyle>
#include <QStyleFactory>

#include <memory>

namespace {

class FieldPanelCacheTest : public WindowTest {
protected:
    // Each field's pixels as the window paints it, then as plain Fusion paints it.
    void expectEveryFieldAsFusionDrawsIt() {
        for (QLineEdit* field : window.findChildren<QLineEdit*>()) {
            SCOPED_TRACE(field->objectName().toStdString());
            ASSERT_EQ(field->style(), QApplication::style());
            const QImage cached = field->grab().toImage();
            field->setStyle(fusion.get());
            const QImage drawn = field->grab().toImage();
            field->setStyle(nullptr);
            EXPECT_EQ(cached, drawn);
        }
    }

    std::unique_ptr<QStyle> fusion{QStyleFactory::create(QStringLiteral("fusion"))};
};

TEST_F(FieldPanelCacheTest, EveryFieldLooksAsTheStyleDrawsIt) {
    const auto* style = dynamic_cast<const FieldPanelCache*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    ASSERT_EQ(style->baseStyle()->name().toLower(), "fusion");
    showActive();
    expectEveryFieldAsFusionDrawsIt(); // the focus in the first fraction

    control("Edit43")->setFocus(); // a white state field, then a grey property field
    expectEveryFieldAsFusionDrawsIt();
    control("Edit45")->setFocus();
    expectEveryFieldAsFusionDrawsIt();
}

} // namespace
