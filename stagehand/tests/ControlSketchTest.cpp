/*
 * Checks the outline that the sketch calculator starts from and that each opening of the editor
 * gets a new one. The dialog test replaces the editor with a callback, so no window appears.
 */
#include "StagehandTestSupport.h"
#include "outlinekit/model/SketchPLineDomain.h"
#include "outlinekit/model/SketchRecords.h"

#include <gtest/gtest.h>

using namespace stagehandtest;

namespace {

TEST(ControlSketch, TheCalculatorStartsFromAClosed200mmSquare)
{
    CControlSketch sketch;
    std::unique_ptr<ISketchDomain> domain = sketch.CreateOutlinekit();
    auto* outline = dynamic_cast<CSketchPLineDomain*>(domain.get());
    ASSERT_NE(outline, nullptr);
    struct Corner {
        QPoint screen;
        double x;
        double y;
    };
    // Screen y grows downwards and world y upwards. In these corners world x is screen x plus 20
    // and world y is 30 minus screen y: (80, 280) gives (100, -250).
    const Corner expected[] = {
        {{80, 80}, 100, -50}, {{280, 80}, 300, -50}, {{280, 280}, 300, -250}, {{80, 280}, 100, -250}};
    // The size is asserted first because the loop indexes the outline by the expected corners.
    ASSERT_EQ(outline->GetOutline().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const CPLineSketchNode& node = *outline->GetOutline()[i];
        EXPECT_EQ(node.m_point.GetScreenPoint(), expected[i].screen) << i;
        EXPECT_DOUBLE_EQ(node.m_point.GetWorld_X(), expected[i].x) << i;
        EXPECT_DOUBLE_EQ(node.m_point.GetWorld_Y(), expected[i].y) << i;
        // Straight edges only.
        EXPECT_EQ(node.m_arc.GetRadAngle(), 0.0) << i;
    }
}

class ControlSketchDialog : public HubFixture {
protected:
    // The runner is static and its lambda refers to a local of the test, so it must not outlive
    // the test.
    ~ControlSketchDialog() override { CControlSketch::SetEditorRunner({}); }
};

TEST_F(ControlSketchDialog, ShowSketchDialogRunsTheEditorOnAFreshSquare)
{
    std::vector<std::size_t> corners;
    CControlSketch::SetEditorRunner([&](ISketchDomain& sketch) {
        auto& outline = dynamic_cast<CSketchPLineDomain&>(sketch);
        corners.push_back(outline.GetOutline().size());
        return 1;
    });
    static_cast<ICmd4UI&>(hub()).ShowSketchDialog();
    static_cast<ICmd4UI&>(hub()).ShowSketchDialog();
    EXPECT_EQ(corners, (std::vector<std::size_t>{4, 4}));
    // The model and the panes are not touched by the sketch.
    EXPECT_TRUE(journal.isEmpty());
}

} // namespace
