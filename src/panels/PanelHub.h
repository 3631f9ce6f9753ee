#pragma once
// CPanelHub: what the display and notation panels need of the kernel and of
// the GUI coordinator, in one narrow interface that their creator hands to
// them. Kernel side: the document, the display profiles, the course
// behaviour, the commits of display and notation settings, the pitch of a
// staff position and the sung sample at a time. Coordinator side: the
// current discrete pitch, the pitch axis of the main view, the width of the
// central widget, and forgetting a panel that goes.
//
// The GUI coordinator implements it over g_pKernel (CKernelPanelHub,
// KernelPanelHub.h) and itself; tests implement it over a document of their
// own. A commit must reach the
// panels' update slots before it returns, as the kernel's notifications do
// through the coordinator. GUI thread only.

#include <QString>

class CCourseSpecialBehav;
class CDisplaySettManager;
class CDisplaySettings;
class CMusicNote;
class CNoteSettings;
class CSongDoc;
class CSongSample;
class QWidget;

class CPanelHub
{
public:
    virtual ~CPanelHub() = default;

    // ---- Kernel ----
    virtual CSongDoc* getDoc() const = 0;
    virtual CDisplaySettManager* getDisplaySettManag() const = 0;
    virtual CCourseSpecialBehav getCourseBehav() const = 0;
    // CKernel::changeDocDisplaySett, of the current practice mode.
    virtual void changeDocDisplaySett(const CDisplaySettings& sett) = 0;
    // CKernel::changeDocNoteSett; the panels hear of it as a document
    // changed as a whole.
    virtual void changeDocNoteSett(const CNoteSettings& sett) = 0;
    // CKernel::linePosToPitch: the pitch-axis value of a staff position.
    virtual double linePosToPitch(int nPos) const = 0;
    // CKernel::getInterpolSongSample of the current recording, without
    // overtone amplitudes; t in seconds.
    virtual void getInterpolSongSample(double t, CSongSample& sample) const = 0;
    virtual double getPlayCursor() const = 0;  // seconds
    virtual double getMouseCursor() const = 0; // seconds

    // ---- GUI coordinator ----
    // CGui::getCurrDiscretePitch: MIDI pitch (INT_MIN none), rating state
    // (-1 none, 0 good, 1 wrong) and the note; a note whose m_nToneIndex is
    // 1 is the score's own note of the tone.
    virtual void getCurrDiscretePitch(int& nPitch, int& nRating, CMusicNote& note) const = 0;
    // The pitch-axis scroll-and-zoom bar: the pitch at the top edge of the
    // main view (x1) and its zoom in pixels per semitone.
    virtual double getPitchAxisX1() const = 0;
    virtual double getPitchAxisZoomF() const = 0;
    virtual int getCentralWidgetWidth() const = 0;
    // A panel goes: the coordinator stops calling it (and clears its dock).
    virtual void panelDestroyed(QWidget* pPanel) = 0;
};
