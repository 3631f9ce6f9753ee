#pragma once
// The main practice view on a real kernel, with the stand-in coordinator
// relaying the kernel's notifications, shown offscreen at a given size with
// a chosen window of both bars.

#include "ActionWidget.h"
#include "FakeViewHub.h"
#include "GuiTest.h"
#include "ViewTestDocs.h"
#include "ViewTestKernel.h"

#include <QFontDatabase>
#include <gtest/gtest.h>

#include <memory>

class ActionViewTest : public ::testing::Test
{
protected:
    // The music font, registered once as the coordinator registers it.
    static void SetUpTestSuite()
    {
        static const int s_nFont =
            QFontDatabase::addApplicationFont(QStringLiteral(SORVANTA_MODULE_DIR "/font/miradon3.ttf"));
        EXPECT_GE(s_nFont, 0);
    }
    void TearDown() override
    {
        m_pView.reset();
        m_pHub.reset();
        ActionWidget::resetToolTipHints();
    }

    CSongDoc& doc() { return m_kernel.doc(); }
    CKernel* k() { return m_kernel.k(); }

    // Creates and shows the view for the document as it is now; the time
    // window t0..t1 and the pitches p0 (bottom edge) .. p1 (top edge).
    ActionWidget* makeView(QSize size, double t0, double t1, double p0, double p1)
    {
        m_pView.reset();
        m_pHub.reset(new CFakeViewHub);
        m_pView.reset(new ActionWidget(m_pHub.get()));
        m_pHub->attach(m_pView.get());
        EXPECT_TRUE(showWidget(m_pView.get(), size));
        m_pHub->setWindow(t0, t1, p0, p1);
        flushPaints();
        return m_pView.get();
    }
    ActionWidget* view() { return m_pView.get(); }
    CFakeViewHub* hub() { return m_pHub.get(); }
    ScrollZoomWidget* X() { return &m_pHub->m_xBar; }
    ScrollZoomWidget* Y() { return &m_pHub->m_yBar; }

    CViewTestKernel m_kernel;
    std::unique_ptr<CFakeViewHub> m_pHub;
    std::unique_ptr<ActionWidget> m_pView;
};
